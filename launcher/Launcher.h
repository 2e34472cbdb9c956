// The launcher object: the languages read from console.ini, the panel of the
// language shown, the settings key path, and the click actions of the skin's
// buttons (open a file, start the game, quit, switch the language).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/Window.h"

class CLanguageSkin;
class CSkinPanel;

class CLauncher {
public:
    /// Capacity of the key path, terminator included.
    static constexpr std::size_t kKeyPathLength = 512;
    /// Capacity of a language name asked for by a "Lang" button, terminator included.
    static constexpr std::size_t kRequestLength = 512;
    /// The most languages kept from console.ini.
    static constexpr std::size_t kMaxLanguages = 64;

    /// The launcher of the window; becomes the one g_lpLauncher names.
    CLauncher(platform::InstanceHandle instance, platform::WindowHandle window);
    /// Clears g_lpLauncher, deletes the languages from the last to the first, then the panel.
    ~CLauncher();
    CLauncher(const CLauncher&) = delete;
    CLauncher& operator=(const CLauncher&) = delete;

    /// Reads console.ini (UTF-16) from the current directory: the default
    /// language, the key path, the language count and the language blocks,
    /// then selects the default language. A file that cannot be read, that
    /// ends before its counts are met, or whose key path is not a relative
    /// key is reported in a message box; the languages read whole are kept
    /// (the first kMaxLanguages of them; the rest are read and dropped).
    /// False when the file was missing or short.
    bool LoadConfig(std::u16string_view fileName);
    /// Switches to the first language whose name equals name ignoring case:
    /// a new panel with its widgets, its window title, name + ".lang" written
    /// as the settings' Language value (name as given), the whole window
    /// invalidated. False, with nothing changed, when no language has the name.
    bool SelectLanguage(std::u16string_view name);
    /// Has the current panel paint the window; without a panel the window is
    /// only made valid.
    void Paint(platform::WindowHandle window);

    /// Asks for a switch to a language once the current mouse message has been
    /// handled (a "Lang" button's action runs inside its own panel).
    void RequestLanguage(std::u16string_view name);
    /// Makes the switch asked for by RequestLanguage, if any.
    void ApplyPendingLanguage();
    /// Opens the parameter as a document or address; the result is not reported.
    void OpenFile(std::u16string_view parameter);
    /// Starts the game program named by the parameter (relative to the
    /// launcher's folder unless absolute) and asks the launcher to quit. When
    /// it cannot be started, a message box says so and the launcher stays.
    /// While a start is under way (the quit asked for), further calls start
    /// nothing.
    void RunGame(std::u16string_view parameter);

    /// The absolute path a "Run" parameter names: as it stands when absolute,
    /// otherwise below the launcher program's own folder.
    static std::u16string ResolveProgramPath(std::u16string_view parameter);

    std::size_t GetLanguageCount() const { return m_Languages.size(); }
    const CLanguageSkin* GetLanguage(std::size_t index) const { return m_Languages[index].get(); }
    CSkinPanel* GetPanel() const { return m_lpPanel.get(); }
    /// The language shown (null before the first selection).
    const CLanguageSkin* GetCurrentLanguage() const { return m_lpCurrent; }
    const char16_t* GetKeyPath() const { return m_szKeyPath; }
    /// True when the key path may be written to.
    bool IsKeyPathValid() const { return m_bKeyPathValid; }
    platform::WindowHandle GetWindow() const { return m_lpWindow; }

private:
    /// Writes name + ".lang" as the Language value, when the key path and the
    /// name allow it.
    void StoreLanguage(std::u16string_view name);
    void ShowMessage(std::u16string_view text, std::uint32_t flags) const;

    platform::InstanceHandle m_lpInstance;
    platform::WindowHandle m_lpWindow;
    std::vector<std::unique_ptr<CLanguageSkin>> m_Languages;
    std::unique_ptr<CSkinPanel> m_lpPanel;
    const CLanguageSkin* m_lpCurrent = nullptr;
    char16_t m_szKeyPath[kKeyPathLength] = {};
    bool m_bKeyPathValid = false;
    char16_t m_szRequestedLanguage[kRequestLength] = {};
    bool m_bLanguageRequested = false;
    bool m_bGameStarting = false;
};

/// The launcher of the program, or null.
extern CLauncher* g_lpLauncher;

/// "File": opens the parameter with the desktop; the launcher stays.
void OpenFileAction(const char16_t* parameter);
/// "Run": starts the game program and quits the launcher.
void RunGameAction(const char16_t* parameter);
/// "Exit": quits the launcher.
void ExitAction(const char16_t* parameter);
/// "Lang": switches to the language the parameter names (once the click has been handled).
void SwitchLanguageAction(const char16_t* parameter);
