// UIListBox: a list of text items, each with an integer of data, one of them
// selected; selection by mouse and by the up and down keys, a double click
// that reports the item, and an optional linked scroll bar that chooses the
// first line shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIControl.h"

class UIScrollBar;

class UIListBox : public UIControl {
public:
    /// A list named name: no items, item 0 selected, selection colour
    /// 0xFF323232, no bar, line height 0 (until a font is set), margins 3 and 3.
    explicit UIListBox(std::u16string_view name);
    ~UIListBox() override;

    /// The background image stretched, then the items from the bar's position
    /// on, one per line inside the margins (clipped), the selected one in the
    /// selection colour and the others in the text colour.
    void Render(int x, int y, int fade) override;
    /// font := index; the line height becomes the height of "gH" in it.
    void SetFont(int font) override;
    /// The item under the point becomes selected; the list-select sound in any case.
    void OnMouseDown(int button, int x, int y) override;
    /// Does nothing: a list box fires no click on release.
    void OnMouseUp(int button, int x, int y) override;
    /// On an item: the click event with its index as the value; then the
    /// press sound twice.
    void OnDoubleClick(int button, int x, int y) override;
    /// Up (38) selects the previous item, down (40) the next, each followed by
    /// the list-select sound; other keys do nothing.
    void OnKeyDown(std::uint32_t key) override;
    /// The number of whole lines that fit between the margins, at most the item count.
    virtual int GetVisibleLineCount() const;
    /// Removes an item (nothing for an index outside the list); the selected
    /// index stays as it is. A bar is disabled when the list becomes empty,
    /// else given the new range.
    virtual void RemoveItem(int index);
    /// Removes every item; a linked bar is disabled. The selected index stays.
    virtual void Clear();
    /// The data of an item, 0 for an index outside the list.
    virtual int GetItemData(int index) const;
    /// Sets the data of an item; nothing for an index outside the list.
    virtual void SetItemData(int index, int data);
    /// The number of items.
    virtual int GetCount() const;
    /// Does nothing; nothing calls it.
    virtual void UnusedSlot37(std::intptr_t argument);

    /// Appends a copy of text (throws "item != NULL" for null) with its data,
    /// then updates a linked bar (enabled, range 0 to count - visible lines).
    void AddItem(const char16_t* text, int data);
    /// Selects an item (nothing for an index outside the list), scrolls a
    /// linked bar one step at a time until the item is in view (as far as the
    /// bar can go), then fires the value-changed event with the index.
    void SetSelected(int index);
    /// The selected index.
    int GetSelected() const { return m_nSelected; }
    /// The colour of the selected item's text.
    void SetSelectedColor(std::uint32_t color);
    /// Links a scroll bar (not owned; null unlinks) and updates it.
    void SetScrollBar(UIScrollBar* bar);
    /// The item whose line strictly contains device point (x, y), or -1
    /// (also below the last item).
    int ItemAt(int x, int y) const;

    // ---- fields, in the system's order ----

    std::int32_t m_nCount = 0;
    std::int32_t m_nSelected = 0;
    std::uint32_t m_nSelectedColor = 0xFF323232u;
    UIScrollBar* m_lpScrollBar = nullptr;  ///< not owned
    std::int32_t m_nLineHeight = 0;
    std::int32_t m_nMarginX = 3;
    std::int32_t m_nMarginY = 3;
    std::vector<std::u16string> m_Items;   ///< item texts, in insertion order
    std::vector<std::int32_t> m_ItemData;  ///< item data, parallel to m_Items

private:
    /// The linked bar after an item was added, or a bar was linked: disabled
    /// for an empty list, else enabled with the range 0 to count - visible.
    void UpdateScrollBar();
    /// The index of the first item shown: the bar's position, 0 without a bar.
    int FirstShown() const;
};
