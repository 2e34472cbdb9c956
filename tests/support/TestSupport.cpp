// Test helpers: temporary folders and file helpers.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/system/Text.h"

namespace fs = std::filesystem;

namespace bvtest {

// Gives a test its own folder, helpers to fill and read files, and child programs to run. TempDir
// changes the current directory and two environment variables of the whole process, so nested ones
// must go in reverse order. ChildProcess forks and sends the child's output to two files, which
// are read back through ReadBytes. Its m_done flag marks a child whose status has been collected;
// after that its pid is no longer signalled or waited for.
TempDir::TempDir() {
    m_oldCwd = fs::current_path().string();
    std::string templ = (fs::temp_directory_path() / "bvtest-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    m_path = templ;
    fs::create_directories(m_path + "/config");
    fs::create_directories(m_path + "/data");
    setenv("XDG_CONFIG_HOME", (m_path + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
    fs::current_path(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The test folder is left before it is removed, and the error codes keep the destructor from
    // throwing.
    fs::current_path(m_oldCwd, ec);
    fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& relative) const { return m_path + "/" + relative; }

// A file that cannot be opened gives an empty result, the same as an empty file.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    fs::path p(path);
    // A bare file name has no parent, and there is then no folder to make.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> Utf16Le(const std::string& utf8, bool withBom) {
    std::vector<std::uint8_t> out;
    if (withBom) { out.push_back(0xFF); out.push_back(0xFE); }
    // Works on UTF-16 units, low byte first: U+20AC becomes AC 20, and a character above U+FFFF
    // yields two units, so four bytes.
    for (char16_t c : platform::FromUtf8(utf8)) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

bool Exists(const std::string& path) { return fs::exists(path); }
void MakeDirs(const std::string& path) { fs::create_directories(path); }

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& cwd) {
    static int counter = 0;
    // Process id and counter together keep the output files of several children in one folder
    // apart. Give cwd as an absolute path, since the child opens these files after changing into
    // it.
    const std::string base = cwd + "/child" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    m_outPath = base + ".out";
    m_errPath = base + ".err";
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The child leaves with _exit, so the test program's exit handlers and buffered output do
        // not run a second time. A test sees 126 when the preparation failed and 127 when the
        // program could not be started.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (!freopen(m_outPath.c_str(), "w", stdout) || !freopen(m_errPath.c_str(), "w", stderr)) _exit(126);
        // putenv keeps the pointer rather than a copy; the strings stay alive in the child until
        // execv replaces it.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    m_pid = pid;
}

ChildProcess::~ChildProcess() {
    if (!m_done && m_pid > 0) {
        // SIGKILL cannot be caught, so the blocking wait below ends, and it leaves no zombie
        // behind.
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

// Checks before looking at the clock, so a timeout of 0 is a single check without waiting. Once
// the child has ended, later calls return true at once.
bool ChildProcess::Wait(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_done) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_done = true;
            if (WIFEXITED(status)) m_exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) m_signal = WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    // After the child has been collected, the system may give its pid to another process, so
    // nothing is sent then.
    if (!m_done && m_pid > 0) kill(m_pid, signal);
}

// Also collects the exit status as a side effect when the child has just ended.
bool ChildProcess::Running() { return !Wait(0); }

std::string ChildProcess::Stdout() const {
    const auto b = ReadBytes(m_outPath);
    return std::string(b.begin(), b.end());
}

std::string ChildProcess::Stderr() const {
    const auto b = ReadBytes(m_errPath);
    return std::string(b.begin(), b.end());
}

// Tells only that the name exists; the writer may not have finished the contents. A timeout of 0
// checks once.
bool WaitForFile(const std::string& path, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void CopyFile(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace bvtest
