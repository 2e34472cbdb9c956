// The level controller's test support: content, level files, profiles, frames
// and the scripted player.
#include "tests/game/level/ui/LevelFixture.h"

#include <algorithm>
#include <cctype>

#include "engine/core/DataFolders.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/particles/ParticleManager.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/CashDesk.h"
#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/GameObject.h"
#include "game/shop/Player.h"
#include "tests/support/shop/PlayerPolicy.h"

namespace leveltest {

// Turns level records into files and steps the game frame by frame on the manual clock, so that
// whole level days run without waiting for real time. A test writes a layout and a level, calls
// Load, and lets Frame advance the clock and update the managers before the level itself.
// RunUntilState and PlayLevel loop over Frame, PlayLevel with a PlayStep ahead of each one. SetUp
// creates the controller last, once content and current profile exist, and TearDown destroys it
// before the screens go.
void LevelFixture::SetUp() {
    ScreensFixture::SetUp();
    // Each test starts from the same random sequence, whatever ran before it.
    RestartRandomSequence();
    WriteBaseContent();
    WritePicture("Resource\\hud.pic", 16, 16, 0xFF204060u);
    WritePicture("Resource\\note.pic", 16, 16, 0xFF604020u);
    // The tutorial's panel and pointer, which every tutorial loads.
    WritePicture("Resource\\UI\\tu_PanelBk.pic", 64, 64, 0xFF3050A0u);
    WritePicture("Resource\\UI\\tu_Target.pic", 20, 30, 0xFFE0C020u);
    m_profiles->AddProfile(u"Ann");
    m_profiles->m_nCurrentProfile = 0;
    SaveProfiles();
    m_lpGame = std::make_unique<LevelUnderTest>();
}

void LevelFixture::TearDown() {
    m_lpGame.reset();
    // These switches are set through free functions and do not go with the fixture; a test that
    // ends paused would otherwise leave the next one paused.
    SetGamePaused(false);
    SetGameTimeSkip(false);
    ScreensFixture::TearDown();
}

// Whitespace separates the tokens and strings stand in quotes, unescaped. After the layout, a
// default record gives "3 1 0 0" and then "0 0 3 5 9 0 0 0 0 1" before the text.
std::string LevelFixture::LevelText(const LevelFile& l) {
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    std::string text = quoted(l.layout) + "\n";
    for (int v : l.spawn) text += std::to_string(v) + " ";
    text += "\n";
    for (int v : {l.goal, l.secondTarget, l.dayLength, l.maxBonus, l.kinds, l.upgrade, l.flag, l.gift, l.reset,
                  l.miniGame})
        text += std::to_string(v) + " ";
    text += quoted(l.text) + "\n";
    for (int v : l.items) text += std::to_string(v) + " ";
    text += "\n" + quoted(l.hud) + "\n";
    if (l.cutBeforeNotes) return text;
    // A noteCount of 0 or more is written as it stands, even if it disagrees with the notes that
    // follow; this is how a test builds a file with a false count.
    text += std::to_string(l.noteCount >= 0 ? l.noteCount : static_cast<int>(l.notes.size())) + "\n";
    for (const auto& [id, picture] : l.notes) text += std::to_string(id) + " " + quoted(picture) + "\n";
    if (l.hasTutorial) text += quoted(l.tutorial) + "\n";
    return text;
}

void LevelFixture::WriteLevel(int number, const LevelFile& level) {
    WriteFile("Level\\level" + std::to_string(number) + ".lvl", LevelText(level));
}

void LevelFixture::WriteEmptyShop() {
    shoptest::Layout layout;
    layout.placed.push_back(shoptest::Placed{"Template\\desk.obj", 800.0f, 300.0f, 1});
    WriteLayout("Level\\shop.lay", layout);
}

void LevelFixture::WriteServingShop(int patienceMs, bool upgradableRack) {
    for (int kind = 1; kind < 6; ++kind) WriteBonusTemplate(kind);
    // The patience is the fifth figure of the customer's line. The call names its class because
    // this method hides the base's method of the same name.
    ShopContent::WriteServingShop("Level\\day.lay", "1 1 100 500 " + std::to_string(patienceMs) + " 3 1 0 1 0\n",
                                  upgradableRack);
}

// Looks the profile up on each call, so a test sees the current one after the profiles are loaded
// again. The current index must be valid.
PlayerProfile& LevelFixture::Profile() { return *m_profiles->GetProfile(m_profiles->m_nCurrentProfile); }

void LevelFixture::SaveProfiles() { m_profiles->Save(); }

std::vector<std::uint8_t> LevelFixture::ProfileBytes() const {
    return bvtest::ReadBytes(platform::ToUtf8(GetDataFolder()) + "/profile.dat");
}

void LevelFixture::Load(int number) {
    LevelRequest request;
    request.m_nLevel = number;
    m_lpGame->LoadLevel(request);
}

void LevelFixture::Frame(int n) {
    for (int i = 0; i < n; ++i) {
        m_clock.Advance(screenstest::ScreensApp::kFrameMs);
        m_renderer->GetDevice()->m_fFrameTime = 1.0f;
        ParticleManager::Instance()->Update();
        m_sprites->Update();
        m_manager->Update();
        m_menu->Update();
        m_lpGame->Update();
        // Records a state only when it differs from the last one, and only as it stands at the end
        // of a frame.
        if (m_States.empty() || m_States.back() != m_lpGame->GetState()) m_States.push_back(m_lpGame->GetState());
    }
}

bool LevelFixture::RunUntilState(std::int32_t state, int limit) {
    // The state is tested before each frame, so a level already there runs none.
    for (int i = 0; i < limit && m_lpGame->GetState() != state; ++i) Frame();
    return m_lpGame->GetState() == state;
}

void LevelFixture::Type(const std::string& text) {
    // The cast keeps toupper defined for negative chars; "kyp" arrives as K, Y, P.
    for (char c : text) m_lpGame->OnChar(static_cast<std::uintptr_t>(std::toupper(static_cast<unsigned char>(c))));
}

void LevelFixture::MouseAt(int x, int y, int code) {
    platform::synthetic::MouseMove(x, y);
    // OnMouse gets no position, so the move must be handled before the code is sent.
    DrainMessages();
    m_lpGame->OnMouse(code);
}

std::vector<Customer*> LevelFixture::Customers() const {
    std::vector<Customer*> out;
    if (!m_lpGame->GetShop()) return out;
    for (const auto& object : m_lpGame->GetShop()->GetObjects())
        if (auto* c = dynamic_cast<Customer*>(object.get())) out.push_back(c);
    return out;
}

void LevelFixture::PlayStep() {
    BrevanaShop* shop = m_lpGame->GetShop();
    Player* player = m_lpGame->GetPlayer();
    if (!shop || !player) return;
    // No target means no click in this frame. The aim is half the height above m_fY: at 300 with a
    // height of 80, y is 260.
    if (const GameObject* target = shoptest::NextClick(*shop, *player))
        MouseAt(static_cast<int>(target->m_fX), static_cast<int>(target->m_fY) - target->GetHeight() / 2, 3);
}

std::int32_t LevelFixture::PlayLevel(int limit) {
    // The limit ends a level that never reaches a result, and the state returned then fails the
    // caller's check instead of hanging the test.
    for (int i = 0; i < limit; ++i) {
        const std::int32_t state = m_lpGame->GetState();
        if (state == GameUI::kStatePassedResult || state == GameUI::kStateFailedResult) break;
        PlayStep();
        Frame();
    }
    return m_lpGame->GetState();
}

}  // namespace leveltest
