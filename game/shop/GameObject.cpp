// The shop objects' base: template fields, drawing, hit test, depth key,
// animation slots, walk animations and tutorial events.
#include "game/shop/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSprite.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/HitTestBuffer.h"
#include "game/shop/ShopHost.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Text.h"

namespace {

/// Truncation toward zero of a product, as the drawing code rounds sizes.
int Trunc(double value) { return ToPixel(value); }

/// The shadow's quad: squeezed into the lower 40 % and slanted left by a fifth.
constexpr float kShadowCorners[8] = {-0.2f, 0.6f, 0.8f, 0.6f, 0.0f, 1.0f, 1.0f, 1.0f};

/// The frame size times the sprite's scale (0 by 0 without a sprite).
void ScaledFrame(const CSprite* sprite, int& width, int& height) {
    // The product is cut to a whole pixel here, before callers use it: a 101 pixel frame at scale
    // 0.5 counts as 50.
    width = sprite ? Trunc(sprite->m_nFrameWidth * static_cast<double>(sprite->m_fScaleX)) : 0;
    height = sprite ? Trunc(sprite->m_nFrameHeight * static_cast<double>(sprite->m_fScaleY)) : 0;
}

}  // namespace

bool NearlyEqual(float a, float b) { return b - 0.1f < a && a < b + 0.1f; }

int ToPixel(double value) {
    // Clamping leaves a NaN unchanged, and converting one to int is undefined, so it has to be
    // caught first.
    if (std::isnan(value)) return 0;
    // The clamp works on the double because converting an out-of-range value to int is undefined;
    // clamping after the cast would come too late.
    return static_cast<int>(std::clamp(value, -static_cast<double>(kPixelLimit), static_cast<double>(kPixelLimit)));
}

// The slot array has no initialiser in the class, and 0 would pass for a real animation index, so
// the slots are filled with -1 here.
GameObject::GameObject() { std::fill(std::begin(m_nAnimSlot), std::end(m_nAnimSlot), -1); }

GameObject::~GameObject() = default;

std::unique_ptr<CSprite> GameObject::LoadSprite(const char16_t* table) {
    auto sprite = std::make_unique<CSprite>();
    sprite->Load(table, false);
    return sprite;
}

void GameObject::Load(TemplateReader& reader) {
    const std::u16string sprite = reader.NextPath();
    try {
        m_lpOwnImage = LoadSprite(sprite.c_str());
    } catch (Exception* e) {
        // The exception arrives as a pointer the handler has to free; the failure is then reported
        // through the reader.
        delete e;
        reader.Fail(u"Cannot load the sprite table the template names");
    }
    m_lpImage = m_lpOwnImage.get();
    BV_ASSERT(m_lpImage != nullptr, "m_lpImage != NULL");
    platform::CopyTruncated(m_szSprite, kPathLength, sprite);
    // Each read takes the next value of the template, so this order is the file format. Derived
    // Load methods call the base first and carry on from where it stopped.
    m_nLayer = reader.NextInt();
    m_nDepthBias = reader.NextPixels();
    m_fScale = reader.NextFloat();
    m_fX = reader.NextFloat();
    m_fY = reader.NextFloat();
    m_fDrawOffsetX = reader.NextFloat();
    m_fDrawOffsetY = reader.NextFloat();
    m_bShadow = reader.NextInt() != 0;
    m_nShadowOffset = reader.NextPixels();
    m_bBoxHit = reader.NextInt() != 0;
    m_nAnimSlot[kSlotDefault] = m_lpImage->FindAnimation(u"default");
    m_nAnimSlot[kSlotIdle] = m_lpImage->FindAnimation(u"idle");
}

void GameObject::LoadWalkAnims(TemplateReader& reader) {
    for (WalkAnim& anim : m_WalkAnims) {
        anim.m_szName = reader.NextString();
        float x = reader.NextFloat();
        float y = reader.NextFloat();
        // Scales the direction to length 1: (3, 4) has length 5 and becomes (0.6, 0.8). A zero
        // direction stays (0, 0) instead of being divided by zero.
        const float length = std::sqrt(x * x + y * y);
        if (length > 0.0f) {
            x /= length;
            y /= length;
        } else {
            x = y = 0.0f;
        }
        anim.m_fDirX = x;
        anim.m_fDirY = y;
        anim.m_fSpeed = reader.NextFloat();
        anim.m_nValue = reader.NextInt();
    }
    for (int i = 0; i < kWalkAnimCount; ++i) {
        // Uses the sprite that Load sets, so Load has to run first; without a sprite the walk
        // slots become -1 and PlayAnimSlot ignores them.
        m_nAnimSlot[i] = m_lpImage ? m_lpImage->FindAnimation(m_WalkAnims[i].m_szName.c_str()) : -1;
    }
    // From now on Update calls UpdateWalk in place of UpdateMove. The base UpdateWalk is empty, so
    // a class that loads walk animations has to override it to move, and a MoveTo target is no
    // longer followed from Update.
    m_bWalkAnimsLoaded = true;
}

void GameObject::Update() {
    if (m_bWalkAnimsLoaded) {
        UpdateWalk();
    } else {
        UpdateMove();
    }
    if (m_nBlinksLeft > 0) {
        // One blink: the alpha falls to 0 and rises back, 30 per frame.
        static constexpr int kStep = 30;
        // At least 1, so that a very short frame whose step truncates to 0 still advances the
        // blink; at most 60, so that a long frame does not skip the fade.
        const int step = std::clamp(Trunc(ScaleByFrameTime(static_cast<float>(kStep))), 1, 2 * kStep);
        // The counter holds half blinks: even values fade out, odd ones fade in. Blink(2) starts
        // it at 4, which gives out, in, out, in, and it reaches 0 with the alpha at 255. A half
        // ends only when the alpha hits its limit.
        if (m_nBlinksLeft % 2 == 0) {
            m_nAlpha = std::max(m_nAlpha - step, 0);
            if (m_nAlpha == 0) --m_nBlinksLeft;
        } else {
            m_nAlpha = std::min(m_nAlpha + step, 255);
            if (m_nAlpha == 255) --m_nBlinksLeft;
        }
    }
}

void GameObject::UpdateWalk() {}

void GameObject::MoveTo(const platform::GfxVector2& point) {
    m_fTargetX = point.x;
    m_fTargetY = point.y;
    // Only records the target; the position changes in UpdateMove. A second call during a move
    // simply redirects it.
    m_bMoving = true;
}

bool GameObject::UpdateMove() {
    if (!m_bMoving) return false;
    const float dx = m_fTargetX - m_fX;
    const float dy = m_fTargetY - m_fY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = ScaleByFrameTime(m_fSpeed);
    // When the step covers the rest of the way the object lands exactly on the target, so it
    // cannot overshoot and oscillate. The test for 0 keeps the division below valid even if the
    // speed is negative.
    if (distance <= step || distance == 0.0f) {
        m_fX = m_fTargetX;
        m_fY = m_fTargetY;
        m_bMoving = false;
    } else {
        // Moves along the straight line: with 30 and 40 pixels to go the distance is 50, and a
        // step of 5 adds 3 and 4.
        m_fX += dx / distance * step;
        m_fY += dy / distance * step;
    }
    // Also true for the step that arrives; the next call is the first to return false.
    return true;
}

platform::Point GameObject::GetDrawPos() const {
    int width = 0;
    int height = 0;
    ScaledFrame(m_lpImage, width, height);
    platform::Point p;
    // The anchor is the bottom centre of the frame, so half the width and the full height are
    // taken off: anchor (100, 200) with a 50 by 80 frame and no offset draws from (75, 120).
    p.x = Trunc(m_fX + m_fDrawOffsetX * m_fScale) - width / 2;
    p.y = Trunc(m_fY + m_fDrawOffsetY * m_fScale) - height;
    return p;
}

int GameObject::GetWidth() const {
    if (!m_lpImage) return 0;
    return Trunc(Trunc(m_lpImage->m_nFrameWidth * static_cast<double>(m_lpImage->m_fScaleX)) * static_cast<double>(m_fScale));
}

int GameObject::GetHeight() const {
    if (!m_lpImage) return 0;
    return Trunc(Trunc(m_lpImage->m_nFrameHeight * static_cast<double>(m_lpImage->m_fScaleY)) * static_cast<double>(m_fScale));
}

platform::Rect GameObject::GetBounds() const {
    const platform::Point p = GetDrawPos();
    return platform::Rect{p.x, p.y, p.x + GetWidth(), p.y + GetHeight()};
}

int GameObject::GetDepth() const { return Trunc(m_fY) + m_nDepthBias; }

// A strict comparison, as sorting requires; objects with equal keys keep their order only under a
// stable sort.
bool GameObject::DepthLess(const GameObject* a, const GameObject* b) { return a->GetDepth() < b->GetDepth(); }

void GameObject::Draw() {
    if (!m_bVisible || !m_lpImage) return;
    const platform::Point p = GetDrawPos();
    m_lpImage->m_fMirrorX = m_nFacing > 0 ? 1.0f : -1.0f;
    m_lpImage->m_fMirrorY = 1.0f;
    // The scale stays on the sprite after drawing, and ScaledFrame reads it back for the draw
    // position and the hit test.
    m_lpImage->m_fScaleX = m_fScale;
    m_lpImage->m_fScaleY = m_fScale;
    if (m_bShadow) {
        // The shadow is much fainter than the sprite and goes first: alpha 255 gives 45, and 210
        // or less gives none, so it vanishes early in a blink.
        const int shadowAlpha = std::clamp(m_nAlpha - 210, 0, 255);
        // A shadow at alpha 0 would cost a draw and show nothing.
        if (shadowAlpha > 0) {
            CRenderer* renderer = CSingleton::GetRenderer();
            // The corners are state of the shared renderer. They have to be reset to null after
            // the shadow, or the sprite drawn next would be slanted too.
            renderer->SetQuadCorners(kShadowCorners);
            // Only the alpha byte of the colour is set, which leaves red, green and blue at 0 and
            // makes the silhouette black.
            m_lpImage->Draw(p.x, p.y + m_nShadowOffset, static_cast<std::uint32_t>(shadowAlpha) << 24, shadowAlpha, 0);
            renderer->SetQuadCorners(nullptr);
        }
    }
    // Clamped before the shift so that a negative or too large alpha cannot spill out of the top
    // byte.
    const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(m_nAlpha, 0, 255));
    m_lpImage->Draw(p.x, p.y, 0xFFFFFFu | alpha << 24, static_cast<std::int32_t>(alpha), m_nHighlight);
}

void GameObject::DrawOverlay() {}

bool GameObject::HitTest(const platform::Point& point) const {
    if (!m_lpImage) return false;
    const platform::Point p = GetDrawPos();
    int width = 0;
    int height = 0;
    ScaledFrame(m_lpImage, width, height);
    // Both edges are excluded: a frame at x 100 that is 50 wide accepts x from 101 to 149. This
    // cheap test also spares the mask lookup for points outside.
    if (!(p.x < point.x && point.x < p.x + width && p.y < point.y && point.y < p.y + height)) return false;
    if (m_bBoxHit) return true;
    // Past this point a hit needs the mask, so a sprite without a loaded image or without a mask
    // is never hit.
    if (m_lpImage->m_nImage < 0) return false;
    const HitTestBuffer* mask = CSingleton::GetRenderer()->GetHitTestBuffer(m_lpImage->m_nImage);
    if (!mask) return false;
    // The sheet holds several frames, so the mask is told which rectangle of it is showing now.
    platform::Rect source;
    m_lpImage->GetFrameRect(&source);
    return mask->HitTest(p.x, p.y, point.x, point.y, source);
}

void GameObject::ReleaseImage() {
    if (m_lpImage && m_lpImage->m_nImage >= 0) CSingleton::GetRenderer()->UnloadImage(m_lpImage->m_nImage);
}

void GameObject::SetPaused(bool paused) {
    if (m_lpImage) m_lpImage->m_bPaused = paused;
}

void GameObject::Blink(int count) { m_nBlinksLeft = count > 0 ? 2 * count : 0; }

// There is one saved state: a second Save overwrites the first, and Restore without a Save applies
// the defaults, including position (0, 0).
void GameObject::Save() { m_Saved = SavedState{m_fX, m_fY, m_nFacing, m_nAlpha, m_bVisible}; }

void GameObject::Restore() {
    m_fX = m_Saved.x;
    m_fY = m_Saved.y;
    m_nFacing = m_Saved.facing;
    m_nAlpha = m_Saved.alpha;
    m_bVisible = m_Saved.visible;
}

void GameObject::PostEvent(std::int32_t id, std::int32_t value) {
    ShopHost* host = ShopHost::Get();
    if (!host->IsTutorialRunning()) return;
    // The event is placed half a frame above the anchor: y 400 with a 100 pixel frame gives 350.
    // Without a sprite it sits on the anchor.
    const double frameHeight = m_lpImage ? Trunc(m_lpImage->m_nFrameHeight * static_cast<double>(m_lpImage->m_fScaleY)) : 0;
    host->PostTutorialEvent(id, m_fX, static_cast<float>(m_fY - frameHeight * 0.5), value, this);
}

void GameObject::PlayAnimSlot(int slot) {
    if (!m_lpImage || slot < 0 || slot >= kAnimSlotCount) return;
    const std::int32_t index = m_nAnimSlot[slot];
    // An empty slot keeps the current animation, and a running one is not selected again, so this
    // may be called every frame.
    if (index == -1 || index == m_lpImage->m_nCurAnimIndex) return;
    m_lpImage->SetAnimation(index);
}

int GameObject::GetAnimSlot() const {
    if (!m_lpImage || m_lpImage->m_nCurAnimIndex < 0) return -1;
    // The lowest slot wins when several share an animation. Empty slots cannot match, because a
    // negative current index has already returned.
    for (int slot = 0; slot <= kSlotPoint; ++slot) {
        if (m_nAnimSlot[slot] == m_lpImage->m_nCurAnimIndex) return slot;
    }
    return -1;
}
