// The file-backed registry of the current user.
//
// Layout: the key "A\B" lives in <config>/Orvanel/registry/hkcu/a/b.key, where
// <config> is the user's configuration folder. Key path components are split
// at '\' and '/', lower-cased (letter case is ignored), encoded as UTF-8, and
// every '%', '.' and control byte is written as "%XX" (two upper-case hex
// digits), so that a component can never be "." or "..", never contains a
// separator and never ends in ".key". The keys below "A\B" live in the folder
// <config>/Orvanel/registry/hkcu/a/b/.
//
// A key file is text, one value a line (the grammar is in Registry.h); the
// older binary form still reads (RegistryFile.cpp) and is rewritten as text on
// the next change. Every change rewrites the file through a temporary file in
// the same folder that is flushed and renamed over it.
//
// Value names, like key names, ignore letter case; a value keeps the spelling
// it was first written with.
//
// A handle names its key's file. Once RegDeleteKey has removed the key (or a
// key above it), queries and sets through a handle opened before return
// kRegNotFound, even if the key is created again; a handle whose file another
// process removed behaves the same until the file exists again.
#include "platform/system/Registry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/Files.h"
#include "platform/system/RegistryFile.h"
#include "platform/system/Text.h"

namespace platform {

struct RegistryKeyObject {
    std::string file;    // the key's file
    std::string folder;  // the folder of the keys below it
    bool write = false;
    bool deleted = false;
};

namespace {

constexpr std::uint32_t kMaxNameUnits = RegistryFile::kMaxNameUnits;
constexpr std::uint64_t kMaxKeyFileBytes = kRegMaxKeyFileBytes;

std::set<RegistryKeyObject*> g_openKeys;

// Splits a key path into its encoded file-name components; false when the
// path is empty, starts with a separator or has an empty, "." or ".."
// component.
bool SplitKeyPath(std::u16string_view path, std::vector<std::string>& out) {
    out.clear();
    if (path.empty()) return false;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = i;
        while (j < path.size() && path[j] != u'\\' && path[j] != u'/') ++j;
        const std::u16string_view comp = path.substr(i, j - i);
        if (comp.empty() || comp == u"." || comp == u"..") return false;
        std::string encoded;
        for (char ch : ToUtf8(ToLower(comp))) {
            const unsigned char b = static_cast<unsigned char>(ch);
            if (b == '%' || b == '.' || b < 0x20 || b == 0x7F) {
                static const char hex[] = "0123456789ABCDEF";
                encoded += '%';
                encoded += hex[b >> 4];
                encoded += hex[b & 15];
            } else {
                encoded += ch;
            }
        }
        out.push_back(encoded);
        i = j + 1;
    }
    return true;
}

bool RegistryRoot(std::string& root) {
    std::u16string config;
    if (!GetUserConfigFolder(config)) return false;
    root = ToUtf8(config) + "/Orvanel/registry/hkcu";
    return true;
}

// The key's file and subkey folder for the first count components.
void KeyPaths(const std::string& root, const std::vector<std::string>& comps, std::size_t count, std::string& file,
              std::string& folder) {
    folder = root;
    for (std::size_t k = 0; k < count; ++k) folder += "/" + comps[k];
    file = folder + ".key";
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

enum class ReadResult { kOk, kUnreadable, kTooLarge };

// Reads the whole file; refuses one of more than kMaxKeyFileBytes before
// reading it, and one that grows past that while it is read.
ReadResult ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadResult::kUnreadable;
    bytes.clear();
    ReadResult result = ReadResult::kOk;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result = ReadResult::kUnreadable;
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxKeyFileBytes) {
        result = ReadResult::kTooLarge;
    } else {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        std::uint8_t buf[4096];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = ReadResult::kUnreadable;
                break;
            }
            if (n == 0) break;
            if (static_cast<std::uint64_t>(n) > kMaxKeyFileBytes - bytes.size()) {
                result = ReadResult::kTooLarge;
                break;
            }
            bytes.insert(bytes.end(), buf, buf + n);
        }
    }
    ::close(fd);
    if (result != ReadResult::kOk) bytes.clear();
    return result;
}

// Flushes the folder of path, so that a rename or link in it reaches the disk.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes bytes to a fresh temporary file beside path and renames it over
// path. With noReplace the temporary file is linked instead, so an existing
// file is left alone (and that counts as success). The folder is flushed
// after either, so that a power loss cannot undo a change already reported.
bool WriteAtomically(const std::string& path, std::string_view bytes, bool noReplace) {
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false; else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        if (noReplace) {
            ok = ::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST;
            ::unlink(temp.c_str());
            if (ok) SyncFolderOf(path);
            return ok;
        }
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    }
    if (!ok) ::unlink(temp.c_str());
    if (ok) SyncFolderOf(path);
    return ok;
}

bool MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);  // default permissions: 0777 less the umask
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Loads the key's file: kRegOk (without values for a damaged file),
// kRegNotFound when the key is gone or cannot be read, kRegAccessDenied when
// the file is larger than a key file can be (it is then left as it is).
std::int32_t LoadKey(const RegistryKeyObject& key, RegistryFile& content) {
    content = RegistryFile();
    if (key.deleted || !IsRegularFile(key.file)) return kRegNotFound;
    std::vector<std::uint8_t> bytes;
    switch (ReadAll(key.file, bytes)) {
        case ReadResult::kOk: break;
        case ReadResult::kUnreadable: return kRegNotFound;
        case ReadResult::kTooLarge: return kRegAccessDenied;
    }
    content = RegistryFile(bytes);
    return kRegOk;
}

KeyHandle NewHandle(const std::string& file, const std::string& folder, bool write) {
    auto key = std::make_unique<RegistryKeyObject>();
    key->file = file;
    key->folder = folder;
    key->write = write;
    g_openKeys.insert(key.get());
    return key.release();
}

}  // namespace

std::string RegistryFileFor(std::u16string_view path) {
    std::vector<std::string> comps;
    std::string root, file, folder;
    if (!SplitKeyPath(path, comps) || !RegistryRoot(root)) return {};
    KeyPaths(root, comps, comps.size(), file, folder);
    return file;
}

std::int32_t RegOpenKey(std::u16string_view path, bool write, KeyHandle& out) {
    out = nullptr;
    std::vector<std::string> comps;
    if (!SplitKeyPath(path, comps)) return kRegInvalidParameter;
    std::string root, file, folder;
    if (!RegistryRoot(root)) return kRegNotFound;
    KeyPaths(root, comps, comps.size(), file, folder);
    if (!IsRegularFile(file)) return kRegNotFound;
    out = NewHandle(file, folder, write);
    return kRegOk;
}

std::int32_t RegCreateKey(std::u16string_view path, KeyHandle& out) {
    out = nullptr;
    std::vector<std::string> comps;
    if (!SplitKeyPath(path, comps)) return kRegInvalidParameter;
    std::string root, file, folder;
    if (!RegistryRoot(root)) return kRegAccessDenied;
    const std::string empty = RegistryFile().Text();
    for (std::size_t k = 1; k <= comps.size(); ++k) {
        KeyPaths(root, comps, k, file, folder);
        const std::string parent = file.substr(0, file.rfind('/'));
        if (!MakeFolder(parent)) return kRegAccessDenied;
        if (!IsRegularFile(file) && !WriteAtomically(file, empty, true)) return kRegAccessDenied;
        if (!IsRegularFile(file)) return kRegAccessDenied;
    }
    out = NewHandle(file, folder, true);
    return kRegOk;
}

std::int32_t RegCloseKey(KeyHandle key) {
    if (!key || g_openKeys.erase(key) == 0) return kRegInvalidParameter;
    delete key;
    return kRegOk;
}

std::int32_t RegDeleteKey(std::u16string_view path) {
    std::vector<std::string> comps;
    if (!SplitKeyPath(path, comps)) return kRegInvalidParameter;
    std::string root, file, folder;
    if (!RegistryRoot(root)) return kRegNotFound;
    KeyPaths(root, comps, comps.size(), file, folder);
    if (!IsRegularFile(file)) return kRegNotFound;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (::unlink(file.c_str()) != 0) return kRegAccessDenied;
    for (RegistryKeyObject* key : g_openKeys) {
        if (key->file == file || key->file.compare(0, folder.size() + 1, folder + "/") == 0) key->deleted = true;
    }
    return kRegOk;
}

std::int32_t RegQueryValue(KeyHandle key, std::u16string_view name, std::uint32_t* type, void* data,
                           std::uint32_t* size) {
    if (!key || (data && !size)) return kRegInvalidParameter;
    RegistryFile content;
    if (const std::int32_t rc = LoadKey(*key, content); rc != kRegOk) return rc;
    const RegistryFile::Value* value = content.Find(name);
    if (!value) return kRegNotFound;
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    if (type) *type = value->type;
    if (!data) {
        if (size) *size = needed;
        return kRegOk;
    }
    if (*size < needed) {
        *size = needed;
        return kRegMoreData;
    }
    if (needed) std::memcpy(data, value->data.data(), needed);
    *size = needed;
    return kRegOk;
}

std::int32_t RegSetValue(KeyHandle key, std::u16string_view name, std::uint32_t type, const void* data,
                         std::uint32_t size) {
    if (!key || (!data && size) || name.size() > kMaxNameUnits) return kRegInvalidParameter;
    if (!key->write) return kRegAccessDenied;
    RegistryFile content;
    if (const std::int32_t rc = LoadKey(*key, content); rc != kRegOk) return rc;
    content.Set(name, type, std::span(static_cast<const std::uint8_t*>(data), size));
    const std::string text = content.Text();
    // The store never writes a key file it would refuse to read.
    if (text.size() > kMaxKeyFileBytes) return kRegInvalidParameter;
    return WriteAtomically(key->file, text, false) ? kRegOk : kRegAccessDenied;
}

}  // namespace platform
