// The profile file ("profile.dat" in the data folder) of any bytes, read by
// PlayerProfiles::Load as the program does at start-up: every field of every
// profile and of the high-score table walked, then saved once. What was saved
// must load again whole, without the damaged-file fall-back, and equal what
// was loaded: the writer must never write a file its loader refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/DataFolders.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/level/PlayerProfiles.h"
#include "game/level/ProfileTextField.h"
#include "platform/system/Resources.h"
#include "platform/system/Text.h"

namespace {

const platform::StringResource kResources[] = {{105, u"FuzzProduct"}};

std::string g_DataFolder;     // native, absolute
std::string g_DataFileInput;  // the data file's path relative to the program folder

/// Every field's value folded into words, so that two loads can be compared
/// (floats by their bits) and every field is really read.
void Fold(std::vector<std::uint32_t>& out, std::u16string_view text) {
    out.push_back(static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) out.push_back(c);
}

std::vector<std::uint32_t> Summary(const PlayerProfiles& profiles) {
    std::vector<std::uint32_t> out;
    out.push_back(static_cast<std::uint32_t>(profiles.m_nNextProfileId));
    out.push_back(static_cast<std::uint32_t>(profiles.m_nCurrentProfile));
    out.push_back(static_cast<std::uint32_t>(profiles.m_ProfileList.size()));
    for (const PlayerProfile& p : profiles.m_ProfileList) {
        Fold(out, ProfileTextField::View(p.m_szName));
        for (std::int32_t v : {p.m_nId, p.m_nLevel, p.m_bShowMiniGameHelp ? 1 : 0, p.m_nMoney, p.m_nGameCompleted,
                               p.m_nExtra, p.m_nBoardIndex})
            out.push_back(static_cast<std::uint32_t>(v));
        for (std::int32_t count : p.m_nItemCount) out.push_back(static_cast<std::uint32_t>(count));
        for (const auto& slot : p.m_szClothTemplate) Fold(out, ProfileTextField::View(slot));
        out.push_back(static_cast<std::uint32_t>(p.m_ShopItems.size()));
        for (const ProfileShopItem& item : p.m_ShopItems) {
            Fold(out, ProfileTextField::View(item.m_szTemplate));
            std::uint32_t x, y;
            std::memcpy(&x, &item.m_fX, sizeof x);
            std::memcpy(&y, &item.m_fY, sizeof y);
            out.push_back(x);
            out.push_back(y);
            out.push_back(static_cast<std::uint32_t>(item.m_nFacing));
        }
    }
    for (const HighScoreEntry& row : profiles.m_HighScore) {
        Fold(out, ProfileTextField::View(row.m_szName));
        out.push_back(static_cast<std::uint32_t>(row.m_nScore));
        out.push_back(static_cast<std::uint32_t>(row.m_nLevel));
    }
    return out;
}

/// The kept damaged files of the data folder (each input may add one).
int RemoveKeptFiles() {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(g_DataFolder, error)) {
        if (entry.path().filename().string().rfind("profile.dat.bad", 0) != 0) continue;
        std::filesystem::remove(entry.path(), error);
        ++removed;
    }
    return removed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::Sandbox();
    platform::SetStringResources(kResources);
    InitDataFolders();
    g_DataFolder = platform::ToUtf8(GetDataFolder());
    const std::string program = platform::ToUtf8(GetProgramFolder());
    g_DataFileInput = std::filesystem::relative(g_DataFolder + "/profile.dat", program).string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bvfuzz::WriteInput(g_DataFileInput, data, size);
    RemoveKeptFiles();
    std::vector<std::uint32_t> loaded;
    bool saved = false;
    bvfuzz::RunLoader([&] {
        PlayerProfiles profiles;
        profiles.Load();
        // A few of the uses the game makes of what was read.
        for (std::int32_t i = -1; i <= profiles.GetCount(); ++i) (void)profiles.GetProfile(i)->m_nLevel;
        HighScoreEntry row;
        for (std::int32_t i = 0; i < MAX_HIGH_SCORE; ++i) profiles.GetHighScore(i, &row);
        loaded = Summary(profiles);
        profiles.Save();
        saved = true;
    });
    if (!saved) return 0;
    RemoveKeptFiles();
    PlayerProfiles again;
    again.Load();
    // The file just written must be read whole: nothing kept aside, same fields.
    if (RemoveKeptFiles() != 0 || Summary(again) != loaded) std::abort();
    return 0;
}
