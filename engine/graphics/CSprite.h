// A sprite: an animated picture cut from one sheet image whose rows are the
// animations and whose cells are their frames, as a sprite table (".spt")
// describes them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/AnimationInfo.h"
#include "platform/system/Geometry.h"

/// An animated picture. It keeps the animations of its table, the current
/// animation and frame, advances them by elapsed milliseconds and draws the
/// current cell of its sheet. A sprite joins the sprite manager's list when it
/// is made and leaves it when it is deleted; its owner deletes it.
class CSprite {
public:
    /// Capacity of m_szFile, terminator included.
    static constexpr std::size_t kFileSize = 256;
    /// A table holds at most this many lines; later lines are ignored.
    static constexpr std::size_t kMaxTableLines = 45;
    /// A table line holds at most this many characters; the rest of a longer line is ignored.
    static constexpr std::size_t kMaxLineLength = 255;
    /// A table file larger than this (1 MiB) is refused unread.
    static constexpr std::uint64_t kMaxTableBytes = std::uint64_t{1} << 20;

    /// No animations, no sheet, no animation selected, scale and mirror 1,
    /// direction 1; appends the sprite to the sprite manager (which must exist).
    CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    /// Reads the sprite table file (appending its animations to any read
    /// before), registers its sheet (the name with its last three characters
    /// replaced by "pic") cut into cells, loaded at once when loadNow is set,
    /// and selects the animation "default". Returns 0, or -1 when the table
    /// has no "default" animation (then no animation is selected).
    virtual std::int32_t Load(const char16_t* file, bool loadNow);
    /// Draws the current cell with its top-left corner at (x, y) in the
    /// renderer's current coordinates, scaled by the scale fields and mirrored
    /// by negative mirror fields. Nothing while no sheet or no animation.
    virtual void Draw(std::int32_t x, std::int32_t y, std::uint32_t colour, std::int32_t alpha,
                      std::uint32_t addedColour);
    /// The index of the first animation whose name equals name ignoring case, or -1.
    virtual std::int32_t FindAnimation(const char16_t* name) const;
    /// Current animation := index (not checked), frame 0, nothing elapsed; returns 0.
    virtual std::int32_t SetAnimation(std::int32_t index);
    /// Advances the current animation by elapsedMs: frames go by every frame
    /// time; past the last frame mode 0 starts over, mode 2 continues with the
    /// next animation, any other mode holds the last frame. Nothing while
    /// paused or without an animation.
    virtual void Update(std::uint32_t elapsedMs);
    /// The number of animations.
    virtual std::int32_t GetAnimationCount() const;
    /// Whether the current frame is the last of the current animation (false without one).
    virtual bool IsLastFrame() const;
    /// Always false.
    virtual bool ReservedCheck() const;
    /// direction := d; a negative value plays a row's frames right to left.
    virtual void SetDirection(std::int32_t direction);
    /// Leaves the sprite manager's list; deletes the animations.
    virtual ~CSprite();

    /// Reads a sprite table (ANSI text) and appends its animations; throws
    /// when the file is larger than kMaxTableBytes.
    void ParseAnimations(const char16_t* file);
    /// frame := frame, nothing elapsed.
    void SetFrame(std::int32_t frame);
    /// out := the current cell of the sheet (ignoring the direction); returns out.
    platform::Rect* GetFrameRect(platform::Rect* out) const;

    std::vector<std::unique_ptr<AnimationInfo>> m_AnimationInfo;  ///< in table order; index = sheet row
    std::int32_t m_nImage = -1;          ///< the sheet's image index; -1 until loaded
    std::int32_t m_nFrame = 0;           ///< current frame of the current animation
    std::int32_t m_nCurAnimIndex = -1;   ///< current animation; -1 = none
    std::uint32_t m_nElapsed = 0;        ///< milliseconds counted towards the next frame
    bool m_bPaused = false;              ///< while set, Update does nothing
    std::int32_t m_nFrameWidth = 1;      ///< size of one cell of the sheet
    std::int32_t m_nFrameHeight = 1;
    float m_fScaleX = 1.0f;              ///< drawing scale, set by the owner
    float m_fScaleY = 1.0f;
    float m_fMirrorX = 1.0f;             ///< negative: drawn mirrored horizontally; set by the owner
    float m_fMirrorY = 1.0f;             ///< negative: drawn mirrored vertically
    char16_t m_szFile[kFileSize] = {};   ///< the table's file name
    std::int32_t m_nDirection = 1;       ///< negative: frames of a row play right to left
};
