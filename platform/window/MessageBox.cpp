// The modal message box: SDL's, with the buttons and icon the flags ask for,
// or a line on stderr when there is no display to show it on.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

struct ButtonSet {
    int count;
    SDL_MessageBoxButtonData buttons[2];
    int closeResult;  ///< the answer when the box is closed without a button
};

ButtonSet ButtonsFor(std::uint32_t flags) {
    constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return ButtonSet{2, {{kEnter, IDOK, "OK"}, {kEscape, IDCANCEL, "Cancel"}}, IDCANCEL};
    case MB_YESNO: return ButtonSet{2, {{kEnter, IDYES, "Yes"}, {kEscape, IDNO, "No"}}, IDNO};
    default: return ButtonSet{1, {{kEnter | kEscape, IDOK, "OK"}, {0, 0, nullptr}}, IDOK};
    }
}

Uint32 IconFor(std::uint32_t flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

}  // namespace

int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption, std::uint32_t flags) {
    const ButtonSet set = ButtonsFor(flags);
    const std::string utf8Text = ToUtf8(text);
    const std::string utf8Caption = ToUtf8(caption);
    if (!windowsystem::IsHeadless()) {
        SDL_MessageBoxData data{};
        data.flags = IconFor(flags);
        data.window = static_cast<SDL_Window*>(GetNativeWindow(owner));
        data.title = utf8Caption.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = set.count;
        data.buttons = set.buttons;
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) == 0) {
            return chosen >= 0 ? chosen : set.closeResult;
        }
    }
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
    return set.buttons[0].buttonid;
}

}  // namespace platform
