// MiniGameScreen: the mini-game page, its item counters and held item, the
// board clicks, restarting from the saved profiles and the way out.
#include "game/screens/MiniGameScreen.h"

#include "engine/core/Input.h"
#include "engine/core/StringTable.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"
#include "game/level/CommonSounds.h"
#include "game/level/PlayerProfile.h"
#include "game/level/PlayerProfiles.h"
#include "game/level/ProfileTextField.h"
#include "game/screens/GameMenu.h"
#include "game/screens/UIMiniGameBoard.h"
#include "game/shop/SymbolBoard.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

/// The common sounds of a placement: accepted (also picking an item) and refused.
constexpr std::int32_t kSoundSwapCorrect = 14;
constexpr std::int32_t kSoundSwapIncorrect = 15;
/// Texts: the buttons, the board's title and number, solved, restart, the captions.
constexpr std::int32_t kTextOk = 2;
constexpr std::int32_t kTextYes = 4;
constexpr std::int32_t kTextNo = 5;
constexpr std::int32_t kTextHelp = 147;
constexpr std::int32_t kTextRestart = 148;
constexpr std::int32_t kTextLeave = 149;
constexpr std::int32_t kTextTitle = 152;
constexpr std::int32_t kTextNumber = 153;
constexpr std::int32_t kTextSolved = 154;
constexpr std::int32_t kTextRestartAsk = 156;
constexpr std::int32_t kTextHeading = 157;
constexpr std::int32_t kTextHint = 158;
/// Where the held item waits while a modal page is up.
constexpr int kHeldAway = -100;

// Looked up on each call instead of being kept, so a change of the current profile or a reload of
// the profiles is picked up the next time.
PlayerProfile* CurrentProfile() {
    PlayerProfiles* profiles = PlayerProfiles::Instance();
    return profiles->GetProfile(profiles->m_nCurrentProfile);
}

// Only for handlers registered with the screen itself as context. The item pictures pass an
// ItemSlot, which OnSelectItem casts on its own.
MiniGameScreen* Self(const UIEventArgs* args) { return reinterpret_cast<MiniGameScreen*>(args->context); }

}  // namespace

// Each slot remembers this screen and its own index. Create hands out the slots' addresses as
// click contexts, so the screen must stay at the same address and must not be copied or moved.
MiniGameScreen::MiniGameScreen() {
    for (int i = 0; i < kItemCount; ++i) m_ItemSlots[i] = ItemSlot{this, i};
}

void MiniGameScreen::Create() {
    CreatePage(u"minigame", LoadImage(u"Resource\\MiniGameBk.pic"), 0, 0, 0);
    const auto self = reinterpret_cast<std::uintptr_t>(this);

    auto board = std::make_unique<UIMiniGameBoard>(u"othello");
    BV_ASSERT(board != nullptr, "m_lpGameCtrl != NULL");
    board->SetEventHandler(EVENT_CLICK, &MiniGameScreen::OnBoardClick, self);
    // The page takes ownership of the board control; m_lpGameCtrl is only a plain pointer for
    // later use.
    m_lpGameCtrl = m_lpPage->AddControl(std::move(board));

    m_nFont = 1;
    // Index i stands for item i + 1: the files run from item1.pic to item9.pic, and the pictures'
    // tops from 100 to 580 in steps of 60. The "10" of each counter is a placeholder until
    // Refresh.
    for (int i = 0; i < kItemCount; ++i) {
        m_lpItems[i] = AddPicture(u"item", LoadImage(platform::Format(u"Resource\\item%d.pic", i + 1)), 40, 100 + 60 * i);
        m_lpItems[i]->m_bStatic = false;
        m_lpItems[i]->SetEventHandler(EVENT_CLICK, &MiniGameScreen::OnSelectItem,
                                      reinterpret_cast<std::uintptr_t>(&m_ItemSlots[i]));
        m_lpCounts[i] = AddLabel(u"count", 95, 110 + 60 * i, 100, u"10", false);
    }

    // Starts without an image and hidden. Its visibility doubles as the flag for an item being
    // held: Update and OnBoardClick test it, and there is no other record.
    m_lpHeldItem = AddPicture(u"select", -1, 0, 0);
    m_lpHeldItem->SetVisible(false);

    const StringTable* strings = GetStringTable();
    m_nFont = 0;
    const int button = LoadImage(u"Resource\\UI\\button.pic");
    m_lpHelp = AddTextButton(u"help", button, strings->GetString(kTextHelp), 40, 720, 0, -1);
    m_lpHelp->SetEventHandler(EVENT_CLICK, &MiniGameScreen::OnHelp, self);
    m_lpRestart = AddTextButton(u"help", button, strings->GetString(kTextRestart), 450, 720, 0, -1);
    m_lpRestart->SetEventHandler(EVENT_CLICK, &MiniGameScreen::OnRestart, self);
    m_lpLeave = AddTextButton(u"help", button, strings->GetString(kTextLeave), 840, 720, 0, -1);
    m_lpLeave->SetEventHandler(EVENT_CLICK, &MiniGameScreen::OnLeave, self);

    // Title, number and reward stay empty until LoadBoard fills them from the board.
    m_lpTitle = AddLabel(u"lbl", 700, 40, 100, u"", false);
    m_lpNumber = AddLabel(u"lbl", 710, 95, 100, u"", false);
    m_lpReward = AddPicture(u"pic", -1, 890, 35);
    AddLabel(u"lbl", 195, 45, 440, strings->GetString(kTextHint), true);

    m_nFont = 1;
    AddLabel(u"lbl", 100, 5, 440, strings->GetString(kTextHeading), false);
}

void MiniGameScreen::Show(bool show) {
    GameScreen::Show(show);
    if (!show) return;
    // An item held when the page was last left may belong to another profile now.
    m_lpHeldItem->SetVisible(false);
    PlayerProfile* profile = CurrentProfile();
    const bool firstTime = profile->m_bShowMiniGameHelp;
    // The flag is cleared and saved before the help opens, so the profile file already has it off
    // while the page is up, and a later restart, which reloads the profiles, does not bring it
    // back.
    if (firstTime) {
        profile->m_bShowMiniGameHelp = false;
        PlayerProfiles::Instance()->Save();
    }
    Refresh();
    if (firstTime) {
        // Comes last because the help runs modally and returns only when closed; the counters
        // behind it are already right by then.
        if (GameScreen* help = GameMenu::Instance()->GetScreen(SCREEN_MINI_GAME_HELP)) help->Show(true);
    }
}

void MiniGameScreen::Update() {
    if (!m_lpHeldItem->m_bVisible) return;
    // The picture is moved away, not hidden, since hiding it would drop the held item. It returns
    // to the cursor on the first update after the modal page closes.
    if (UIManager::Instance()->GetModalPage() != nullptr) {
        m_lpHeldItem->SetPosition(kHeldAway, kHeldAway);
        return;
    }
    const platform::Point cursor = GetCursorGamePos();
    // Half the picture's size is taken off: a 40 by 30 picture with the cursor at (400, 300) goes
    // to (380, 285).
    m_lpHeldItem->SetPosition(cursor.x - m_lpHeldItem->GetWidth() / 2, cursor.y - m_lpHeldItem->GetHeight() / 2);
}

void MiniGameScreen::Refresh() {
    const PlayerProfile* profile = CurrentProfile();
    for (int i = 0; i < kItemCount; ++i) {
        // The profile's counts are indexed by item kind, which starts at 1, so counter 0 shows
        // m_nItemCount[1] and counter 8 shows m_nItemCount[9].
        const std::int32_t count = profile->m_nItemCount[i + 1];
        const bool owned = count >= 1;
        if (owned) m_lpCounts[i]->SetText(platform::Format(u"%d", count).c_str());
        m_lpCounts[i]->SetVisible(owned);
        m_lpItems[i]->SetVisible(owned);
    }
}

void MiniGameScreen::LoadBoard(std::u16string_view file) {
    // The path is kept for OnRestart, cut to at most 511 characters and the closing 0. As this
    // writes into m_szBoardFile, file must not be a view of that same buffer.
    platform::CopyTruncated(m_szBoardFile, kPathLength, file);
    m_lpGameCtrl->LoadGame(file);
    // Fetched after LoadGame, so the title, number and reward belong to the new board.
    const SymbolBoard* board = m_lpGameCtrl->GetGame();
    const StringTable* strings = GetStringTable();
    m_lpTitle->SetText(platform::Format(strings->GetString(kTextTitle), board->m_szTitle).c_str());
    m_lpNumber->SetText(platform::Format(strings->GetString(kTextNumber), board->m_nDisplayNumber).c_str());
    m_lpReward->SetImage(board->m_nRewardImage);
}

// Picking spends nothing; the count falls only when the board accepts the item. Clicking another
// picture while one is held simply replaces it.
void MiniGameScreen::OnSelectItem(const char16_t* /*name*/, UIEventArgs* args) {
    const auto* slot = reinterpret_cast<const ItemSlot*>(args->context);
    MiniGameScreen* self = slot->lpScreen;
    self->m_nPickedItem = slot->nItem;
    self->m_lpHeldItem->SetImage(self->m_lpItems[slot->nItem]->m_nImage);
    self->m_lpHeldItem->SetVisible(true);
    CommonSounds::Play(kSoundSwapCorrect, false);
}

// A click counts only while an item is held and a board is loaded. The board then decides through
// Place whether the item fits; an accepted one is spent, and the board that it completes is
// rewarded at once.
void MiniGameScreen::OnBoardClick(const char16_t* /*name*/, UIEventArgs* args) {
    MiniGameScreen* self = Self(args);
    if (!self->m_lpHeldItem->m_bVisible) return;
    SymbolBoard* board = self->m_lpGameCtrl->GetGame();
    if (!board) return;
    PlayerProfile* profile = CurrentProfile();
    // A reference into the profile itself, so the decrement below changes the stored count that
    // Refresh then reads.
    std::int32_t& count = profile->m_nItemCount[self->m_nPickedItem + 1];
    // Only an item the profile owns is placed, so no count falls below 0.
    if (count < 1) {
        self->m_lpHeldItem->SetVisible(false);
        return;
    }
    const platform::Point cursor = GetCursorGamePos();
    // On a refusal the item stays in hand and nothing is spent, so the player can try another cell
    // straight away.
    if (!board->Place(self->m_lpHeldItem->m_nImage, cursor.x, cursor.y)) {
        CommonSounds::Play(kSoundSwapIncorrect, false);
        return;
    }
    // The hand is emptied after each accepted placement; the next one needs a new pick, even of
    // the same kind.
    self->m_lpHeldItem->SetVisible(false);
    // Changed in memory only. The profiles are not saved until the board is solved, which is what
    // lets OnRestart bring the spent items back by loading.
    count -= 1;
    self->Refresh();
    CommonSounds::Play(kSoundSwapCorrect, false);
    if (!board->IsComplete()) return;

    ShowMessageBox(kTextSolved, true, false, GetStringTable()->GetString(kTextOk), nullptr);
    // The reward's kind selects which of the profile's cloth templates is replaced by the board's
    // own.
    ProfileTextField::Copy(profile->m_szClothTemplate[board->m_nRewardKind], board->m_szRewardTemplate);
    // LevelResultScreen::OnOk builds the next board's file name from this index, so going from 3
    // to 4 makes Othello4.tpl the next board. The Save that follows writes the index, the reward
    // and the spent items together.
    profile->m_nBoardIndex += 1;
    PlayerProfiles::Instance()->Save();
    GameMenu::Instance()->GoToScreen(SCREEN_MISSION_MAP, SCREEN_MINI_GAME);
}

void MiniGameScreen::OnHelp(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    if (GameScreen* help = GameMenu::Instance()->GetScreen(SCREEN_MINI_GAME_HELP)) help->Show(true);
}

void MiniGameScreen::OnRestart(const char16_t* /*name*/, UIEventArgs* args) {
    MiniGameScreen* self = Self(args);
    const StringTable* strings = GetStringTable();
    if (!ShowMessageBox(kTextRestartAsk, true, true, strings->GetString(kTextYes), strings->GetString(kTextNo)))
        return;
    // The counters go back to their saved values, the board to its first state.
    PlayerProfiles::Instance()->Load();
    // A copy is needed because LoadBoard writes its argument into m_szBoardFile; passing the
    // member directly would make source and destination the same memory.
    const std::u16string file(self->m_szBoardFile);
    self->LoadBoard(file);
    self->m_lpHeldItem->SetVisible(false);
    // Runs after the reload and looks the profile up again, so pictures of used-up items reappear
    // with their restored counts.
    self->Refresh();
}

// Neither saves nor reloads the profiles: items spent on an unsolved board stay spent in memory.
void MiniGameScreen::OnLeave(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    GameMenu::Instance()->GoToScreen(SCREEN_MISSION_MAP, SCREEN_MINI_GAME);
}
