// The sound manager: loading, playing, stopping and the volume of the game's
// sound effects.
#include "engine/sound/SoundManager.h"

#include <algorithm>

#include "engine/sound/CSoundBufferSet.h"
#include "engine/sound/CSoundDevice.h"

using namespace platform;

namespace {

// Keeps loaded sound effects in per-category lists and addresses each one by its category and its
// position there. LoadSound appends a slot and hands back its index, which the caller then passes
// to Play, Stop and IsPlaying. Volumes are held per category: Play reads the stored value when a
// sound starts, while SetVolume also reaches sounds that are already running. Sounds are created
// through the device object, so that object is set up first and released last.
bool IsCategory(std::int32_t category) { return category >= 0 && category < SoundManager::kCategoryCount; }

}  // namespace

SoundManager::SoundManager(WindowObject* window) {
    m_lpSoundManager = std::make_unique<CSoundDevice>();
    BV_ASSERT(m_lpSoundManager != nullptr, "m_lpSoundManager != NULL");
    m_lpSoundManager->Initialize(window, DSSCL_PRIORITY);
}

SoundManager::~SoundManager() {
    for (auto& category : m_SoundList) {
        for (auto& sound : category) {
            if (sound) {
                sound->Stop();
                sound.reset();
            }
        }
    }
    m_lpSoundManager->Release();
    m_lpSoundManager.reset();
}

std::int32_t SoundManager::GetAttenuation(std::int32_t volume) {
    volume = std::clamp(volume, 0, 100);
    // The line below would give -2500 for volume 0, which is only quieter, so silence needs its
    // own case.
    if (volume == 0) return DSBVOLUME_MIN;
    // Linear in the volume: 100 gives 0 (unattenuated), 50 gives -1250 and 1 gives -2475.
    return (volume - 100) * 25;
}

// The pointer is borrowed: the slot keeps ownership, and Unload makes the pointer invalid.
CSoundBufferSet* SoundManager::Find(std::int32_t index, std::int32_t category) const {
    if (!IsCategory(category) || index < 0) return nullptr;
    const auto& sounds = m_SoundList[static_cast<std::size_t>(category)];
    if (static_cast<std::size_t>(index) >= sounds.size()) return nullptr;
    return sounds[static_cast<std::size_t>(index)].get();
}

std::int32_t SoundManager::LoadSound(const char16_t* fileName, std::int32_t category) {
    if (!IsCategory(category)) return -1;
    std::unique_ptr<CSoundBufferSet> sound;
    if (FAILED(m_lpSoundManager->CreateSound(&sound, fileName, DSBCAPS_CTRLVOLUME, AudioGuid{}, 1))) sound.reset();
    auto& sounds = m_SoundList[static_cast<std::size_t>(category)];
    // A failed load is appended as null too, so the returned index still matches the slot and
    // later loads keep counting from there.
    sounds.push_back(std::move(sound));
    return static_cast<std::int32_t>(sounds.size()) - 1;
}

void SoundManager::Play(std::int32_t index, std::int32_t category, bool loop) {
    CSoundBufferSet* sound = Find(index, category);
    if (sound == nullptr) return;
    if (sound->IsSoundPlaying()) sound->Reset();
    // The category needs no check of its own here, because Find has already returned null for a
    // bad one.
    const std::int32_t attenuation = GetAttenuation(m_nVolume[category]);
    sound->Play(0, loop ? DSBPLAY_LOOPING : 0, attenuation, -1, 0);
}

void SoundManager::Stop(std::int32_t index, std::int32_t category) {
    if (!IsCategory(category)) return;
    if (index < 0) {
        for (auto& sound : m_SoundList[static_cast<std::size_t>(category)]) {
            if (sound && sound->IsSoundPlaying()) sound->Stop();
        }
        return;
    }
    CSoundBufferSet* sound = Find(index, category);
    if (sound != nullptr) sound->Stop();
}

void SoundManager::StopAll() {
    for (auto& category : m_SoundList) {
        for (auto& sound : category) {
            if (sound && sound->IsSoundPlaying()) sound->Stop();
        }
    }
}

void SoundManager::SetVolume(std::int32_t volume, std::int32_t category) {
    if (!IsCategory(category)) return;
    // Stored as given and clamped only in GetAttenuation, so 150 sounds like 100. Idle sounds pick
    // the value up at their next Play.
    m_nVolume[category] = volume;
    const std::int32_t attenuation = GetAttenuation(volume);
    for (auto& sound : m_SoundList[static_cast<std::size_t>(category)]) {
        if (sound && sound->IsSoundPlaying()) {
            AudioBuffer* first = sound->GetBuffer(0);
            if (first != nullptr) first->SetVolume(attenuation);
        }
    }
}

bool SoundManager::IsPlaying(std::int32_t index, std::int32_t category) const {
    // The category test comes first because the size lookup indexes the array with it.
    const bool exists = IsCategory(category) && index >= 0 &&
                        index < static_cast<std::int32_t>(m_SoundList[static_cast<std::size_t>(category)].size());
    BV_ASSERT(exists, "sound < (int)m_SoundList[ch].size()");
    CSoundBufferSet* sound = Find(index, category);
    return sound != nullptr && sound->IsSoundPlaying();
}

void SoundManager::Unload(std::int32_t index) {
    constexpr std::int32_t kCategory = 2;
    if (index < 0) return;
    auto& sounds = m_SoundList[kCategory];
    if (static_cast<std::size_t>(index) >= sounds.size()) return;
    auto& sound = sounds[static_cast<std::size_t>(index)];
    if (sound) {
        sound->Stop();
        // The slot is emptied, not erased, so the indexes of later sounds stay valid: after
        // unloading 1, sound 2 is still 2.
        sound.reset();
    }
}
