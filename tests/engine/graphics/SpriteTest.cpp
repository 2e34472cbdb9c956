// Tests of sprites and sprite tables: every column and its default, the
// separators, line limits, corrected table values, the "default" animation,
// frame advance in each mode, drawing (cells, direction, scale, mirror flags)
// and the sprite manager's shared, wrap-safe elapsed time.
#include "engine/graphics/CSprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Returns what CatchException caught while running f. The tests assert that the result is not null
// before they read its text, so a call that does not throw ends the test there instead of
// dereferencing null.
template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

std::u16string Parameters(const Exception& e) { return bvtest::ParametersOf(e); }

/// Writes a 32-bit PNG of one colour.
void WritePng(const std::string& path, int width, int height, std::uint32_t argb = 0xFF808080u) {
    // EXPECT records a failed write and lets the test run on; the load that follows then fails as
    // well, so look at this message first.
    EXPECT_TRUE(bvtest::WriteSolidPng(path, width, height, argb));
}

/// One drawn quad read back from the recorded vertices.
struct DrawnQuad {
    float left, top, right, bottom;  ///< device pixels (the half-pixel shift undone)
    float u0, v0, u1, v1;            ///< texture coordinates of the top-left and bottom-right corners
    std::uint32_t diffuse, specular;
};

// Turns the DrawPrimitiveUP calls recorded by the last device into quads, in call order. The
// recorder keeps its calls until ClearCalls(), so a test that counts quads clears them just before
// it draws.
std::vector<DrawnQuad> Draws() {
    std::vector<DrawnQuad> out;
    for (const platform::GfxCall& call : platform::GfxRecordingSystem::LastDevice()->CallsNamed("DrawPrimitiveUP")) {
        QuadVertex v[6];
        // A recording shorter than six vertices is no quad. Skipping it also keeps the memcpy
        // below from reading past the end of the recorded bytes.
        if (call.vertices.size() < sizeof(v)) continue;
        std::memcpy(v, call.vertices.data(), sizeof(v));
        // Of the six vertices, 0 serves as the top-left corner and 4 as the bottom-right one;
        // colours come from vertex 0 alone. A quad drawn at x 100 is recorded at 99.5, and adding
        // 0.5 gives the 100 the tests compare with.
        out.push_back({v[0].x + 0.5f, v[0].y + 0.5f, v[4].x + 0.5f, v[4].y + 0.5f, v[0].u, v[0].v, v[4].u, v[4].v,
                       v[0].diffuse, v[0].specular});
    }
    return out;
}

// Gives each test its own manual clock, sprite manager, recording device and renderer. Tables and
// sheets are written into m_dir, and the tests then load them by their bare names.
class SpriteTest : public ::testing::Test {
protected:
    /// The clock starts just before the 32-bit wrap.
    static constexpr std::uint32_t kClockStart = 0xFFFFFF00u;

    SpriteTest() : m_clock(kClockStart) {}

    // The order matters. The clock source comes first because the manager takes its m_nLastUpdate
    // from it when it is built. The recording system is in place before the renderer's Init, so
    // that the device the renderer draws with is the one Draws() reads.
    void SetUp() override {
        platform::SetClockSource(&m_clock);
        m_lpSprites = std::make_unique<CSpriteManager>();
        bvtest::InstallRecordingGfx();
        m_lpRenderer = std::make_unique<CRenderer>();
        m_lpRenderer->Init(nullptr, 1024, 768, 32, true);
    }
    // Undoes SetUp in reverse. The clock source goes last and must be reset: it points at m_clock,
    // a member that is destroyed with the fixture, and would otherwise dangle into the next test.
    void TearDown() override {
        m_lpRenderer->Shutdown();
        m_lpRenderer.reset();
        bvtest::RemoveRecordingGfx();
        m_lpSprites.reset();
        platform::SetClockSource(nullptr);
    }

    /// Writes table (its text as given) and a sheet of width by height beside it.
    void WriteSprite(const std::string& table, const std::string& text, int width, int height) {
        bvtest::WriteText(m_dir.file(table), text);
        // The last three characters of the table's name are replaced, so "walker.spt" gets the
        // sheet "walker.pic". Names passed here therefore need a three-character extension.
        WritePng(m_dir.file(table.substr(0, table.size() - 3) + "pic"), width, height);
    }

    // Forgets what has been recorded so far, so that a later Draws() returns just the quads drawn
    // after this point.
    void ClearCalls() { platform::GfxRecordingSystem::LastDevice()->ClearCalls(); }

    bvtest::TempDir m_dir;
    platform::ManualClock m_clock;
    CharSet m_charSet;
    // Held by pointer so that a test can destroy the manager before its sprites and build a new
    // one.
    std::unique_ptr<CSpriteManager> m_lpSprites;
    std::unique_ptr<CRenderer> m_lpRenderer;
};

}  // namespace

TEST_F(SpriteTest, TwoLinesGiveTwoRowsOfTheWidestRowsCells) {
    // Commas and blanks both separate columns, which is why the two lines are written differently.
    WriteSprite("walker.spt", "walk,8,100,0\r\nidle 1 30\r\n", 64, 32);
    CSprite sprite;
    EXPECT_EQ(sprite.Load(u"walker.spt", true), -1);  // no "default" line
    ASSERT_EQ(sprite.GetAnimationCount(), 2);
    const AnimationInfo& walk = *sprite.m_AnimationInfo[0];
    EXPECT_EQ(walk.m_szName, u"walk");
    EXPECT_EQ(walk.m_nFrames, 8);
    EXPECT_EQ(walk.m_nFrameTime, 100);
    EXPECT_EQ(walk.m_nMode, AnimationInfo::kModeLoop);
    const AnimationInfo& idle = *sprite.m_AnimationInfo[1];
    EXPECT_EQ(idle.m_szName, u"idle");
    EXPECT_EQ(idle.m_nFrames, 1);
    EXPECT_EQ(idle.m_nFrameTime, 30);

    // The widest row has 8 frames, so 64 / 8 = 8 pixels across; two rows share the height, so 32 /
    // 2 = 16. The one-frame row "idle" uses the same cell size instead of stretching over the
    // sheet.
    EXPECT_EQ(sprite.m_nFrameWidth, 8);
    EXPECT_EQ(sprite.m_nFrameHeight, 16);
    const int sheet = m_lpRenderer->FindImage(u"walker.pic");
    ASSERT_GE(sheet, 0);
    EXPECT_EQ(sprite.m_nImage, sheet);
    // The renderer's record of the sheet must hold the same cell size as the sprite, because the
    // sheet is cut into cells by the renderer.
    const ImgInfo* info = m_lpRenderer->GetImage(sheet);
    EXPECT_EQ(info->nFrameWidth, 8);
    EXPECT_EQ(info->nFrameHeight, 16);
    EXPECT_EQ(std::u16string(sprite.m_szFile), u"walker.spt");
}

TEST_F(SpriteTest, EveryColumnItsDefaultAndTheCorrectedValues) {
    const std::string table =
        "walk,8,100,0\r\n"
        "idle 1 30\r\n"
        "\r\n\n\r"               // runs of breaks are one break: no empty lines
        "  , - \t \r\n"          // separators only: a line, but no animation
        "run\t4,50  2,1 ,1\r\n"  // every column
        "back,3,40,2,-1\n"       // the minus sign separates: minus one reads as 1
        "solo\n"                 // only a name: every default
        "hold,5,0,7\r"           // frame time 0 takes the default 30
        "zero,0\n"               // no frames becomes one frame
        "far,2,10,2,9\n"         // mode 2 with next outside the table holds its last frame
        "junk,x3,5y";            // a token without leading digits reads 0
    bvtest::MakeDirs(m_dir.file("Resource"));
    bvtest::WriteText(m_dir.file("Resource/cols.spt"), table);
    WritePng(m_dir.file("Resource/cols.pic"), 32, 30);

    CSprite sprite;
    // The file was written with a forward slash and is opened with a backslash, so this also
    // covers the conversion of path separators.
    sprite.Load(u"Resource\\cols.spt", false);
    struct Expected {
        const char16_t* name;
        int frames, frameTime, mode, next;
        bool flag;
        int line;
    };
    // Two rows show the corrections best. In "junk" the token x3 reads 0 and becomes one frame,
    // while 5y reads 5 and is kept as the frame time. In "far" the next value 9 lies outside the
    // table and is stored as -1. Mode 7 in "hold" is kept as it was read.
    const Expected expected[] = {
        {u"walk", 8, 100, 0, -1, false, 0}, {u"idle", 1, 30, 0, -1, false, 1}, {u"run", 4, 50, 2, 1, true, 3},
        {u"back", 3, 40, 2, 1, false, 4},   {u"solo", 1, 30, 0, -1, false, 5}, {u"hold", 5, 30, 7, -1, false, 6},
        {u"zero", 1, 30, 0, -1, false, 7},  {u"far", 2, 10, 2, -1, false, 8},  {u"junk", 1, 5, 0, -1, false, 9},
    };
    // This has to be an ASSERT: the loop indexes m_AnimationInfo by the expected count and would
    // run past the end of a shorter table.
    ASSERT_EQ(sprite.GetAnimationCount(), static_cast<int>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const AnimationInfo& a = *sprite.m_AnimationInfo[i];
        const Expected& e = expected[i];
        EXPECT_EQ(a.m_szName, e.name) << i;
        EXPECT_EQ(a.m_nFrames, e.frames) << i;
        EXPECT_EQ(a.m_nFrameTime, e.frameTime) << i;
        EXPECT_EQ(a.m_nMode, e.mode) << i;
        EXPECT_EQ(a.m_nNext, e.next) << i;
        EXPECT_EQ(a.m_bFlag, e.flag) << i;
        EXPECT_EQ(a.m_nLine, e.line) << i;
    }
    // Nine rows, eight columns.
    EXPECT_EQ(sprite.m_nFrameWidth, 4);
    // 30 pixels over nine rows is 3 whole pixels, rounded down, with 3 pixels left unused at the
    // bottom. The separators-only line takes no row.
    EXPECT_EQ(sprite.m_nFrameHeight, 3);
    EXPECT_GE(m_lpRenderer->FindImage(u"Resource\\cols.pic"), 0);
}

TEST_F(SpriteTest, LinesBeyondTheTableLimitsAreCutNeverOverflowed) {
    std::string table;
    table += std::string(252, 'n') + ",4,50\n";   // the line's first 255 characters: "50" is cut off
    table += std::string(300, 'm') + "\n";        // a name longer than a line keeps 255 characters
    // These 58 lines bring the table to 60, more than the 45 animations that are kept.
    for (int i = 2; i < 60; ++i) table += "a" + std::to_string(i) + ",2\n";
    WriteSprite("long.spt", table, 16, 45);

    CSprite sprite;
    sprite.Load(u"long.spt", true);
    // Index 44 holding "a44" shows two things: the lines after the 45th are dropped, and the
    // cut-off tail of an overlong line does not come back as a line of its own, which would shift
    // the later indices.
    ASSERT_EQ(sprite.GetAnimationCount(), 45);
    EXPECT_EQ(sprite.m_AnimationInfo[0]->m_szName, std::u16string(252, u'n'));
    EXPECT_EQ(sprite.m_AnimationInfo[0]->m_nFrames, 4);
    EXPECT_EQ(sprite.m_AnimationInfo[0]->m_nFrameTime, 30);
    EXPECT_EQ(sprite.m_AnimationInfo[1]->m_szName, std::u16string(255, u'm'));
    EXPECT_EQ(sprite.m_AnimationInfo[44]->m_szName, u"a44");
    EXPECT_EQ(sprite.FindAnimation(u"a45"), -1);
    // The height is divided by the 45 rows kept, 45 / 45 = 1. Dividing by all 60 lines would give
    // 0.
    EXPECT_EQ(sprite.m_nFrameHeight, 1);
}

TEST_F(SpriteTest, FrameCountsAreBoundByWhatTheSheetHolds) {
    // Far more frames than a 600-pixel-wide sheet has pixels across: each row
    // holds at most 600 one-pixel cells, and the sheet is cut into those
    // cells at once (each cell copied from the sheet read once).
    WriteSprite("many.spt", "default 2147483647 100 0\nwalk 5000 10 0\nidle 7 10 0\n", 600, 40);
    CSprite sprite;
    // The real steady clock is used because the fixture's manual clock does not move by itself.
    // Five seconds is a loose bound, meant to catch work that grows with the frame count in the
    // table rather than with the sheet.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(sprite.Load(u"many.spt", true), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ASSERT_EQ(sprite.GetAnimationCount(), 3);
    // The counts 2147483647 and 5000 are both cut to the sheet's width of 600, whereas 7 fits and
    // stays. The cell is then 600 / 600 = 1 pixel wide and 40 / 3 = 13 high, rounded down.
    EXPECT_EQ(sprite.m_AnimationInfo[0]->m_nFrames, 600);
    EXPECT_EQ(sprite.m_AnimationInfo[1]->m_nFrames, 600);
    EXPECT_EQ(sprite.m_AnimationInfo[2]->m_nFrames, 7);
    EXPECT_EQ(sprite.m_nFrameWidth, 1);
    EXPECT_EQ(sprite.m_nFrameHeight, 13);
    const ImgInfo* info = m_lpRenderer->GetImage(sprite.m_nImage);
    ASSERT_EQ(info->bSplit, 1);
    EXPECT_EQ(info->m_SplitInfo.size(), 600u * 4u);  // 40 rows of 13: three whole rows and a cut one

    // The last frame of the widest row is drawn from the sheet's last column.
    sprite.SetFrame(599);
    ClearCalls();
    sprite.Draw(0, 0, 0xFFFFFFFFu, 255, 0);
    EXPECT_EQ(platform::GfxRecordingSystem::LastDevice()->CallsNamed("DrawPrimitiveUP").size(), 1u);
}

TEST_F(SpriteTest, TheDefaultAnimationIsSelectedIgnoringCase) {
    WriteSprite("d.spt", "Idle,2\nDEFAULT,3,20\n", 12, 20);
    CSprite sprite;
    // Load returns 0 when the table has a "default" animation and selects it, wherever it stands
    // in the table. Without one it returns -1, although the table and sheet are loaded.
    EXPECT_EQ(sprite.Load(u"d.spt", true), 0);
    EXPECT_EQ(sprite.m_nCurAnimIndex, 1);
    EXPECT_EQ(sprite.m_nFrame, 0);
    EXPECT_EQ(sprite.FindAnimation(u"idle"), 0);
    EXPECT_EQ(sprite.FindAnimation(u"Default"), 1);
    EXPECT_EQ(sprite.FindAnimation(u"missing"), -1);
    // A null name is answered like an unknown one.
    EXPECT_EQ(sprite.FindAnimation(nullptr), -1);
}

TEST_F(SpriteTest, WithoutADefaultAnimationNothingIsDrawnUntilOneIsSelected) {
    WriteSprite("n.spt", "walk,2,100\n", 16, 8);
    CSprite sprite;
    EXPECT_EQ(sprite.Load(u"n.spt", true), -1);
    EXPECT_EQ(sprite.m_nCurAnimIndex, -1);
    // Index -1 means that no animation is selected. IsLastFrame, Draw and Update all accept that
    // state and do nothing, unlike an index past the end of the table, which makes Update throw.
    EXPECT_FALSE(sprite.IsLastFrame());
    ClearCalls();
    sprite.Draw(10, 10, 0xFFFFFFFFu, 255, 0);
    sprite.Update(1000);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(sprite.m_nFrame, 0);

    EXPECT_EQ(sprite.SetAnimation(0), 0);
    sprite.Draw(10, 10, 0xFFFFFFFFu, 255, 0);
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(SpriteTest, FramesAdvanceByTheElapsedMillisecondsInEachMode) {
    // ParseAnimations reads the table alone, so tests of timing need neither a sheet nor a draw.
    bvtest::WriteText(m_dir.file("m.spt"), "loop,4,100,0\nstop,4,100,1\nmode3,4,100,3\nnext,4,100,2,1\n");
    CSprite sprite;
    sprite.ParseAnimations(u"m.spt");
    // The elapsed field is the time the sprite has kept from earlier updates; delta is what the
    // update adds to it.
    struct Case {
        int animation, frame;
        std::uint32_t elapsed, delta;
        int expectAnimation, expectFrame;
        std::uint32_t expectElapsed;
        bool last;
    };
    // The new time is added to the kept time and divided by the frame time. With 60 ms kept, 50
    // more make 110: one frame, 10 left. For 1050 ms in the loop, ten frames from frame 2 make 12,
    // and 12 mod 4 is frame 0, with 50 left.
    const Case cases[] = {
        {0, 0, 0, 250, 0, 2, 50, false},   // two frames, 50 ms kept
        {0, 0, 0, 99, 0, 0, 99, false},    // not yet a frame
        {0, 3, 0, 100, 0, 0, 0, false},    // a loop of four wraps to frame 0
        {0, 2, 0, 1050, 0, 0, 50, false},  // many rounds: frame 0, the remainder stays
        {1, 3, 0, 100, 1, 3, 0, true},     // mode 1 holds the last frame
        {1, 0, 0, 10000, 1, 3, 0, true},
        {2, 2, 60, 50, 2, 3, 10, true},    // mode 3 advances normally ...
        {2, 3, 0, 400, 2, 3, 0, true},     // ... and holds the last frame
        {3, 3, 0, 150, 1, 0, 0, false},    // mode 2 continues with next; the remainder is dropped
    };
    for (const Case& c : cases) {
        // The animation is set first and the frame and kept time after it, so that a case starts
        // from its own values whatever the previous one left in the shared sprite.
        sprite.SetAnimation(c.animation);
        sprite.SetFrame(c.frame);
        sprite.m_nElapsed = c.elapsed;
        sprite.Update(c.delta);
        EXPECT_EQ(sprite.m_nCurAnimIndex, c.expectAnimation) << c.animation << "/" << c.delta;
        EXPECT_EQ(sprite.m_nFrame, c.expectFrame) << c.animation << "/" << c.delta;
        EXPECT_EQ(sprite.m_nElapsed, c.expectElapsed) << c.animation << "/" << c.delta;
        EXPECT_EQ(sprite.IsLastFrame(), c.last) << c.animation << "/" << c.delta;
    }
}

TEST_F(SpriteTest, ModeTwoWithoutAValidNextHoldsItsLastFrame) {
    // "far" names a next animation outside the two-line table and "none" names no next at all;
    // both must behave alike.
    bvtest::WriteText(m_dir.file("f.spt"), "far,3,10,2,9\nnone,3,10,2\n");
    CSprite sprite;
    sprite.ParseAnimations(u"f.spt");
    for (int animation = 0; animation < 2; ++animation) {
        sprite.SetAnimation(animation);
        // 25 ms at 10 ms a frame is two steps, which just reaches frame 2, the last of three. The
        // long update after it must then neither leave the animation nor wrap to frame 0.
        sprite.Update(25);
        EXPECT_EQ(sprite.m_nFrame, 2);
        sprite.Update(1000);
        EXPECT_EQ(sprite.m_nCurAnimIndex, animation);
        EXPECT_EQ(sprite.m_nFrame, 2);
        EXPECT_TRUE(sprite.IsLastFrame());
    }
}

TEST_F(SpriteTest, APausedSpriteIgnoresTime) {
    bvtest::WriteText(m_dir.file("p.spt"), "default,4,10\n");
    CSprite sprite;
    sprite.ParseAnimations(u"p.spt");
    sprite.SetAnimation(0);
    sprite.m_bPaused = true;
    sprite.Update(35);
    EXPECT_EQ(sprite.m_nFrame, 0);
    EXPECT_EQ(sprite.m_nElapsed, 0u);
    sprite.m_bPaused = false;
    // Three frames and 5 ms come from these 35 ms alone. Had the paused 35 ms been stored, 70 ms
    // would make seven steps, which also end on frame 3 of four but leave 0 ms; the remainder is
    // what tells the two apart.
    sprite.Update(35);
    EXPECT_EQ(sprite.m_nFrame, 3);
    EXPECT_EQ(sprite.m_nElapsed, 5u);
}

TEST_F(SpriteTest, AnAnimationIndexOutsideTheTableFailsAtTheNextUpdate) {
    bvtest::WriteText(m_dir.file("o.spt"), "a,2\nb,2\n");
    CSprite sprite;
    sprite.ParseAnimations(u"o.spt");
    EXPECT_EQ(sprite.SetAnimation(2), 0);  // not checked here
    // The table has the indices 0 and 1, so 2 is one past the end. The check sits in Update, which
    // throws, while IsLastFrame below answers false for the same index.
    const auto e = Thrown([&] { sprite.Update(10); });
    ASSERT_NE(e, nullptr);
    // The description is compared in full and the parameters are searched for the text of the
    // asserted condition, so rewording either in the engine means changing this test too.
    EXPECT_EQ(e->GetDescription(), u"Assertion failed. See paramter for assertion logic.");
    EXPECT_NE(Parameters(*e).find(u"m_nCurAnimIndex < (int)m_AnimationInfo.size()"), std::u16string::npos);
    EXPECT_FALSE(sprite.IsLastFrame());
}

TEST_F(SpriteTest, DrawingTakesTheCellOfTheFrameOrFromTheRightWithANegativeDirection) {
    // Two rows of six 8 by 8 cells: a 48 by 16 sheet in a 64 by 16 texture.
    WriteSprite("six.spt", "default,6,100\nother,6,100\n", 48, 16);
    CSprite sprite;
    ASSERT_EQ(sprite.Load(u"six.spt", true), 0);
    struct Case {
        int animation, frame, direction, column;
    };
    // The animation chooses the row. With a negative direction the column counts from the right, 6
    // - 1 - frame, so frame 2 is drawn from column 3 and frame 5 from column 0.
    const Case cases[] = {{0, 0, 1, 0}, {0, 0, -1, 5}, {0, 5, -1, 0}, {0, 2, -1, 3}, {1, 4, 1, 4}, {1, 1, -1, 4}};
    for (const Case& c : cases) {
        sprite.SetAnimation(c.animation);
        sprite.SetFrame(c.frame);
        sprite.SetDirection(c.direction);
        ClearCalls();
        sprite.Draw(100, 200, 0x80FF0000u, 255, 0x00101010u);
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        // Texture coordinates are divided by the texture's width of 64, not by the sheet's 48.
        // Column 5 starts at 40 / 64 = 0.625.
        EXPECT_FLOAT_EQ(draws[0].u0, c.column * 8 / 64.0f) << c.frame << " " << c.direction;
        EXPECT_FLOAT_EQ(draws[0].u1, (c.column + 1) * 8 / 64.0f) << c.frame << " " << c.direction;
        EXPECT_FLOAT_EQ(draws[0].v0, c.animation * 8 / 16.0f);
        EXPECT_FLOAT_EQ(draws[0].v1, (c.animation + 1) * 8 / 16.0f);
        EXPECT_FLOAT_EQ(draws[0].left, 100.0f);
        EXPECT_FLOAT_EQ(draws[0].top, 200.0f);
        EXPECT_FLOAT_EQ(draws[0].right, 108.0f);
        EXPECT_FLOAT_EQ(draws[0].bottom, 208.0f);
        EXPECT_EQ(draws[0].diffuse, 0x80FF0000u);
        EXPECT_EQ(draws[0].specular, 0x00101010u);
        // The frame rectangle ignores the direction.
        platform::Rect frame;
        // This rectangle is in sheet pixels and follows the frame number: frame 0 drawn with
        // direction -1 shows column 5, yet its rectangle still starts at 0.
        sprite.GetFrameRect(&frame);
        EXPECT_EQ(frame.left, c.frame * 8);
        EXPECT_EQ(frame.top, c.animation * 8);
        EXPECT_EQ(frame.right, c.frame * 8 + 8);
        EXPECT_EQ(frame.bottom, c.animation * 8 + 8);
    }
}

TEST_F(SpriteTest, ScaleSizesTheDestinationTruncated) {
    // Two frames in a sheet of 20 by 10 give cells of 10 by 10. Scaled by 2 across, the quad runs
    // from -4 to 16; the position itself is not scaled.
    WriteSprite("s.spt", "default,2,100\n", 20, 10);
    CSprite sprite;
    sprite.Load(u"s.spt", true);
    sprite.m_fScaleX = 2.0f;
    sprite.m_fScaleY = 0.55f;
    ClearCalls();
    sprite.Draw(-4, 7, 0xFFFFFFFFu, 255, 0);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].left, -4.0f);
    EXPECT_FLOAT_EQ(draws[0].right, 16.0f);
    EXPECT_FLOAT_EQ(draws[0].top, 7.0f);
    EXPECT_FLOAT_EQ(draws[0].bottom, 12.0f);  // 10 x 0.55 = 5.5, truncated
}

TEST_F(SpriteTest, MirrorFlagsAreSetForTheDrawAndClearedAfterIt) {
    WriteSprite("mir.spt", "default,2,100\n", 16, 8);
    CSprite sprite;
    sprite.Load(u"mir.spt", true);
    // This points at the renderer's own record of the sheet, not at a copy, so the test can plant
    // stale flags in it and see what the draw leaves behind.
    ImgInfo* sheet = m_lpRenderer->GetImage(sprite.m_nImage);
    struct Case {
        float mirrorX, mirrorY;
        bool swappedU, swappedV;
    };
    // Only the sign of the mirror values counts: -0.5 and -2 flip just as -1 does without changing
    // the size, and 0 does not flip.
    const Case cases[] = {{1.0f, 1.0f, false, false}, {-1.0f, 1.0f, true, false}, {1.0f, -0.5f, false, true},
                          {-2.0f, -1.0f, true, true}, {0.0f, 0.0f, false, false}};
    for (const Case& c : cases) {
        sheet->bMirrorX = 1;  // a stale flag does not survive into the draw
        sheet->bMirrorY = 1;
        sprite.m_fMirrorX = c.mirrorX;
        sprite.m_fMirrorY = c.mirrorY;
        ClearCalls();
        sprite.Draw(0, 0, 0xFFFFFFFFu, 255, 0);
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        // A flipped quad keeps its corners on the screen and swaps its texture coordinates, so the
        // left edge has the larger u.
        EXPECT_EQ(draws[0].u0 > draws[0].u1, c.swappedU) << c.mirrorX;
        EXPECT_EQ(draws[0].v0 > draws[0].v1, c.swappedV) << c.mirrorY;
        // The flags live in the sheet's record, not in the sprite. One left set would also flip a
        // later draw of that sheet that does not set the flags itself.
        EXPECT_EQ(sheet->bMirrorX, 0);
        EXPECT_EQ(sheet->bMirrorY, 0);
    }
}

TEST_F(SpriteTest, ASheetAlreadyRegisteredGivesItsSizeFromTheRegistry) {
    WritePng(m_dir.file("reg.pic"), 40, 20);
    const int sheet = m_lpRenderer->LoadImage(u"reg.pic", true);
    std::remove(m_dir.file("reg.pic").c_str());  // only the registry can tell the size now
    bvtest::WriteText(m_dir.file("reg.spt"), "default,4\nb,2\n");
    CSprite sprite;
    EXPECT_EQ(sprite.Load(u"reg.spt", true), 0);
    // The sprite takes the index the sheet already has. Its cells follow from the registered size:
    // 40 / 4 = 10 and 20 / 2 = 10.
    EXPECT_EQ(sprite.m_nImage, sheet);
    EXPECT_EQ(sprite.m_nFrameWidth, 10);
    EXPECT_EQ(sprite.m_nFrameHeight, 10);
}

TEST_F(SpriteTest, LoadingTwiceAppendsTheSecondTable) {
    WriteSprite("one.spt", "a,2\n", 16, 8);
    WriteSprite("two.spt", "b,4\ndefault,1\n", 32, 24);
    CSprite sprite;
    EXPECT_EQ(sprite.Load(u"one.spt", true), -1);
    EXPECT_EQ(sprite.Load(u"two.spt", true), 0);
    ASSERT_EQ(sprite.GetAnimationCount(), 3);
    EXPECT_EQ(sprite.m_nCurAnimIndex, 2);
    EXPECT_EQ(sprite.m_nImage, m_lpRenderer->FindImage(u"two.pic"));
    EXPECT_EQ(sprite.m_nFrameWidth, 8);   // 32 / 4
    // The height is divided by all three rows, including the one from one.spt; counting two.spt
    // alone would give 24 / 2 = 12. The image, by contrast, is replaced by the second sheet.
    EXPECT_EQ(sprite.m_nFrameHeight, 8);  // 24 / 3
    EXPECT_EQ(sprite.m_AnimationInfo[1]->m_nLine, 0);
}

TEST_F(SpriteTest, MissingFilesAndShortNamesFail) {
    {
        CSprite sprite;
        const auto e = Thrown([&] { sprite.Load(u"absent.spt", true); });
        ASSERT_NE(e, nullptr);
        EXPECT_NE(Parameters(*e).find(u"f != NULL"), std::u16string::npos);
    }
    {
        bvtest::WriteText(m_dir.file("nosheet.spt"), "default,2\n");
        CSprite sprite;
        const auto e = Thrown([&] { sprite.Load(u"nosheet.spt", true); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDescription(), u"Cannot load image from file. Access denied or file does not exist.");
        // The table itself was readable; the failure comes from the sheet, and the sprite is left
        // without an image.
        EXPECT_EQ(sprite.m_nImage, -1);
    }
    {
        // The file exists, so it is the length of the name that fails: "a.sp" has 4 characters and
        // more than 4 are required.
        bvtest::WriteText(m_dir.file("a.sp"), "default,2\n");
        CSprite sprite;
        const auto e = Thrown([&] { sprite.Load(u"a.sp", true); });
        ASSERT_NE(e, nullptr);
        EXPECT_NE(Parameters(*e).find(u"slen > 4"), std::u16string::npos);
    }
    {
        // One byte past 1 MiB of line breaks is no sprite table; 1 MiB is still read.
        WriteSprite("big.spt", "default,2\n" + std::string(CSprite::kMaxTableBytes - 10, '\n'), 16, 8);
        CSprite sprite;
        EXPECT_EQ(sprite.Load(u"big.spt", true), 0);
        // "default,2" and its line break take 10 bytes, so adding kMaxTableBytes - 10 breaks gives
        // a file of exactly the limit, and kMaxTableBytes - 9 gives one byte more.
        bvtest::WriteText(m_dir.file("big.spt"), "default,2\n" + std::string(CSprite::kMaxTableBytes - 9, '\n'));
        CSprite refused;
        const auto e = Thrown([&] { refused.Load(u"big.spt", true); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDescription(), u"The sprite table file is too large.");
        EXPECT_EQ(Parameters(*e), u"Sprite table: \"big.spt\"");
        // The size is refused before any row is added, so the sprite stays empty.
        EXPECT_EQ(refused.GetAnimationCount(), 0);
    }
}

TEST_F(SpriteTest, TheManagerGivesEverySpriteTheSameWrapSafeDelta) {
    bvtest::WriteText(m_dir.file("u.spt"), "a,10,100\nb,10,50\n");
    CSprite first;
    CSprite second;
    CSprite paused;
    // The sprites registered themselves with the manager when they were constructed, so its Update
    // reaches them without further calls.
    for (CSprite* sprite : {&first, &second, &paused}) sprite->ParseAnimations(u"u.spt");
    first.SetAnimation(0);
    second.SetAnimation(1);
    paused.SetAnimation(0);
    paused.m_bPaused = true;
    ASSERT_EQ(m_lpSprites->m_nLastUpdate, kClockStart);

    m_clock.Set(0x40);  // 0x140 ms later, past the wrap
    // The difference is taken in 32-bit unsigned arithmetic: 0x40 - 0xFFFFFF00 wraps to 0x140, or
    // 320 ms. At 100 ms a frame that is 3 frames and 20 ms, at 50 ms a frame 6 frames and 20 ms.
    m_lpSprites->Update();
    EXPECT_EQ(first.m_nFrame, 3);
    EXPECT_EQ(first.m_nElapsed, 20u);
    EXPECT_EQ(second.m_nFrame, 6);
    EXPECT_EQ(second.m_nElapsed, 20u);
    EXPECT_EQ(paused.m_nFrame, 0);
    EXPECT_EQ(paused.m_nElapsed, 0u);
    EXPECT_EQ(m_lpSprites->m_nLastUpdate, 0x40u);

    // The first update moved m_nLastUpdate to the current time, so the difference is now 0 and the
    // same 320 ms are not counted twice.
    m_lpSprites->Update();  // no time has passed
    EXPECT_EQ(first.m_nFrame, 3);
    EXPECT_EQ(first.m_nElapsed, 20u);
}

TEST_F(SpriteTest, SpritesJoinTheManagerInCreationOrderAndLeaveWhenDeleted) {
    auto a = std::make_unique<CSprite>();
    auto b = std::make_unique<CSprite>();
    auto c = std::make_unique<CSprite>();
    EXPECT_EQ(m_lpSprites->GetSprites(), (std::vector<CSprite*>{a.get(), b.get(), c.get()}));
    // Removing the middle sprite must take out its own entry and keep the order of the others.
    b.reset();
    EXPECT_EQ(m_lpSprites->GetSprites(), (std::vector<CSprite*>{a.get(), c.get()}));
    // Deleting the manager empties its list without deleting the sprites.
    m_lpSprites.reset();
    a->SetDirection(-1);
    EXPECT_EQ(a->m_nDirection, -1);
    EXPECT_FALSE(a->ReservedCheck());
    // These sprites outlive their manager, so their destructors have to cope with there being none
    // to leave.
    a.reset();
    c.reset();
    // Construction is different: a sprite has to join a manager, so creating one without it
    // throws.
    const auto e = Thrown([] { CSprite orphan; });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Singleton is empty");
    // Restores the manager so that TearDown finds the same set of objects as after the other
    // tests.
    m_lpSprites = std::make_unique<CSpriteManager>();
}
