// UIButton: an image button. Its picture holds four frames side by side
// (normal, hover, pressed, disabled); the button shows one of them and fires
// its click event when a mouse button is released over it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ui/UIControl.h"
#include "platform/system/Geometry.h"

class UIButton : public UIControl {
public:
    /// The number of frames in a button picture.
    static constexpr int kFrameCount = 4;
    /// The frames.
    static constexpr int kFrameNormal = 0;
    static constexpr int kFrameHover = 1;
    static constexpr int kFramePressed = 2;
    static constexpr int kFrameDisabled = 3;

    /// A button named name with no image, an empty source rectangle and frame width 0.
    explicit UIButton(std::u16string_view name);

    /// image index := index (a registered image); the frame width is the image
    /// width / 4 and the control becomes one frame wide and the image's height
    /// tall; frame 0.
    void SetImage(int index) override;
    /// Does nothing: the size follows the image.
    void SetSize(int width, int height) override;
    /// Draws the current frame into the rectangle moved by (x, y), alpha
    /// 255 - transparency - fade held within 0 to 255.
    void Render(int x, int y, int fade) override;
    /// Sets the enabled flag; frame 0 when enabled, frame 3 when disabled.
    void SetEnabled(bool enabled) override;
    /// When enabled: frame 2 and the press sound.
    void OnMouseDown(int button, int x, int y) override;
    /// When enabled: frame 1, then the click event with an all-zero record.
    /// A disabled button fires nothing.
    void OnMouseUp(int button, int x, int y) override;
    /// When enabled: frame 1 and the hover sound.
    void OnMouseEnter() override;
    /// When enabled: frame 0 and the leave sound.
    void OnMouseLeave() override;

    /// The frame the source rectangle shows (its left edge / frame width; 0
    /// while the frame width is 0).
    int GetFrame() const;

    platform::Rect m_SrcRect;      ///< the shown frame in image pixels
    std::int32_t m_nFrameWidth = 0;

protected:
    /// Shows frame: the source rectangle's left and right edges become
    /// frame × frame width and (frame + 1) × frame width.
    void SetFrame(int frame);
};
