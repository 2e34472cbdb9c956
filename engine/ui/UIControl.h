// UIControl: the base of every control of the UI framework. A named
// rectangle on a page with an image, a text, a font and text colour,
// visibility and enabled state, six event slots, eight sound slots, a cursor,
// a tool tip and a default-key role, and the default reactions to the input
// its page hands it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/UIEvent.h"
#include "platform/system/Geometry.h"

class UIPage;
struct ImgInfo;

class UIControl {
public:
    /// Capacity of the name buffer in UTF-16 units, terminator included.
    static constexpr int kNameSize = 20;
    /// The number of sound slots.
    static constexpr int kSoundCount = 8;
    /// Sound slots.
    static constexpr int kSoundNone = 0;        ///< never played
    static constexpr int kSoundPress = 1;       ///< a mouse button goes down on the control
    static constexpr int kSoundTyping = 2;      ///< a character reaches the control
    static constexpr int kSoundListSelect = 3;  ///< a list box selection by click or key
    static constexpr int kSoundFocus = 4;       ///< the control gets the focus
    static constexpr int kSoundUnfocus = 5;     ///< the control loses the focus
    static constexpr int kSoundHover = 6;       ///< the mouse enters the control
    static constexpr int kSoundLeave = 7;       ///< the mouse leaves the control
    /// Default-key roles (m_nDefaultKey).
    static constexpr int kDefaultKeyNone = 0;
    static constexpr int kDefaultKeyEnter = 1;
    static constexpr int kDefaultKeyEscape = 2;
    /// The sound manager category the controls play in (effects).
    static constexpr int kSoundCategory = 2;

    /// One event slot: the handler (null = none) and its context value.
    struct EventSlot {
        UIEventHandler lpHandler = nullptr;
        std::uintptr_t nContext = 0;
    };

    /// A control named name; at most kNameSize - 1 units are kept and the name
    /// is always terminated.
    explicit UIControl(std::u16string_view name);
    UIControl(const UIControl&) = delete;
    UIControl& operator=(const UIControl&) = delete;

    // ---- virtual operations, in slot order ----

    /// Stores handler and context in event slot type; throws "type < EVENT_COUNT"
    /// for a type outside 0 to 5. A second handler for a type replaces the first.
    virtual void SetEventHandler(int type, UIEventHandler handler, std::uintptr_t context);
    /// image index := index; for index >= 0 the renderer must know the image
    /// ("lpImgInfo != NULL") and the control takes the image's size.
    virtual void SetImage(int index);
    /// Keeps a copy of text (throws "text != NULL" for null); passing the
    /// control's own text is safe.
    virtual void SetText(const char16_t* text);
    /// The text, or null when none was set.
    virtual const char16_t* GetText() const;
    /// Keeps a copy of the tool-tip text (throws "tip != NULL" for null).
    virtual void SetToolTip(const char16_t* tip);
    /// The tool-tip text, or null.
    virtual const char16_t* GetToolTip() const;
    /// cursor index := index.
    virtual void SetCursor(int index);
    /// The cursor to show at device point (x, y); the base gives its cursor
    /// index for every point.
    virtual int GetCursor(int x, int y) const;
    /// Moves the top-left corner to (x, y), keeping width and height (taken
    /// as absolute values).
    virtual void SetPosition(int x, int y);
    /// right := left + width, bottom := top + height.
    virtual void SetSize(int width, int height);
    /// Draws the image (when there is one) stretched over the rectangle moved
    /// by (x, y), with alpha 255 - transparency - fade held within 0 to 255.
    /// (x, y) is the page's origin, fade the page's fade amount.
    virtual void Render(int x, int y, int fade);
    /// The per-frame update; the base does nothing.
    virtual void Update();
    /// Stores two ints that the engine never reads.
    virtual void SetUserData(int a, int b);
    /// Sets the enabled flag.
    virtual void SetEnabled(bool enabled);
    /// Sets the visible flag.
    virtual void SetVisible(bool visible);
    /// Sets the font index.
    virtual void SetFont(int font);
    /// Sets the text colour (ARGB).
    virtual void SetTextColor(std::uint32_t color);
    /// Sets the sound id of slot 0 to 7; another slot is refused (nothing changes).
    virtual void SetSound(int slot, int id);
    /// Plays the slot's sound (effects category, not looped) when its id is
    /// 0 or above and a sound manager exists; a slot outside 0 to 7 plays nothing.
    virtual void PlaySound(int slot) const;
    /// Throws "type < EVENT_COUNT" for a bad type; when the slot has a handler,
    /// sets args->context to the registered context and calls the handler
    /// with the control's name and args.
    virtual void FireEvent(int type, UIEventArgs* args);
    /// A mouse button (0 left, 2 right) went down at device point (x, y):
    /// plays the press sound.
    virtual void OnMouseDown(int button, int x, int y);
    /// A mouse button went up: fires the click event with an all-zero record,
    /// whether the control is enabled or not.
    virtual void OnMouseUp(int button, int x, int y);
    /// A double click; the base does nothing.
    virtual void OnDoubleClick(int button, int x, int y);
    /// A character reached the control: plays the typing sound.
    virtual void OnChar(char16_t character);
    /// A key went down (virtual-key code); the base does nothing.
    virtual void OnKeyDown(std::uint32_t key);
    /// The control lost the focus: plays the unfocus sound.
    virtual void OnLoseFocus();
    /// The control got the focus: plays the focus sound.
    virtual void OnGetFocus();
    /// The mouse entered the control: plays the hover sound.
    virtual void OnMouseEnter();
    /// The mouse moved to device point (x, y); the base does nothing.
    virtual void OnMouseMove(int x, int y);
    /// The mouse left the control: plays the leave sound.
    virtual void OnMouseLeave();
    /// Frees the text and the tool tip.
    virtual ~UIControl();

    // ---- helpers ----

    /// The control's name (terminated).
    const char16_t* GetName() const { return m_szName; }
    /// The rectangle moved by the page's origin (none without a page) and
    /// converted from virtual to device pixels.
    platform::Rect GetDeviceRect() const;
    /// Whether device point (x, y) lies strictly inside GetDeviceRect().
    bool ContainsDevicePoint(int x, int y) const;
    /// Width and height of the rectangle (absolute values).
    int GetWidth() const;
    int GetHeight() const;

    // ---- fields, in the system's order ----

    bool m_bStatic = false;            ///< never found by the page's hit test
    UIPage* m_lpParent = nullptr;      ///< the owning page, set when added
    std::optional<std::u16string> m_szText;     ///< none until SetText
    std::optional<std::u16string> m_szToolTip;  ///< none until SetToolTip
    platform::Rect m_Rect;             ///< virtual pixels relative to the page's origin
    std::int32_t m_nImage = -1;        ///< image index, -1 = none
    char16_t m_szName[kNameSize] = {}; ///< what every handler receives
    std::int32_t m_nIndex = 0;         ///< position in the page
    EventSlot m_Events[EVENT_COUNT];
    std::int32_t m_nUserData[2] = {0, -1};
    std::int32_t m_nCursor = 0;        ///< index of the cursor list
    bool m_bVisible = true;
    bool m_bEnabled = true;
    std::int32_t m_nFont = 0;
    std::uint32_t m_nTextColor = 0xFF000000u;
    std::int32_t m_nSounds[kSoundCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_nTransparency = 0;  ///< drawn alpha is 255 - this - page fade
    std::int32_t m_nDefaultKey = 0;    ///< 0 none, 1 Enter, 2 Escape

protected:
    /// The renderer's record of image index, or null when it holds no image
    /// there (the caller asserts "lpImgInfo != NULL" at its own site).
    static const ImgInfo* FindImage(int index);
    /// The alpha a control draws with: 255 - transparency - fade, held within 0 to 255.
    int FadedAlpha(int fade) const;
    /// The rectangle moved by (x, y).
    platform::Rect MovedRect(int x, int y) const;
    /// Draws the part src of the image (in image pixels) into the rectangle
    /// moved by (x, y), at FadedAlpha(fade).
    void DrawImagePart(const platform::Rect& src, int x, int y, int fade) const;
};
