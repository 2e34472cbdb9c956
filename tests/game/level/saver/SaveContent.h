// The content the profile saver writes for a counter, and the check that a
// loaded file holds exactly the content of one counter: several profiles
// whose names, money, items, garments, shop items and high-score rows all
// carry the counter, so that a file mixing two saves, or cut short, is told
// apart from a complete one.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/PlayerProfiles.h"
#include "game/level/ProfileTextField.h"
#include "platform/system/Resources.h"
#include "platform/system/Text.h"

namespace savecontent {

/// The product folder of the saver and its test (string resource 105).
inline const platform::StringResource kResources[] = {{105, u"BrevanaVendaroJQX"}};

/// The money of the first profile: the counter itself.
inline std::int32_t CounterOf(const PlayerProfiles& profiles) {
    // An empty list gives -1, which matches no content, because Fill takes counters from 0 up.
    // Otherwise this relies on Fill giving profile 0 the bare counter as money.
    return profiles.m_ProfileList.empty() ? -1 : profiles.m_ProfileList.front().m_nMoney;
}

// Cycles through 2, 3 and 4: counter 5 gives 2 + 5 % 3 = 4. Neighbouring counters thus differ in
// their number of profiles, and the count is never 0, so Fill can take counter % count.
inline std::int32_t ProfileCount(std::int32_t counter) { return 2 + counter % 3; }

inline std::u16string Text(const std::string& utf8) { return platform::FromUtf8(utf8); }

// Fill and Mismatch both build their texts with these helpers, so the two sides agree by
// construction. A text must come back whole through ProfileTextField's Copy and View, or Mismatch
// reports it.
inline std::u16string ProfileName(std::int32_t counter, std::int32_t i) {
    return Text("Saver " + std::to_string(counter) + " #" + std::to_string(i));
}
inline std::u16string ClothName(std::int32_t counter, std::int32_t slot) {
    return Text("Template\\cloth" + std::to_string(counter) + "_" + std::to_string(slot) + ".obj");
}
inline std::u16string ShopName(std::int32_t counter, std::int32_t i, std::int32_t j) {
    return Text("Template\\rack" + std::to_string(counter) + "_" + std::to_string(i) + "_" + std::to_string(j) + ".obj");
}
inline std::u16string RowName(std::int32_t counter, std::int32_t row) {
    return Text("Row " + std::to_string(counter) + "-" + std::to_string(row));
}

/// Replaces every profile, the table, the next id and the current index with
/// the content of counter (0 or more).
inline void Fill(PlayerProfiles& profiles, std::int32_t counter) {
    // The saver fills the same object for each counter; without the clear, push_back would append
    // to the previous save's profiles.
    profiles.m_ProfileList.clear();
    const std::int32_t count = ProfileCount(counter);
    for (std::int32_t i = 0; i < count; ++i) {
        PlayerProfile p;
        // The garment loop below leaves some slots unwritten; they keep what Reset gives them, and
        // Mismatch expects those to read as empty.
        p.Reset();
        ProfileTextField::Copy(p.m_szName, ProfileName(counter, i));
        p.m_nId = i;
        p.m_nLevel = (counter + i) % (PlayerProfile::kLevelsPassedAll + 1);
        p.m_bShowMiniGameHelp = (counter + i) % 2 == 0;
        // Counter 5 gives 5, 1000008, 2000011 and 3000014. Profile 0 must keep the plain counter,
        // as CounterOf reads it back from there.
        p.m_nMoney = counter + i * 1000003;
        p.m_nGameCompleted = counter % 2;
        // The exclusive or is one to one, so two different counters never share this value, unlike
        // the remainders around it, which repeat.
        p.m_nExtra = counter ^ 0x5A5A;
        p.m_nBoardIndex = counter % 7;
        for (std::int32_t k = 0; k < PlayerProfile::kItemKindCount; ++k) p.m_nItemCount[k] = counter + k + i;
        // The bound is inclusive, so slot 0 is filled for every counter and at most all
        // kClothSlotCount slots are.
        for (std::int32_t s = 0; s <= counter % PlayerProfile::kClothSlotCount; ++s)
            ProfileTextField::Copy(p.m_szClothTemplate[s], ClothName(counter, s));
        // Gives 0 to 4 items: with counter 4, profile 0 gets 4, profile 1 none and profile 2 one,
        // so empty lists are written too.
        for (std::int32_t j = 0; j < (counter + i) % 5; ++j) {
            ProfileShopItem item;
            ProfileTextField::Copy(item.m_szTemplate, ShopName(counter, i, j));
            // The remainder keeps the value at 4095.5 or less, where a float holds halves exactly,
            // so Mismatch can compare without a tolerance.
            item.m_fX = static_cast<float>(counter % 4096) + 0.5f;
            item.m_fY = static_cast<float>(j) * 0.25f;
            item.m_nFacing = j % 4;
            p.AddShopItem(item);
        }
        profiles.m_ProfileList.push_back(p);
    }
    for (std::int32_t r = 0; r < MAX_HIGH_SCORE; ++r) {
        ProfileTextField::Copy(profiles.m_HighScore[r].m_szName, RowName(counter, r));
        // Row 0 holds the largest product, MAX_HIGH_SCORE * counter, which must fit the integer
        // type and so limits how far counters may run.
        profiles.m_HighScore[r].m_nScore = (MAX_HIGH_SCORE - r) * counter;
        profiles.m_HighScore[r].m_nLevel = r;
    }
    // Counter 5 with 4 profiles gives next id 9, above the ids 0 to 3 in use, and current index 1.
    profiles.m_nNextProfileId = count + counter;
    profiles.m_nCurrentProfile = counter % count;
}

/// Empty when profiles hold exactly the content of counter; otherwise the
/// first field that differs.
inline std::string Mismatch(const PlayerProfiles& profiles, std::int32_t counter) {
    auto same = [](std::u16string_view a, const std::u16string& b) { return a == std::u16string_view(b); };
    const std::int32_t count = ProfileCount(counter);
    // Checked first, because the loop below indexes the list up to count.
    if (static_cast<std::int32_t>(profiles.m_ProfileList.size()) != count) return "the number of profiles";
    if (profiles.m_nNextProfileId != count + counter) return "the next id";
    if (profiles.m_nCurrentProfile != counter % count) return "the current index";
    for (std::int32_t i = 0; i < count; ++i) {
        const PlayerProfile& p = profiles.m_ProfileList[static_cast<std::size_t>(i)];
        const std::string at = "profile " + std::to_string(i) + ": ";
        if (!same(ProfileTextField::View(p.m_szName), ProfileName(counter, i))) return at + "name";
        if (p.m_nId != i) return at + "id";
        if (p.m_nLevel != (counter + i) % (PlayerProfile::kLevelsPassedAll + 1)) return at + "level";
        if (p.m_bShowMiniGameHelp != ((counter + i) % 2 == 0)) return at + "help";
        // For profile 0 this cannot fail when counter came from CounterOf, as in the kill test;
        // the other fields do the real checking there.
        if (p.m_nMoney != counter + i * 1000003) return at + "money";
        if (p.m_nGameCompleted != counter % 2) return at + "completion";
        if (p.m_nExtra != (counter ^ 0x5A5A)) return at + "extra";
        if (p.m_nBoardIndex != counter % 7) return at + "board";
        for (std::int32_t k = 0; k < PlayerProfile::kItemKindCount; ++k)
            if (p.m_nItemCount[k] != counter + k + i) return at + "item " + std::to_string(k);
        for (std::int32_t s = 0; s < PlayerProfile::kClothSlotCount; ++s) {
            // Slots past the filled ones must be empty, so a garment left from a save with more
            // slots filled is reported as well.
            const std::u16string want = s <= counter % PlayerProfile::kClothSlotCount ? ClothName(counter, s) : u"";
            if (!same(ProfileTextField::View(p.m_szClothTemplate[s]), want)) return at + "garment " + std::to_string(s);
        }
        // Must precede the item loop, which indexes m_ShopItems up to this same number.
        if (static_cast<std::int32_t>(p.m_ShopItems.size()) != (counter + i) % 5) return at + "shop items";
        for (std::int32_t j = 0; j < (counter + i) % 5; ++j) {
            const ProfileShopItem& item = p.m_ShopItems[static_cast<std::size_t>(j)];
            if (!same(ProfileTextField::View(item.m_szTemplate), ShopName(counter, i, j)) ||
                item.m_fX != static_cast<float>(counter % 4096) + 0.5f || item.m_fY != static_cast<float>(j) * 0.25f ||
                item.m_nFacing != j % 4)
                return at + "shop item " + std::to_string(j);
        }
    }
    for (std::int32_t r = 0; r < MAX_HIGH_SCORE; ++r) {
        const HighScoreEntry& row = profiles.m_HighScore[r];
        if (!same(ProfileTextField::View(row.m_szName), RowName(counter, r)) ||
            row.m_nScore != (MAX_HIGH_SCORE - r) * counter || row.m_nLevel != r)
            return "high-score row " + std::to_string(r);
    }
    return {};
}

}  // namespace savecontent
