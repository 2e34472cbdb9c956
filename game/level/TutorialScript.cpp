// The tutorial: its file, its pages' layout, the wait for each page's event
// and the drawing of the panels.
#include "game/level/TutorialScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/core/Timer.h"
#include "engine/core/Tokenizer.h"
#include "engine/graphics/CRenderer.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "game/level/GameUI.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/shop/TemplateReader.h"

namespace {

constexpr std::int32_t kPageWaiting = 0;
constexpr std::int32_t kPageAdvancing = 2;

/// The game's pause, through the level controller when there is one (its
/// paused flag and the shop's pause go with it).
void PauseGame(bool paused) {
    if (GameUI::Exists()) {
        GameUI::Instance()->SetPaused(paused);
    } else {
        SetGamePaused(paused);
    }
}

/// The input filter off, with no rectangle left.
void LiftFilter() {
    if (!InputFilter::Exists()) return;
    InputFilter* filter = InputFilter::Instance();
    filter->SetEnabled(false);
    filter->ClearRects();
}

/// The tokens of one step record.
constexpr int kStepTokens = 12;
/// Positions, sizes and click areas of a step, and the event point, lie
/// within this distance of the screen's origin, so that the layout's sums
/// and conversions to whole pixels stay within an int.
constexpr std::int32_t kCoordinateLimit = 100000;

[[noreturn]] void Refuse(const char16_t* description, std::u16string_view file) {
    const std::u16string name(file);
    CWStringHolder* parameters = FormatString(new CWStringHolder, u"File: \"%s\"", name.c_str());
    throw new Exception(description, u"TutorialScript", parameters, __LINE__, BV_WFILE);
}

bool InRange(float value) {
    return std::isfinite(value) && value >= -static_cast<float>(kCoordinateLimit) &&
           value <= static_cast<float>(kCoordinateLimit);
}

bool InRange(std::int32_t value) { return value >= -kCoordinateLimit && value <= kCoordinateLimit; }

/// A point where an event happened, held within the coordinate limit (a
/// point that is not a number counts as 0).
float HeldCoordinate(float value) {
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, -static_cast<float>(kCoordinateLimit), static_cast<float>(kCoordinateLimit));
}

/// One page read from the tokens: its event, then its steps. A count of
/// steps the tokens left cannot hold is refused before anything is made.
std::unique_ptr<TutorialSection> ReadSection(CTokenizer& tokens, std::u16string_view file) {
    auto section = std::make_unique<TutorialSection>();
    BV_ASSERT(section != nullptr, "lpSection != NULL");
    section->m_nEventId = tokens.NextInt();
    const int stepCount = tokens.NextInt();
    if (stepCount > 0 && stepCount > tokens.GetTokensLeft() / kStepTokens)
        Refuse(u"A tutorial page's step count exceeds the tokens left", file);
    for (int i = 0; i < stepCount; ++i) {
        TutorialStep step;
        step.m_nTextId = tokens.NextInt();
        step.m_nWidth = tokens.NextInt();
        step.m_fX = tokens.NextFloat();
        step.m_fY = tokens.NextFloat();
        step.m_fTargetX = tokens.NextFloat();
        step.m_fTargetY = tokens.NextFloat();
        step.m_nRectLeft = tokens.NextInt();
        step.m_nRectTop = tokens.NextInt();
        step.m_nRectRight = tokens.NextInt();
        step.m_nRectBottom = tokens.NextInt();
        step.m_bFilterFlag = tokens.NextInt() != 0;
        step.m_bPause = tokens.NextInt() != 0;
        const bool placed = InRange(step.m_fX) && InRange(step.m_fY) && InRange(step.m_fTargetX) &&
                            InRange(step.m_fTargetY) && step.m_nWidth >= 0 && InRange(step.m_nWidth) &&
                            InRange(step.m_nRectLeft) && InRange(step.m_nRectTop) && InRange(step.m_nRectRight) &&
                            InRange(step.m_nRectBottom);
        if (!placed) Refuse(u"A tutorial step's place or size lies outside -100000 to 100000", file);
        section->m_Steps.push_back(step);
    }
    return section;
}

}  // namespace

TutorialScript::TutorialScript() = default;

TutorialScript::~TutorialScript() = default;

void TutorialScript::CreatePanels() {
    CRenderer* renderer = CSingleton::GetRenderer();
    const int panelImage = renderer->LoadImage(u"Resource\\UI\\tu_PanelBk.pic", true);
    const int targetImage = renderer->LoadImage(u"Resource\\UI\\tu_Target.pic", true);
    for (Panel& panel : m_Panels) {
        panel.lpText = std::make_unique<UILabel>(u"TutText");
        panel.lpText->SetFont(0);
        panel.lpText->SetTextColor(0xFFFFFFFFu);
        panel.lpText->SetWordWrap(true);
        panel.lpText->SetVisible(false);
        panel.lpFrame = std::make_unique<UIFrame>(u"TutBk");
        panel.lpFrame->SetImage(panelImage);
        panel.lpFrame->m_nCornerWidth = kFrameCorner;
        panel.lpFrame->m_nCornerHeight = kFrameCorner;
        panel.lpFrame->SetVisible(false);
        panel.lpPointer = std::make_unique<UIPicture>(u"TutBk");
        panel.lpPointer->SetImage(targetImage);
        panel.lpPointer->SetVisible(false);
    }
    m_nMargin = kMargin;
    m_bPanelsCreated = true;
}

void TutorialScript::Load(std::u16string_view file) {
    Clear();
    m_nCurrentPage = 0;
    m_nPageState = kPageWaiting;
    // Events of an earlier run (their senders may be gone) must neither end
    // a page of this one nor place its panels.
    if (CMessageQueue::Exists()) CMessageQueue::Instance()->Clear();
    m_fEventX = 0.0f;
    m_fEventY = 0.0f;
    if (!m_bPanelsCreated) CreatePanels();

    // The pages are read aside and kept only once the whole file has been
    // read: a damaged file leaves no half-loaded tutorial.
    const std::u16string path(file);
    CTokenizer tokens;
    TemplateReader::CheckFileSize(path);
    tokens.LoadFile(path.c_str(), u"TUTORIAL");
    std::vector<std::unique_ptr<TutorialSection>> sections;
    // A page is at least its event and its step count.
    const int pageCount = tokens.NextInt();
    if (pageCount > 0 && pageCount > tokens.GetTokensLeft() / 2)
        Refuse(u"A tutorial's page count exceeds the tokens left", file);
    for (int i = 0; i < pageCount; ++i) sections.push_back(ReadSection(tokens, file));

    m_Sections = std::move(sections);
    m_bEnded = m_Sections.empty();
    if (!m_bEnded) ShowStep();
}

void TutorialScript::Update() {
    if (m_bEnded) return;
    if (m_nPageState == kPageWaiting) {
        if (m_nCurrentPage < 0 || m_nCurrentPage >= static_cast<std::int32_t>(m_Sections.size())) return;
        const std::int32_t eventId = m_Sections[m_nCurrentPage]->m_nEventId;
        QueuedMessage found;
        const bool seen = CMessageQueue::Exists() && CMessageQueue::Instance()->Find(eventId, &found);
        if (!seen && eventId >= 0) return;
        // The event's point comes from a shop object, which may stand anywhere.
        m_fEventX = HeldCoordinate(found.m_fX);
        m_fEventY = HeldCoordinate(found.m_fY);
        m_nPageState = kPageAdvancing;
    } else if (m_nPageState == kPageAdvancing) {
        ++m_nCurrentPage;
        if (m_nCurrentPage < static_cast<std::int32_t>(m_Sections.size())) {
            ShowStep();
        } else {
            m_bEnded = true;
        }
        m_nPageState = kPageWaiting;
    }
}

void TutorialScript::ShowStep() {
    PauseGame(false);
    LiftFilter();
    if (m_nCurrentPage < 0 || m_nCurrentPage >= static_cast<std::int32_t>(m_Sections.size())) return;
    TutorialSection& section = *m_Sections[m_nCurrentPage];
    section.m_fFade = 1.0f;

    for (int i = 0; i < kPanelCount; ++i) {
        const TutorialStep* step = i < static_cast<int>(section.m_Steps.size()) ? &section.m_Steps[i] : nullptr;
        Panel& panel = m_Panels[i];
        if (!step || step->m_nTextId < 0) {
            panel.lpFrame->SetVisible(false);
            panel.lpText->SetVisible(false);
            panel.lpPointer->SetVisible(false);
        } else {
            panel.lpFrame->SetVisible(true);
            panel.lpText->SetVisible(true);
            panel.lpPointer->SetVisible(true);

            // The word wrap gives the label its height.
            panel.lpText->SetSize(step->m_nWidth - 2 * m_nMargin, 0);
            panel.lpText->SetText(GetStringTable()->GetString(step->m_nTextId));

            float px = step->m_fX;
            float py = step->m_fY;
            float targetX = 0.0f;
            float targetY = 0.0f;
            if (step->m_fTargetX == 0.0f) {
                panel.lpPointer->SetVisible(false);
            } else if (step->m_fTargetX < 0.0f) {
                // Beside the event, or flipped to its left when it would
                // pass the screen's right edge.
                targetX = m_fEventX;
                targetY = m_fEventY;
                px = step->m_fX + m_fEventX;
                py = step->m_fY + m_fEventY;
                if (px + static_cast<float>(step->m_nWidth) > kScreenWidth)
                    px = m_fEventX - step->m_fX - static_cast<float>(step->m_nWidth);
            } else {
                targetX = step->m_fTargetX;
                targetY = step->m_fTargetY;
            }
            if (panel.lpPointer->m_bVisible) {
                panel.lpPointer->SetPosition(
                    static_cast<int>(targetX) - panel.lpPointer->GetWidth() / 2 + kPointerOffset,
                    static_cast<int>(targetY) - panel.lpPointer->GetHeight() / 2);
            }

            const int left = static_cast<int>(px);
            const int top = static_cast<int>(py);
            panel.lpFrame->SetPosition(left, top);
            panel.lpText->SetPosition(left + m_nMargin, top + m_nMargin);
            const int height = std::max(panel.lpText->GetHeight() + 2 * m_nMargin, kMinPanelHeight);
            panel.lpFrame->SetSize(step->m_nWidth, height);

            // The last shown step of the page decides.
            PauseGame(step->m_bPause);
        }

        // A step without text can still restrict clicks.
        if (step && step->m_nRectLeft >= 0 && InputFilter::Exists()) {
            platform::Rect rect{step->m_nRectLeft, step->m_nRectTop, step->m_nRectRight, step->m_nRectBottom};
            if (step->m_nRectLeft == 0) {
                // A right-by-bottom box round the last event.
                const int e = static_cast<int>(m_fEventX);
                const int f = static_cast<int>(m_fEventY);
                rect = {e - step->m_nRectRight / 2, f - step->m_nRectBottom / 2, e + step->m_nRectRight / 2,
                        f + step->m_nRectBottom / 2};
            }
            InputFilter* filter = InputFilter::Instance();
            filter->AddRect(rect);
            filter->SetSpareFlag(step->m_bFilterFlag);
            filter->SetEnabled(true);
        }
    }
}

void TutorialScript::DrawPanels() {
    if (m_bEnded || !m_bPanelsCreated) return;
    if (m_nCurrentPage < 0 || m_nCurrentPage >= static_cast<std::int32_t>(m_Sections.size())) return;
    const int shown = std::min(static_cast<int>(m_Sections[m_nCurrentPage]->m_Steps.size()), kPanelCount);
    for (int i = 0; i < shown; ++i) {
        const Panel& panel = m_Panels[i];
        if (panel.lpFrame->m_bVisible) panel.lpFrame->Render(0, 0, 0);
        if (panel.lpText->m_bVisible) panel.lpText->Render(0, 0, 0);
        if (panel.lpPointer->m_bVisible) panel.lpPointer->Render(0, 0, 0);
    }
}

void TutorialScript::Clear() {
    m_Sections.clear();
    m_bEnded = true;
}
