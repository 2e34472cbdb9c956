// Starting other programs: a program by its path with an argument vector, or a
// document or address through the desktop's opener (xdg-open). Nothing goes
// through a shell. Started programs are detached: they run in a session of
// their own, are never waited for, and outlive the starter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Starts the program at path (relative to the current directory unless
/// absolute; letter case and '\' are resolved as for every file) with the
/// given arguments after its own name. True once the program is running.
/// False, with the reason in error (when not null), when the path is missing,
/// is a folder or is not executable, or the program could not be executed.
bool StartDetachedProcess(std::u16string_view path, const std::vector<std::u16string>& arguments,
                          std::u16string* error);

/// Opens a document (a path, resolved as for every file, passed on as an
/// absolute path when it exists) or an address with xdg-open, found on PATH.
/// True once the opener runs; false, with the reason in error, when there is
/// no opener or it could not be started. What the opener makes of the target
/// is not known to the caller.
bool OpenDocument(std::u16string_view target, std::u16string* error);

}  // namespace platform
