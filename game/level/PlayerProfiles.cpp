// The profiles and the high-score table: adding, removing and looking up
// profiles, entering scores, and reading and writing "profile.dat".
#include "game/level/PlayerProfiles.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/CGFXFileLoader.h"
#include "engine/core/CGFXFileWriter.h"
#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "game/level/ProfileTextField.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"

namespace {

/// The path of name in the data folder (the current directory before the
/// folders are set up).
std::u16string DataFolderPath(std::u16string_view name) {
    const std::u16string folder = GetDataFolder();
    if (folder.empty()) return std::u16string(name);
    return folder + u"/" + std::u16string(name);
}

/// Keeps the damaged file (native path) under the first free name of
/// "profile.dat.bad", "profile.dat.bad.2", ... in the data folder. The damaged
/// file stays in place as well until the fresh file replaces it, so a process
/// killed in between loses neither. An existing name is never replaced: a
/// hard link, or a copy where the volume has no links, fails on it. False when
/// no name is free or the file cannot be kept.
bool KeepDamagedFile(const std::string& damaged) {
    namespace fs = std::filesystem;
    for (std::int32_t number = 1; number <= PlayerProfiles::kMaxDamagedCopies; ++number) {
        std::u16string name(PlayerProfiles::kDamagedFileName);
        if (number > 1) name += u"." + platform::FromUtf8(std::to_string(number));
        const std::string kept = platform::ResolvePath(DataFolderPath(name));
        std::error_code error;
        if (fs::exists(fs::symlink_status(kept, error))) continue;
        fs::create_hard_link(damaged, kept, error);
        if (!error) return true;
        if (error == std::errc::file_exists) continue;
        error.clear();
        if (fs::copy_file(damaged, kept, fs::copy_options::none, error)) return true;
        if (error != std::errc::file_exists) return false;
    }
    return false;
}

}  // namespace

PlayerProfiles::PlayerProfiles() : m_nCurrentProfile(0), m_nNextProfileId(0) {
    for (HighScoreEntry& entry : m_HighScore) {
        ProfileTextField::Copy(entry.m_szName, u"------");
        entry.m_nScore = 0;
        entry.m_nLevel = 0;
    }
    m_SpareProfile.Reset();
}

PlayerProfiles::~PlayerProfiles() = default;

void PlayerProfiles::NameSpareProfile() {
    ProfileTextField::Copy(m_SpareProfile.m_szName, GetStringTable()->GetString(kDefaultNameText));
}

PlayerProfile* PlayerProfiles::GetProfile(std::int32_t index) {
    if (index < 0 || index >= GetCount()) return &m_SpareProfile;
    return &m_ProfileList[static_cast<std::size_t>(index)];
}

std::int32_t PlayerProfiles::GetCount() const { return static_cast<std::int32_t>(m_ProfileList.size()); }

std::int32_t PlayerProfiles::AddProfile(std::u16string_view name) {
    PlayerProfile profile;
    profile.Reset();
    ProfileTextField::Copy(profile.m_szName, name);
    profile.m_nId = m_nNextProfileId++;
    m_ProfileList.push_back(profile);
    return GetCount() - 1;
}

void PlayerProfiles::RemoveProfile(std::int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    m_ProfileList.erase(m_ProfileList.begin() + index);
}

void PlayerProfiles::AddHighScore(std::int32_t score) {
    const PlayerProfile* profile = GetProfile(m_nCurrentProfile);
    HighScoreEntry entry;
    ProfileTextField::Copy(entry.m_szName, ProfileTextField::View(profile->m_szName));
    entry.m_nScore = score;
    entry.m_nLevel = profile->m_nLevel;

    // An equal score does not displace: the new entry goes below it.
    std::int32_t place = 0;
    while (place < MAX_HIGH_SCORE && m_HighScore[place].m_nScore >= score) ++place;
    if (place == MAX_HIGH_SCORE) return;

    for (std::int32_t i = MAX_HIGH_SCORE - 1; i > place; --i) m_HighScore[i] = m_HighScore[i - 1];
    m_HighScore[place] = entry;
    Save();
}

void PlayerProfiles::GetHighScore(std::int32_t index, HighScoreEntry* entry) const {
    BV_ASSERT(index >= 0, "index >= 0");
    BV_ASSERT(index < MAX_HIGH_SCORE, "index < MAX_HIGH_SCORE");
    BV_ASSERT(entry != nullptr, "entry != NULL");
    *entry = m_HighScore[index];
}

void PlayerProfiles::Load() {
    m_ProfileList.clear();

    // The data folder's file is the one Save writes; a file beside the
    // program is read only when the data folder has none.
    platform::RemoveAbandonedReplacements(DataFolderPath(kFileName));
    const std::u16string dataFile = DataFolderPath(kFileName);
    const bool inDataFolder = platform::FileExists(dataFile);

    CGFXFileLoader loader;
    try {
        loader.Open(kFileName, kFileType, inDataFolder);
        m_nNextProfileId = loader.ReadInt();
        const std::int32_t count = loader.ReadInt();
        if (count < 0) BV_THROW(u"The number of profiles read from the profile file is negative", u"PlayerProfiles");
        // Records are appended one by one, never sized from the stored count:
        // a damaged count runs into the end of the file and fails there.
        PlayerProfile record;
        record.Reset();
        for (std::int32_t i = 0; i < count; ++i) {
            record.Read(loader);
            m_ProfileList.push_back(record);
        }
        for (HighScoreEntry& entry : m_HighScore) {
            ProfileTextField::Read(loader, entry.m_szName);
            entry.m_nScore = loader.ReadInt();
            entry.m_nLevel = loader.ReadInt();
        }
        m_nCurrentProfile = loader.ReadInt();
        loader.Close();
    } catch (Exception* e) {
        delete e;
        loader.Close();
        // Keep the damaged file for inspection instead of losing the records
        // after the damage; a missing file has nothing to keep, and one that
        // cannot be kept is not overwritten.
        if (inDataFolder && !KeepDamagedFile(platform::ResolvePath(dataFile)))
            BV_THROW(u"The damaged profile file cannot be kept aside; it was left as it is", u"PlayerProfiles");
        if (m_nCurrentProfile < 0 || m_nCurrentProfile >= GetCount()) m_nCurrentProfile = 0;
        Save();
        return;
    }
    if (m_nCurrentProfile < 0 || m_nCurrentProfile >= GetCount()) m_nCurrentProfile = 0;
}

void PlayerProfiles::Save() {
    CGFXFileWriter writer;
    SaveWith(writer);
}

void PlayerProfiles::SaveWith(CGFXFileWriter& writer) {
    writer.Create(kFileName, kFileType, false);
    writer.WriteInt(m_nNextProfileId);
    writer.WriteInt(GetCount());
    for (const PlayerProfile& profile : m_ProfileList) profile.Write(writer);
    for (const HighScoreEntry& entry : m_HighScore) {
        writer.WriteString(ProfileTextField::View(entry.m_szName));
        writer.WriteInt(entry.m_nScore);
        writer.WriteInt(entry.m_nLevel);
    }
    writer.WriteInt(m_nCurrentProfile);
    // The new file replaces the old one only here; a failed commit leaves the
    // old file and must not pass for a save.
    if (!writer.Close()) BV_THROW(u"File write operation is not completed", u"PlayerProfiles");
}
