// MissionMapScreen: the map page, the markers laid out from the mission file,
// the player's figure on the current mission, and the two ways off the map.
#include "game/screens/MissionMapScreen.h"

#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/core/Tokenizer.h"
#include "engine/graphics/CSprite.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "game/level/GameUI.h"
#include "game/level/LevelRequest.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/TransitionScreen.h"
#include "game/shop/TemplateReader.h"

namespace {

constexpr std::uint32_t kHoverColor = 0xFFF994D8u;
// The figure is drawn at half its size.
constexpr float kFigureScale = 0.5f;
// Its feet stand this far below the marker's centre.
constexpr int kFeetBelowCentre = 10;
constexpr const char16_t* kMissionFile = u"Template\\missions.tpl";
// A marker's centre lies this close to the map's origin, so that placing the
// marker and the figure never overflows.
constexpr int kCentreLimit = 100000;

// The level of the current profile, held to the missions there are (a
// damaged profile file may hold any number).
std::int32_t CurrentLevel() {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    return GameUI::ClampLevel(profiles->GetProfile(profiles->m_nCurrentProfile)->m_nLevel);
}

TransitionScreen* Transition() {
    return static_cast<TransitionScreen*>(GameMenu::Instance()->GetScreen(SCREEN_TRANSITION));
}

}  // namespace

MissionMapScreen::MissionMapScreen() {
    m_nFont = 1;
    m_nHoverColor = kHoverColor;
}

void MissionMapScreen::Create() {
    CreatePage(u"MissionBk", LoadImage(u"Resource\\MissionBk.pic"), 0, 0, 0);
    for (UIPicture*& marker : m_lpMarkers) marker = AddPicture(u"pic", -1, -100, -100);

    m_nFont = 1;
    m_nHoverColor = kHoverColor;
    const StringTable* strings = GetStringTable();
    m_lpStart = AddLabel(u"cmd", 885, 680, 200, strings->GetString(127), false);
    m_lpBack = AddLabel(u"cmd", 25, 680, 200, strings->GetString(126), false);
    m_lpStart->SetSound(UIControl::kSoundPress, 1);
    m_lpBack->SetSound(UIControl::kSoundPress, 0);
    m_lpStart->SetEventHandler(EVENT_CLICK, &MissionMapScreen::OnStart, 0);
    m_lpBack->SetEventHandler(EVENT_CLICK, &MissionMapScreen::OnBack, 0);
    for (UILabel* link : {m_lpStart, m_lpBack}) link->SetHoverColor(true, m_nHoverColor);

    m_lpPlayer = AddSprite(u"spt", 0, 0, nullptr, nullptr);
}

void MissionMapScreen::Show(bool show) {
    GameScreen::Show(show);
    if (!show) return;

    m_lpPlayer->LoadSprite(u"Resource\\player.spt");
    CSprite* figure = m_lpPlayer->GetSprite();
    figure->m_fScaleX = kFigureScale;
    figure->m_fScaleY = kFigureScale;

    // A missing or short mission file stops here with the tokenizer's error.
    CTokenizer missions;
    TemplateReader::CheckFileSize(kMissionFile);
    missions.LoadFile(kMissionFile);
    const std::int32_t level = CurrentLevel();
    // The markers' pictures are registered once and kept.
    if (m_nPointImages[0] < 0) {
        m_nPointImages[0] = LoadImage(u"Resource\\point1.pic");
        m_nPointImages[1] = LoadImage(u"Resource\\point2.pic");
        m_nPointImages[2] = LoadImage(u"Resource\\point4.pic");
    }
    // Every centre is read and checked before a marker moves.
    int centres[kMissionCount][2] = {};
    for (auto& centre : centres) {
        centre[0] = missions.NextInt();
        centre[1] = missions.NextInt();
        if (centre[0] < -kCentreLimit || centre[0] > kCentreLimit || centre[1] < -kCentreLimit ||
            centre[1] > kCentreLimit) {
            throw new Exception(u"A mission marker's centre lies outside -100000 to 100000", u"MissionMapScreen",
                                FormatString(new CWStringHolder, u"File: \"%s\"", kMissionFile), __LINE__,
                                BV_WFILE);
        }
    }
    for (int i = 0; i < kMissionCount; ++i) {
        const int x = centres[i][0];
        const int y = centres[i][1];
        // Every fifteenth mission has a marker of its own; the rest show
        // whether they are still to come.
        int image = m_nPointImages[0];
        if (i % 15 == 0)
            image = m_nPointImages[2];
        else if (i > level)
            image = m_nPointImages[1];
        UIPicture* marker = m_lpMarkers[i];
        marker->SetImage(image);
        marker->SetPosition(x - marker->GetWidth() / 2, y - marker->GetHeight() / 2);
    }

    const UIPicture* current = m_lpMarkers[level];
    const int width = static_cast<int>(static_cast<float>(figure->m_nFrameWidth) * kFigureScale);
    const int height = static_cast<int>(static_cast<float>(figure->m_nFrameHeight) * kFigureScale);
    m_lpPlayer->SetPosition(current->m_Rect.left + (current->GetWidth() - width) / 2,
                            current->m_Rect.top + current->GetHeight() / 2 - height + kFeetBelowCentre);
}

void MissionMapScreen::OnStart(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    LevelRequest request;
    request.m_nReserved = 0;
    request.m_bRestart = 0;
    request.m_nLevel = CurrentLevel();
    Transition()->StartLevel(request);
}

void MissionMapScreen::OnBack(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    Transition()->SwitchScreens(SCREEN_MAIN_MENU, SCREEN_MISSION_MAP);
}
