// TutorialScript: the tutorial pages of a level. Until the tutorial itself is
// written this holds only its interface: loading a file starts nothing and the
// tutorial counts as ended.
#pragma once

#include <string_view>

class TutorialScript {
public:
    /// Reads the tutorial file and lays out its first page.
    void Load(std::u16string_view file);
    /// The per-frame step of the running page.
    void Update();
    /// Draws the current page's panels.
    void DrawPanels();
    /// Deletes every page; ended.
    void Clear();
    /// Whether the tutorial has ended (or never started).
    bool HasEnded() const { return m_bEnded; }
    /// Marks the tutorial ended.
    void SetEnded(bool ended) { m_bEnded = ended; }

private:
    bool m_bEnded = true;
};
