// A sprite: reading its sprite table, registering its sheet, advancing its
// frames and drawing its current cell.
#include "engine/graphics/CSprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/TextFile.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"

namespace {

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsSeparator(char16_t c) { return c == u'\t' || c == u',' || c == u'-' || c == u' '; }

/// (int)value, truncating toward zero, held within the int range (a NaN gives 0).
std::int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

/// The tokens of one table line, cut at runs of separators.
std::vector<std::u16string_view> SplitTokens(std::u16string_view line) {
    std::vector<std::u16string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsSeparator(line[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsSeparator(line[pos])) ++pos;
        if (pos > start) tokens.push_back(line.substr(start, pos - start));
    }
    return tokens;
}

/// Clears the sheet's mirror flags when the draw is over, also when it throws.
struct MirrorFlags {
    ImgInfo* image;
    MirrorFlags(ImgInfo* img, bool mirrorX, bool mirrorY) : image(img) {
        image->bMirrorX = mirrorX ? 1 : 0;
        image->bMirrorY = mirrorY ? 1 : 0;
    }
    ~MirrorFlags() {
        image->bMirrorX = 0;
        image->bMirrorY = 0;
    }
    MirrorFlags(const MirrorFlags&) = delete;
    MirrorFlags& operator=(const MirrorFlags&) = delete;
};

}  // namespace

CSprite::CSprite() { Singleton<CSpriteManager>::Instance()->AddSprite(this); }

CSprite::~CSprite() {
    if (Singleton<CSpriteManager>::Exists()) Singleton<CSpriteManager>::Instance()->RemoveSprite(this);
}

std::int32_t CSprite::Load(const char16_t* file, bool loadNow) {
    const std::u16string_view name = file ? std::u16string_view(file) : std::u16string_view();
    platform::CopyTruncated(m_szFile, kFileSize, name);
    ParseAnimations(file);

    const std::size_t slen = name.size();
    BV_ASSERT(slen > 4, "slen > 4");
    const std::u16string sheet = std::u16string(name.substr(0, slen - 3)) + u"pic";

    CRenderer* renderer = CSingleton::GetRenderer();
    std::int32_t sheetWidth = 0;
    std::int32_t sheetHeight = 0;
    const int registered = renderer->FindImage(sheet);
    if (registered >= 0) {
        // Only the size is wanted: an unloaded sheet stays unloaded until drawn.
        const ImgInfo* info = renderer->PeekImage(registered);
        sheetWidth = info->nWidth;
        sheetHeight = info->nHeight;
    } else {
        // An unreadable sheet leaves the size 0 here; registering it below reports the error.
        platform::GfxImageInfo info;
        if (platform::GfxSucceeded(platform::GfxGetImageInfoFromFile(sheet, &info))) {
            sheetWidth = static_cast<std::int32_t>(std::min<std::uint32_t>(info.width, 0x7FFFFFFF));
            sheetHeight = static_cast<std::int32_t>(std::min<std::uint32_t>(info.height, 0x7FFFFFFF));
        }
    }

    // A row holds no more frames than the sheet has pixels across (a cell
    // is at least one pixel wide): a larger count names cells that are not
    // on the sheet.
    if (sheetWidth > 0) {
        for (const auto& animation : m_AnimationInfo) {
            animation->m_nFrames = std::min(animation->m_nFrames, sheetWidth);
        }
    }
    // One row per animation, as many columns as the widest row. A table
    // without animations makes the whole sheet one cell; a cell is never
    // smaller than one pixel, so the sheet can always be cut.
    std::int32_t widest = 1;
    for (const auto& animation : m_AnimationInfo) widest = std::max(widest, animation->m_nFrames);
    const auto rows = static_cast<std::int32_t>(std::max<std::size_t>(m_AnimationInfo.size(), 1));
    m_nFrameHeight = std::max(sheetHeight / rows, 1);
    m_nFrameWidth = std::max(sheetWidth / widest, 1);

    const int frameSize[2] = {m_nFrameWidth, m_nFrameHeight};
    m_nImage = renderer->LoadImage(sheet, loadNow, false, frameSize);

    const std::int32_t initial = FindAnimation(u"default");
    if (initial < 0) return -1;
    SetAnimation(initial);
    return 0;
}

void CSprite::ParseAnimations(const char16_t* file) {
    // A table is a few dozen short lines: a far larger file is refused before it is read whole.
    if (platform::FileHandle handle =
            file ? platform::OpenFile(file, platform::kFileRead, platform::FileDisposition::OpenExisting) : nullptr) {
        const std::uint64_t size = platform::FileSize(handle);
        platform::CloseFile(handle);
        if (size > kMaxTableBytes) {
            CWStringHolder* parameters = FormatString(new CWStringHolder, u"Sprite table: \"%s\"", file);
            throw new Exception(u"The sprite table file is too large.", u"CSprite", parameters, __LINE__, BV_WFILE);
        }
    }
    const std::unique_ptr<char16_t[]> content(ReadTextFile(file, true));
    const std::u16string_view text(content.get());
    const std::size_t firstNew = m_AnimationInfo.size();

    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    while (lineNumber < kMaxTableLines) {
        while (pos < text.size() && IsLineBreak(text[pos])) ++pos;
        if (pos >= text.size()) break;
        const std::size_t start = pos;
        while (pos < text.size() && !IsLineBreak(text[pos])) ++pos;
        const std::u16string_view line = text.substr(start, std::min(pos - start, kMaxLineLength));

        const std::vector<std::u16string_view> tokens = SplitTokens(line);
        if (!tokens.empty()) {
            const std::u16string animationName(tokens[0]);
            auto animation = std::make_unique<AnimationInfo>(animationName.c_str());
            animation->m_nLine = static_cast<std::int32_t>(lineNumber);
            if (tokens.size() > 1) animation->m_nFrames = platform::ToInt(tokens[1]);
            if (tokens.size() > 2) animation->m_nFrameTime = platform::ToInt(tokens[2]);
            if (tokens.size() > 3) animation->m_nMode = platform::ToInt(tokens[3]);
            if (tokens.size() > 4) animation->m_nNext = platform::ToInt(tokens[4]);
            if (tokens.size() > 5) animation->m_bFlag = platform::ToInt(tokens[5]) != 0;
            m_AnimationInfo.push_back(std::move(animation));
        }
        ++lineNumber;
    }

    // Values the frame advance cannot work with are corrected here, once: at
    // least one frame, a frame time of at least 1 ms (0 takes the default),
    // and a mode-2 animation whose next animation is not in the table holds
    // its last frame (next -1) instead of jumping out of the table.
    const auto count = static_cast<std::int32_t>(m_AnimationInfo.size());
    for (std::size_t i = firstNew; i < m_AnimationInfo.size(); ++i) {
        AnimationInfo& animation = *m_AnimationInfo[i];
        if (animation.m_nFrames < 1) animation.m_nFrames = 1;
        if (animation.m_nFrameTime < 1) animation.m_nFrameTime = AnimationInfo::kDefaultFrameTime;
        if (animation.m_nMode == AnimationInfo::kModeNext && (animation.m_nNext < 0 || animation.m_nNext >= count)) {
            animation.m_nNext = -1;
        }
    }
}

void CSprite::Draw(std::int32_t x, std::int32_t y, std::uint32_t colour, std::int32_t alpha,
                   std::uint32_t addedColour) {
    if (m_nImage < 0 || m_nCurAnimIndex < 0) return;
    BV_ASSERT(m_nCurAnimIndex < (int)m_AnimationInfo.size(), "m_nCurAnimIndex < (int)m_AnimationInfo.size()");
    const AnimationInfo& animation = *m_AnimationInfo[m_nCurAnimIndex];

    const std::int32_t column = m_nDirection < 0 ? animation.m_nFrames - m_nFrame - 1 : m_nFrame;
    platform::Rect source;
    source.left = column * m_nFrameWidth;
    source.top = m_nCurAnimIndex * m_nFrameHeight;
    source.right = source.left + m_nFrameWidth;
    source.bottom = source.top + m_nFrameHeight;
    platform::Rect destination;
    destination.left = x;
    destination.top = y;
    destination.right = TruncateToInt(static_cast<double>(x) + TruncateToInt(m_nFrameWidth * static_cast<double>(m_fScaleX)));
    destination.bottom = TruncateToInt(static_cast<double>(y) + TruncateToInt(m_nFrameHeight * static_cast<double>(m_fScaleY)));

    CRenderer* renderer = CSingleton::GetRenderer();
    ImgInfo* sheet = renderer->GetImage(m_nImage);
    const MirrorFlags mirror(sheet, m_fMirrorX < 0.0f, m_fMirrorY < 0.0f);
    renderer->DrawImageEx(m_nImage, destination, source, colour, alpha, addedColour);
}

std::int32_t CSprite::FindAnimation(const char16_t* name) const {
    if (!name) return -1;
    for (std::size_t i = 0; i < m_AnimationInfo.size(); ++i) {
        if (platform::EqualsNoCase(m_AnimationInfo[i]->m_szName, name)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t CSprite::SetAnimation(std::int32_t index) {
    m_nCurAnimIndex = index;
    m_nFrame = 0;
    m_nElapsed = 0;
    return 0;
}

void CSprite::Update(std::uint32_t elapsedMs) {
    if (m_bPaused || m_nCurAnimIndex < 0) return;
    BV_ASSERT(m_nCurAnimIndex < (int)m_AnimationInfo.size(), "m_nCurAnimIndex < (int)m_AnimationInfo.size()");
    const AnimationInfo& animation = *m_AnimationInfo[m_nCurAnimIndex];

    m_nElapsed += elapsedMs;
    const auto frameTime = static_cast<std::uint32_t>(
        animation.m_nFrameTime > 0 ? animation.m_nFrameTime : AnimationInfo::kDefaultFrameTime);
    if (m_nElapsed < frameTime) return;
    const std::int64_t frame = static_cast<std::int64_t>(m_nFrame) + m_nElapsed / frameTime;
    m_nElapsed %= frameTime;

    if (frame < animation.m_nFrames) {
        m_nFrame = static_cast<std::int32_t>(frame);
    } else if (animation.m_nMode == AnimationInfo::kModeLoop) {
        m_nFrame = 0;
    } else if (animation.m_nMode == AnimationInfo::kModeNext && animation.m_nNext >= 0) {
        SetAnimation(animation.m_nNext);
    } else {
        // Any other mode, and mode 2 without a next animation, holds the last frame.
        m_nFrame = animation.m_nFrames - 1;
    }
}

std::int32_t CSprite::GetAnimationCount() const { return static_cast<std::int32_t>(m_AnimationInfo.size()); }

bool CSprite::IsLastFrame() const {
    if (m_nCurAnimIndex < 0 || m_nCurAnimIndex >= GetAnimationCount()) return false;
    return m_nFrame == m_AnimationInfo[m_nCurAnimIndex]->m_nFrames - 1;
}

bool CSprite::ReservedCheck() const { return false; }

void CSprite::SetDirection(std::int32_t direction) { m_nDirection = direction; }

void CSprite::SetFrame(std::int32_t frame) {
    m_nFrame = frame;
    m_nElapsed = 0;
}

platform::Rect* CSprite::GetFrameRect(platform::Rect* out) const {
    out->left = m_nFrame * m_nFrameWidth;
    out->top = m_nCurAnimIndex * m_nFrameHeight;
    out->right = out->left + m_nFrameWidth;
    out->bottom = out->top + m_nFrameHeight;
    return out;
}
