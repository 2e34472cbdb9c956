// Sound for the engine: the sound device and its secondary buffers (PCM
// sounds with volume, pan and frequency controls, played once or looped), the
// music graph that plays one compressed track (mp3) with volume, position and
// end detection, the RIFF chunk reader that wave files are parsed with, the
// result codes with their texts, the debug trace line the sound code writes
// on a failure, and the wave data the program carries as resources.
//
// Everything mixes through one SDL_mixer output (44100 Hz, stereo, 16-bit),
// opened when the first device or music graph is made and closed when the
// last one goes. Headless, SDL_AUDIODRIVER=dummy gives a silent output that
// still advances in real time; when no output can be opened at all, creating
// a device or a music graph fails with DSERR_NODRIVER.
//
// Objects are counted references: Release frees an object when its last
// reference goes. Everything is called on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/RefCounted.h"

namespace platform {

struct WindowObject;

// ---------------------------------------------------------------------------
// Result codes

/// A sound call's result: 0 and other non-negative values succeed, negative
/// values fail. The codes keep the numbers the sound code was written against.
using AudioResult = std::int32_t;

constexpr bool FAILED(AudioResult r) { return r < 0; }
constexpr bool SUCCEEDED(AudioResult r) { return r >= 0; }

constexpr AudioResult S_OK = 0;
/// Success with nothing done (for example, nothing to restore).
constexpr AudioResult S_FALSE = 1;
/// Success, but the buffer plays without 3D virtualization.
constexpr AudioResult DS_NO_VIRTUALIZATION = 0x0878000A;
constexpr AudioResult E_NOTIMPL = static_cast<AudioResult>(0x80004001u);
constexpr AudioResult E_FAIL = static_cast<AudioResult>(0x80004005u);
constexpr AudioResult CO_E_NOTINITIALIZED = static_cast<AudioResult>(0x800401F0u);
constexpr AudioResult E_OUTOFMEMORY = static_cast<AudioResult>(0x8007000Eu);
constexpr AudioResult E_INVALIDARG = static_cast<AudioResult>(0x80070057u);
/// The buffer was created without the control that the call needs.
constexpr AudioResult DSERR_CONTROLUNAVAIL = static_cast<AudioResult>(0x8878001Eu);
/// The call is not valid for this object in its present state.
constexpr AudioResult DSERR_INVALIDCALL = static_cast<AudioResult>(0x88780032u);
/// The wave format cannot be played.
constexpr AudioResult DSERR_BADFORMAT = static_cast<AudioResult>(0x88780064u);
/// No sound output could be opened.
constexpr AudioResult DSERR_NODRIVER = static_cast<AudioResult>(0x88780078u);
/// The buffer's memory was taken away; Restore it before use.
constexpr AudioResult DSERR_BUFFERLOST = static_cast<AudioResult>(0x88780096u);
/// The music file does not exist.
constexpr AudioResult MUSICERR_FILENOTFOUND = static_cast<AudioResult>(0x80070002u);
/// The music file's content cannot be decoded.
constexpr AudioResult MUSICERR_UNSUPPORTEDSTREAM = static_cast<AudioResult>(0x80040265u);

/// The symbolic name of a code ("DSERR_BUFFERLOST"), or "Unknown" for a code
/// this layer does not know.
const char16_t* GetAudioErrorName(AudioResult code);
/// A one-sentence description of a code.
const char16_t* GetAudioErrorDescription(AudioResult code);

// ---------------------------------------------------------------------------
// Debug trace

/// Where debug output lines go (standard error unless a sink is installed).
using DebugOutputSink = void (*)(std::u16string_view line, void* context);
/// Installs a sink for debug output lines (null restores standard error).
void SetDebugOutputSink(DebugOutputSink sink, void* context);
/// Writes one line of debug output.
void WriteDebugOutput(std::u16string_view line);

/// Writes one debug output line naming the source file and line, the failing
/// operation, and the code's name, number and description; returns code.
/// messageBox is accepted for the callers' sake; no box is ever shown.
AudioResult TraceAudioError(std::u16string_view file, int line, AudioResult code, std::u16string_view operation,
                            bool messageBox);

// ---------------------------------------------------------------------------
// Sound device and buffers

/// Cooperative levels of a device.
constexpr std::uint32_t DSSCL_NORMAL = 1;
constexpr std::uint32_t DSSCL_PRIORITY = 2;
constexpr std::uint32_t DSSCL_EXCLUSIVE = 3;
constexpr std::uint32_t DSSCL_WRITEPRIMARY = 4;

/// Buffer creation flags: the controls a buffer offers.
constexpr std::uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x00000040;
constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
/// A buffer that takes effects is never duplicated; each copy is its own buffer.
constexpr std::uint32_t DSBCAPS_CTRLFX = 0x00000200;

/// Play flags.
constexpr std::uint32_t DSBPLAY_LOOPING = 0x00000001;

/// Status bits.
constexpr std::uint32_t DSBSTATUS_PLAYING = 0x00000001;
constexpr std::uint32_t DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr std::uint32_t DSBSTATUS_LOOPING = 0x00000004;

/// Volume in hundredths of a decibel: 0 is the sound's own level, -10000 silence.
constexpr std::int32_t DSBVOLUME_MIN = -10000;
constexpr std::int32_t DSBVOLUME_MAX = 0;
/// Pan in hundredths of a decibel of attenuation of the other side.
constexpr std::int32_t DSBPAN_LEFT = -10000;
constexpr std::int32_t DSBPAN_RIGHT = 10000;
/// Playback frequencies in Hz; 0 restores the wave's own rate.
constexpr std::uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr std::uint32_t DSBFREQUENCY_MIN = 100;
constexpr std::uint32_t DSBFREQUENCY_MAX = 200000;
/// Buffer sizes in bytes.
constexpr std::uint32_t DSBSIZE_MIN = 4;
constexpr std::uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

/// Wave format tag of plain PCM.
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

/// The format of a wave, laid out field for field as in the file's "fmt "
/// chunk. extraSize counts the format-specific bytes that follow the record
/// in memory (0 for PCM).
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

/// The 16 bytes that name a 3D algorithm; all zero is the default one.
struct AudioGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

/// What a secondary buffer is created with.
struct AudioBufferDesc {
    std::uint32_t flags = 0;          ///< DSBCAPS_* controls
    std::uint32_t bufferBytes = 0;    ///< DSBSIZE_MIN to DSBSIZE_MAX
    const WaveFormat* format = nullptr;
    AudioGuid algorithm3D;
};

/// A secondary buffer: bytes of one wave in its own format, played through
/// a mixer channel. Duplicates share the bytes and keep their own position,
/// status and controls.
class AudioBuffer : public RefCounted {
public:
    /// DSBSTATUS_PLAYING (with DSBSTATUS_LOOPING when looping) while it plays;
    /// DSBSTATUS_BUFFERLOST when its memory must be restored.
    virtual AudioResult GetStatus(std::uint32_t* status) = 0;
    /// Plays from the current position: to the end once (the position then
    /// returns to 0), or round and round with DSBPLAY_LOOPING. A buffer that
    /// already plays keeps playing; only its looping follows flags.
    virtual AudioResult Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) = 0;
    /// Stops; the position stays where the sound was, so Play continues there.
    virtual AudioResult Stop() = 0;
    /// Moves the play position (bytes from the start, below the buffer size);
    /// a playing buffer goes on playing from there.
    virtual AudioResult SetCurrentPosition(std::uint32_t position) = 0;
    /// The play position in bytes; write (may be null) receives the same.
    virtual AudioResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;
    /// DSBVOLUME_MIN to DSBVOLUME_MAX; needs DSBCAPS_CTRLVOLUME.
    virtual AudioResult SetVolume(std::int32_t volume) = 0;
    virtual AudioResult GetVolume(std::int32_t* volume) = 0;
    /// DSBPAN_LEFT to DSBPAN_RIGHT; needs DSBCAPS_CTRLPAN.
    virtual AudioResult SetPan(std::int32_t pan) = 0;
    virtual AudioResult GetPan(std::int32_t* pan) = 0;
    /// DSBFREQUENCY_MIN to DSBFREQUENCY_MAX, or DSBFREQUENCY_ORIGINAL; needs DSBCAPS_CTRLFREQUENCY.
    virtual AudioResult SetFrequency(std::uint32_t frequency) = 0;
    virtual AudioResult GetFrequency(std::uint32_t* frequency) = 0;
    /// Maps bytes bytes from offset for writing. A range that runs past the end
    /// wraps to the start: the second part then goes to data2 (which may be
    /// null when the caller expects none).
    virtual AudioResult Lock(std::uint32_t offset, std::uint32_t bytes, void** data1, std::uint32_t* bytes1,
                             void** data2, std::uint32_t* bytes2) = 0;
    /// Ends a Lock; the written bytes are what the buffer (and its duplicates)
    /// play from their next start on.
    virtual AudioResult Unlock(void* data1, std::uint32_t bytes1, void* data2, std::uint32_t bytes2) = 0;
    /// Gives a lost buffer its memory back (its content must then be written
    /// again); S_OK for a buffer that was not lost.
    virtual AudioResult Restore() = 0;
};

/// The sound device.
class AudioDevice : public RefCounted {
public:
    /// Records how the program shares the device; window must be a live window.
    virtual AudioResult SetCooperativeLevel(WindowObject* window, std::uint32_t level) = 0;
    /// Creates a stopped buffer at position 0, filled with silence. 8-bit
    /// (unsigned) and 16-bit (signed) PCM, mono or stereo, 100 to 200000 Hz;
    /// any other format is DSERR_BADFORMAT, and so is a buffer whose bytes in
    /// the mixer's format would take more than 256 MB (a long sound at a low rate).
    virtual AudioResult CreateSoundBuffer(const AudioBufferDesc* desc, AudioBuffer** buffer) = 0;
    /// A new buffer sharing original's bytes, with its controls' settings,
    /// stopped at position 0. DSERR_INVALIDCALL for a DSBCAPS_CTRLFX buffer.
    virtual AudioResult DuplicateSoundBuffer(AudioBuffer* original, AudioBuffer** duplicate) = 0;
};

/// Opens the default sound device. DSERR_NODRIVER when no output can be opened.
AudioResult CreateAudioDevice(AudioDevice** device);

/// The linear gain of an attenuation in hundredths of a decibel,
/// 10^(volume / 2000); DSBVOLUME_MIN and below are silence (0).
float AudioGainFromAttenuation(std::int32_t volume);

// ---------------------------------------------------------------------------
// Music graph

/// Positions are in units of 100 nanoseconds.
using MusicTime = std::int64_t;

/// Seeking flags.
constexpr std::uint32_t MUSIC_SEEK_NOPOSITIONING = 0;
constexpr std::uint32_t MUSIC_SEEK_ABSOLUTE = 1;

/// Run and stop of a graph.
class MusicControl {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    /// Starts playing from the current position (S_OK with nothing loaded).
    virtual AudioResult Run() = 0;
    /// Stops; the position stays, so Run continues there.
    virtual AudioResult Stop() = 0;

protected:
    ~MusicControl() = default;
};

/// Position control of a graph.
class MusicSeeking {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    /// The current position and the stop position (the track's length).
    /// Once a running track has reached its end, current equals stop.
    /// E_NOTIMPL with nothing loaded.
    virtual AudioResult GetPositions(MusicTime* current, MusicTime* stop) = 0;
    /// Moves the current position (MUSIC_SEEK_ABSOLUTE) or leaves it
    /// (MUSIC_SEEK_NOPOSITIONING); the stop position is not movable. A running
    /// graph plays on from the new position, also after its track had ended.
    virtual AudioResult SetPositions(MusicTime* current, std::uint32_t currentFlags, MusicTime* stop,
                                     std::uint32_t stopFlags) = 0;

protected:
    ~MusicSeeking() = default;
};

/// Volume of a graph.
class MusicAudio {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    /// DSBVOLUME_MIN to DSBVOLUME_MAX hundredths of a decibel.
    virtual AudioResult SetVolume(std::int32_t volume) = 0;
    virtual AudioResult GetVolume(std::int32_t* volume) = 0;

protected:
    ~MusicAudio() = default;
};

/// A graph that plays one music file. Only one graph is heard at a time: a
/// graph that runs silences (stops) the one that ran before.
class MusicGraph {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    /// Loads a file for playing (stopped, at position 0). MUSICERR_FILENOTFOUND
    /// for a missing file, MUSICERR_UNSUPPORTEDSTREAM for one that cannot be decoded.
    virtual AudioResult RenderFile(const char16_t* fileName) = 0;
    /// The graph's other interfaces (each a new reference).
    virtual AudioResult QueryControl(MusicControl** control) = 0;
    virtual AudioResult QuerySeeking(MusicSeeking** seeking) = 0;
    virtual AudioResult QueryAudio(MusicAudio** audio) = 0;

protected:
    ~MusicGraph() = default;
};

/// Creates an empty graph. DSERR_NODRIVER when no output can be opened.
AudioResult CreateMusicGraph(MusicGraph** graph);

// ---------------------------------------------------------------------------
// RIFF chunk reader

/// Result codes of the chunk reader.
constexpr std::uint32_t RIFF_OK = 0;
constexpr std::uint32_t RIFFERR_CANNOTREAD = 261;
constexpr std::uint32_t RIFFERR_CANNOTSEEK = 263;
constexpr std::uint32_t RIFFERR_CHUNKNOTFOUND = 265;

/// Descend flags: search for a chunk id, a "RIFF" form type or a "LIST" type.
constexpr std::uint32_t RIFF_FINDCHUNK = 0x0010;
constexpr std::uint32_t RIFF_FINDRIFF = 0x0020;
constexpr std::uint32_t RIFF_FINDLIST = 0x0040;

/// Builds a four-character chunk code.
constexpr std::uint32_t RiffFourCC(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

/// One chunk: its id, its data size (as the file says), the form type of a
/// "RIFF" or "LIST" chunk, and the file offset of its data (just after the
/// size field).
struct RiffChunk {
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    std::uint32_t formType = 0;
    std::uint32_t dataOffset = 0;
};

/// The reader's I/O buffer, handed to the caller for direct reading: bytes
/// from next up to endRead are the file's bytes at the current position.
struct RiffIoInfo {
    const std::uint8_t* next = nullptr;
    const std::uint8_t* endRead = nullptr;
    const std::uint8_t* buffer = nullptr;
};

struct RiffFileObject;
using RiffHandle = RiffFileObject*;

/// Opens a file for buffered reading; null when it cannot be opened.
RiffHandle RiffOpenFile(std::u16string_view path);
/// Reads from memory (not copied; it must outlive the handle).
RiffHandle RiffOpenMemory(const void* data, std::size_t size);
void RiffClose(RiffHandle riff);
/// Total size of the file or memory in bytes.
std::uint64_t RiffSize(RiffHandle riff);
/// Reads up to size bytes at the current position; the bytes read, or -1 on failure.
std::int64_t RiffRead(RiffHandle riff, void* buffer, std::size_t size);
/// Moves the position (origin SEEK_SET 0, SEEK_CUR 1, SEEK_END 2); the new position, or -1.
std::int64_t RiffSeek(RiffHandle riff, std::int64_t offset, int origin);
/// Reads the chunk header at the current position (flags 0) or searches from
/// there for the chunk that chunk->id (RIFF_FINDCHUNK) or chunk->formType
/// (RIFF_FINDRIFF, RIFF_FINDLIST) names, without leaving parent when one is
/// given. On success fills chunk and leaves the position at its data (after
/// the form type for "RIFF" and "LIST"); RIFFERR_CHUNKNOTFOUND otherwise.
std::uint32_t RiffDescend(RiffHandle riff, RiffChunk* chunk, const RiffChunk* parent, std::uint32_t flags);
/// Moves the position to the end of chunk (its size rounded up to even).
std::uint32_t RiffAscend(RiffHandle riff, const RiffChunk* chunk);
/// Hands the I/O buffer at the current position to the caller.
std::uint32_t RiffGetInfo(RiffHandle riff, RiffIoInfo* info);
/// Refills the buffer with the bytes after it; at the end next equals endRead.
std::uint32_t RiffAdvance(RiffHandle riff, RiffIoInfo* info);
/// Takes the caller's next pointer back as the current position.
std::uint32_t RiffSetInfo(RiffHandle riff, const RiffIoInfo* info);

// ---------------------------------------------------------------------------
// Wave resources

/// A wave the program carries inside itself, found by name and type
/// ("WAVE" or "WAV"), both compared ignoring case.
struct AudioResource {
    const char16_t* name = nullptr;
    const char16_t* type = nullptr;
    const void* data = nullptr;
    std::size_t size = 0;
};

/// Registers the program's wave resources (the storage must outlive its use).
void SetAudioResources(std::span<const AudioResource> resources);
/// The resource of that name and type, or null.
const AudioResource* FindAudioResource(std::u16string_view name, std::u16string_view type);

}  // namespace platform
