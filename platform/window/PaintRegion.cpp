// Invalid regions of windows, kept per window handle (handles are never
// reused, so a destroyed window's entry is simply ignored and dropped).
#include "platform/window/PaintRegion.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {

/// Beyond this many rectangles a region becomes its bounding box.
constexpr std::size_t kMaxRects = 16;

// A missing entry and an empty list both mean that nothing is invalid. Entries are made by
// InvalidateRect and removed by BeginPaint, or by TakePaintMessage when they are stale.
std::map<WindowHandle, std::vector<Rect>>& Regions() {
    static std::map<WindowHandle, std::vector<Rect>> regions;
    return regions;
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that don't meet give an inverted result, such as left 20 and right 10, so the caller
// has to test it with IsEmpty.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

bool InvalidateRect(WindowHandle window, const Rect* rect) {
    if (!IsWindow(window)) {
        return false;
    }
    const Rect client = GetClientRect(window);
    const Rect area = rect != nullptr ? Intersect(*rect, client) : client;
    if (IsEmpty(area)) {
        return true;
    }
    std::vector<Rect>& region = Regions()[window];
    for (const Rect& existing : region) {
        if (Contains(existing, area)) {
            return true;
        }
    }
    // Rectangles the new one covers are dropped; those that overlap it partly stay, so a region
    // may hold overlapping rectangles.
    std::erase_if(region, [&area](const Rect& existing) { return Contains(area, existing); });
    region.push_back(area);
    // The 17th rectangle collapses the list into one box, which may also cover area nobody
    // invalidated.
    if (region.size() > kMaxRects) {
        Rect bounds = region.front();
        for (const Rect& r : region) bounds = Union(bounds, r);
        region.assign(1, bounds);
    }
    return true;
}

bool UpdateInvalidWindow(WindowHandle window) {
    if (!IsWindow(window)) {
        return false;
    }
    const auto it = Regions().find(window);
    // The region is left in place for the window procedure to take with BeginPaint. That call
    // erases the entry, so the iterator must not be used after the send.
    if (it != Regions().end() && !it->second.empty()) {
        SendMessage(window, WM_PAINT, 0, 0);
    }
    return true;
}

std::vector<Rect> BeginPaint(WindowHandle window) {
    std::vector<Rect> rects;
    const auto it = Regions().find(window);
    if (it != Regions().end()) {
        // The region is taken before painting starts, so anything invalidated while painting
        // begins a new one.
        rects.swap(it->second);
        Regions().erase(it);
    }
    // With nothing invalid, the whole client area is painted.
    if (rects.empty() && IsWindow(window)) {
        const Rect client = GetClientRect(window);
        if (!IsEmpty(client)) rects.push_back(client);
    }
    return rects;
}

std::vector<Rect> GetInvalidRects(WindowHandle window) {
    const auto it = Regions().find(window);
    return it != Regions().end() ? it->second : std::vector<Rect>{};
}

bool TakePaintMessage(Message& out) {
    auto& regions = Regions();
    for (auto it = regions.begin(); it != regions.end();) {
        if (!IsWindow(it->first) || it->second.empty()) {
            it = regions.erase(it);
            continue;
        }
        // The region stays, so the same window is offered again until BeginPaint takes it.
        out = Message{it->first, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

}  // namespace platform
