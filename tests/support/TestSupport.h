// Test helpers: a private temporary folder per test that also serves as the
// user's configuration and data folders, and small file helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvtest {

/// Creates a fresh folder, points XDG_CONFIG_HOME and XDG_DATA_HOME into it
/// and makes it the current directory; removes it and restores the current
/// directory on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder itself (native path, no trailing slash).
    const std::string& path() const { return m_path; }
    /// path() + "/" + relative.
    std::string file(const std::string& relative) const;

private:
    std::string m_path;
    std::string m_oldCwd;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
/// UTF-16LE bytes of a UTF-8 text, with a byte-order mark first when asked.
std::vector<std::uint8_t> Utf16Le(const std::string& utf8, bool withBom);
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);

/// A program started by a test, with its standard output and error captured
/// into files. The destructor kills it if it still runs.
class ChildProcess {
public:
    /// Starts path with the given arguments and extra environment entries
    /// ("NAME=value"), in the folder cwd.
    ChildProcess(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::string>& env, const std::string& cwd);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits up to timeoutMs; true when it ended (exit code or signal then known).
    bool Wait(int timeoutMs);
    void Signal(int signal);
    bool Running();
    /// Exit code (0..255) when it exited normally, -1 otherwise.
    int ExitCode() const { return m_exitCode; }
    /// Signal number when a signal ended it, 0 otherwise.
    int TermSignal() const { return m_signal; }
    std::string Stdout() const;
    std::string Stderr() const;

private:
    int m_pid = -1;
    int m_exitCode = -1;
    int m_signal = 0;
    bool m_done = false;
    std::string m_outPath;
    std::string m_errPath;
};

/// Waits up to timeoutMs for a file to appear.
bool WaitForFile(const std::string& path, int timeoutMs);
/// Copies a file, keeping its permission bits.
void CopyFile(const std::string& from, const std::string& to);

}  // namespace bvtest
