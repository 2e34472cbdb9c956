// UICheckBox: a box of five frames (unchecked, checked, each with the mouse
// over it, and disabled) with a caption to its right; a mouse press toggles it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ui/UIControl.h"
#include "platform/system/Geometry.h"

class UICheckBox : public UIControl {
public:
    /// The number of frames in a check-box picture.
    static constexpr int kFrameCount = 5;
    /// The frames.
    static constexpr int kFrameUnchecked = 0;
    static constexpr int kFrameChecked = 1;
    static constexpr int kFrameUncheckedHover = 2;
    static constexpr int kFrameCheckedHover = 3;
    static constexpr int kFrameDisabled = 4;
    /// The caption's distance from the box's right edge.
    static constexpr int kCaptionGap = 5;

    /// An unchecked box named name with no image.
    explicit UICheckBox(std::u16string_view name);

    /// image index := index (a registered image); the frame width is the image
    /// width / 5 and the control becomes one frame wide and the image's height
    /// tall; frame 1 when checked, else 0.
    void SetImage(int index) override;
    /// Does nothing: the size follows the image.
    void SetSize(int width, int height) override;
    /// The box's frame, then the caption (when a text is set) right of the
    /// box, vertically centred, in the font and text colour as stored.
    void Render(int x, int y, int fade) override;
    /// Sets the enabled flag; enabled shows frame 1 or 0 by the checked flag,
    /// disabled frame 4.
    void SetEnabled(bool enabled) override;
    /// font := index; the caption height becomes the height of "gH" in it.
    void SetFont(int font) override;
    /// The toggle: when enabled, SetChecked(not checked), the value-changed
    /// event with the checked flag, the hover frame and the press sound.
    void OnMouseDown(int button, int x, int y) override;
    /// Does nothing: a check box fires no click.
    void OnMouseUp(int button, int x, int y) override;
    /// When enabled: frame 3 when checked, else 2; the hover sound.
    void OnMouseEnter() override;
    /// When enabled: frame 1 when checked, else 0; the leave sound.
    void OnMouseLeave() override;
    /// checked := checked; frame 1 or 0; no event, no sound.
    virtual void SetChecked(bool checked);

    /// Whether the box is checked.
    bool IsChecked() const { return m_bChecked; }
    /// The frame the source rectangle shows (0 while the frame width is 0).
    int GetFrame() const;

    platform::Rect m_SrcRect;          ///< the shown frame in image pixels
    std::int32_t m_nFrameWidth = 0;
    std::int32_t m_nCaptionHeight = 0; ///< height of "gH" in the font
    bool m_bChecked = false;

protected:
    /// Shows frame: the source rectangle's left and right edges become
    /// frame × frame width and (frame + 1) × frame width.
    void SetFrame(int frame);
};
