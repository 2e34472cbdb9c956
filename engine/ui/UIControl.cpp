// UIControl: the fields every control shares and the default reactions.
#include "engine/ui/UIControl.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/UIPage.h"

namespace {

// Copies at most size - 1 units of text into buffer and terminates it.
void CopyBounded(char16_t* buffer, int size, std::u16string_view text) {
    // One unit is held back for the terminator: with a size of 20, a name of 25 units keeps its
    // first 19. The fill below then always writes at least one zero.
    const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.data(), count, buffer);
    std::fill(buffer + count, buffer + size, u'\0');
}

}  // namespace

UIControl::UIControl(std::u16string_view name) { CopyBounded(m_szName, kNameSize, name); }

UIControl::~UIControl() = default;

void UIControl::SetEventHandler(int type, UIEventHandler handler, std::uintptr_t context) {
    BV_ASSERT(type >= 0 && type < EVENT_COUNT, "type < EVENT_COUNT");
    // A null handler empties the slot, since FireEvent skips slots without one.
    m_Events[type].lpHandler = handler;
    m_Events[type].nContext = context;
}

void UIControl::SetImage(int index) {
    m_nImage = index;
    // A negative index removes the image and leaves the rectangle as it was.
    if (index < 0) return;
    const ImgInfo* lpImgInfo = FindImage(index);
    BV_ASSERT(lpImgInfo != nullptr, "lpImgInfo != NULL");
    // The call is virtual, so a derived class with its own SetSize decides what the image's size
    // does to it.
    SetSize(lpImgInfo->nWidth, lpImgInfo->nHeight);
}

void UIControl::SetText(const char16_t* text) {
    BV_ASSERT(text != nullptr, "text != NULL");
    // The copy is made before the old text goes, so the control's own text
    // (or a part of it) may be passed in.
    std::u16string copy(text);
    m_szText = std::move(copy);
}

const char16_t* UIControl::GetText() const { return m_szText ? m_szText->c_str() : nullptr; }

void UIControl::SetToolTip(const char16_t* tip) {
    BV_ASSERT(tip != nullptr, "tip != NULL");
    // Copied before the old tip is replaced, so the pointer from GetToolTip may be passed back in.
    std::u16string copy(tip);
    m_szToolTip = std::move(copy);
}

const char16_t* UIControl::GetToolTip() const { return m_szToolTip ? m_szToolTip->c_str() : nullptr; }

void UIControl::SetCursor(int index) { m_nCursor = index; }

int UIControl::GetCursor(int /*x*/, int /*y*/) const { return m_nCursor; }

void UIControl::SetPosition(int x, int y) {
    // Both sizes are read before any edge moves, because they are computed from the edges. Moving
    // a control that spans 10 to 60 to x = 100 must keep width 50; reading after the left edge
    // changed would give 40.
    const int width = GetWidth();
    const int height = GetHeight();
    m_Rect.left = x;
    m_Rect.top = y;
    m_Rect.right = x + width;
    m_Rect.bottom = y + height;
}

void UIControl::SetSize(int width, int height) {
    m_Rect.right = m_Rect.left + width;
    m_Rect.bottom = m_Rect.top + height;
}

void UIControl::Render(int x, int y, int fade) {
    if (m_nImage < 0) return;
    const platform::Rect destination = MovedRect(x, y);
    CSingleton::GetRenderer()->DrawImageStretch(m_nImage, &destination, FadedAlpha(fade), 0);
}

void UIControl::Update() {}

void UIControl::SetUserData(int a, int b) {
    m_nUserData[0] = a;
    m_nUserData[1] = b;
}

// Only the flag changes. The base reactions to mouse, keys and focus do not consult it, so a
// derived class that should ignore input while disabled tests it itself, as UIButton does.
void UIControl::SetEnabled(bool enabled) { m_bEnabled = enabled; }

void UIControl::SetVisible(bool visible) { m_bVisible = visible; }

void UIControl::SetFont(int font) { m_nFont = font; }

void UIControl::SetTextColor(std::uint32_t color) { m_nTextColor = color; }

void UIControl::SetSound(int slot, int id) {
    if (slot < 0 || slot >= kSoundCount) return;
    m_nSounds[slot] = id;
}

void UIControl::PlaySound(int slot) const {
    if (slot < 0 || slot >= kSoundCount) return;
    const int id = m_nSounds[slot];
    // A negative id marks a slot without a sound. The Exists test lets controls work when no sound
    // manager has been created.
    if (id < 0 || !SoundManager::Exists()) return;
    SoundManager::Instance()->Play(id, kSoundCategory, false);
}

void UIControl::FireEvent(int type, UIEventArgs* args) {
    BV_ASSERT(type >= 0 && type < EVENT_COUNT, "type < EVENT_COUNT");
    // Works on a copy of the slot, so a handler may register another handler for the same event
    // while it runs.
    const EventSlot slot = m_Events[type];
    if (!slot.lpHandler) return;
    // Overwrites whatever context the caller put in the record; args must not be null once a
    // handler is registered.
    args->context = slot.nContext;
    // The name points into the control itself, so a handler that wants to keep it beyond the
    // control's life must copy it.
    slot.lpHandler(m_szName, args);
}

void UIControl::OnMouseDown(int /*button*/, int /*x*/, int /*y*/) { PlaySound(kSoundPress); }

void UIControl::OnMouseUp(int /*button*/, int /*x*/, int /*y*/) {
    UIEventArgs args;
    FireEvent(EVENT_CLICK, &args);
}

void UIControl::OnDoubleClick(int /*button*/, int /*x*/, int /*y*/) {}

void UIControl::OnChar(char16_t /*character*/) { PlaySound(kSoundTyping); }

void UIControl::OnKeyDown(std::uint32_t /*key*/) {}

void UIControl::OnLoseFocus() { PlaySound(kSoundUnfocus); }

void UIControl::OnGetFocus() { PlaySound(kSoundFocus); }

void UIControl::OnMouseEnter() { PlaySound(kSoundHover); }

void UIControl::OnMouseMove(int /*x*/, int /*y*/) {}

void UIControl::OnMouseLeave() { PlaySound(kSoundLeave); }

platform::Rect UIControl::GetDeviceRect() const {
    platform::Rect rect = m_Rect;
    if (m_lpParent) {
        // The page offset is added while everything is still in virtual pixels; after the
        // conversion below the two would be in different units.
        rect.left += m_lpParent->m_Rect.left;
        rect.right += m_lpParent->m_Rect.left;
        rect.top += m_lpParent->m_Rect.top;
        rect.bottom += m_lpParent->m_Rect.top;
    }
    VirtualToDeviceRect(rect);
    return rect;
}

bool UIControl::ContainsDevicePoint(int x, int y) const {
    const platform::Rect rect = GetDeviceRect();
    // Points on an edge do not count: a rectangle from 10 to 60 is hit from 11 to 59. Neighbours
    // sharing an edge therefore never both claim a point, and an empty rectangle is never hit.
    return x > rect.left && x < rect.right && y > rect.top && y < rect.bottom;
}

int UIControl::GetWidth() const { return std::abs(m_Rect.right - m_Rect.left); }

int UIControl::GetHeight() const { return std::abs(m_Rect.bottom - m_Rect.top); }

const ImgInfo* UIControl::FindImage(int index) {
    CRenderer* renderer = CSingleton::GetRenderer();
    // The range is tested before the renderer is asked, so -1 or an index past the last image
    // gives null.
    return index >= 0 && index < renderer->GetImageCount() ? renderer->GetImage(index) : nullptr;
}

// Transparency 55 with fade 100 gives 100; transparency 200 with fade 100 would give -45 and is
// held at 0, fully transparent.
int UIControl::FadedAlpha(int fade) const { return std::clamp(255 - m_nTransparency - fade, 0, 255); }

platform::Rect UIControl::MovedRect(int x, int y) const {
    return platform::Rect{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
}

void UIControl::DrawImagePart(const platform::Rect& src, int x, int y, int fade) const {
    const platform::Rect destination = MovedRect(x, y);
    // The source is passed as four edges, not as a position and size. The image index is not
    // tested here, so callers first make sure it is 0 or above.
    CSingleton::GetRenderer()->DrawImageRect(m_nImage, &destination, src.left, src.top, src.right, src.bottom,
                                             FadedAlpha(fade), 0);
}
