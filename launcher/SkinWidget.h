// The launcher's abstract skin widget: a rectangle in window pixels with a
// state (normal, hover, pressed) that follows the mouse, an optional click
// action with its argument, and a caption text that is kept but never drawn.
#pragma once

#include <cstddef>

#include "platform/system/Geometry.h"

namespace platform {
class Canvas;
}

/// A click action: a plain function that receives the widget's action argument.
using SkinAction = void (*)(const char16_t* argument);

class CSkinWidget {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;
    /// Capacity of the text, terminator included.
    static constexpr std::size_t kTextLength = 256;

    CSkinWidget();
    virtual ~CSkinWidget();
    CSkinWidget(const CSkinWidget&) = delete;
    CSkinWidget& operator=(const CSkinWidget&) = delete;

    /// Draws the widget into the picture.
    virtual void Draw(platform::Canvas& canvas) const = 0;
    /// The mouse came over the widget: hover.
    virtual void OnMouseEnter();
    /// The mouse left the widget: normal.
    virtual void OnMouseLeave();
    /// The left button went down over the widget: pressed.
    virtual void OnMouseDown();
    /// The left button came up over the widget: hover when the mouse is over
    /// it, normal otherwise; then the click action, when one is set, is called
    /// with the action argument.
    virtual void OnMouseUp();
    /// The caption text.
    virtual const char16_t* GetText() const;
    /// Copies text (at most 255 characters) as the caption.
    virtual void SetText(const char16_t* text);

    char16_t m_szText[kTextLength];
    SkinAction m_lpAction = nullptr;
    int m_nState = kStateNormal;
    bool m_bHovered = false;
    platform::Rect m_Rect;
    bool m_bPassive = false;
    /// The argument the action receives; not owned (the item's parameter).
    const char16_t* m_lpActionArg = nullptr;
};
