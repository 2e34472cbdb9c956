// The RIFF chunk reader: descending into and searching for chunks (inside
// their parent only), ascending past padded chunks, and the I/O buffer the
// caller reads from directly, on files and on memory alike.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "platform/audio/Audio.h"
#include "tests/platform/audio/AudioTestFixture.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using audiotest::BuildWave;
using audiotest::WaveSpec;

namespace {

constexpr std::uint32_t kRiff = RiffFourCC('R', 'I', 'F', 'F');
constexpr std::uint32_t kWave = RiffFourCC('W', 'A', 'V', 'E');
constexpr std::uint32_t kFmt = RiffFourCC('f', 'm', 't', ' ');
constexpr std::uint32_t kData = RiffFourCC('d', 'a', 't', 'a');

// Opens the same bytes as a file or as memory.
class RiffSourceTest : public ::testing::TestWithParam<bool> {
protected:
    RiffHandle Open(const std::vector<std::uint8_t>& bytes) {
        m_bytes = bytes;
        RiffHandle riff = nullptr;
        if (GetParam()) {
            bvtest::WriteBytes(m_dir.file("sound.wav"), m_bytes);
            riff = RiffOpenFile(u"sound.wav");
        } else {
            riff = RiffOpenMemory(m_bytes.data(), m_bytes.size());
        }
        EXPECT_NE(riff, nullptr);
        m_riff.reset(riff);
        return riff;
    }

    struct Closer {
        void operator()(RiffFileObject* riff) const { RiffClose(riff); }
    };
    bvtest::TempDir m_dir;
    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<RiffFileObject, Closer> m_riff;
};

TEST_P(RiffSourceTest, WalksTheChunksOfAWave) {
    WaveSpec spec = audiotest::Wave16(0.01);
    spec.between.push_back({"LIST", {'I', 'N', 'F', 'O', 'x'}});  // odd size: one pad byte follows
    RiffHandle riff = Open(BuildWave(spec));
    ASSERT_EQ(RiffSize(riff), m_bytes.size());

    RiffChunk riffChunk;
    ASSERT_EQ(RiffDescend(riff, &riffChunk, nullptr, 0), RIFF_OK);
    EXPECT_EQ(riffChunk.id, kRiff);
    EXPECT_EQ(riffChunk.formType, kWave);
    EXPECT_EQ(riffChunk.dataOffset, 8u);
    EXPECT_EQ(riffChunk.size, m_bytes.size() - 8);

    RiffChunk format;
    format.id = kFmt;
    ASSERT_EQ(RiffDescend(riff, &format, &riffChunk, RIFF_FINDCHUNK), RIFF_OK);
    EXPECT_EQ(format.size, 16u);
    EXPECT_EQ(format.dataOffset, 20u);
    std::uint8_t record[16];
    ASSERT_EQ(RiffRead(riff, record, sizeof record), 16);
    EXPECT_EQ(record[0], 1);  // PCM
    ASSERT_EQ(RiffAscend(riff, &format), RIFF_OK);

    // The search skips the odd-sized LIST chunk and its pad byte.
    RiffChunk data;
    data.id = kData;
    ASSERT_EQ(RiffDescend(riff, &data, &riffChunk, RIFF_FINDCHUNK), RIFF_OK);
    EXPECT_EQ(data.size, spec.data.size());
    EXPECT_EQ(data.dataOffset, 12u + 8 + 16 + 8 + 6 + 8);
    std::vector<std::uint8_t> samples(data.size);
    ASSERT_EQ(RiffRead(riff, samples.data(), samples.size()), static_cast<std::int64_t>(samples.size()));
    EXPECT_EQ(samples, spec.data);

    // Back to the form type, then the same search finds "data" again.
    ASSERT_EQ(RiffSeek(riff, riffChunk.dataOffset + 4, 0), 12);
    RiffChunk again;
    again.id = kData;
    ASSERT_EQ(RiffDescend(riff, &again, &riffChunk, RIFF_FINDCHUNK), RIFF_OK);
    EXPECT_EQ(again.dataOffset, data.dataOffset);
}

TEST_P(RiffSourceTest, SearchStaysInsideTheParent) {
    WaveSpec spec = audiotest::Wave16(0.01);
    std::vector<std::uint8_t> bytes = BuildWave(spec);
    // Declare the RIFF chunk to end right after "fmt ": "data" lies outside it.
    const std::uint32_t inner = 4 + 8 + 16;
    bytes[4] = static_cast<std::uint8_t>(inner);
    bytes[5] = bytes[6] = bytes[7] = 0;
    RiffHandle riff = Open(bytes);

    RiffChunk riffChunk;
    ASSERT_EQ(RiffDescend(riff, &riffChunk, nullptr, 0), RIFF_OK);
    RiffChunk data;
    data.id = kData;
    EXPECT_EQ(RiffDescend(riff, &data, &riffChunk, RIFF_FINDCHUNK), RIFFERR_CHUNKNOTFOUND);

    // Without a parent the search runs on to the end of the file.
    ASSERT_EQ(RiffSeek(riff, 12, 0), 12);
    RiffChunk anywhere;
    anywhere.id = kData;
    EXPECT_EQ(RiffDescend(riff, &anywhere, nullptr, RIFF_FINDCHUNK), RIFF_OK);
}

TEST_P(RiffSourceTest, FindsARiffFormByItsType) {
    WaveSpec spec = audiotest::Wave8(0.01);
    RiffHandle riff = Open(BuildWave(spec));
    RiffChunk other;
    other.formType = RiffFourCC('A', 'V', 'I', ' ');
    EXPECT_EQ(RiffDescend(riff, &other, nullptr, RIFF_FINDRIFF), RIFFERR_CHUNKNOTFOUND);
    ASSERT_EQ(RiffSeek(riff, 0, 0), 0);
    RiffChunk wave;
    wave.formType = kWave;
    ASSERT_EQ(RiffDescend(riff, &wave, nullptr, RIFF_FINDRIFF), RIFF_OK);
    EXPECT_EQ(wave.id, kRiff);
    // The position is just after the form type.
    EXPECT_EQ(RiffSeek(riff, 0, 1), 12);
}

TEST_P(RiffSourceTest, TruncatedHeadersAreNotChunks) {
    for (std::size_t cut : {0u, 3u, 7u, 11u}) {
        std::vector<std::uint8_t> bytes = BuildWave(audiotest::Wave16(0.01));
        bytes.resize(cut);
        RiffHandle riff = Open(bytes);
        RiffChunk chunk;
        EXPECT_EQ(RiffDescend(riff, &chunk, nullptr, 0), RIFFERR_CHUNKNOTFOUND) << "cut at " << cut;
    }
}

TEST_P(RiffSourceTest, ReadsStopAtTheEnd) {
    RiffHandle riff = Open({1, 2, 3, 4, 5});
    std::uint8_t out[8] = {};
    EXPECT_EQ(RiffSeek(riff, 3, 0), 3);
    EXPECT_EQ(RiffRead(riff, out, sizeof out), 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(RiffRead(riff, out, sizeof out), 0);
    EXPECT_EQ(RiffSeek(riff, 100, 0), 100);
    EXPECT_EQ(RiffRead(riff, out, sizeof out), 0);
    EXPECT_EQ(RiffSeek(riff, -1, 2), 4);
    EXPECT_EQ(RiffSeek(riff, -10, 1), -1);
}

TEST_P(RiffSourceTest, TheIoBufferGivesEveryByteInOrder) {
    // Bigger than one buffer window of the file reader.
    std::vector<std::uint8_t> bytes(20000);
    std::iota(bytes.begin(), bytes.end(), 0);
    RiffHandle riff = Open(bytes);
    ASSERT_EQ(RiffSeek(riff, 10, 0), 10);

    RiffIoInfo info;
    ASSERT_EQ(RiffGetInfo(riff, &info), RIFF_OK);
    std::vector<std::uint8_t> got;
    while (got.size() < 15000) {
        if (info.next == info.endRead) {
            ASSERT_EQ(RiffAdvance(riff, &info), RIFF_OK);
            ASSERT_NE(info.next, info.endRead) << "ran dry after " << got.size();
        }
        got.push_back(*info.next++);
    }
    ASSERT_EQ(got.size(), 15000u);
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<std::uint8_t>(i + 10)) << i;

    // Handing the buffer back makes plain reads continue after the last byte taken.
    ASSERT_EQ(RiffSetInfo(riff, &info), RIFF_OK);
    std::uint8_t next = 0;
    ASSERT_EQ(RiffRead(riff, &next, 1), 1);
    EXPECT_EQ(next, static_cast<std::uint8_t>(15010));

    // At the end an advance brings nothing.
    ASSERT_EQ(RiffSeek(riff, 0, 2), 20000);
    ASSERT_EQ(RiffGetInfo(riff, &info), RIFF_OK);
    EXPECT_EQ(info.next, info.endRead);
    ASSERT_EQ(RiffAdvance(riff, &info), RIFF_OK);
    EXPECT_EQ(info.next, info.endRead);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, RiffSourceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "File" : "Memory");
                         });

TEST(AudioRiff, MissingFileDoesNotOpen) {
    bvtest::TempDir dir;
    EXPECT_EQ(RiffOpenFile(u"nothing.wav"), nullptr);
}

TEST(AudioRiff, FileNamesResolveIgnoringCase) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("sound/Click.wav"), BuildWave(audiotest::Wave16(0.01)));
    RiffHandle riff = RiffOpenFile(u"Sound\\click.WAV");
    ASSERT_NE(riff, nullptr);
    RiffClose(riff);
}

}  // namespace
