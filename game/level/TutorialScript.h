// TutorialScript: the tutorial of a level. A sequence of pages, each up to
// five text panels with an optional pointer picture, drawn over the shop on
// the level's top layer. A page stays until the shop posts the event it waits
// for; the next page then shows near the place where that event happened.
// While a page is up the input filter can restrict clicks to rectangles, and
// a page can pause the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class UIFrame;
class UILabel;
class UIPicture;

/// One panel of a page, with the defaults of a step the file leaves out.
struct TutorialStep {
    std::int32_t m_nTextId = -1;  ///< string id of the text; negative: no panel
    std::int32_t m_nWidth = 150;  ///< the panel's width in pixels
    float m_fX = 0.0f;            ///< the panel's position (or its offset from the event)
    float m_fY = 0.0f;
    float m_fTargetX = 0.0f;      ///< 0: no pointer; < 0: the event point; > 0: this point
    float m_fTargetY = 0.0f;
    std::int32_t m_nRectLeft = -1;  ///< the allowed click area; left negative: none;
    std::int32_t m_nRectTop = -1;   ///< left 0: a right-by-bottom box round the event point
    std::int32_t m_nRectRight = -1;
    std::int32_t m_nRectBottom = -1;
    bool m_bFilterFlag = false;  ///< handed to the input filter's spare flag
    bool m_bPause = true;        ///< the game pauses while the page shows
};

/// One page: its steps in file order and the event that ends it.
struct TutorialSection {
    std::vector<TutorialStep> m_Steps;
    std::int32_t m_nEventId = -1;  ///< negative: the page does not wait
    float m_fFade = 0.0f;          ///< set to 1 when shown
};

class TutorialScript {
public:
    /// The panel slots; a page's further steps are read but not shown.
    static constexpr int kPanelCount = 5;
    /// The space between a panel's frame and its text.
    static constexpr std::int32_t kMargin = 35;
    /// A panel is never lower than this.
    static constexpr std::int32_t kMinPanelHeight = 150;
    /// The pointer's centre sits this far right of its target.
    static constexpr std::int32_t kPointerOffset = 8;
    /// The panel picture's corner size.
    static constexpr std::int32_t kFrameCorner = 25;
    /// A panel that would pass this right edge flips to the left of the event.
    static constexpr float kScreenWidth = 1024.0f;

    /// No pages, page 0, ended, page state 0, event point (0, 0), no panels yet.
    TutorialScript();
    ~TutorialScript();
    TutorialScript(const TutorialScript&) = delete;
    TutorialScript& operator=(const TutorialScript&) = delete;

    /// Reads the tutorial file and lays out its first page at once; with no
    /// page the tutorial ends at once. Forgets the events of any earlier run.
    /// A missing or short file throws the tokenizer's Exception; a count the
    /// file cannot hold, or a step placed or sized beyond 100000 pixels from
    /// the origin (or a negative width), throws one of its own. Either
    /// leaves the tutorial ended with no page.
    void Load(std::u16string_view file);
    /// The per-frame step: waits for the page's event, then one frame later
    /// shows the next page (or ends).
    void Update();
    /// Draws the current page's panels (frame, text, pointer).
    void DrawPanels();
    /// Deletes every page; ended.
    void Clear();
    /// Lays out the current page: panels, pointer, pause and click areas.
    void ShowStep();

    /// Whether the tutorial has ended (or never started).
    bool HasEnded() const { return m_bEnded; }
    /// Marks the tutorial ended.
    void SetEnded(bool ended) { m_bEnded = ended; }

    // ---- read by the tests ----
    const std::vector<std::unique_ptr<TutorialSection>>& GetSections() const { return m_Sections; }
    std::int32_t GetCurrentPage() const { return m_nCurrentPage; }
    std::int32_t GetPageState() const { return m_nPageState; }
    float GetEventX() const { return m_fEventX; }
    float GetEventY() const { return m_fEventY; }
    std::int32_t GetMargin() const { return m_nMargin; }
    bool HasPanels() const { return m_bPanelsCreated; }
    UILabel* GetText(int slot) const { return m_Panels[slot].lpText.get(); }
    UIFrame* GetFrame(int slot) const { return m_Panels[slot].lpFrame.get(); }
    UIPicture* GetPointer(int slot) const { return m_Panels[slot].lpPointer.get(); }

private:
    /// One panel slot: drawn and placed by the tutorial, on no page.
    struct Panel {
        std::unique_ptr<UILabel> lpText;
        std::unique_ptr<UIFrame> lpFrame;
        std::unique_ptr<UIPicture> lpPointer;
    };

    /// Loads the two pictures and makes the five slots, hidden.
    void CreatePanels();

    std::vector<std::unique_ptr<TutorialSection>> m_Sections;
    std::int32_t m_nCurrentPage = 0;
    std::int32_t m_nMargin = 0;
    bool m_bEnded = true;
    Panel m_Panels[kPanelCount];
    bool m_bPanelsCreated = false;
    float m_fEventX = 0.0f;
    float m_fEventY = 0.0f;
    std::int32_t m_nPageState = 0;  ///< 0 waiting for the event, 2 advancing
};
