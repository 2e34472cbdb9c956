// The sound layer's result texts, the debug trace line, the attenuation to
// gain curve and the table of wave resources.
#include "platform/audio/Audio.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace platform {

namespace {

// Holds the sound layer's helpers that need no open device: result texts, the trace line, the gain
// curve and the wave resource lookup. A failing call passes its code to TraceAudioError, which
// looks up the texts, formats one line and hands it to WriteDebugOutput. The sink and the resource
// list are plain globals without a lock, so they rely on the header's main thread rule.
struct ErrorText {
    AudioResult code;
    const char16_t* name;
    const char16_t* description;
};

constexpr ErrorText kErrorTexts[] = {
    {S_OK, u"S_OK", u"The call succeeded."},
    {S_FALSE, u"S_FALSE", u"The call succeeded with nothing to do."},
    {DS_NO_VIRTUALIZATION, u"DS_NO_VIRTUALIZATION",
     u"The buffer was created, but it plays without 3D virtualization."},
    {E_NOTIMPL, u"E_NOTIMPL", u"The object does not offer this operation in its present state."},
    {E_FAIL, u"E_FAIL", u"The operation failed."},
    {CO_E_NOTINITIALIZED, u"CO_E_NOTINITIALIZED", u"The object has not been initialised."},
    {E_OUTOFMEMORY, u"E_OUTOFMEMORY", u"There is not enough memory for the operation."},
    {E_INVALIDARG, u"E_INVALIDARG", u"A parameter is not valid."},
    {DSERR_CONTROLUNAVAIL, u"DSERR_CONTROLUNAVAIL",
     u"The buffer was created without the control this call needs."},
    {DSERR_INVALIDCALL, u"DSERR_INVALIDCALL", u"The call is not valid for the object in its present state."},
    {DSERR_BADFORMAT, u"DSERR_BADFORMAT", u"The wave format cannot be played."},
    {DSERR_NODRIVER, u"DSERR_NODRIVER", u"No sound output is available."},
    {DSERR_BUFFERLOST, u"DSERR_BUFFERLOST", u"The buffer's memory was lost and must be restored."},
    {MUSICERR_FILENOTFOUND, u"MUSICERR_FILENOTFOUND", u"The music file cannot be found."},
    {MUSICERR_UNSUPPORTEDSTREAM, u"MUSICERR_UNSUPPORTEDSTREAM", u"The music file's content cannot be decoded."},
};

// Searches the table in order; null means an unlisted code, and both callers then substitute a
// fixed text, so they never return null.
const ErrorText* FindErrorText(AudioResult code) {
    for (const ErrorText& text : kErrorTexts) {
        if (text.code == code) return &text;
    }
    return nullptr;
}

DebugOutputSink g_debugSink = nullptr;
void* g_debugContext = nullptr;

// Only a view of the registered array: its entries are not copied, and a later registration
// replaces the earlier one.
std::span<const AudioResource> g_resources;

}  // namespace

const char16_t* GetAudioErrorName(AudioResult code) {
    const ErrorText* text = FindErrorText(code);
    return text ? text->name : u"Unknown";
}

const char16_t* GetAudioErrorDescription(AudioResult code) {
    const ErrorText* text = FindErrorText(code);
    return text ? text->description : u"The code is not one the sound layer knows.";
}

void SetDebugOutputSink(DebugOutputSink sink, void* context) {
    g_debugSink = sink;
    g_debugContext = context;
}

void WriteDebugOutput(std::u16string_view line) {
    // An installed sink takes the line instead of standard error, not in addition to it; the sink
    // gets the line without a line break.
    if (g_debugSink != nullptr) {
        g_debugSink(line, g_debugContext);
        return;
    }
    const std::string text = ToUtf8(line);
    std::fprintf(stderr, "%s\n", text.c_str());
}

AudioResult TraceAudioError(std::u16string_view file, int line, AudioResult code, std::u16string_view operation,
                            bool /*messageBox*/) {
    // The code is cast to unsigned so that its bit pattern is printed: E_FAIL appears as
    // 0x80004005, not as a negative number.
    const std::u16string text =
        Format(u"%s(%d): %s hr=%s (0x%08x): %s", file, line, operation, GetAudioErrorName(code),
               static_cast<std::uint32_t>(code), GetAudioErrorDescription(code));
    WriteDebugOutput(text);
    // Returning the code unchanged lets a caller trace and return a failure in one expression.
    return code;
}

float AudioGainFromAttenuation(std::int32_t volume) {
    // The curve alone would give 0.00001 at -10000, so the minimum is cut to true silence; values
    // above 0 are held at gain 1, as sounds are never amplified.
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    if (volume >= 0) return 1.0f;
    // Dividing by 2000 turns hundredths of a decibel into a power of ten for amplitude: -2000 (-20
    // dB) gives 0.1, and -600 gives about 0.5.
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

void SetAudioResources(std::span<const AudioResource> resources) { g_resources = resources; }

const AudioResource* FindAudioResource(std::u16string_view name, std::u16string_view type) {
    for (const AudioResource& resource : g_resources) {
        // Entries without a name or type are skipped before the comparison, since a string view
        // cannot be built from a null pointer.
        if (resource.name == nullptr || resource.type == nullptr) continue;
        // The first match wins when entries share a name and type. The result points into the
        // registered array and lives only as long as it does.
        if (EqualsNoCase(resource.name, name) && EqualsNoCase(resource.type, type)) return &resource;
    }
    return nullptr;
}

}  // namespace platform
