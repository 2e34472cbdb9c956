// UIListBox: items, selection, keyboard and mouse input, the linked bar and
// the drawing of the lines.
#include "engine/ui/UIListBox.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Input.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIScrollBar.h"
#include "platform/window/Messages.h"

// Keeps item texts and their integers in two parallel vectors, with m_nCount as the bound that
// drawing, hit testing and index checks use. Mouse presses and arrow keys both end in SetSelected,
// which stores the index, moves a linked bar until the item is in view and fires the value-changed
// event. The bar's position feeds back through FirstShown, where Render and ItemAt both start, so
// a click finds the line that was drawn there. A font has to be set before lines have any height.
UIListBox::UIListBox(std::u16string_view name) : UIControl(name) {}

UIListBox::~UIListBox() = default;

void UIListBox::Render(int x, int y, int fade) {
    UIControl::Render(x, y, fade);
    CRenderer* renderer = CSingleton::GetRenderer();
    const platform::Rect clip{m_Rect.left + x + m_nMarginX, m_Rect.top + y + m_nMarginY,
                              m_Rect.right + x - m_nMarginX, m_Rect.bottom + y - m_nMarginY};
    renderer->SetClipRect(&clip);
    for (int item = FirstShown(), line = 0; item < m_nCount; ++item, ++line) {
        const int top = clip.top + line * m_nLineHeight;
        // Only a line starting below the clip area ends the loop, so a last line that fits in part
        // is still drawn and cut by the clip. With top 0, bottom 100, margins 3 and line height
        // 20, lines start at 3, 23, 43, 63 and 83; the fifth is cut at 97.
        if (top > clip.bottom) break;
        const platform::GfxVector2 position{static_cast<float>(clip.left), static_cast<float>(top)};
        const std::uint32_t color = item == m_nSelected ? m_nSelectedColor : m_nTextColor;
        renderer->DrawText(m_nFont, m_Items[static_cast<std::size_t>(item)].c_str(), position, color, 1.0f);
    }
    // The clip rectangle is renderer state, so it is lifted here or later drawing would be cut to
    // this list.
    renderer->SetClipRect(nullptr);
}

void UIListBox::SetFont(int font) {
    UIControl::SetFont(font);
    // The g reaches below the baseline and the H up to capital height, so the measured height has
    // room for both.
    m_nLineHeight = CSingleton::GetRenderer()->GetFont(font)->MeasureText(nullptr, u"gH", 1.0f).cy;
}

void UIListBox::OnMouseDown(int /*button*/, int x, int y) {
    const int item = ItemAt(x, y);
    if (item >= 0) SetSelected(item);
    PlaySound(kSoundListSelect);
}

void UIListBox::OnMouseUp(int /*button*/, int /*x*/, int /*y*/) {}

void UIListBox::OnDoubleClick(int /*button*/, int x, int y) {
    const int item = ItemAt(x, y);
    if (item >= 0) {
        UIEventArgs args;
        args.value = item;
        FireEvent(EVENT_CLICK, &args);
    }
    PlaySound(kSoundPress);
    PlaySound(kSoundPress);
}

void UIListBox::OnKeyDown(std::uint32_t key) {
    if (key == platform::VK_UP) {
        // At either end of the list SetSelected rejects the index, so the selection stays and no
        // event fires, though the sound still plays.
        SetSelected(m_nSelected - 1);
        PlaySound(kSoundListSelect);
    } else if (key == platform::VK_DOWN) {
        SetSelected(m_nSelected + 1);
        PlaySound(kSoundListSelect);
    }
}

int UIListBox::GetVisibleLineCount() const {
    // Counting stops at the item count, so a line height of 0 ends too.
    int lines = 0;
    while (lines < m_nCount) {
        const long long bottom =
            static_cast<long long>(m_Rect.top) + m_nMarginY + static_cast<long long>(lines + 1) * m_nLineHeight;
        // Only whole lines count: with top 0, bottom 100, margins 3 and line height 20, the fourth
        // line ends at 83 and fits, the fifth at 103 passes 97, so the result is 4.
        if (bottom > static_cast<long long>(m_Rect.bottom) - m_nMarginY) break;
        ++lines;
    }
    return lines;
}

void UIListBox::RemoveItem(int index) {
    if (index < 0 || index >= m_nCount) return;
    m_Items.erase(m_Items.begin() + index);
    // Both vectors lose the same index, otherwise later items would pair with the wrong data.
    m_ItemData.erase(m_ItemData.begin() + index);
    --m_nCount;
    if (!m_lpScrollBar) return;
    if (m_nCount == 0)
        m_lpScrollBar->SetEnabled(false);
    else
        m_lpScrollBar->SetRange(0, m_nCount - GetVisibleLineCount(), 1);
}

void UIListBox::Clear() {
    m_Items.clear();
    m_ItemData.clear();
    m_nCount = 0;
    if (m_lpScrollBar) m_lpScrollBar->SetEnabled(false);
}

int UIListBox::GetItemData(int index) const {
    if (index < 0 || index >= m_nCount) return 0;
    return m_ItemData[static_cast<std::size_t>(index)];
}

void UIListBox::SetItemData(int index, int data) {
    if (index < 0 || index >= m_nCount) return;
    m_ItemData[static_cast<std::size_t>(index)] = data;
}

int UIListBox::GetCount() const { return m_nCount; }

void UIListBox::UnusedSlot37(std::intptr_t /*argument*/) {}

void UIListBox::AddItem(const char16_t* text, int data) {
    BV_ASSERT(text != nullptr, "item != NULL");
    m_Items.emplace_back(text);
    m_ItemData.push_back(data);
    ++m_nCount;
    UpdateScrollBar();
}

void UIListBox::SetSelected(int index) {
    if (index < 0 || index >= m_nCount) return;
    m_nSelected = index;
    if (UIScrollBar* bar = m_lpScrollBar) {
        // One step at a time until the item is in view. Without a visible
        // line nothing can come into view, and the walk stops where the bar's
        // range ends, so it always ends.
        const int visible = GetVisibleLineCount();
        while (visible > 0 && (index < bar->m_nPos || index >= bar->m_nPos + visible)) {
            // The loop runs only while the item is out of view, so being before the window's end
            // means it lies above. With 5 visible lines, position 0 and index 7, the other branch
            // steps down to position 3, which shows items 3 to 7.
            if (index < bar->m_nPos + visible) {
                if (bar->m_nPos <= bar->m_nMin) break;
                bar->Scroll(-1);
            } else {
                if (bar->m_nPos >= bar->m_nMax) break;
                bar->Scroll(1);
            }
        }
    }
    // The event also fires when the index was already selected.
    UIEventArgs args;
    args.value = index;
    FireEvent(EVENT_VALUE_CHANGED, &args);
}

void UIListBox::SetSelectedColor(std::uint32_t color) { m_nSelectedColor = color; }

void UIListBox::SetScrollBar(UIScrollBar* bar) {
    m_lpScrollBar = bar;
    UpdateScrollBar();
}

int UIListBox::ItemAt(int x, int y) const {
    const int originX = m_lpParent ? m_lpParent->m_Rect.left : 0;
    const int originY = m_lpParent ? m_lpParent->m_Rect.top : 0;
    const int lastTop = m_Rect.bottom + originY - m_nMarginY;
    int top = m_Rect.top + originY + m_nMarginY;
    for (int item = FirstShown(); item < m_nCount; ++item, top += m_nLineHeight) {
        if (top > lastTop) break;
        platform::Rect line{m_Rect.left + originX + m_nMarginX, top, m_Rect.right + originX - m_nMarginX,
                            top + m_nLineHeight};
        // The line is built in virtual coordinates from the parent's origin, then converted,
        // because the point is in device coordinates.
        VirtualToDeviceRect(line);
        if (PointInRect(line, platform::Point{x, y})) return item;
    }
    return -1;
}

void UIListBox::UpdateScrollBar() {
    if (!m_lpScrollBar) return;
    if (m_nCount == 0) {
        m_lpScrollBar->SetEnabled(false);
        return;
    }
    m_lpScrollBar->SetEnabled(true);
    // The visible count never exceeds the item count, so the upper end is at least 0; 10 items
    // with 4 visible give 0 to 6.
    m_lpScrollBar->SetRange(0, m_nCount - GetVisibleLineCount(), 1);
}

int UIListBox::FirstShown() const {
    if (!m_lpScrollBar) return 0;
    // A negative position would become a huge vector index in Render, hence the floor of 0.
    return std::max(m_lpScrollBar->m_nPos, 0);
}
