// UIScrollButton: a vertical pair of scroll arrows. It steps a linked integer
// once per click and, after a delay, by one unit per frame while an arrow is
// held. Its picture holds the four button frames side by side, each with the
// first arrow in its top half and the second arrow in its bottom half.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Timer.h"
#include "engine/ui/UIButton.h"
#include "platform/system/Geometry.h"

class UIScrollButton : public UIButton {
public:
    /// The delay before a held arrow starts repeating, in milliseconds.
    static constexpr std::uint32_t kRepeatDelay = 400;
    /// Which arrow a point or a press concerns.
    static constexpr int kArrowNone = 0;
    static constexpr int kArrowFirst = 1;   ///< top (vertical) or left (horizontal)
    static constexpr int kArrowSecond = 2;  ///< bottom (vertical) or right (horizontal)

    /// A pair named name: nothing linked, range 0 to 100, click step 1, no
    /// spacing, repeat unit 1, no repetition.
    explicit UIScrollButton(std::u16string_view name);

    /// The button's image set-up, then the arrows' source rectangles: the
    /// first arrow the top half of frame 0, the second its bottom half. The
    /// vertical pair is the image height plus the spacing tall.
    void SetImage(int index) override;
    /// Does nothing: the size follows the image and the spacing.
    void SetSize(int width, int height) override;
    /// Draws each arrow's source into its area moved by (x, y), alpha 255 - fade.
    void Render(int x, int y, int fade) override;
    /// The auto-repeat: while an arrow is held, the delay runs out first, then
    /// every update steps the value by the repeat direction.
    void Update() override;
    /// Sets the enabled flag; both arrows frame 0 when enabled, frame 3 when not.
    void SetEnabled(bool enabled) override;
    /// When enabled: the arrow under the point shows frame 2 and starts the
    /// repeat delay (the value does not change yet); the press sound in any case.
    void OnMouseDown(int button, int x, int y) override;
    /// When enabled: the repetition stops; a released arrow shows frame 1 and
    /// steps the value by the click step (first arrow down, second up); then
    /// the click event fires with value -1, 1 or 0, and again with an all-zero record.
    void OnMouseUp(int button, int x, int y) override;
    /// When enabled: the leave reaction, then the arrow under the system
    /// cursor shows frame 1; the hover sound.
    void OnMouseEnter() override;
    /// When enabled: the enter reaction (so a move stops a repetition).
    void OnMouseMove(int x, int y) override;
    /// When enabled: both arrows frame 0, the repetition stops; the leave sound.
    void OnMouseLeave() override;
    /// Sets the distance between the arrows (at least 0); the pair grows or
    /// shrinks along its axis by the change.
    virtual void SetArrowSpacing(int spacing);

    /// With a linked value: value += repeat unit * n, then held within the
    /// maximum and the minimum (the minimum wins when the range is empty).
    void Step(int n);
    /// The arrow whose area strictly contains device point (x, y).
    int ArrowAt(int x, int y) const;
    /// An arrow's area in page-relative virtual pixels.
    virtual platform::Rect GetArrowRect(int arrow) const;
    /// Half the image height: the height of one arrow's source (0 without an image).
    int HalfHeight() const;

    // ---- fields, in the system's order ----

    std::int32_t m_nRepeatDir = 0;     ///< 0 none, 1 the first arrow is held, -1 the second
    bool m_bRepeatDelay = false;       ///< the delay before repeating is still running
    std::int32_t* m_lpValue = nullptr; ///< the linked value (not owned)
    std::int32_t m_nMax = 100;
    std::int32_t m_nMin = 0;
    std::int32_t m_nClickStep = 1;
    std::int32_t m_nSpacing = 0;       ///< distance between the two arrows
    platform::Rect m_FirstSrc;         ///< source of the first arrow in image pixels
    platform::Rect m_SecondSrc;        ///< source of the second arrow
    CTimer m_RepeatTimer{kRepeatDelay};
    std::int32_t m_nRepeatUnit = 1;

protected:
    /// The arrows' sources for image index: the top and the bottom half of frame 0.
    void SetArrowSources(int index);
    /// Both arrows show frame (their sources' left and right edges).
    void SetArrowFrames(int frame);
    /// One arrow shows frame.
    void SetArrowFrame(int arrow, int frame);
    /// The click events of a release: value, then an all-zero record.
    void FireClicks(int value);
    /// The system cursor in device pixels.
    static platform::Point CursorDevicePos();
};
