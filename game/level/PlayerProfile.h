// One player's progress: name, unique id, the level to play next, money, the
// collected bonus items, the mini-game progress, the garment templates in use
// and the fixtures placed in the shop. A plain record; its fields are read and
// changed directly by the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/level/ProfileShopItem.h"

class CGFXFileLoader;
class CGFXFileWriter;

class PlayerProfile {
public:
    /// Capacity, in characters, of every name and text field (its terminating 0 included).
    static constexpr std::size_t kTextLength = 512;
    /// Kinds of bonus items counted in m_nItemCount.
    static constexpr int kItemKindCount = 10;
    /// Garment slots in m_szClothTemplate.
    static constexpr int kClothSlotCount = 9;
    /// The value of m_nLevel once every level is passed.
    static constexpr std::int32_t kLevelsPassedAll = 45;

    /// A reset record.
    PlayerProfile();

    /// Empty name, id 9999, level 0, mini-game help still to show, money,
    /// completion, extra, items and board 0, every garment slot empty. The
    /// shop items are left as they are.
    void Reset();
    /// Appends the record's fields to the profile file, in the file's order.
    void Write(CGFXFileWriter& writer) const;
    /// Reads the record's fields in the order Write stores them, replacing
    /// every field and the shop items. A text of 512 characters or more, a
    /// negative shop-item count or any failure of the loader throws, leaving
    /// the record partly read. A level outside 0 to 45 is held to that range.
    void Read(CGFXFileLoader& loader);
    /// Empties the list of placed fixtures.
    void ClearShopItems();
    /// Appends one placed fixture.
    void AddShopItem(const ProfileShopItem& item);

    char16_t m_szName[kTextLength];         ///< the player's name
    std::int32_t m_nId;                     ///< unique within one file, given by AddProfile
    std::int32_t m_nLevel;                  ///< the level to play next, 0 to 44; 45 once all are passed
    bool m_bShowMiniGameHelp;               ///< the mini-game help page is still to be shown once
    std::int32_t m_nMoney;                  ///< the player's money
    std::int32_t m_nGameCompleted;          ///< 1 once the game was finished and Play pressed again
    std::int32_t m_nExtra;                  ///< stored and loaded; reset with the money
    std::int32_t m_nItemCount[kItemKindCount];  ///< collected bonus items by kind
    std::int32_t m_nBoardIndex;             ///< mini-game boards won
    char16_t m_szClothTemplate[kClothSlotCount][kTextLength];  ///< garment template per slot
    std::vector<ProfileShopItem> m_ShopItems;  ///< the fixtures the player placed
};
