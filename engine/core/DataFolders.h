// The program folder and the shared data folder, the opening of data files in
// them (reads look in the program folder first, writes always go to the data
// folder), thin read/write/close wrappers, and the security attributes that
// folders and written files are created with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/system/Files.h"

/// Capacity, in characters, of the folder paths.
constexpr std::size_t kFolderPathLength = 512;

/// OpenDataFile flags. The first three keep the system's numbers; the last is
/// our own.
constexpr std::uint32_t kDataFileRead = 0x4;
constexpr std::uint32_t kDataFileWrite = 0x8;
constexpr std::uint32_t kDataFileDeleteOnClose = 0x80;
/// With kDataFileWrite: the new content goes to a temporary file that replaces
/// the old file only when it is closed after every write succeeded (an
/// abandoned or failed write leaves the old file as it was).
constexpr std::uint32_t kDataFileReplaceAtomically = 0x100;

/// Records the current directory as the program folder and builds and creates
/// the data folder: the user's data folder, then "Orvanel", then the product
/// folder named by string resource 105. When the user's data folder cannot be
/// determined, the program folder serves as the data folder. Folder creation
/// results are ignored. Called once at start-up, with the current directory
/// set to the program's folder.
void InitDataFolders();

/// The program folder (empty until InitDataFolders).
const char16_t* GetProgramFolder();
/// The data folder, without a trailing separator (empty until InitDataFolders).
const char16_t* GetDataFolder();
/// Whether the system volume keeps persistent access lists. Linux volumes keep
/// none, so this is false and everything is created with default permissions.
bool HasPersistentAccessLists();

/// An identifier of a user or group: authority and sub-authorities.
struct SecurityIdentifier {
    std::uint8_t authority[6] = {};
    std::uint32_t subAuthorities[1] = {};
    std::uint8_t subAuthorityCount = 0;
};

/// One entry of an access list: whom it names, the rights, how it applies.
struct AccessEntry {
    enum class Mode { Set };
    const SecurityIdentifier* trustee = nullptr;
    std::uint32_t accessMask = 0;
    Mode mode = Mode::Set;
    bool inherited = false;
};

/// A discretionary access list of exactly one entry.
struct AccessList {
    AccessEntry entry;
};

/// A security descriptor carrying a discretionary access list.
struct SecurityDescriptor {
    const AccessList* discretionaryList = nullptr;
};

/// What a folder or file is created with.
struct SecurityAttributes {
    const SecurityDescriptor* descriptor = nullptr;
    bool inheritHandle = false;
};

/// Builds, on first demand, security attributes that give the group Everyone
/// (world authority, sub-authority 0) full access (mask 0x101F01FF, mode set,
/// no inheritance; handle not inheritable). Owns the identifier, the list and
/// the descriptor. Each user keeps its own object for one operation.
class CSecurityAttributes {
public:
    /// Rights the everyone entry grants: generic all, all standard and all specific rights.
    static constexpr std::uint32_t kEveryoneAccessMask = 0x101F01FF;

    /// accessLists: whether the volume keeps access lists (the process-wide flag by default).
    explicit CSecurityAttributes(bool accessLists = HasPersistentAccessLists());
    ~CSecurityAttributes();
    CSecurityAttributes(const CSecurityAttributes&) = delete;
    CSecurityAttributes& operator=(const CSecurityAttributes&) = delete;

    /// Null when no list is wanted or the volume keeps no access lists;
    /// otherwise the attributes, built on the first call and reused.
    const SecurityAttributes* Get(bool noListWanted);
    /// Frees the identifier, the list and the descriptor.
    void Release();

private:
    bool m_bAccessLists;
    std::unique_ptr<SecurityIdentifier> m_lpEveryone;
    std::unique_ptr<AccessList> m_lpAccessList;
    std::unique_ptr<SecurityDescriptor> m_lpDescriptor;
    SecurityAttributes m_Attributes;
};

/// Creates, relative to the current directory, every folder the path names
/// except its last component (the file name). Components are split at '\' and
/// '/'; empty components and drive components ("C:") are skipped.
void CreatePathFolders(const char16_t* relativePath);

/// Opens a data file; null on any failure (never throws). flags: kDataFileRead
/// (existing file), kDataFileWrite (created, replacing an existing one, always
/// in the data folder), kDataFileDeleteOnClose, kDataFileReplaceAtomically.
/// inDataFolder chooses the folder of the first attempt; a read that fails in
/// the program folder is tried again in the data folder. Folders named in name
/// are created first. The current directory is the program folder again when
/// this returns.
platform::FileHandle OpenDataFile(const char16_t* name, std::uint32_t flags, bool inDataFolder);

/// Reads elementSize * count bytes in one call; returns the bytes read (0 on failure).
std::size_t ReadFileData(void* buffer, std::size_t elementSize, std::size_t count, platform::FileHandle file);
/// Writes elementSize * count bytes in one call; returns the bytes written (0 on failure).
std::size_t WriteFileData(const void* buffer, std::size_t elementSize, std::size_t count,
                          platform::FileHandle file);
/// Closes a data file (committing an atomic replacement); false when that failed.
bool CloseFileHandle(platform::FileHandle file);
