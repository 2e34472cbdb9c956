// The base of everything that stands or moves in the shop: its template
// fields, drawing with shadow, mirroring, alpha and highlight, the hit test,
// the depth key, the animation slots and walk animations, and tutorial events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Types.h"
#include "platform/system/Geometry.h"

class CSprite;
class TemplateReader;

/// Whether a lies strictly within 0.1 of b (b - 0.1 < a < b + 0.1); the arrival test.
bool NearlyEqual(float a, float b);
/// The farthest from the origin, in whole pixels, a shop object's place or
/// size is held to on the screen.
inline constexpr int kPixelLimit = 1 << 24;
/// A coordinate or size as whole pixels, truncated toward zero and held
/// within -kPixelLimit to kPixelLimit (not a number: 0), so that the drawing
/// code's sums of a few of them never overflow an int.
int ToPixel(double value);

/// One of the twelve walk animations of a template. Only the name is used
/// once the slots are looked up.
struct WalkAnim {
    std::u16string m_szName;  ///< the animation's name in the sprite table
    float m_fDirX = 0.0f;     ///< walking direction, normalised when read
    float m_fDirY = 0.0f;
    float m_fSpeed = 0.0f;
    std::int32_t m_nValue = 0;
};

/// A shop object. Fields are read and set directly by the shop and by the
/// other objects, as the level needs.
class GameObject {
public:
    /// Capacity, in characters with the terminator, of the path fields.
    static constexpr std::size_t kPathLength = 512;
    /// Size of the animation-slot table and number of walk animations.
    static constexpr int kAnimSlotCount = 30;
    static constexpr int kWalkAnimCount = 12;
    /// The animation slots of named animations (0 to 11 are the walk
    /// animations: direction + 4 x load).
    enum AnimSlot : int {
        kSlotDefault = 16,
        kSlotIdle = 17,
        kSlotSad = 18,
        kSlotHappy = 19,
        kSlotHold = 20,
        kSlotHold2 = 21,
        kSlotLike = 22,
        kSlotDislike = 23,
        kSlotSadHeld = 24,
        kSlotCashier = 25,
        kSlotPoint = 26,
    };
    /// The type ids of the shop's classes; other ids make a plain GameObject.
    enum TypeId : std::int32_t {
        kTypePlayer = 0,
        kTypeClothItem = 1,
        kTypeMoneyPopup = 2,
        kTypeObstacle = 3,
        kTypeClothRack = 11,
        kTypeCustomer = 12,
        kTypeFittingRoom = 14,
        kTypeCashDesk = 15,
        kTypeDiscardBin = 16,
        kTypeBonusItem = 17,
    };
    /// The first type id of the interactive range (the clickable classes).
    static constexpr std::int32_t kFirstInteractiveType = 10;

    /// The constructor defaults: no sprite, alpha 255, highlight 0xFF000000,
    /// facing 1, shadow on, speed 1, visible, box hit, no-layout set, every
    /// animation slot -1.
    GameObject();
    /// Deletes the sprite (the renderer keeps its sheet until ReleaseImage).
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Reads the common template fields: sprite table, layer, depth bias,
    /// scale, position, draw offset, shadow, shadow offset, box hit; loads
    /// the sprite and looks up "default" (slot 16) and "idle" (slot 17).
    virtual void Load(TemplateReader& reader);
    /// Every frame: the person's path walk (UpdateWalk) once walk animations
    /// are loaded, else the straight move (UpdateMove).
    virtual void Update();
    /// Shadow and sprite, when visible.
    virtual void Draw();
    /// Drawn after every object of the layer; nothing here.
    virtual void DrawOverlay();
    /// left, top, left + width, top + height, from GetDrawPos and the sizes.
    virtual platform::Rect GetBounds() const;
    /// trunc(trunc(frame width x sprite scale x) x scale); 0 without a sprite.
    virtual int GetWidth() const;
    /// trunc(trunc(frame height x sprite scale y) x scale); 0 without a sprite.
    virtual int GetHeight() const;
    /// Starts a straight move to point at the object's speed.
    virtual void MoveTo(const platform::GfxVector2& point);
    /// One step of the straight move; false (and nothing done) while none runs.
    virtual bool UpdateMove();
    /// Unloads the sprite sheet's image from the renderer.
    virtual void ReleaseImage();
    /// trunc(y) + depth bias: objects with a larger key are drawn later.
    virtual int GetDepth() const;
    /// Pauses or resumes the sprite's animation.
    virtual void SetPaused(bool paused);
    /// Makes the object blink count times (its alpha falls to 0 and back).
    virtual void Blink(int count);
    /// Keeps the position, facing, alpha and visibility, for Restore.
    virtual void Save();
    /// Brings back what Save kept.
    virtual void Restore();
    /// Reads the twelve walk animations (name, direction, speed, an int) and
    /// looks their names up into slots 0 to 11.
    virtual void LoadWalkAnims(TemplateReader& reader);
    /// The path walk of persons; nothing for other classes.
    virtual void UpdateWalk();

    /// The top-left corner of the drawn frame (see the depth and hit rules).
    platform::Point GetDrawPos() const;
    /// Strictly inside the frame (edges excluded), then the box or the
    /// sprite sheet's alpha mask at the frame's own size.
    bool HitTest(const platform::Point& point) const;
    /// Posts tutorial event id with value while the level's tutorial runs,
    /// from the middle of the frame.
    void PostEvent(std::int32_t id, std::int32_t value);
    /// Selects the slot's animation unless it is -1 or already running.
    void PlayAnimSlot(int slot);
    /// The first slot 0..26 holding the sprite's current animation, or -1.
    int GetAnimSlot() const;
    /// Stable depth order: a before b when its depth key is smaller.
    static bool DepthLess(const GameObject* a, const GameObject* b);

    char16_t m_szTemplate[kPathLength] = {};  ///< the .obj file it was made from
    char16_t m_szSprite[kPathLength] = {};    ///< the sprite table named in the template
    std::int32_t m_nType = -1;                ///< the template's type id
    CSprite* m_lpImage = nullptr;             ///< the sprite drawn; owned through m_lpOwnImage
    float m_fX = 0.0f;                        ///< the anchor: bottom centre of the frame
    float m_fY = 0.0f;
    std::int32_t m_nDepthBias = 0;
    std::int32_t m_nLayer = 0;
    float m_fScale = 1.0f;
    std::int32_t m_nAlpha = 255;
    std::uint32_t m_nHighlight = 0xFF000000u;  ///< added colour; its grey carries the edit pulse
    std::int32_t m_nFacing = 1;                ///< 0 or less: mirrored
    std::int32_t m_nShadowOffset = 0;
    bool m_bShadow = true;
    float m_fDrawOffsetX = 0.0f;               ///< frame shift from the anchor, times the scale
    float m_fDrawOffsetY = 0.0f;
    bool m_bMoving = false;
    float m_fTargetX = 0.0f;                   ///< end point of the current walk
    float m_fTargetY = 0.0f;
    float m_fSpeed = 1.0f;                     ///< pixels per 60 Hz frame
    bool m_bVisible = true;
    bool m_bDead = false;                      ///< the shop deletes it after its update
    bool m_bBoxHit = true;                     ///< hit by the frame rectangle only
    bool m_bNoLayout = true;                   ///< not stored in the profile's shop layout
    bool m_bOffList = false;                   ///< kept off the shop's object list
    std::int32_t m_nAnimSlot[kAnimSlotCount];  ///< animation index per slot, -1 for none
    bool m_bWalkAnimsLoaded = false;
    WalkAnim m_WalkAnims[kWalkAnimCount];

protected:
    /// A new sprite with its table and sheet loaded (the sheet's texture is
    /// made on first draw).
    static std::unique_ptr<CSprite> LoadSprite(const char16_t* table);

    std::unique_ptr<CSprite> m_lpOwnImage;  ///< the sprite the template named

private:
    /// What Save kept.
    struct SavedState {
        float x = 0.0f, y = 0.0f;
        std::int32_t facing = 1, alpha = 255;
        bool visible = true;
    } m_Saved;
    std::int32_t m_nBlinksLeft = 0;  ///< blinks still to show (Blink)
};
