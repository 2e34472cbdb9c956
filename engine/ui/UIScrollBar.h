// UIScrollBar: a vertical scroll bar: a track, a thumb that can be dragged
// along it, and an optional arrow pair at its two ends. Its position lies
// between a minimum and a maximum; a drag or a call to Scroll changes it and
// fires the value-changed event.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/ui/UIControl.h"
#include "platform/system/Geometry.h"

class UIScrollButton;

class UIScrollBar : public UIControl {
public:
    /// A bar named name: no images, no arrows, position 0 in 0 to 100, step 1.
    explicit UIScrollBar(std::u16string_view name);
    /// Deletes the arrow pair.
    ~UIScrollBar() override;

    /// The track image: image index := index; for a registered image the bar
    /// takes its size. The track rectangle becomes the control rectangle.
    void SetImage(int index) override;
    /// Draws the arrow pair, the track stretched over the track rectangle and
    /// the thumb at the position's offset (the disabled frame and the minimum
    /// while disabled), alpha 255 - fade.
    void Render(int x, int y, int fade) override;
    /// The arrow pair's update (its auto-repeat).
    void Update() override;
    /// Sets the enabled flag of the bar and of its arrow pair.
    void SetEnabled(bool enabled) override;
    /// When enabled: the press goes to the arrow pair; a press on the thumb
    /// starts a drag, which takes the page's mouse capture.
    void OnMouseDown(int button, int x, int y) override;
    /// When enabled the release goes to the arrow pair. A drag ends in any
    /// case (also when the bar was disabled meanwhile) and gives the capture back.
    void OnMouseUp(int button, int x, int y) override;
    /// When enabled: the arrow pair's enter reaction.
    void OnMouseEnter() override;
    /// When enabled the move goes to the arrow pair; while dragging, the
    /// position follows the mouse (Scroll, so the value-changed event fires
    /// on every move).
    void OnMouseMove(int x, int y) override;
    /// When enabled: the arrow pair's leave reaction.
    void OnMouseLeave() override;
    /// Makes the arrow pair from a button image (a negative index deletes the
    /// pair): the arrows sit at both ends, the track and thumb move inward
    /// and the bar grows by two arrows. Called once per bar.
    virtual void CreateArrows(int index);
    /// The thumb image (two frames: normal and disabled); the thumb is one
    /// frame large, centred across the track at its start.
    virtual void SetThumbImage(int index);

    /// Stores the range and step; the position is held within the range (no
    /// event); the arrow pair gets the same range and the step.
    void SetRange(int minimum, int maximum, int step);
    /// position += delta, held within the range; fires the value-changed event
    /// with the position, also when nothing changed.
    void Scroll(int delta);
    /// The position.
    int GetPos() const { return m_nPos; }

    /// Whether the bar works along x (a UIHScrollBar) rather than y.
    virtual bool IsHorizontal() const { return false; }
    /// The thumb's offset along the bar for a value: value × travel / range
    /// (0 for an empty range), in virtual pixels.
    int ThumbOffset(int value) const;
    /// The thumb's travel: the track's length less the thumb's, in virtual pixels.
    int Travel() const;

    // ---- fields, in the system's order ----

    std::int32_t m_nDragAnchor = 0;                   ///< device-pixel coordinate of the last applied drag step
    std::unique_ptr<UIScrollButton> m_lpScrollButton; ///< the arrow pair, owned; not a control of the page
    std::int32_t m_nThumbImage = -1;
    std::int32_t m_nPos = 0;
    std::int32_t m_nMax = 100;
    std::int32_t m_nMin = 0;
    std::int32_t m_nStep = 1;
    platform::Rect m_ThumbRect;  ///< page-relative virtual pixels, at offset 0
    platform::Rect m_TrackRect;  ///< page-relative virtual pixels
    bool m_bDragging = false;

protected:
    /// A new, empty arrow pair of the bar's kind.
    virtual std::unique_ptr<UIScrollButton> MakeArrows() const;
    /// The arrow pair with the bar's page as its page (null without a pair).
    UIScrollButton* Arrows();
    /// Ends a drag and gives the page's capture back when the bar holds it.
    void EndDrag();
    /// The thumb travel converted to device pixels.
    int DeviceTravel() const;
};
