// Files and folders on POSIX: program paths resolved case-insensitively one
// component at a time, the program and current folders, the user's XDG
// folders, and binary file access with atomic replacement.
#include "platform/system/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/system/Text.h"

namespace platform {

struct FileObject {
    int fd = -1;
    std::uint32_t access = 0;
    std::string path;      // the file the caller named (native, absolute)
    std::string tempPath;  // the replacement being written, when replacing atomically
    bool failed = false;   // a write of a replacement fell short
    bool deleteOnClose = false;
};

namespace {

/// What stands between a target's name and the process id in the name of an
/// atomic replacement's temporary file.
constexpr const char* kReplacementMark = ".tmp";

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The entry of folder whose name equals name ignoring case. The exact
// spelling wins; among several that differ only in case, the smallest name (by
// bytes) is taken so that the choice never depends on the folder's order.
bool FindEntry(const std::string& folder, const std::string& name, std::string& found) {
    const std::string where = folder.empty() ? "." : folder;
    if (Exists(Join(folder, name))) {
        found = name;
        return true;
    }
    DIR* dir = ::opendir(where.c_str());
    if (!dir) return false;
    const std::u16string wanted = FromUtf8(name);
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        if (!EqualsNoCase(FromUtf8(candidate), wanted)) continue;
        if (!any || candidate < found) found = candidate;
        any = true;
    }
    ::closedir(dir);
    return any;
}

int OpenRetry(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool MakeDirs(const std::string& path) {
    if (path.empty()) return false;
    if (IsDir(path)) return true;
    std::size_t pos = 1;
    while (true) {
        pos = path.find('/', pos);
        const std::string part = path.substr(0, pos);
        if (!part.empty() && !IsDir(part) && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
        ++pos;
    }
    return IsDir(path);
}

std::string NativeCurrentDirectory() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// An absolute folder from an environment variable, else $HOME plus fallback.
bool UserFolder(const char* variable, const char* fallback, std::u16string& out) {
    std::string folder;
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        folder = value;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return false;
        folder = Join(home, fallback);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!MakeDirs(folder)) return false;
    out = FromUtf8(folder);
    return true;
}

/// The temporary file of an atomic replacement of native: "<native>.tmp<pid>-<n>".
std::string ReplacementName(const std::string& native, long pid, unsigned number) {
    return native + kReplacementMark + std::to_string(pid) + "-" + std::to_string(number);
}

/// The process id of a replacement's temporary file name (the part after the
/// target's name and kReplacementMark: "<pid>-<n>"), or 0 when rest is not one.
long ReplacementProcess(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return 0;
    if (rest.find_first_not_of("0123456789-") != std::string_view::npos) return 0;
    if (rest.find('-', dash + 1) != std::string_view::npos) return 0;
    return std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
}

}  // namespace

std::string ResolvePath(std::u16string_view path) {
    const bool absolute = !path.empty() && IsSeparator(path[0]);
    std::vector<std::string> parts;  // resolved components
    std::size_t keepUp = 0;          // leading ".." of a relative path
    bool missing = false;            // a component was not found: the rest are kept as given
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = i;
        while (j < path.size() && !IsSeparator(path[j])) ++j;
        const std::u16string_view comp = path.substr(i, j - i);
        i = j + 1;
        if (comp.empty() || comp == u".") continue;
        if (comp == u"..") {
            if (!parts.empty()) {
                parts.pop_back();
            } else if (!absolute) {
                ++keepUp;
            }
            // Going up may lead back to folders that exist.
            missing = false;
            continue;
        }
        const std::string name = ToUtf8(comp);
        if (!missing) {
            std::string folder = absolute ? "/" : "";
            for (std::size_t k = 0; k < keepUp; ++k) folder = Join(folder, "..");
            for (const std::string& p : parts) folder = Join(folder, p);
            std::string found;
            if (FindEntry(folder, name, found)) {
                parts.push_back(found);
                continue;
            }
            missing = true;
        }
        parts.push_back(name);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t k = 0; k < keepUp; ++k) out = Join(out, "..");
    for (const std::string& p : parts) out = Join(out, p);
    if (out.empty() && !path.empty()) out = ".";
    return out;
}

std::u16string GetProgramPath() {
    std::vector<char> buf(4096);
    while (true) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buf.size()) return FromUtf8(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

std::u16string FolderOf(std::u16string_view path) {
    std::size_t last = std::u16string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) last = i;
    }
    if (last == std::u16string_view::npos) return {};
    if (last == 0) return std::u16string(path.substr(0, 1));  // a file in the root folder
    return std::u16string(path.substr(0, last));
}

std::u16string GetCurrentDirectory() { return FromUtf8(NativeCurrentDirectory()); }

bool SetCurrentDirectory(std::u16string_view path) { return ::chdir(ResolvePath(path).c_str()) == 0; }

bool CreateDirectory(std::u16string_view path) {
    const std::string native = ResolvePath(path);
    return !native.empty() && ::mkdir(native.c_str(), 0777) == 0;
}

bool FileExists(std::u16string_view path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::u16string_view path) { return IsDir(ResolvePath(path)); }

bool DeleteFile(std::u16string_view path) {
    const std::string native = ResolvePath(path);
    return !IsDir(native) && ::unlink(native.c_str()) == 0;
}

bool GetUserDataFolder(std::u16string& out) { return UserFolder("XDG_DATA_HOME", ".local/share", out); }

bool GetUserConfigFolder(std::u16string& out) { return UserFolder("XDG_CONFIG_HOME", ".config", out); }

FileHandle OpenFile(std::u16string_view path, std::uint32_t access, FileDisposition disposition,
                    bool deleteOnClose) {
    access &= (kFileRead | kFileWrite);
    if (access == 0) return nullptr;
    std::string native = ResolvePath(path);
    if (native.empty()) return nullptr;
    // Closing may rename or delete the file after the current directory has
    // changed, so the handle keeps an absolute path.
    if (native[0] != '/') {
        const std::string cwd = NativeCurrentDirectory();
        if (cwd.empty()) return nullptr;
        native = Join(cwd, native);
    }
    const int rw = access == kFileRead ? O_RDONLY : (access == kFileWrite ? O_WRONLY : O_RDWR);

    auto file = std::make_unique<FileObject>();
    file->access = access;
    file->path = native;
    file->deleteOnClose = deleteOnClose;

    switch (disposition) {
        case FileDisposition::OpenExisting:
            // Not blocking, so that a FIFO named by a damaged file cannot hang
            // the open; only regular files are accepted below.
            file->fd = OpenRetry(native.c_str(), rw | O_CLOEXEC | O_NONBLOCK, 0);
            break;
        case FileDisposition::CreateAlways:
            // The file is truncated even when only reading is asked for.
            file->fd = OpenRetry(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            break;
        case FileDisposition::ReplaceAtomically: {
            if (!(access & kFileWrite)) return nullptr;
            if (IsDir(native)) return nullptr;
            // A fresh name beside the target, created exclusively with the
            // default permissions (so the umask applies).
            static unsigned counter = 0;
            for (int attempt = 0; attempt < 100 && file->fd < 0; ++attempt) {
                const std::string temp = ReplacementName(native, ::getpid(), ++counter);
                file->fd = OpenRetry(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (file->fd >= 0) {
                    file->tempPath = temp;
                } else if (errno != EEXIST) {
                    break;
                }
            }
            // The replacement keeps the permissions of the file it replaces.
            struct stat st;
            if (file->fd >= 0 && ::stat(native.c_str(), &st) == 0) ::fchmod(file->fd, st.st_mode & 07777);
            break;
        }
    }
    if (file->fd < 0) return nullptr;
    // Only regular files: a folder, a device (an endless /dev/zero or a
    // terminal), a FIFO or a socket named by a path from a damaged file would
    // otherwise be read without end or block the program.
    struct stat st;
    if (::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(file->fd);
        if (!file->tempPath.empty()) ::unlink(file->tempPath.c_str());
        return nullptr;
    }
    if (disposition == FileDisposition::OpenExisting) {
        const int fl = ::fcntl(file->fd, F_GETFL);
        if (fl >= 0) ::fcntl(file->fd, F_SETFL, fl & ~O_NONBLOCK);
    }
    return file.release();
}

std::size_t ReadFile(FileHandle file, void* buffer, std::size_t size) {
    if (!file || !(file->access & kFileRead) || (!buffer && size)) return 0;
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
        const ssize_t n = ::read(file->fd, out + done, std::min<std::size_t>(size - done, SSIZE_MAX));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t WriteFile(FileHandle file, const void* buffer, std::size_t size) {
    if (!file) return 0;
    if (!(file->access & kFileWrite) || (!buffer && size)) {
        file->failed = true;
        return 0;
    }
    std::size_t done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < size) {
        const ssize_t n = ::write(file->fd, in + done, std::min<std::size_t>(size - done, SSIZE_MAX));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done < size) file->failed = true;
    return done;
}

bool SeekFile(FileHandle file, std::uint64_t offset) {
    if (!file || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return ::lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::uint64_t FileSize(FileHandle file) {
    struct stat st;
    if (!file || ::fstat(file->fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool CloseFile(FileHandle file) {
    if (!file) return false;
    std::unique_ptr<FileObject> owned(file);
    if (!owned->tempPath.empty()) {
        // Commit only a complete replacement that reached the disk.
        bool ok = !owned->failed && !owned->deleteOnClose && ::fsync(owned->fd) == 0;
        ok = (::close(owned->fd) == 0) && ok;
        if (ok) ok = ::rename(owned->tempPath.c_str(), owned->path.c_str()) == 0;
        if (!ok) {
            ::unlink(owned->tempPath.c_str());
            return false;
        }
        // Make the rename itself durable.
        const std::size_t slash = owned->path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : owned->path.substr(0, slash));
        const int dirFd = OpenRetry(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }
    bool ok = ::close(owned->fd) == 0;
    if (owned->deleteOnClose) ok = (::unlink(owned->path.c_str()) == 0) && ok;
    return ok;
}

void AbandonFile(FileHandle file) {
    if (!file) return;
    std::unique_ptr<FileObject> owned(file);
    ::close(owned->fd);
    if (!owned->tempPath.empty()) {
        ::unlink(owned->tempPath.c_str());
    } else if (owned->deleteOnClose) {
        ::unlink(owned->path.c_str());
    }
}

int RemoveAbandonedReplacements(std::u16string_view path) {
    const std::string native = ResolvePath(path);
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? native : native.substr(slash + 1)) + kReplacementMark;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const long pid = ReplacementProcess(name.substr(prefix.size()));
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        // A process that is gone has no entry under /proc; one that runs
        // (or whose entry cannot be told) keeps its file.
        struct stat st;
        const std::string proc = "/proc/" + std::to_string(pid);
        if (::stat(proc.c_str(), &st) == 0 || errno != ENOENT) continue;
        abandoned.push_back(Join(folder, std::string(name)));
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& file : abandoned) {
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace platform
