// The check that a file name read from content stays inside the content.
#pragma once

#include <string_view>

/// Whether path names a file inside the content folder: not empty, relative
/// (no leading slash or backslash), no drive or stream (no ':') and no ".."
/// component (slashes and backslashes both separate components).
bool IsContentPath(std::u16string_view path);
