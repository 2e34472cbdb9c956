// The launcher object: console.ini, language selection, settings and the
// click actions.
#include "launcher/Launcher.h"

#include <cstdio>

#include "launcher/LanguageSkin.h"
#include "launcher/LauncherServices.h"
#include "launcher/LauncherSettings.h"
#include "launcher/LauncherTokenizer.h"
#include "launcher/SkinPanel.h"
#include "platform/system/Files.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"
#include "platform/window/PaintRegion.h"

// Loads the launcher's languages from a configuration file, shows one of them as a panel of
// widgets and carries out the clicks on its buttons. LoadConfig fills the language list and then
// selects the default, which builds the panel and stores the choice. Buttons call plain functions,
// which reach the launcher through this pointer and do nothing when it is null, except for the
// exit action, which needs no launcher. A language click only records a request;
// ApplyPendingLanguage must be called later to carry it out.
CLauncher* g_lpLauncher = nullptr;

namespace {

constexpr char16_t kMessageCaption[] = u"Error";

// Building a string_view from a null pointer is undefined, so a button without an argument gives
// an empty view instead.
std::u16string_view View(const char16_t* text) {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

bool IsAbsolutePath(std::u16string_view path) { return !path.empty() && (path[0] == u'/' || path[0] == u'\\'); }

}  // namespace

CLauncher::CLauncher(platform::InstanceHandle instance, platform::WindowHandle window)
    : m_lpInstance(instance), m_lpWindow(window) {
    g_lpLauncher = this;
}

CLauncher::~CLauncher() {
    // Cleared only if it still points here, so destroying an older launcher does not unregister a
    // newer one.
    if (g_lpLauncher == this) {
        g_lpLauncher = nullptr;
    }
    while (!m_Languages.empty()) {
        m_Languages.pop_back();
    }
    m_lpPanel.reset();
    m_lpCurrent = nullptr;
}

void CLauncher::ShowMessage(std::u16string_view text, std::uint32_t flags) const {
    GetLauncherServices().m_lpMessageBox(m_lpWindow, text, kMessageCaption, flags);
}

bool CLauncher::LoadConfig(std::u16string_view fileName) {
    CLauncherTokenizer tokenizer;
    if (!tokenizer.LoadFile(fileName)) {
        ShowMessage(platform::Format(u"%s could not be read: the launcher has no languages to show.", fileName),
                    platform::MB_ICONERROR);
        return false;
    }
    bool complete = tokenizer.HasMoreTokens();
    char16_t defaultLanguage[CLanguageSkin::kNameLength] = {};
    tokenizer.NextString(defaultLanguage, CLanguageSkin::kNameLength);

    const bool keyPathRead = tokenizer.HasMoreTokens();
    complete = complete && keyPathRead;
    tokenizer.NextString(m_szKeyPath, kKeyPathLength);
    // Must be settled before SelectLanguage runs below, since StoreLanguage saves nothing while
    // this is false.
    m_bKeyPathValid = keyPathRead && CLauncherSettings::IsValidKeyPath(m_szKeyPath);

    complete = complete && tokenizer.HasMoreTokens();
    const int count = tokenizer.NextInt();
    for (int i = 0; i < count && complete; ++i) {
        auto language = std::make_unique<CLanguageSkin>();
        // A language whose block ends early is dropped whole, even if some of its items were read;
        // the languages before it stay.
        if (!language->Read(tokenizer)) {
            complete = false;
            break;
        }
        // Languages past the limit are read to the end but not kept, so they do not count as an
        // incomplete file.
        if (m_Languages.size() < kMaxLanguages) {
            m_Languages.push_back(std::move(language));
        }
    }

    // A key path that is missing altogether is left to the message below, so the user is not told
    // twice.
    if (keyPathRead && !m_bKeyPathValid) {
        ShowMessage(platform::Format(u"The settings key \"%s\" in %s is not a relative key path. "
                                     u"The language choice is not saved.",
                                     m_szKeyPath, fileName),
                    platform::MB_ICONWARNING);
    }
    if (!complete) {
        ShowMessage(platform::Format(u"%s ends before the languages and items it announces are complete.", fileName),
                    platform::MB_ICONWARNING);
    }
    // Runs even after an incomplete read, so the languages that were kept can still be shown. If
    // none has the default name, no panel is built and Paint takes its other branch.
    SelectLanguage(defaultLanguage);
    return complete;
}

// The first language whose name matches without regard to case wins. An unknown name returns false
// before anything is touched, so the current panel stays.
bool CLauncher::SelectLanguage(std::u16string_view name) {
    CLanguageSkin* found = nullptr;
    for (const auto& language : m_Languages) {
        if (platform::EqualsNoCase(language->m_szName, name)) {
            found = language.get();
            break;
        }
    }
    if (found == nullptr) {
        return false;
    }
    // Released first, because the assignment alone would create the new panel while the old one
    // still existed.
    m_lpPanel.reset();
    m_lpPanel = std::make_unique<CSkinPanel>(m_lpInstance, m_lpWindow);
    found->BuildWidgets(*m_lpPanel);
    m_lpCurrent = found;
    platform::SetWindowTitle(m_lpWindow, found->m_szTitle);
    // Saves the name as the caller spelled it, not as the language block does: a request for
    // "english" that matches "English" stores "english.lang".
    StoreLanguage(name);
    platform::InvalidateRect(m_lpWindow, nullptr);
    return true;
}

void CLauncher::StoreLanguage(std::u16string_view name) {
    if (!m_bKeyPathValid) {
        return;
    }
    if (!CLauncherSettings::IsValidLanguageName(name)) {
        ShowMessage(platform::Format(u"The language name \"%s\" cannot name a language file (use up to 44 letters, "
                                     u"digits, '_' or '-'). The language choice is not saved.",
                                     name),
                    platform::MB_ICONWARNING);
        return;
    }
    CLauncherSettings settings;
    settings.LoadLanguage(m_szKeyPath);
    settings.SetLanguage(platform::Format(u"%s.lang", name));
    settings.SaveLanguage(m_szKeyPath);
}

void CLauncher::Paint(platform::WindowHandle window) {
    if (m_lpPanel != nullptr) {
        m_lpPanel->Paint(window);
    } else {
        // A paint must be begun even with nothing to draw, since that clears the window's update
        // region; otherwise the paint request would keep coming back.
        platform::BeginPaint(window);
    }
}

// Does not switch at once, because the click comes from a button of the very panel that
// SelectLanguage destroys. A second request before the first is applied replaces it.
void CLauncher::RequestLanguage(std::u16string_view name) {
    platform::CopyTruncated(m_szRequestedLanguage, kRequestLength, name);
    m_bLanguageRequested = true;
}

void CLauncher::ApplyPendingLanguage() {
    if (!m_bLanguageRequested) {
        return;
    }
    // Cleared before the switch, so a request made while SelectLanguage runs is not lost.
    m_bLanguageRequested = false;
    SelectLanguage(m_szRequestedLanguage);
}

void CLauncher::OpenFile(std::u16string_view parameter) {
    std::u16string error;
    GetLauncherServices().m_lpOpenDocument(parameter, &error);
}

// Relative paths start from the program's own folder, not the current directory: "game.exe" beside
// a launcher in /opt/shop becomes "/opt/shop/game.exe".
std::u16string CLauncher::ResolveProgramPath(std::u16string_view parameter) {
    if (IsAbsolutePath(parameter)) {
        return std::u16string(parameter);
    }
    std::u16string path = platform::FolderOf(platform::GetProgramPath());
    path += u'/';
    path += parameter;
    return path;
}

void CLauncher::RunGame(std::u16string_view parameter) {
    if (m_bGameStarting) {
        return;
    }
    // Stays set after a successful start, so further clicks before the quit message is handled do
    // not start the game twice. A failed start clears it, and the user can try again.
    m_bGameStarting = true;
    const std::u16string path = ResolveProgramPath(parameter);
    std::u16string error;
    if (GetLauncherServices().m_lpStartProgram(path, {}, &error)) {
        platform::PostQuitMessage(0);
        return;
    }
    m_bGameStarting = false;
    ShowMessage(platform::Format(u"The game could not be started.\n%s", error.empty() ? path : error),
                platform::MB_ICONERROR);
}

void OpenFileAction(const char16_t* parameter) {
    if (g_lpLauncher != nullptr) {
        g_lpLauncher->OpenFile(View(parameter));
    }
}

void RunGameAction(const char16_t* parameter) {
    if (g_lpLauncher != nullptr) {
        g_lpLauncher->RunGame(View(parameter));
    }
}

void ExitAction(const char16_t* /*parameter*/) { platform::PostQuitMessage(0); }

void SwitchLanguageAction(const char16_t* parameter) {
    if (g_lpLauncher != nullptr) {
        g_lpLauncher->RequestLanguage(View(parameter));
    }
}
