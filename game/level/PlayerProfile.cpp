// One player's record: reset values and its fields in the profile file.
#include "game/level/PlayerProfile.h"

#include <algorithm>
#include <memory>

#include "engine/core/CGFXFileLoader.h"
#include "engine/core/CGFXFileWriter.h"
#include "engine/core/Exception.h"
#include "game/level/ProfileTextField.h"

// Resets one player's record and moves it to and from the profile file. Read takes each value
// purely by its position, so Write and Read must handle the same fields in the same order, and a
// field added to one belongs at the same place in the other. The shop items come last, behind
// their count, because their number varies.
PlayerProfile::PlayerProfile() { Reset(); }

void PlayerProfile::Reset() {
    m_szName[0] = 0;
    m_nId = 9999;
    m_nLevel = 0;
    m_bShowMiniGameHelp = true;
    m_nMoney = 0;
    m_nGameCompleted = 0;
    m_nExtra = 0;
    std::fill(std::begin(m_nItemCount), std::end(m_nItemCount), 0);
    m_nBoardIndex = 0;
    // A leading 0 empties the text; the characters behind it stay in the buffer.
    for (auto& slot : m_szClothTemplate) slot[0] = 0;
}

void PlayerProfile::Write(CGFXFileWriter& writer) const {
    writer.WriteString(ProfileTextField::View(m_szName));
    writer.WriteInt(m_nId);
    writer.WriteInt(m_nLevel);
    writer.WriteInt(m_bShowMiniGameHelp ? 1 : 0);
    writer.WriteInt(m_nMoney);
    writer.WriteInt(m_nGameCompleted);
    writer.WriteInt(m_nExtra);
    writer.WriteInt(m_nBoardIndex);
    for (std::int32_t count : m_nItemCount) writer.WriteInt(count);
    for (const auto& slot : m_szClothTemplate) writer.WriteString(ProfileTextField::View(slot));
    writer.WriteInt(static_cast<std::int32_t>(m_ShopItems.size()));
    for (const ProfileShopItem& item : m_ShopItems) {
        writer.WriteString(ProfileTextField::View(item.m_szTemplate));
        writer.WriteFloat(item.m_fX);
        writer.WriteFloat(item.m_fY);
        writer.WriteInt(item.m_nFacing);
    }
}

void PlayerProfile::Read(CGFXFileLoader& loader) {
    ProfileTextField::Read(loader, m_szName);
    m_nId = loader.ReadInt();
    // A stored 60 becomes 45 and a stored -3 becomes 0.
    m_nLevel = std::clamp(loader.ReadInt(), 0, kLevelsPassedAll);
    m_bShowMiniGameHelp = loader.ReadInt() != 0;
    m_nMoney = loader.ReadInt();
    m_nGameCompleted = loader.ReadInt();
    m_nExtra = loader.ReadInt();
    m_nBoardIndex = loader.ReadInt();
    for (std::int32_t& count : m_nItemCount) count = loader.ReadInt();
    for (auto& slot : m_szClothTemplate) ProfileTextField::Read(loader, slot);

    // PlayerProfiles::Load reads several profiles through one record, so the previous profile's
    // items must go before new ones are appended.
    m_ShopItems.clear();
    const std::int32_t count = loader.ReadInt();
    // Without this check a negative count would skip the loop and pass for an empty shop.
    if (count < 0) BV_THROW(u"The number of shop items read from the profile file is negative", u"PlayerProfile");
    // The count sizes nothing: items are appended one by one, so a damaged
    // count runs into the end of the file and fails there.
    for (std::int32_t i = 0; i < count; ++i) {
        ProfileShopItem item;
        ProfileTextField::Read(loader, item.m_szTemplate);
        item.m_fX = loader.ReadFloat();
        item.m_fY = loader.ReadFloat();
        item.m_nFacing = loader.ReadInt();
        m_ShopItems.push_back(item);
    }
}

// Reset leaves this list alone, so emptying a used record completely takes both calls.
void PlayerProfile::ClearShopItems() { m_ShopItems.clear(); }

void PlayerProfile::AddShopItem(const ProfileShopItem& item) { m_ShopItems.push_back(item); }
