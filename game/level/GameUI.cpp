// STUB: replaced by the level controller's work.
#include "game/level/GameUI.h"

#include "game/shop/BrevanaShop.h"

GameUI::GameUI() { ShopHost::Register(this); }
GameUI::~GameUI() { ShopHost::Register(nullptr); }
void GameUI::LoadLevel(const LevelRequest& request) { m_Request = request; }
void GameUI::BeginLevel() {}
void GameUI::Update() {}
void GameUI::Draw(int) {}
void GameUI::OnMouse(int) {}
void GameUI::OnChar(std::uintptr_t) {}
void GameUI::SetPaused(bool paused) { m_bPaused = paused; }
void GameUI::RestartLevel() {}
void GameUI::EndLevel() {}
void GameUI::AbortLevel() {}
void GameUI::ClearLevel() {}
void GameUI::ReleaseShopImages() {}
void GameUI::LeaveEditMode() {}
void GameUI::ShowMessage(std::u16string_view, std::int32_t) {}
void GameUI::AddMoney(std::int32_t amount) { m_nEarnings += amount; }
void GameUI::ComputeScore() {}
void GameUI::ConfirmLevelEnd(bool) {}
bool GameUI::CloseTutorial() { return false; }
void GameUI::PostTutorialEvent(std::int32_t, float, float, std::int32_t, GameObject*) {}
void GameUI::ForgetObject(const GameObject*) {}
std::int32_t GameUI::ClampLevel(std::int32_t level) { return level < 0 ? 0 : (level > 44 ? 44 : level); }
void GameUI::UpdateBanner() {}
void GameUI::DrawBanner() {}
void GameUI::TickDay() {}
void GameUI::UpdateHover() {}
