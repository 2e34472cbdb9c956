// The program and data folders, data-file opening with the two-folder rule,
// and the everyone-access security attributes.
#include "engine/core/DataFolders.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Resources.h"
#include "platform/system/Text.h"

namespace {

// Each buffer holds at most 511 characters and a terminator. OpenDataFile moves between these two
// paths, so they should not change after start-up.
char16_t g_szProgramFolder[kFolderPathLength] = {};
char16_t g_szDataFolder[kFolderPathLength] = {};
bool g_bPersistentAccessLists = false;

constexpr std::uint32_t kProductFolderResource = 105;
constexpr int kProductFolderLength = 100;

/// Appends text to a folder path buffer, cutting it at the buffer's end.
void AppendPath(char16_t* path, std::u16string_view text) {
    // The room left is counted from the old terminator, which the new text overwrites. A path of
    // 500 characters, for example, leaves 512 - 500 = 12 units for the appended text.
    const std::size_t used = platform::StrLen(path);
    platform::CopyTruncated(path + used, kFolderPathLength - used, text);
}

/// Creates one folder. The platform gives new folders default permissions, so
/// attributes can only be null here (no volume keeps access lists).
void CreateFolder(std::u16string_view path, const SecurityAttributes* attributes) {
    (void)attributes;
    // The result is dropped because an existing folder is the usual case: CreatePathFolders runs
    // again for each file opened. A folder that is really missing shows up later, when opening the
    // file in it fails.
    platform::CreateDirectory(path);
}

/// Makes folder the current directory; an empty folder (not initialised) keeps the current one.
bool EnterFolder(const char16_t* folder) {
    if (folder[0] == 0) return true;
    return platform::SetCurrentDirectory(folder);
}

}  // namespace

void InitDataFolders() {
    // This must run before anything changes the current directory, because OpenDataFile returns to
    // the path recorded here.
    platform::CopyTruncated(g_szProgramFolder, kFolderPathLength, platform::GetCurrentDirectory());
    platform::CopyTruncated(g_szDataFolder, kFolderPathLength, g_szProgramFolder);

    // Linux volumes keep no access lists of the kind the everyone list is for.
    g_bPersistentAccessLists = false;

    std::u16string userData;
    if (!platform::GetUserDataFolder(userData) || userData.empty()) {
        platform::CopyTruncated(g_szDataFolder, kFolderPathLength, g_szProgramFolder);
        return;
    }
    platform::CopyTruncated(g_szDataFolder, kFolderPathLength, userData);

    CSecurityAttributes security;
    // The folders are made one level at a time, parent before child, since CreateFolder makes a
    // single folder per call.
    AppendPath(g_szDataFolder, u"/Orvanel");
    CreateFolder(g_szDataFolder, security.Get(false));

    char16_t product[kProductFolderLength + 1] = {};
    platform::LoadString(kProductFolderResource, product, kProductFolderLength + 1);
    // The buffer starts zeroed, so an empty product name ends the path at the previous level,
    // without a trailing separator.
    if (product[0] != 0) {
        AppendPath(g_szDataFolder, u"/");
        AppendPath(g_szDataFolder, product);
        CreateFolder(g_szDataFolder, security.Get(false));
    }
    security.Release();
}

const char16_t* GetProgramFolder() { return g_szProgramFolder; }
const char16_t* GetDataFolder() { return g_szDataFolder; }
bool HasPersistentAccessLists() { return g_bPersistentAccessLists; }

CSecurityAttributes::CSecurityAttributes(bool accessLists) : m_bAccessLists(accessLists) {}

CSecurityAttributes::~CSecurityAttributes() { Release(); }

const SecurityAttributes* CSecurityAttributes::Get(bool noListWanted) {
    if (!m_bAccessLists || noListWanted) return nullptr;
    // The descriptor is the last of the three objects to be allocated, so a non-null one means
    // that the whole chain exists and can be reused.
    if (m_lpDescriptor) return &m_Attributes;

    // The chain is linked by raw pointers, from attributes to descriptor to list to identifier,
    // while the unique_ptr members own the objects. The returned pointer is therefore good only
    // until Release or the end of this object.
    m_lpEveryone = std::make_unique<SecurityIdentifier>();
    m_lpEveryone->authority[5] = 1;  // the world authority
    m_lpEveryone->subAuthorityCount = 1;
    m_lpEveryone->subAuthorities[0] = 0;

    m_lpAccessList = std::make_unique<AccessList>();
    m_lpAccessList->entry.trustee = m_lpEveryone.get();
    m_lpAccessList->entry.accessMask = kEveryoneAccessMask;
    m_lpAccessList->entry.mode = AccessEntry::Mode::Set;
    m_lpAccessList->entry.inherited = false;

    m_lpDescriptor = std::make_unique<SecurityDescriptor>();
    m_lpDescriptor->discretionaryList = m_lpAccessList.get();

    m_Attributes.descriptor = m_lpDescriptor.get();
    m_Attributes.inheritHandle = false;
    return &m_Attributes;
}

void CSecurityAttributes::Release() {
    // The attributes are cleared first so that they never point at a freed descriptor. The objects
    // then go in the reverse order of their links, and a later Get builds them anew.
    m_Attributes = SecurityAttributes{};
    m_lpDescriptor.reset();
    m_lpAccessList.reset();
    m_lpEveryone.reset();
}

void CreatePathFolders(const char16_t* relativePath) {
    if (!relativePath) return;
    // The components below are views into this copy, so it has to outlive them.
    char16_t copy[kFolderPathLength] = {};
    platform::CopyTruncated(copy, kFolderPathLength, relativePath);

    std::vector<std::u16string_view> components;
    const std::u16string_view path(copy);
    std::size_t start = 0;
    // The loop goes one step past the last character so that the end of the text closes the final
    // component too. "a//b.dat" gives "a" and "b.dat"; at the second slash i equals start and
    // nothing is added.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == u'\\' || path[i] == u'/') {
            if (i > start) components.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }

    CSecurityAttributes security;
    std::u16string folder;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list. A bare
    // name such as "keys.dat" has one component and creates nothing.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const std::u16string_view component = components[i];
        // The drive is left out of the built path as well, so "C:\Saves\x.dat" creates "Saves"
        // under the current directory.
        if (component.size() >= 2 && component[1] == u':') continue;  // a drive
        folder += component;
        CreateFolder(folder, security.Get(false));
        folder += u'/';
    }
}

platform::FileHandle OpenDataFile(const char16_t* name, std::uint32_t flags, bool inDataFolder) {
    if (!name) return nullptr;
    // At most two passes are made. The second starts with inDataFolder set, which makes
    // useDataFolder true, and that case returns whatever the result.
    for (;;) {
        std::uint32_t access = 0;
        bool haveDisposition = false;
        platform::FileDisposition disposition = platform::FileDisposition::OpenExisting;
        bool deleteOnClose = false;
        bool noListWanted = true;
        bool useDataFolder = inDataFolder;

        if (flags & kDataFileRead) {
            access = platform::kFileRead;
            disposition = platform::FileDisposition::OpenExisting;
            haveDisposition = true;
        }
        // Write is tested after read so that it wins when both flags are given: the access rights
        // are combined, but the file is created or replaced instead of having to exist. With
        // neither flag no disposition is set, nothing is opened and the result is null.
        if (flags & kDataFileWrite) {
            access |= platform::kFileWrite;
            disposition = (flags & kDataFileReplaceAtomically) ? platform::FileDisposition::ReplaceAtomically
                                                               : platform::FileDisposition::CreateAlways;
            haveDisposition = true;
            noListWanted = false;
            useDataFolder = true;
        }
        if (flags & kDataFileDeleteOnClose) deleteOnClose = true;

        // The share mode of the system (delete only) has no counterpart here:
        // Linux files cannot be locked against other openers.
        platform::FileHandle file = nullptr;
        // The name is resolved against the current directory, so the folder must be entered before
        // folders are created or the file is opened.
        if (EnterFolder(useDataFolder ? g_szDataFolder : g_szProgramFolder)) {
            CreatePathFolders(name);
            CSecurityAttributes security;
            (void)security.Get(noListWanted);  // always null: files get default permissions
            if (haveDisposition) file = platform::OpenFile(name, access, disposition, deleteOnClose);
        }

        // A null file is returned here too, since there is no further folder to try. Only this
        // branch has to go back, because an attempt in the program folder has not left it.
        if (useDataFolder) {
            EnterFolder(g_szProgramFolder);
            return file;
        }
        if (file) return file;
        inDataFolder = true;  // second attempt, in the data folder
    }
}

std::size_t ReadFileData(void* buffer, std::size_t elementSize, std::size_t count, platform::FileHandle file) {
    // The result counts bytes, not elements as fread does: 10 elements of 4 bytes give 40 when
    // complete. Callers detect a short read by comparing with elementSize * count.
    if (!file || !buffer) return 0;
    return platform::ReadFile(file, buffer, elementSize * count);
}

std::size_t WriteFileData(const void* buffer, std::size_t elementSize, std::size_t count,
                          platform::FileHandle file) {
    if (!file || !buffer) return 0;
    return platform::WriteFile(file, buffer, elementSize * count);
}

bool CloseFileHandle(platform::FileHandle file) {
    if (!file) return false;
    return platform::CloseFile(file);
}
