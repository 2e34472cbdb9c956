// UIScreen: the abstract base of every screen. A screen describes one page:
// it creates the page once through the UI manager, fills it through factory
// operations that create a control, give it the screen's style (font, text
// and hover colours, margins) and add it to the page, loads its pictures
// through the renderer while remembering them, and shows or hides the page
// by putting it into or taking it out of the manager's z-order.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class UIPage;
class UIControl;
class UIButton;
class UITextButton;
class UIPicture;
class UIFrame;
class UICheckBox;
class UILabel;
class UIEditBox;
class UIScrollBar;
class UIListBox;
class UIHotSpot;
class UISprite;
class UIRadioButton;
struct UIRadioGroup;

class UIScreen {
public:
    /// Default style: white text, orange (0xFFFF8A00) hover, font 0, edit
    /// margins (8, 2), list margins (10, 8); no page, not shown, pictures
    /// kept loaded, no radio group, no images.
    UIScreen();
    UIScreen(const UIScreen&) = delete;
    UIScreen& operator=(const UIScreen&) = delete;

    // ---- virtual operations, in slot order ----

    /// Shows (puts the page into the manager's z-order) or hides the page
    /// (takes it out; without keepImages, every remembered picture's texture
    /// is released, the pictures stay registered). Nothing when the screen is
    /// already in that state.
    virtual void Show(bool show);
    /// Builds the page and its controls.
    virtual void Create() = 0;
    /// Forgets the remembered pictures. The page stays with the manager.
    virtual ~UIScreen();

    // ---- page and pictures ----

    /// Only when the screen has no page yet: creates it through the manager
    /// at (x, y) on layer, empty, with background (not stretched; an image of
    /// 0 or above sizes the page to the picture).
    void CreatePage(std::u16string_view name, int background, int x, int y, int layer);
    /// Registers a picture with the renderer (created at once when
    /// keepImages is set), remembers its index and returns it.
    int LoadImage(std::u16string_view file);

    // ---- control factories ----
    // Each creates its control named name, sets it up with the screen's
    // style as it is now and adds it to the page, which must exist (a screen
    // without a page throws "m_lpPage != NULL"). Sound arguments are sound
    // ids of the sound manager, -1 for none.

    /// An image button of four frames at (x, y) with its press and hover sounds.
    UIButton* AddButton(std::u16string_view name, int image, int x, int y, int pressSound, int hoverSound);
    /// A button with a centred caption in the screen's font, text and hover colours.
    UITextButton* AddTextButton(std::u16string_view name, int image, const char16_t* text, int x, int y,
                                int pressSound, int hoverSound);
    /// A static picture at its natural size.
    UIPicture* AddPicture(std::u16string_view name, int image, int x, int y);
    /// A static nine-slice frame of the given size and corners; fillPage
    /// makes it cover the whole page.
    UIFrame* AddFrame(std::u16string_view name, int image, int x, int y, int width, int height, int cornerWidth,
                      int cornerHeight, bool fillPage);
    /// A check box with a caption to its right and its press sound.
    UICheckBox* AddCheckBox(std::u16string_view name, int image, int x, int y, const char16_t* text,
                            int pressSound);
    /// A label width pixels wide, on one line or wrapped to the width.
    UILabel* AddLabel(std::u16string_view name, int x, int y, int width, const char16_t* text, bool wordWrap);
    /// A one-line edit box with the screen's edit margins; text (when not
    /// null) is its initial content; typeSound plays for every accepted key.
    UIEditBox* AddEditBox(std::u16string_view name, int image, int x, int y, const char16_t* text, int typeSound);
    /// A vertical (UIScrollBar) or horizontal (UIHScrollBar) scroll bar with
    /// its track and thumb pictures, an arrow pair when arrowImage is 0 or
    /// above, and the range minimum to maximum in steps of step.
    UIScrollBar* AddScrollBar(std::u16string_view name, int trackImage, int thumbImage, int arrowImage, int x,
                              int y, int minimum, int maximum, int step, bool vertical);
    /// A list box with the screen's list margins, the hover colour as its
    /// selection colour, its select sound, and scrollBar (may be null) linked.
    UIListBox* AddListBox(std::u16string_view name, int image, int x, int y, UIScrollBar* scrollBar,
                          int selectSound);
    /// An invisible clickable rectangle.
    UIHotSpot* AddHotSpot(std::u16string_view name, int x, int y, int width, int height, int pressSound);
    /// A sprite control; spriteFile (when not null or empty) is loaded, and
    /// animation (when not null or empty) selected by name: a name the table
    /// lacks leaves the sprite without animation.
    UISprite* AddSprite(std::u16string_view name, int x, int y, const char16_t* spriteFile,
                        const char16_t* animation);
    /// A radio button. It joins the screen's current group; a new group is
    /// started first when there is none or newGroup is set. The first member
    /// of a group owns it and is checked.
    UIRadioButton* AddRadioButton(std::u16string_view name, int image, int x, int y, const char16_t* text,
                                  bool newGroup, int pressSound);

    // ---- fields, in the system's order ----

    bool m_bShown = false;                   ///< the page is in the z-order
    bool m_bKeepImages = true;               ///< pictures load at once and stay loaded
    UIPage* m_lpPage = nullptr;              ///< created once; owned by the manager
    std::uint32_t m_nTextColor = 0xFFFFFFFFu;   ///< text colour of new controls
    std::uint32_t m_nHoverColor = 0xFFFF8A00u;  ///< text-button hover, list selection colour
    std::int32_t m_nFont = 0;                ///< font of new controls
    std::int32_t m_nEditMarginX = 8;
    std::int32_t m_nEditMarginY = 2;
    std::int32_t m_nListMarginX = 10;
    std::int32_t m_nListMarginY = 8;
    UIRadioGroup* m_lpRadioGroup = nullptr;  ///< the group the next radio button joins; owned by its first member
    std::vector<std::int32_t> m_ImageList;   ///< pictures loaded through LoadImage, in loading order

protected:
    /// AddLabel's set-up for a label the caller made (a class derived from
    /// UILabel); throws "ctrl != NULL" for null.
    UILabel* AddLabel(std::unique_ptr<UILabel> label, int x, int y, int width, const char16_t* text, bool wordWrap);
    /// The page, checked to exist ("m_lpPage != NULL").
    UIPage* RequirePage() const;
};
