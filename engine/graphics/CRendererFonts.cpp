// The renderer's font list: adding fonts, reaching them by index and drawing
// text with them.
#include <memory>
#include <new>

#include "engine/core/Exception.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"

int CRenderer::AddFont(const char16_t* face, int size) {
    BV_ASSERT(face != nullptr && size > 1, "(face != NULL && size > 1)");
    std::unique_ptr<CFont> font(new (std::nothrow) CFont);
    BV_ASSERT(font != nullptr, "font != NULL");
    font->Load(face);
    m_FontList.push_back(std::move(font));
    return static_cast<int>(m_FontList.size()) - 1;
}

CFont* CRenderer::GetFont(int font) const {
    // A negative index is refused like one past the end.
    BV_ASSERT(font >= 0 && font < (int)m_FontList.size(), "font < (int)m_FontList.size()");
    return m_FontList[static_cast<std::size_t>(font)].get();
}

void CRenderer::DrawText(int font, const char16_t* text, const platform::GfxVector2& position, std::uint32_t color,
                         float scale) {
    CFont* lpFont = GetFont(font);
    if (text) lpFont->DrawText(text, position, color, scale, false, nullptr);
}
