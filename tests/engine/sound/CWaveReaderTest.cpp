// The wave reader: good waves of every kind, damaged and foreign files that
// must fail cleanly (with the trace that names what failed), the fallback to
// wave resources, and reading the data chunk in pieces, again from the start,
// and from a file that shrank after it was opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/sound/CWaveReader.h"
#include "tests/engine/sound/SoundTestFixture.h"

using namespace platform;
using audiotest::WaveSpec;

namespace {

// Files are written through m_dir but opened by bare name, so the tests depend on the reader
// resolving relative names against that directory. Each test gets a new directory and a new trace
// capture, so no wave file or trace line carries over from another test.
class CWaveReaderTest : public ::testing::Test {
protected:
    bvtest::TempDir m_dir;
    audiotest::TraceCapture m_trace;
};

TEST_F(CWaveReaderTest, ReadsTheFormatAndSizeOfGoodWaves) {
    struct Case {
        const char* what;
        WaveSpec spec;
    };
    // The LIST payload is seven bytes, an odd size. RIFF chunks start at even offsets, so the
    // search for the data chunk has to step over eight bytes, not seven.
    WaveSpec withList = audiotest::Wave16(0.05, 2, 44100);
    withList.between.push_back({"LIST", {'I', 'N', 'F', 'O', 'a', 'b', 'c'}});
    WaveSpec longFmt = audiotest::Wave8(0.02);
    longFmt.fmtTail = {0, 0};  // a PCM record written with its (zero) extra-size field
    WaveSpec odd = audiotest::Wave8(0.02);
    odd.data.push_back(7);  // odd data size: a pad byte follows
    const Case cases[] = {
        {"16-bit mono", audiotest::Wave16(0.1)},
        {"16-bit stereo", audiotest::Wave16(0.05, 2, 44100)},
        {"8-bit mono", audiotest::Wave8(0.1)},
        {"8-bit stereo", audiotest::Wave8(0.1, 2, 22050)},
        {"a LIST chunk before data", withList},
        {"an 18-byte PCM format", longFmt},
        {"odd data size", odd},
    };
    // The same file name is overwritten on each pass. The reader is local to the loop body, so it
    // is destroyed before the next pass writes the file again.
    for (const Case& c : cases) {
        soundtest::WriteWave(m_dir, "good.wav", c.spec);
        CWaveReader reader;
        ASSERT_EQ(reader.Open(u"good.wav", nullptr, WAVEFILE_READ), S_OK) << c.what;
        // The size is the chunk's own byte count. In the odd case the added 7 is counted and the
        // pad byte after it is not.
        EXPECT_EQ(reader.GetSize(), c.spec.data.size()) << c.what;
        const WaveFormat* format = reader.GetFormat();
        ASSERT_NE(format, nullptr) << c.what;
        EXPECT_EQ(format->formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format->channels, c.spec.channels) << c.what;
        EXPECT_EQ(format->samplesPerSec, c.spec.rate) << c.what;
        EXPECT_EQ(format->bitsPerSample, c.spec.bits) << c.what;
        // For 16-bit stereo at 44100 this gives 2 * 16 / 8 = 4 bytes a frame, and the next check
        // then expects 44100 * 4 = 176400 bytes a second.
        EXPECT_EQ(format->blockAlign, c.spec.channels * c.spec.bits / 8) << c.what;
        EXPECT_EQ(format->avgBytesPerSec, c.spec.rate * format->blockAlign) << c.what;
        // A 16-byte record has no extra-size field at all, so the reader must supply the zero
        // itself. The 18-byte case has the zero in the file.
        EXPECT_EQ(format->extraSize, 0) << c.what;

        std::vector<std::uint8_t> data(reader.GetSize());
        std::uint32_t read = 0;
        ASSERT_EQ(reader.Read(data.data(), static_cast<std::uint32_t>(data.size()), &read), S_OK) << c.what;
        EXPECT_EQ(read, data.size());
        EXPECT_EQ(data, c.spec.data) << c.what;
    }
    // Checked once after the loop: none of the good files may leave a trace line.
    EXPECT_TRUE(m_trace.Lines().empty());
}

TEST_F(CWaveReaderTest, DamagedAndForeignFilesFailCleanly) {
    struct Case {
        const char* what;
        WaveSpec spec;
        const char* trace;
    };
    const WaveSpec good = audiotest::Wave16(0.05);
    WaveSpec notRiff = good;
    notRiff.riffId = "RIFX";
    WaveSpec notWave = good;
    notWave.form = "AVI ";
    // A RIFF header takes 12 bytes (id, size, form), so 10 bytes end inside it and not even the
    // outer chunk can be entered.
    WaveSpec cutHeader = good;
    cutHeader.truncateTo = 10;
    // The format record starts at byte 20, after the 12-byte RIFF header and the 8-byte chunk
    // header. Cutting at 28 leaves 8 of its 16 bytes, so the chunk is found but reading it fails.
    WaveSpec cutInFormat = good;
    cutInFormat.truncateTo = 28;
    WaveSpec shortFormat = good;
    shortFormat.fmtBytesWritten = 14;
    WaveSpec extraPastChunk = good;
    extraPastChunk.formatTag = 2;
    extraPastChunk.fmtTail = {32, 0, 1, 2, 3, 4};  // says 32 extra bytes; the chunk holds 4
    // Here the chunk size is as inflated as the extra size, so a check against the chunk alone
    // would not catch it. The read has to fail because the file ends first.
    WaveSpec extraPastFile = good;
    extraPastFile.formatTag = 2;
    extraPastFile.fmtTail = {0xFF, 0xFF};
    extraPastFile.fmtSize = 0xFFFFu;
    WaveSpec dataPastFile = good;
    dataPastFile.dataSize = static_cast<std::uint32_t>(good.data.size() + 1000);
    // A 32-bit sum of offset and size would wrap: 44 + 0xFFFFFFF0 comes out as 28, which looks as
    // if it fits in the file. The size must be refused without relying on such a sum.
    WaveSpec hugeData = good;
    hugeData.dataSize = 0xFFFFFFF0u;
    // The headers take 12 + 8 + 16 + 8 = 44 bytes, so this keeps them whole, together with half
    // the samples. The stated data size is then larger than what is left.
    WaveSpec cutInData = good;
    cutInData.truncateTo = 44 + good.data.size() / 2;
    WaveSpec noData = good;
    noData.writeData = false;
    // The format chunk is present but empty. It is therefore found, and the failure is the size
    // check, not the chunk search that fails for a missing data chunk.
    WaveSpec noFormat = good;
    noFormat.fmtBytesWritten = 0;
    noFormat.fmtSize = 0;
    const Case cases[] = {
        {"not a RIFF file", notRiff, "mmioFOURCC"},
        {"a RIFF file of another form", notWave, "mmioFOURCC"},
        {"header cut short", cutHeader, "mmioDescend"},
        {"cut inside the format", cutInFormat, "mmioRead"},
        {"format shorter than 16 bytes", shortFormat, "sizeof(PCMWAVEFORMAT)"},
        {"format extra size past its chunk", extraPastChunk, "mmioRead"},
        {"format extra size past the file", extraPastFile, "mmioRead"},
        {"data size past the file", dataPastFile, "data chunk size"},
        {"data size near 4 GB", hugeData, "data chunk size"},
        {"cut inside the data", cutInData, "data chunk size"},
        {"no data chunk", noData, "mmioDescend"},
        {"empty format chunk", noFormat, "sizeof(PCMWAVEFORMAT)"},
    };
    for (const Case& c : cases) {
        // Several cases expect the same trace text, so a line left from the previous case could
        // make this one pass wrongly.
        m_trace.Clear();
        soundtest::WriteWave(m_dir, "bad.wav", c.spec);
        CWaveReader reader;
        // Only failure is required here, not a particular code. The trace text is what tells one
        // cause from another.
        EXPECT_TRUE(FAILED(reader.Open(u"bad.wav", nullptr, WAVEFILE_READ))) << c.what;
        EXPECT_EQ(reader.GetSize(), 0u) << c.what;
        EXPECT_TRUE(m_trace.Has(c.trace)) << c.what << ": " << ::testing::PrintToString(m_trace.Lines());
    }
}

// Accepting exactly the limit and refusing the next even size pins down the comparison: a file is
// refused when it is larger than the limit, not when it equals it.
TEST_F(CWaveReaderTest, FilesLargerThanTheLimitAreRefusedBeforeReading) {
    // A wave file is read whole into a buffer: one past the limit fails at
    // once, whatever its chunks say; one of the limit's size opens.
    const struct {
        std::uint64_t fileBytes;
        bool opens;
    } cases[] = {{kMaxWaveFileBytes, true}, {kMaxWaveFileBytes + 2, false}};  // the data stays even: no pad byte
    for (const auto& c : cases) {
        WaveSpec big = audiotest::Wave16(0.05);
        // The 44 header bytes are taken off, so the finished file has exactly the wanted size. The
        // check on file_size below confirms this before the reader is tried.
        big.data.resize(static_cast<std::size_t>(c.fileBytes) - 44);
        soundtest::WriteWave(m_dir, "big.wav", big);
        ASSERT_EQ(std::filesystem::file_size(m_dir.file("big.wav")), c.fileBytes);
        m_trace.Clear();
        CWaveReader reader;
        EXPECT_EQ(SUCCEEDED(reader.Open(u"big.wav", nullptr, WAVEFILE_READ)), c.opens) << c.fileBytes;
        EXPECT_EQ(reader.GetSize(), c.opens ? big.data.size() : 0u) << c.fileBytes;
        EXPECT_EQ(m_trace.Has("wave file size"), !c.opens) << ::testing::PrintToString(m_trace.Lines());
    }
}

TEST_F(CWaveReaderTest, OtherFormatsKeepTheirExtraBytes) {
    WaveSpec adpcm = audiotest::Wave16(0.05);
    adpcm.formatTag = 2;
    adpcm.bits = 4;
    adpcm.blockAlign = 256;
    // The first two bytes are the extra size in little-endian order, 4, and the four bytes after
    // them are the extra data itself.
    adpcm.fmtTail = {4, 0, 0xA1, 0xB2, 0xC3, 0xD4};
    soundtest::WriteWave(m_dir, "adpcm.wav", adpcm);
    CWaveReader reader;
    ASSERT_EQ(reader.Open(u"adpcm.wav", nullptr, WAVEFILE_READ), S_OK);
    const WaveFormat* format = reader.GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->formatTag, 2);
    EXPECT_EQ(format->extraSize, 4);
    // The extra bytes lie directly behind the WaveFormat structure in the same block, so stepping
    // one whole structure forward lands on the first of them. The pointer comes from the reader
    // and is used while the reader is still alive.
    const auto* extra = reinterpret_cast<const std::uint8_t*>(format + 1);
    EXPECT_EQ(extra[0], 0xA1);
    EXPECT_EQ(extra[3], 0xD4);
    EXPECT_EQ(reader.GetSize(), adpcm.data.size());

    // A 16-byte record of another format has no extra-size field: no extra bytes.
    WaveSpec bare = adpcm;
    bare.fmtTail.clear();
    soundtest::WriteWave(m_dir, "bare.wav", bare);
    CWaveReader bareReader;
    ASSERT_EQ(bareReader.Open(u"bare.wav", nullptr, WAVEFILE_READ), S_OK);
    EXPECT_EQ(bareReader.GetFormat()->extraSize, 0);

    // 17 bytes: the field would reach past the chunk, so it is not read.
    WaveSpec seventeen = adpcm;
    // The extra-size field takes bytes 16 and 17 of the record, so it needs 18 bytes. With 17,
    // taking it anyway would mix the 9 with a byte from outside the chunk.
    seventeen.fmtTail = {9};
    soundtest::WriteWave(m_dir, "seventeen.wav", seventeen);
    CWaveReader seventeenReader;
    ASSERT_EQ(seventeenReader.Open(u"seventeen.wav", nullptr, WAVEFILE_READ), S_OK);
    EXPECT_EQ(seventeenReader.GetFormat()->extraSize, 0);
    EXPECT_EQ(seventeenReader.GetSize(), adpcm.data.size());
}

TEST_F(CWaveReaderTest, AMissingFileFallsBackToAWaveResource) {
    const std::vector<std::uint8_t> wave = audiotest::BuildWave(audiotest::Wave8(0.05));
    const std::vector<std::uint8_t> other = audiotest::BuildWave(audiotest::Wave16(0.02));
    // The two bell entries differ in type, bit depth and letter case. The 8-bit one is listed
    // second and in capitals, so finding it shows that type decides before table order and that
    // names match without regard to case.
    const AudioResource table[] = {
        {u"sound\\bell.wav", u"WAV", other.data(), other.size()},
        {u"SOUND\\BELL.WAV", u"WAVE", wave.data(), wave.size()},
        {u"empty.wav", u"WAVE", wave.data(), 0},
        {u"nodata.wav", u"WAVE", nullptr, 10},
        {u"only.wav", u"WAV", other.data(), other.size()},
    };
    SetAudioResources(table);

    CWaveReader reader;
    ASSERT_EQ(reader.Open(u"sound\\bell.wav", nullptr, WAVEFILE_READ), S_OK);
    EXPECT_EQ(reader.GetFormat()->bitsPerSample, 8);  // "WAVE" is looked for first
    CWaveReader only;
    ASSERT_EQ(only.Open(u"only.wav", nullptr, WAVEFILE_READ), S_OK);
    EXPECT_EQ(only.GetFormat()->bitsPerSample, 16);

    // A file of that name wins over the resource.
    soundtest::WriteWave(m_dir, "only.wav", audiotest::Wave8(0.01, 2));
    CWaveReader file;
    ASSERT_EQ(file.Open(u"only.wav", nullptr, WAVEFILE_READ), S_OK);
    EXPECT_EQ(file.GetFormat()->channels, 2);

    // This has to come before the failing opens below. It shows that falling back from a missing
    // file to a resource is not itself traced as an error.
    EXPECT_TRUE(m_trace.Lines().empty());
    CWaveReader empty;
    EXPECT_EQ(empty.Open(u"empty.wav", nullptr, WAVEFILE_READ), E_FAIL);
    EXPECT_TRUE(m_trace.Has("SizeofResource"));
    CWaveReader noData;
    EXPECT_EQ(noData.Open(u"nodata.wav", nullptr, WAVEFILE_READ), E_FAIL);
    EXPECT_TRUE(m_trace.Has("LockResource"));
    CWaveReader missing;
    EXPECT_EQ(missing.Open(u"sound\\missing.wav", nullptr, WAVEFILE_READ), E_FAIL);
    EXPECT_TRUE(m_trace.Has("FindResource"));
    EXPECT_EQ(missing.GetSize(), 0u);
    // The table's entries point into this test's local vectors, so they are withdrawn before those
    // vectors go away.
    SetAudioResources({});
}

TEST_F(CWaveReaderTest, ReadIsCutToTheDataChunkAndResetStartsOver) {
    const WaveSpec spec = audiotest::Wave16(0.5);  // bigger than one I/O buffer
    soundtest::WriteWave(m_dir, "long.wav", spec);
    CWaveReader reader;
    ASSERT_EQ(reader.Open(u"long.wav", nullptr, WAVEFILE_READ), S_OK);

    std::vector<std::uint8_t> got;
    std::vector<std::uint8_t> piece(1000);
    // The end of the chunk is reported as S_OK with a count of zero, not as an error. The last
    // piece may be shorter than 1000 bytes, so only the reported count is appended.
    for (;;) {
        std::uint32_t read = 0;
        ASSERT_EQ(reader.Read(piece.data(), static_cast<std::uint32_t>(piece.size()), &read), S_OK);
        if (read == 0) break;
        got.insert(got.end(), piece.begin(), piece.begin() + read);
    }
    EXPECT_EQ(got, spec.data);

    ASSERT_EQ(reader.ResetFile(), S_OK);
    // The buffer is 100 bytes longer than the chunk and filled with 0xEE, so a read that runs on
    // past the chunk would change its tail.
    std::vector<std::uint8_t> all(spec.data.size() + 100, 0xEE);
    std::uint32_t read = 0;
    ASSERT_EQ(reader.Read(all.data(), static_cast<std::uint32_t>(all.size()), &read), S_OK);
    EXPECT_EQ(read, spec.data.size());
    EXPECT_TRUE(std::equal(spec.data.begin(), spec.data.end(), all.begin()));
    EXPECT_EQ(all.back(), 0xEE);  // nothing written past the chunk
    EXPECT_EQ(reader.GetSize(), spec.data.size());
}

TEST_F(CWaveReaderTest, ReadChecksItsArguments) {
    CWaveReader closed;
    std::uint8_t byte = 0;
    std::uint32_t read = 0;
    // Valid arguments are passed, so the missing Open is the only possible reason for the refusal.
    EXPECT_EQ(closed.Read(&byte, 1, &read), CO_E_NOTINITIALIZED);
    EXPECT_EQ(closed.ResetFile(), CO_E_NOTINITIALIZED);

    soundtest::WriteWave(m_dir, "a.wav", audiotest::Wave8(0.01));
    CWaveReader reader;
    EXPECT_EQ(reader.Open(nullptr, nullptr, WAVEFILE_READ), E_INVALIDARG);
    EXPECT_EQ(reader.Open(u"a.wav", nullptr, 2), E_INVALIDARG);
    // The same reader was refused twice just above, so this also shows that a rejected Open leaves
    // the object usable.
    ASSERT_EQ(reader.Open(u"a.wav", nullptr, WAVEFILE_READ), S_OK);
    EXPECT_EQ(reader.Read(nullptr, 1, &read), E_INVALIDARG);
    EXPECT_EQ(reader.Read(&byte, 0, &read), E_INVALIDARG);
    // The count pointer is optional, while the buffer pointer and a nonzero size are not.
    EXPECT_EQ(reader.Read(&byte, 1, nullptr), S_OK);
    // Closing puts the reader back in the state of one that was never opened, so Read and
    // ResetFile give the same code as at the top.
    ASSERT_EQ(reader.Close(), S_OK);
    EXPECT_EQ(reader.Read(&byte, 1, &read), CO_E_NOTINITIALIZED);
    EXPECT_EQ(reader.ResetFile(), CO_E_NOTINITIALIZED);
}

TEST_F(CWaveReaderTest, AFileThatShrankAfterOpeningFailsToRead) {
    const WaveSpec spec = audiotest::Wave16(0.5);
    soundtest::WriteWave(m_dir, "shrinking.wav", spec);
    CWaveReader reader;
    ASSERT_EQ(reader.Open(u"shrinking.wav", nullptr, WAVEFILE_READ), S_OK);
    // Of the 100 bytes left, 44 are headers, so 56 bytes of samples remain while the reader still
    // holds the size it found at Open.
    std::filesystem::resize_file(m_dir.file("shrinking.wav"), 100);
    // Going back to the start of the data still succeeds, since that position lies inside the
    // shortened file. The loss shows only when Read runs out of bytes, and it must then fail and
    // not return a short count.
    ASSERT_EQ(reader.ResetFile(), S_OK);
    std::vector<std::uint8_t> data(spec.data.size());
    std::uint32_t read = 0;
    EXPECT_EQ(reader.Read(data.data(), static_cast<std::uint32_t>(data.size()), &read), E_FAIL);
    EXPECT_TRUE(m_trace.Has("mmioinfoIn.pchNext"));
}

}  // namespace
