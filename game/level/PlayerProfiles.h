// Every player's profile and the top-ten high-score table, kept in the
// tagged binary data file "profile.dat" (type "PLYPF") in the data folder.
// One instance, a member of the application object, reached through
// Singleton<PlayerProfiles>.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/level/HighScoreEntry.h"
#include "game/level/PlayerProfile.h"

class CGFXFileWriter;

/// Rows of the high-score table.
constexpr std::int32_t MAX_HIGH_SCORE = 10;

class PlayerProfiles : public Singleton<PlayerProfiles> {
public:
    /// The profile file's name and type tag.
    static constexpr const char16_t* kFileName = u"profile.dat";
    static constexpr const char* kFileType = "PLYPF";
    /// Where a damaged profile file is kept (in the data folder) before a
    /// fresh one replaces it. An earlier kept file is never replaced: the
    /// next damaged file is kept as "profile.dat.bad.2", then ".3" and so on.
    static constexpr const char16_t* kDamagedFileName = u"profile.dat.bad";
    /// The highest number a kept damaged file gets.
    static constexpr std::int32_t kMaxDamagedCopies = 999;
    /// The string-table text of the default profile name.
    static constexpr std::int32_t kDefaultNameText = 38;

    /// Registers the instance: no profiles, ten high-score rows "------" with
    /// score 0 and level 0, a reset spare record, current index and next id 0.
    /// The spare record gets its name from NameSpareProfile once the string
    /// table is loaded (this object is built before the program's entry runs).
    PlayerProfiles();
    /// Frees every profile and clears the registration.
    ~PlayerProfiles();

    /// Names the spare record with string-table text 38 (the default profile
    /// name). The application calls it right after loading the string table.
    void NameSpareProfile();

    /// The profile at index, or the spare record when index is negative or
    /// not below the number of profiles.
    PlayerProfile* GetProfile(std::int32_t index);
    /// The number of profiles.
    std::int32_t GetCount() const;
    /// Appends a new profile named name (cut to 511 characters) with the next
    /// id and returns its index. Does not save.
    std::int32_t AddProfile(std::u16string_view name);
    /// Removes the profile at index; a negative index or one beyond the list
    /// does nothing. Does not save and does not touch the current index.
    void RemoveProfile(std::int32_t index);
    /// Enters the current profile's name and level with score into the table,
    /// below every entry with the same score, and saves when it got a place.
    void AddHighScore(std::int32_t score);
    /// Copies row index of the table into entry; asserts "index >= 0" and
    /// "index < MAX_HIGH_SCORE".
    void GetHighScore(std::int32_t index, HighScoreEntry* entry) const;

    /// Reads "profile.dat": the data folder's file, or the program folder's
    /// when the data folder has none. When reading fails, keeps what was read
    /// so far, keeps the damaged file of the data folder under the first free
    /// name of "profile.dat.bad", "profile.dat.bad.2", ... and writes a fresh
    /// file at once (a failure of that write, or no free name to keep the
    /// damaged file under, throws; the damaged file then stays in place). A
    /// current index outside the list becomes 0. Temporary files left in the
    /// data folder by a save that never finished (a process killed in the
    /// middle) are removed first.
    void Load();
    /// Writes "profile.dat" in the data folder (through a temporary file that
    /// replaces the old one when complete). Throws when a write or the final
    /// commit fails; the old file then stays as it was.
    void Save();

    std::vector<PlayerProfile> m_ProfileList;       ///< in the order added
    HighScoreEntry m_HighScore[MAX_HIGH_SCORE];     ///< best first
    PlayerProfile m_SpareProfile;                   ///< returned for an index that names no profile
    std::int32_t m_nCurrentProfile;                 ///< position of the current profile in the list
    std::int32_t m_nNextProfileId;                  ///< the id the next added profile gets

protected:
    /// Writes the whole file through writer and commits it (Save with its
    /// writer made by the caller).
    void SaveWith(CGFXFileWriter& writer);
};
