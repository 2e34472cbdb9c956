// Tests of the generated cursors: the layout of "Cursors.cif" records, the
// pictures they name (decodable, 32 by 32, with alpha and ink at the hot
// spot), the palette cursor's grey companion, and the animated cursor's
// sprite table and sheet read as the game reads them.
#include "tools/contentgen/CursorFiles.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"

namespace {

// 260 bytes of name followed by five 4-byte integers: 260 + 5 * 4 = 280.
constexpr std::size_t kRecordSize = 280;
constexpr std::size_t kNameSize = 260;
constexpr int kCursorSize = 32;

// One record as stored, with two flags for the name field's state so that the tests can report a
// bad terminator or dirty padding separately from a wrong name.
struct CursorRecord {
    std::string name;
    bool nameTerminated = false;
    bool paddingZero = true;
    std::int32_t hotX = 0, hotY = 0, reserved1 = 0, animated = 0, reserved2 = 0;
};

// Cuts the bytes into 280-byte records. A shorter remainder at the end is left out without an
// error, which is why the layout test checks the file size modulo kRecordSize itself.
std::vector<CursorRecord> ReadCursorList(const std::vector<std::uint8_t>& bytes) {
    std::vector<CursorRecord> records;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        CursorRecord r;
        std::size_t i = 0;
        for (; i < kNameSize && bytes[at + i] != 0; ++i) r.name += static_cast<char>(bytes[at + i]);
        // i stopped either at the first zero byte or at the end of the field. A name filling all
        // 260 bytes has no terminator and counts as unterminated.
        r.nameTerminated = i < kNameSize;
        // Continues from the same i, so it covers the terminator and everything behind it. One
        // nonzero byte turns the flag false for good.
        for (; i < kNameSize; ++i) r.paddingZero = r.paddingZero && bytes[at + i] == 0;
        r.hotX = cgtest::I32At(bytes, at + 260);
        r.hotY = cgtest::I32At(bytes, at + 264);
        r.reserved1 = cgtest::I32At(bytes, at + 268);
        r.animated = cgtest::I32At(bytes, at + 272);
        r.reserved2 = cgtest::I32At(bytes, at + 276);
        records.push_back(r);
    }
    return records;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One animation of a sprite table, read as the game reads it: lines split at
// runs of CR and LF, tokens at runs of TAB, comma, minus and space; numbers
// from a token's leading digits.
struct Animation {
    std::string name;
    int frames = 1;
    int frameTime = 30;
    int mode = 0;
};

// Digits are taken until the first other character: "12ms" gives 12, and a token without a leading
// digit gives 0.
int LeadingNumber(const std::string& token) {
    int value = 0;
    for (char c : token) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<Animation> ReadSpriteTable(const std::vector<std::uint8_t>& bytes) {
    std::vector<Animation> animations;
    std::string line;
    // Turns the collected line into one animation and empties it for the next. It runs at every CR
    // or LF and once more at the end of the input.
    const auto finish = [&] {
        std::vector<std::string> tokens;
        std::string token;
        // The added space is a separator that pushes the last token; without it the final field of
        // each line would be lost.
        for (char c : line + " ") {
            if (c == '\t' || c == ',' || c == '-' || c == ' ') {
                // Empty tokens are skipped, so a run of separators acts as one: "a, 4" gives "a"
                // and "4".
                if (!token.empty()) tokens.push_back(token);
                token.clear();
            } else {
                token += c;
            }
        }
        line.clear();
        // The gap between CR and LF is an empty line too. Dropping lines without tokens keeps a CR
        // LF pair from adding a nameless animation.
        if (tokens.empty()) return;
        Animation a;
        a.name = tokens[0];
        // Fields are found by position, and a missing one keeps its default: 1 frame, frame time
        // 30, mode 0.
        if (tokens.size() > 1) a.frames = LeadingNumber(tokens[1]);
        if (tokens.size() > 2) a.frameTime = LeadingNumber(tokens[2]);
        if (tokens.size() > 3) a.mode = LeadingNumber(tokens[3]);
        animations.push_back(a);
    };
    for (std::uint8_t b : bytes) {
        if (b == '\r' || b == '\n')
            finish();
        else
            line += static_cast<char>(b);
    }
    // A last line without a line break is still pending here. After a closing break this call
    // finds nothing and adds nothing.
    finish();
    return animations;
}

// The alpha a picture shows in the game: its own, or for a palette picture
// the grey (R + G + B) / 3 of its companion.
std::vector<int> GameAlpha(const std::string& root, const std::string& gamePath) {
    const cgtest::DecodedPng png = cgtest::ReadPng(cgtest::OnDisk(root, gamePath));
    std::vector<int> alpha;
    // Every failure gives an empty list, which the callers' size check then reports.
    if (!png.ok) return alpha;
    if (png.colorType == 3) {
        // The companion's path is the picture's own with an "a" added, so "x.pic" is paired with
        // "x.pica".
        const cgtest::DecodedPng companion = cgtest::ReadPng(cgtest::OnDisk(root, gamePath + "a"));
        // The alpha values are matched to pixels by index alone, so a companion of another size
        // could not be paired with the picture.
        if (!companion.ok || companion.width != png.width || companion.height != png.height) return alpha;
        for (std::size_t i = 0; i < companion.rgba.size(); i += 4)
            alpha.push_back((companion.rgba[i] + companion.rgba[i + 1] + companion.rgba[i + 2]) / 3);
    } else {
        for (std::size_t i = 0; i < png.rgba.size(); i += 4) alpha.push_back(png.rgba[i + 3]);
    }
    return alpha;
}

// Writes a fresh cursor set into a temporary folder before each test and parses the list once. If
// writing fails, the fatal assertion in SetUp keeps the test body from running.
class CursorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(contentgen::WriteCursorFiles(m_Dir.path()));
        m_Records = ReadCursorList(bvtest::ReadBytes(m_Dir.file("Cursors.cif")));
    }

    bvtest::TempDir m_Dir;
    std::vector<CursorRecord> m_Records;
};

}  // namespace

TEST_F(CursorFilesTest, ListIsWholeRecordsOfTheFixedLayout) {
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(m_Dir.file("Cursors.cif"));
    EXPECT_EQ(bytes.size() % kRecordSize, 0u);
    // Fatal, because the checks after the loop read m_Records[0].
    ASSERT_GE(m_Records.size(), 4u);  // pointer, hand, wait, forbidden
    for (const CursorRecord& r : m_Records) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.nameTerminated);
        EXPECT_TRUE(r.paddingZero);
        EXPECT_FALSE(r.name.empty());
        EXPECT_EQ(r.name.find('/'), std::string::npos) << "game paths use backslashes";
        EXPECT_TRUE(std::all_of(r.name.begin(), r.name.end(), [](char c) { return c > 32 && c < 127; }));
        EXPECT_EQ(r.reserved1, 0);
        EXPECT_EQ(r.reserved2, 0);
        EXPECT_TRUE(r.animated == 0 || r.animated == 1);
        // Ties the flag to the name in both directions: a still cursor named ".spt" fails just as
        // an animated one without that ending does.
        EXPECT_EQ(r.animated != 0, EndsWith(r.name, ".spt"));
        EXPECT_TRUE(r.animated != 0 || EndsWith(r.name, ".pic"));
        EXPECT_GE(r.hotX, 0);
        EXPECT_LT(r.hotX, kCursorSize);
        EXPECT_GE(r.hotY, 0);
        EXPECT_LT(r.hotY, kCursorSize);
    }
    // Cursor 0, the ordinary pointer, is a still picture pointing at its top left.
    EXPECT_EQ(m_Records[0].animated, 0);
    // Hot spots count from the top left corner, so small values put the tip there.
    EXPECT_LE(m_Records[0].hotX, 3);
    EXPECT_LE(m_Records[0].hotY, 3);
    // One cursor is an animated sprite.
    EXPECT_EQ(std::count_if(m_Records.begin(), m_Records.end(), [](const CursorRecord& r) { return r.animated; }),
              1);
}

TEST_F(CursorFilesTest, StillCursorsAre32By32WithAlphaAndInkAtTheHotSpot) {
    std::vector<std::vector<int>> seen;
    for (const CursorRecord& r : m_Records) {
        if (r.animated) continue;
        SCOPED_TRACE(r.name);
        const cgtest::DecodedPng png = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), r.name));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, kCursorSize);
        EXPECT_EQ(png.height, kCursorSize);
        const std::vector<int> alpha = GameAlpha(m_Dir.path(), r.name);
        // Fatal, because the corner and hot spot checks index straight into the list. It also
        // catches a missing or mismatched companion, for which GameAlpha returns an empty list.
        ASSERT_EQ(alpha.size(), static_cast<std::size_t>(kCursorSize * kCursorSize));
        EXPECT_TRUE(std::count(alpha.begin(), alpha.end(), 0) > 0) << "has a transparent surround";
        EXPECT_TRUE(std::count(alpha.begin(), alpha.end(), 255) > 0) << "has opaque ink";
        // The corners are clear, so the picture reads as a cursor and not a tile.
        EXPECT_EQ(alpha[kCursorSize - 1], 0);
        // Rows follow each other, so index 31 is the top right corner and 32 * 32 - 1 = 1023 the
        // bottom right.
        EXPECT_EQ(alpha[kCursorSize * kCursorSize - 1], 0);
        // The hot spot pixel is visibly part of the picture.
        EXPECT_GT(alpha[static_cast<std::size_t>(r.hotY * kCursorSize + r.hotX)], 100);
        // Only alpha is compared, so two cursors with the same outline in different colours would
        // count as a repeat.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), alpha), seen.end()) << "each cursor has its own shape";
        seen.push_back(alpha);
    }
}

TEST_F(CursorFilesTest, PaletteCursorTakesItsAlphaFromAGreyCompanion) {
    int palettePictures = 0;
    for (const CursorRecord& r : m_Records) {
        if (r.animated) continue;
        const cgtest::DecodedPng png = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), r.name));
        if (png.colorType != 3) continue;
        SCOPED_TRACE(r.name);
        ++palettePictures;
        // A tRNS chunk would give the palette picture alpha of its own beside the companion's.
        EXPECT_EQ(std::count(png.chunks.begin(), png.chunks.end(), "tRNS"), 0);
        const cgtest::DecodedPng companion = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), r.name + "a"));
        ASSERT_TRUE(companion.ok);
        EXPECT_EQ(companion.width, png.width);
        EXPECT_EQ(companion.height, png.height);
        // Equal channels make GameAlpha's (R + G + B) / 3 give the grey value back exactly: three
        // times 200 divided by 3 is 200. The companion's own alpha has to be 255 throughout.
        for (std::size_t i = 0; i < companion.rgba.size(); i += 4) {
            EXPECT_EQ(companion.rgba[i], companion.rgba[i + 1]);
            EXPECT_EQ(companion.rgba[i], companion.rgba[i + 2]);
            EXPECT_EQ(companion.rgba[i + 3], 255);
        }
    }
    // Also keeps the test from passing when the loop skipped every cursor.
    EXPECT_EQ(palettePictures, 1);
}

TEST_F(CursorFilesTest, AnimatedCursorHasATableAndASheetOfWholeCells) {
    const auto found =
        std::find_if(m_Records.begin(), m_Records.end(), [](const CursorRecord& r) { return r.animated != 0; });
    // Fatal, because found is dereferenced from here on.
    ASSERT_NE(found, m_Records.end());
    const std::vector<std::uint8_t> table = bvtest::ReadBytes(cgtest::OnDisk(m_Dir.path(), found->name));
    ASSERT_FALSE(table.empty());
    EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](std::uint8_t b) { return b < 128; }));
    const std::vector<Animation> animations = ReadSpriteTable(table);
    // The sheet has one row of cells for each animation, so a single animation means a sheet one
    // cell high.
    ASSERT_EQ(animations.size(), 1u);
    const Animation& a = animations[0];
    std::string lower = a.name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower, "default");  // the animation a cursor sprite plays
    // With a single frame the successor check at the end would compare the frame with itself.
    EXPECT_GE(a.frames, 2);
    EXPECT_GT(a.frameTime, 0);
    EXPECT_EQ(a.mode, 0);  // loops

    // The sheet: the table's name ending in "pic" instead of "spt".
    const std::string sheetName = found->name.substr(0, found->name.size() - 3) + "pic";
    const cgtest::DecodedPng sheet = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), sheetName));
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.height / static_cast<int>(animations.size()), kCursorSize);
    EXPECT_EQ(sheet.width / a.frames, kCursorSize);
    // The division above drops a remainder: 4 frames in 130 columns would still give 32. This
    // check catches the 2 columns left over.
    EXPECT_EQ(sheet.width % a.frames, 0);
    EXPECT_LT(sheet.width, 512) << "one texture, no splitting";

    std::vector<std::vector<std::uint8_t>> cells;
    for (int f = 0; f < a.frames; ++f) {
        std::vector<std::uint8_t> cell;
        int opaque = 0;
        for (int y = 0; y < kCursorSize; ++y)
            for (int x = 0; x < kCursorSize; ++x) {
                // Cells stand side by side, so frame f starts at column f * 32; column 5 of frame
                // 2 is sheet column 69.
                const std::uint8_t* p = sheet.At(f * kCursorSize + x, y);
                cell.insert(cell.end(), p, p + 4);
                // The comparison adds 1 for each fully opaque pixel, out of 1024 in a cell.
                opaque += p[3] == 255;
            }
        EXPECT_GT(opaque, 50) << "frame " << f;
        // One hot spot serves the whole animation, so every frame needs ink at that same place in
        // its cell.
        EXPECT_GT(sheet.At(f * kCursorSize + found->hotX, found->hotY)[3], 100) << "frame " << f;
        cells.push_back(cell);
    }
    // The index wraps, so the last frame is compared with frame 0, which follows it when the
    // animation loops. Frames that are not neighbours may be alike.
    for (int f = 0; f < a.frames; ++f)
        EXPECT_NE(cells[static_cast<std::size_t>(f)], cells[static_cast<std::size_t>((f + 1) % a.frames)])
            << "frame " << f << " repeats its successor";
}

// An ordinary file already holds the folder's path, so nothing can be created below it and the
// writer has to report failure.
TEST(CursorFiles, UnwritableFolderFails) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("blocker"), "a file where the folder should be");
    EXPECT_FALSE(contentgen::WriteCursorFiles(dir.file("blocker")));
}
