// The common effects and the music: loading, playing by id, the looping
// track and muting.
#include "game/level/CommonSounds.h"

#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/core/SystemOptions.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundManager.h"
#include "platform/system/Text.h"

namespace {

/// The effects in id order.
constexpr const char16_t* kSoundFiles[GS_SOUND_COUNT] = {
    u"sound\\Click.wav",         u"sound\\Click 2.wav",       u"sound\\bell.wav",
    u"sound\\cashier.wav",       u"sound\\cr_door.wav",       u"sound\\himale1.wav",
    u"sound\\himale2.wav",       u"sound\\himale3.wav",       u"sound\\himale4.wav",
    u"sound\\hifemale1.wav",     u"sound\\hifemale2.wav",     u"sound\\hifemale3.wav",
    u"sound\\hifemale4.wav",     u"sound\\collect.wav",       u"sound\\swap_correct.wav",
    u"sound\\swap_incorrect.wav", u"sound\\cloth.wav",        u"sound\\win.wav",
};

// The array is sized by kMusicCount, not by its entries: raising the count without adding a name
// compiles, but leaves a null pointer for the constructor to copy.
constexpr const char16_t* kMusicFiles[CommonSounds::kMusicCount] = {
    u"Sound\\music1.mp3",
    u"Sound\\music2.mp3",
    u"Sound\\music3.mp3",
};

}  // namespace

CommonSounds::CommonSounds() : m_bMusicOn(false), m_bMuted(false) {
    SoundManager* manager = Singleton<SoundManager>::Instance();
    // The loop index is the effect id, so reordering kSoundFiles changes what each id plays; id
    // 13, for example, is collect.wav.
    for (std::int32_t id = 0; id < GS_SOUND_COUNT; ++id)
        m_nSoundHandle[id] = manager->LoadSound(kSoundFiles[id], kCategory);
    for (int i = 0; i < kMusicCount; ++i) platform::CopyTruncated(m_szMusicFile[i], kFileNameLength, kMusicFiles[i]);
}

CommonSounds::~CommonSounds() = default;

void CommonSounds::Play(std::int32_t id, bool loop) {
    CommonSounds* sounds = Singleton<CommonSounds>::Instance();
    // Tested before the asserts, so an out-of-range id goes unnoticed while muted.
    if (sounds->m_bMuted) return;
    BV_ASSERT(id >= 0, "id >= 0");
    BV_ASSERT(id < GS_SOUND_COUNT, "id < GS_SOUND_COUNT");
    Singleton<SoundManager>::Instance()->Play(sounds->m_nSoundHandle[id], kCategory, loop);
}

std::int32_t CommonSounds::GetHandle(std::int32_t id) const {
    BV_ASSERT(id >= 0, "id >= 0");
    BV_ASSERT(id < GS_SOUND_COUNT, "id < GS_SOUND_COUNT");
    return m_nSoundHandle[id];
}

void CommonSounds::PlayRandomMusic() {
    // The index must stay within 0 to 2, so this relies on RandomInt excluding its upper bound.
    Singleton<MusicPlayer>::Instance()->Play(m_szMusicFile[RandomInt(0, kMusicCount)]);
    m_bMusicOn = true;
}

void CommonSounds::UpdateMusic() {
    if (!m_bMusicOn) return;
    MusicPlayer* player = Singleton<MusicPlayer>::Instance();
    // Rewinds the track already chosen; no new random pick is made when one ends.
    if (!player->IsPlaying()) player->Rewind();
}

void CommonSounds::SetMuted(bool muted) {
    m_bMuted = muted;
    if (muted) {
        Singleton<SoundManager>::Instance()->StopAll();
        // Only the volume drops: m_bMusicOn stays as it was, so UpdateMusic keeps looping the
        // track silently.
        Singleton<MusicPlayer>::Instance()->SetVolume(0);
    } else {
        // The setting is read at this moment, so a volume changed while muted takes effect now.
        // Effects stopped by muting are not restarted, looping ones included.
        Singleton<MusicPlayer>::Instance()->SetVolume(Singleton<SystemOptions>::Instance()->m_nMusicVolumn);
    }
}
