// The sound layer's result codes (their numbers, success and failure), their
// names and descriptions, the debug trace line, and the wave resources.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/system/Text.h"
#include "tests/platform/audio/AudioTestFixture.h"

using namespace platform;

namespace {

// Checks the parts of the sound layer that work without a device: code tables, trace text, the
// debug sink and resource lookup. Names and descriptions are looked up from a numeric code, and
// the trace line joins the name and the number with the caller's place and operation. The sink and
// the resource table are installed through free functions and outlast the call that sets them, so
// each test that installs one also clears it before ending.
TEST(AudioErrors, CodesKeepTheirNumbersAndSigns) {
    struct Case {
        AudioResult code;
        std::uint32_t number;
        const char* name;
        bool success;
    };
    const Case cases[] = {
        {S_OK, 0x00000000u, "S_OK", true},
        {S_FALSE, 0x00000001u, "S_FALSE", true},
        {DS_NO_VIRTUALIZATION, 0x0878000Au, "DS_NO_VIRTUALIZATION", true},
        {E_NOTIMPL, 0x80004001u, "E_NOTIMPL", false},
        {E_FAIL, 0x80004005u, "E_FAIL", false},
        {CO_E_NOTINITIALIZED, 0x800401F0u, "CO_E_NOTINITIALIZED", false},
        {E_OUTOFMEMORY, 0x8007000Eu, "E_OUTOFMEMORY", false},
        {E_INVALIDARG, 0x80070057u, "E_INVALIDARG", false},
        {DSERR_CONTROLUNAVAIL, 0x8878001Eu, "DSERR_CONTROLUNAVAIL", false},
        {DSERR_INVALIDCALL, 0x88780032u, "DSERR_INVALIDCALL", false},
        {DSERR_BADFORMAT, 0x88780064u, "DSERR_BADFORMAT", false},
        {DSERR_NODRIVER, 0x88780078u, "DSERR_NODRIVER", false},
        {DSERR_BUFFERLOST, 0x88780096u, "DSERR_BUFFERLOST", false},
        {MUSICERR_FILENOTFOUND, 0x80070002u, "MUSICERR_FILENOTFOUND", false},
        {MUSICERR_UNSUPPORTEDSTREAM, 0x80040265u, "MUSICERR_UNSUPPORTEDSTREAM", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(c.code), c.number) << c.name;
        // Success goes with a clear top bit, not with zero: 0x0878000A is a nonzero success, while
        // 0x8878001E fails. Comparing with S_OK alone would treat S_FALSE as an error.
        EXPECT_EQ(SUCCEEDED(c.code), c.success) << c.name;
        EXPECT_EQ(FAILED(c.code), !c.success) << c.name;
        EXPECT_EQ(ToUtf8(GetAudioErrorName(c.code)), c.name);
        EXPECT_GT(StrLen(GetAudioErrorDescription(c.code)), 5u) << c.name;
    }
    // A code without an entry still yields a printable name and description.
    EXPECT_EQ(ToUtf8(GetAudioErrorName(static_cast<AudioResult>(0x80001234u))), "Unknown");
    EXPECT_GT(StrLen(GetAudioErrorDescription(static_cast<AudioResult>(0x80001234u))), 5u);
}

TEST(AudioErrors, ATraceIsOneLineNamingPlaceOperationAndCode) {
    audiotest::TraceCapture trace;
    // The code comes back unchanged, so a caller can trace and return in one expression.
    EXPECT_EQ(TraceAudioError(u"dsutil", 123, DSERR_BADFORMAT, u"CreateSoundBuffer", false), DSERR_BADFORMAT);
    ASSERT_EQ(trace.Lines().size(), 1u);
    const std::string& line = trace.Lines()[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after the last colon stays free to change.
    EXPECT_EQ(line.rfind("dsutil(123): CreateSoundBuffer hr=DSERR_BADFORMAT (0x88780064): ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_TRUE(trace.Has("CreateSoundBuffer"));

    EXPECT_EQ(TraceAudioError(u"dsutil", 7, static_cast<AudioResult>(0x80001234u), u"Lock", true),
              static_cast<AudioResult>(0x80001234u));
    ASSERT_EQ(trace.Lines().size(), 2u);
    EXPECT_NE(trace.Lines()[1].find("hr=Unknown (0x80001234)"), std::string::npos) << trace.Lines()[1];
}

TEST(AudioErrors, DebugOutputGoesToTheInstalledSink) {
    std::u16string seen;
    // The lambda captures nothing and reaches the string through the context pointer. It assigns
    // rather than appends, so only the latest line is kept.
    SetDebugOutputSink([](std::u16string_view line, void* context) { *static_cast<std::u16string*>(context) = line; },
                       &seen);
    WriteDebugOutput(u"hello");
    // Must happen before the local string dies, or later output would write through a dangling
    // pointer.
    SetDebugOutputSink(nullptr, nullptr);
    EXPECT_EQ(seen, u"hello");
    WriteDebugOutput(u"to standard error");  // must not reach the removed sink
    EXPECT_EQ(seen, u"hello");
}

TEST(AudioResources, AreFoundByNameAndTypeIgnoringCase) {
    static const std::uint8_t click[] = {'R', 'I', 'F', 'F'};
    static const std::uint8_t bell[] = {1, 2, 3};
    static const AudioResource table[] = {
        {u"sound\\Click.wav", u"WAVE", click, sizeof click},
        {u"bell", u"WAV", bell, sizeof bell},
    };
    SetAudioResources(table);
    const AudioResource* found = FindAudioResource(u"SOUND\\click.WAV", u"wave");
    ASSERT_NE(found, nullptr);
    // Compares addresses, not contents: the lookup hands out the registered bytes themselves.
    EXPECT_EQ(found->data, click);
    // The name matches but WAV is not WAVE; both keys must match in full.
    EXPECT_EQ(FindAudioResource(u"sound\\Click.wav", u"WAV"), nullptr);
    ASSERT_NE(FindAudioResource(u"Bell", u"WAV"), nullptr);
    EXPECT_EQ(FindAudioResource(u"Bell", u"WAV")->size, 3u);
    EXPECT_EQ(FindAudioResource(u"other", u"WAVE"), nullptr);
    SetAudioResources({});
    EXPECT_EQ(FindAudioResource(u"bell", u"WAV"), nullptr);
}

}  // namespace
