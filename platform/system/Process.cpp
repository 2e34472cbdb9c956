// Detached starts with fork and exec: the child starts a session of its own
// and forks again, so the program is adopted by the system at once and never
// stays behind as a zombie of the starter; a close-on-exec pipe carries the
// exec error back (the pipe closes without data once exec succeeded).
#include "platform/system/Process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/Files.h"
#include "platform/system/Text.h"

namespace platform {

namespace {

void SetError(std::u16string* error, std::u16string_view what, int code) {
    if (error == nullptr) {
        return;
    }
    *error = std::u16string(what);
    if (code != 0) {
        *error += u": ";
        *error += FromUtf8(std::strerror(code));
    }
}

/// The absolute form of a native path (relative to the current directory).
std::string Absolute(const std::string& native) {
    if (!native.empty() && native[0] == '/') {
        return native;
    }
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr) {
        return native;
    }
    return std::string(buffer) + "/" + native;
}

/// Checks that native names an executable file; the errno-style code otherwise.
int CheckExecutable(const std::string& native) {
    struct stat info {};
    if (stat(native.c_str(), &info) != 0) {
        return errno;
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(info.st_mode) || access(native.c_str(), X_OK) != 0) {
        return EACCES;
    }
    return 0;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

/// Runs program (an absolute native path) with argv, detached. 0 when it
/// runs, the errno of the failure otherwise. Between fork and exec only
/// async-signal-safe calls are made: everything is prepared before.
int Spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child < 0) {
        const int code = errno;
        close(report[0]);
        close(report[1]);
        if (nullInput >= 0) close(nullInput);
        return code;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            const int code = errno;
            WriteAll(report[1], &code, sizeof(code));
            _exit(1);
        }
        if (grandchild > 0) {
            _exit(0);
        }
        if (nullInput >= 0) dup2(nullInput, STDIN_FILENO);
        // Nothing else of the starter's (its display connection, its files)
        // reaches the program; the report pipe is close-on-exec already.
        close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
        execv(program.c_str(), argv.data());
        const int code = errno;
        WriteAll(report[1], &code, sizeof(code));
        _exit(127);
    }
    close(report[1]);
    if (nullInput >= 0) close(nullInput);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    std::size_t got = 0;
    while (got < sizeof(code)) {
        const ssize_t n = read(report[0], reinterpret_cast<char*>(&code) + got, sizeof(code) - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(report[0]);
    if (got == sizeof(code)) {
        return code != 0 ? code : ECHILD;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return ECHILD;
    }
    return 0;
}

/// xdg-open's absolute path from PATH, or empty.
std::string FindOpener() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = folder + "/xdg-open";
        if (CheckExecutable(candidate) == 0) return candidate;
    }
    return {};
}

}  // namespace

bool StartDetachedProcess(std::u16string_view path, const std::vector<std::u16string>& arguments,
                          std::u16string* error) {
    if (path.empty()) {
        SetError(error, u"No program named", 0);
        return false;
    }
    const std::string program = Absolute(ResolvePath(path));
    if (const int code = CheckExecutable(program); code != 0) {
        SetError(error, FromUtf8(program), code);
        return false;
    }
    std::vector<std::string> args;
    args.push_back(program);
    for (const std::u16string& argument : arguments) args.push_back(ToUtf8(argument));
    if (const int code = Spawn(program, args); code != 0) {
        SetError(error, FromUtf8(program), code);
        return false;
    }
    return true;
}

bool OpenDocument(std::u16string_view target, std::u16string* error) {
    if (target.empty()) {
        SetError(error, u"Nothing to open", 0);
        return false;
    }
    const std::string opener = FindOpener();
    if (opener.empty()) {
        SetError(error, u"xdg-open", ENOENT);
        return false;
    }
    std::string argument = ToUtf8(target);
    if (FileExists(target) || DirectoryExists(target)) {
        argument = Absolute(ResolvePath(target));
    }
    if (const int code = Spawn(opener, {opener, argument}); code != 0) {
        SetError(error, u"xdg-open", code);
        return false;
    }
    return true;
}

}  // namespace platform
