// UISprite: a control that shows an animated sprite of the sprite system
// and reports clicks with the mouse button. The text colour tints the sprite.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/UIControl.h"

class CSprite;

class UISprite : public UIControl {
public:
    /// A sprite control named name, without a sprite; text colour white.
    explicit UISprite(std::u16string_view name);
    /// Deletes the sprite.
    ~UISprite() override;

    /// Draws the sprite (when one is loaded) at the top-left corner moved by
    /// (x, y), tinted with the text colour at alpha 255 - transparency - fade
    /// (held within 0 to 255).
    void Render(int x, int y, int fade) override;
    /// When enabled and visible: the click event with the mouse button (0
    /// left, 2 right) in the record.
    void OnMouseUp(int button, int x, int y) override;
    /// Nothing (no sound).
    void OnMouseEnter() override;
    /// Nothing (no sound).
    void OnMouseLeave() override;

    /// Replaces the sprite with one loaded from a sprite table (its sheet
    /// loaded at once) and takes the size of its frames times its scale.
    void LoadSprite(const char16_t* file);
    /// The sprite, or null before LoadSprite.
    CSprite* GetSprite() const { return m_lpSprite.get(); }

    std::unique_ptr<CSprite> m_lpSprite;  ///< owned; advanced by the sprite manager

protected:
    /// Sizes the control to the sprite's frame times its scale, each product
    /// cut toward zero (nothing without a sprite).
    void FitToSprite();
};
