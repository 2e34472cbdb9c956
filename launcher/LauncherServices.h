// The outside services the launcher's click actions and messages use: starting
// a program, opening a document, and showing a message box. Each is a plain
// function pointer so that tests can put a recording stand-in in its place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Window.h"

struct LauncherServices {
    /// Starts a program by path with arguments (platform::StartDetachedProcess).
    bool (*m_lpStartProgram)(std::u16string_view path, const std::vector<std::u16string>& arguments,
                             std::u16string* error);
    /// Opens a document or address (platform::OpenDocument).
    bool (*m_lpOpenDocument)(std::u16string_view target, std::u16string* error);
    /// Shows a message box (platform::MessageBox).
    int (*m_lpMessageBox)(platform::WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                          std::uint32_t flags);
};

/// The services in use (the platform's unless replaced).
LauncherServices& GetLauncherServices();
/// Puts the platform's services back.
void ResetLauncherServices();
