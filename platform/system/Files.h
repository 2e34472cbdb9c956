// Files and folders. Paths are UTF-16 and may use '\' or '/' as separators; a
// path that does not start with '/' is relative to the current directory.
// Existing components are matched ignoring letter case, one component at a
// time, so content written as "Sound\Music1.mp3" finds "sound/music1.mp3";
// a component that does not exist keeps the spelling it was given (that is the
// name a new file or folder gets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// The native (UTF-8, '/'-separated) path a program path resolves to.
std::string ResolvePath(std::u16string_view path);

/// Full path of the running executable (from /proc/self/exe).
std::u16string GetProgramPath();
/// The folder part of a path: everything before its last separator.
std::u16string FolderOf(std::u16string_view path);

std::u16string GetCurrentDirectory();
bool SetCurrentDirectory(std::u16string_view path);

/// Creates one folder with default permissions. False when it exists already or cannot be made.
bool CreateDirectory(std::u16string_view path);
bool FileExists(std::u16string_view path);
bool DirectoryExists(std::u16string_view path);
bool DeleteFile(std::u16string_view path);

/// The user's data folder (XDG_DATA_HOME, else ~/.local/share), created when
/// missing. False when neither can be determined.
bool GetUserDataFolder(std::u16string& out);
/// The user's configuration folder (XDG_CONFIG_HOME, else ~/.config), created when missing.
bool GetUserConfigFolder(std::u16string& out);

/// An open file. Opaque; closed with CloseFile.
struct FileObject;
using FileHandle = FileObject*;

enum FileAccess : std::uint32_t { kFileRead = 1, kFileWrite = 2 };

enum class FileDisposition {
    OpenExisting,  ///< fail when the file is missing
    CreateAlways,  ///< create, or truncate an existing file
    /// Write to a temporary file beside the target; CloseFile renames it over
    /// the target only when every write succeeded, so a failed or abandoned
    /// write never destroys the old file.
    ReplaceAtomically,
};

/// Opens a file. Returns null on failure. deleteOnClose removes the file when it is closed
/// (with ReplaceAtomically it throws the replacement away, leaving the old file as it was).
/// CreateAlways truncates the file even when only read access is asked for.
FileHandle OpenFile(std::u16string_view path, std::uint32_t access, FileDisposition disposition,
                    bool deleteOnClose = false);
/// Reads up to size bytes; returns the bytes read (0 at the end or on failure).
std::size_t ReadFile(FileHandle file, void* buffer, std::size_t size);
/// Writes size bytes; returns the bytes written (fewer on failure).
std::size_t WriteFile(FileHandle file, const void* buffer, std::size_t size);
/// Moves the read/write position to offset bytes from the start.
bool SeekFile(FileHandle file, std::uint64_t offset);
/// Size of the open file in bytes.
std::uint64_t FileSize(FileHandle file);
/// Closes the file (committing an atomic replacement). False when closing or committing failed.
bool CloseFile(FileHandle file);
/// Closes the file and throws away an atomic replacement's temporary file.
void AbandonFile(FileHandle file);
/// Removes the temporary files that atomic replacements of path left beside
/// it when their process ended before committing them (killed, or the power
/// went). Those of a process still running, this one included, are left to
/// it. Returns how many were removed.
int RemoveAbandonedReplacements(std::u16string_view path);

}  // namespace platform
