// Tests of the cursors: the 280-byte records of the cursor list (whole
// records only, bounded names), choosing, hiding and disabling the cursor,
// image and animated cursors, and the draw at the mouse's device pixel in
// device coordinates (scaled and letterboxed modes), with the coordinate mode
// restored after the draw.
#include "engine/graphics/CursorInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSprite.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

/// Writes a white 32-bit PNG.
void WritePng(const std::string& path, int width, int height) {
    EXPECT_TRUE(bvtest::WriteSolidPng(path, width, height, 0xFFFFFFFFu));
}

void PutInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    // The value is made unsigned before the shift, so negative numbers are split by their bit
    // pattern, lowest byte first: -2 becomes FE FF FF FF.
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b)));
}

/// One 280-byte record: the name field (NUL-padded unless the name fills it), hot spot, reserved, animated, reserved.
std::vector<std::uint8_t> Record(const std::string& name, int hotX, int hotY, bool animated) {
    // The name takes 260 bytes and five 4-byte integers follow, which makes 280: hot spot at 260
    // and 264, animated flag at 272, reserved fields at 268 and 276. A name of 260 or more bytes
    // fills the field and leaves no terminating NUL.
    std::vector<std::uint8_t> out(260, 0);
    std::memcpy(out.data(), name.data(), std::min<std::size_t>(name.size(), 260));
    PutInt(out, hotX);
    PutInt(out, hotY);
    // The reserved fields hold values other than 0, so a reader that took one of them for the
    // animated flag or a hot spot would show a wrong value.
    PutInt(out, 0x11111111);
    PutInt(out, animated ? 1 : 0);
    PutInt(out, 0x22222222);
    return out;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The edges of one drawn rectangle in whole device pixels, with the texture coordinates of its
// left and right edge, from which a test can tell the animation frame.
struct DrawnQuad {
    float left, top, right, bottom;
    float u0, u1;
};

std::vector<DrawnQuad> Draws() {
    std::vector<DrawnQuad> out;
    // This reads what the last device has recorded since its calls were last cleared, so a test
    // clears them right before the draw it wants to look at.
    for (const platform::GfxCall& call : platform::GfxRecordingSystem::LastDevice()->CallsNamed("DrawPrimitiveUP")) {
        QuadVertex v[6];
        // A quad is drawn as six vertices, two triangles. Calls with less vertex data are passed
        // over, as copying from them would read beyond their end.
        if (call.vertices.size() < sizeof(v)) continue;
        std::memcpy(v, call.vertices.data(), sizeof(v));
        // Vertex 0 is the top left corner and vertex 4 the bottom right. The vertices lie half a
        // pixel up and left of the pixel edge, so 0.5 is added back: a vertex at 396.5 is reported
        // as 397.
        out.push_back({v[0].x + 0.5f, v[0].y + 0.5f, v[4].x + 0.5f, v[4].y + 0.5f, v[0].u, v[4].u});
    }
    return out;
}

std::intptr_t TestWindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

void Pump() {
    platform::Message message;
    while (platform::PeekMessage(message, true)) {
        // WM_QUIT belongs to no window, so it is dropped and the loop goes on until the queue is
        // empty. A quit message left by one test therefore does not reach the next.
        if (message.message == platform::WM_QUIT) continue;
        platform::DispatchMessage(message);
    }
}

// The sprite manager and the glyph list are plain members, so they exist before Start builds a
// renderer, and they outlive it because TearDown releases the renderer first. The device calls are
// recorded, which lets the tests judge a cursor by the quad it was drawn with.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three pictures differ in size, so the size of the drawn quad alone tells which
        // cursor was chosen.
        WritePng(m_dir.file("c0.pic"), 4, 4);
        WritePng(m_dir.file("c1.pic"), 6, 6);
        WritePng(m_dir.file("c2.pic"), 8, 8);
        // Recording has to be in place before a test calls Start, since the helpers read the draws
        // back from the recorded device.
        bvtest::InstallRecordingGfx();
    }
    void TearDown() override {
        // The renderer goes first, while the recording system it was started on is still
        // installed, and the window last. A test that has released its renderer itself is fine, as
        // the pointer is then null.
        if (m_lpRenderer) {
            m_lpRenderer->Shutdown();
            m_lpRenderer.reset();
        }
        bvtest::RemoveRecordingGfx();
        if (m_hWindow) {
            platform::DestroyWindow(m_hWindow);
            // Destroying the window can leave messages in the queue; they are handled here so that
            // the next test starts with an empty one.
            Pump();
        }
    }

    /// Starts the renderer on a 1024 by 768 device, or on a real window when given.
    CRenderer& Start(platform::WindowHandle window = nullptr, int width = 1024, int height = 768) {
        // The new renderer is built before the assignment destroys the old one. Tests that start a
        // second renderer therefore shut down and reset the first beforehand, so that two never
        // exist at once.
        m_lpRenderer = std::make_unique<CRenderer>();
        m_lpRenderer->Init(window, width, height, 32, true);
        return *m_lpRenderer;
    }

    platform::WindowHandle OpenWindow() {
        platform::RegisterWindowClass(platform::WindowClass{0, &TestWindowProc, 0, u"CursorTestWindow"});
        m_hWindow = platform::CreateWindow(u"CursorTestWindow", u"cursor", platform::WS_POPUP | platform::WS_VISIBLE,
                                           0, 0, 1024, 768);
        EXPECT_NE(m_hWindow, nullptr);
        // The messages from creating the window are handled before the test moves the mouse or
        // starts the renderer.
        Pump();
        return m_hWindow;
    }

    void WriteList(const std::vector<std::uint8_t>& bytes) { bvtest::WriteBytes(m_dir.file("Cursors.cif"), bytes); }
    void ClearCalls() { platform::GfxRecordingSystem::LastDevice()->ClearCalls(); }
    /// The size of the picture the cursor drawing produced, or 0 by 0 when nothing was drawn.
    std::pair<float, float> DrawnSize() {
        // Earlier draws are cleared first, so the result describes this one cursor draw. A
        // renderer must have been started. An empty result is turned into 0 by 0, which the tests
        // use as the sign of a hidden cursor.
        ClearCalls();
        m_lpRenderer->DrawCursor();
        const auto draws = Draws();
        if (draws.empty()) return {0.0f, 0.0f};
        EXPECT_EQ(draws.size(), 1u);
        return {draws[0].right - draws[0].left, draws[0].bottom - draws[0].top};
    }

    bvtest::TempDir m_dir;
    CSpriteManager m_sprites;
    CharSet m_charSet;
    std::unique_ptr<CRenderer> m_lpRenderer;
    platform::WindowHandle m_hWindow = nullptr;
};

}  // namespace

TEST_F(CursorTest, OnlyWholeRecordsBecomeCursors) {
    const std::vector<std::uint8_t> two = Join({Record("c0.pic", 0, 0, false), Record("c1.pic", 0, 0, false)});
    // The count is the file size divided by 280, rounded down: 700 / 280 is 2.5 and gives 2, 560 +
    // 279 = 839 bytes still give 2, and 840 give 3. The surplus bytes are not zero, so reading
    // them as a record would not go unnoticed.
    const struct {
        std::vector<std::uint8_t> bytes;
        int count;
    } cases[] = {
        {two, 2},                                                               // 560 bytes
        {Join({two, std::vector<std::uint8_t>(140, 0x41)}), 2},                 // 700 bytes: the last 140 ignored
        {Join({two, std::vector<std::uint8_t>(279, 0x41)}), 2},
        {Join({two, Record("c2.pic", 0, 0, false)}), 3},
        {{}, 0},
    };
    for (const auto& c : cases) {
        WriteList(c.bytes);
        CRenderer& renderer = Start();
        renderer.LoadCursors(u"Cursors.cif");
        // SetCursor returns the number of loaded cursors, not the index it was given, so it serves
        // as the count here. With an empty list it returns 0 and the draw below produces nothing.
        EXPECT_EQ(renderer.SetCursor(0), c.count) << c.bytes.size();
        ClearCalls();
        renderer.DrawCursor();
        EXPECT_EQ(Draws().size(), c.count > 0 ? 1u : 0u) << c.bytes.size();
        // The renderer is released in each round, because the next Start must not build a second
        // one beside it.
        renderer.Shutdown();
        m_lpRenderer.reset();
    }
}

TEST_F(CursorTest, RecordsGiveTheNameHotSpotAndKind) {
    WriteList(Join({Record("c0.pic", 3, 7, false), Record("c2.pic", -2, 40, false)}));
    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    EXPECT_GE(renderer.FindImage(u"c0.pic"), 0);
    EXPECT_GE(renderer.FindImage(u"c2.pic"), 0);
    EXPECT_NE(renderer.GetImage(renderer.FindImage(u"c2.pic"))->lpTexture, nullptr);  // loaded at once

    CursorInfo info;
    const std::vector<std::uint8_t> bytes = Record("c2.pic", -2, 40, true);
    // A single record is decoded here without a renderer, with a negative hot spot to show that
    // the fields are signed.
    info.ReadRecord(bytes.data());
    EXPECT_STREQ(info.szFileName, "c2.pic");
    EXPECT_EQ(info.GetFileName(), u"c2.pic");
    EXPECT_EQ(info.nHotSpotX, -2);
    EXPECT_EQ(info.nHotSpotY, 40);
    EXPECT_EQ(info.bAnimated, 1);
    // ReadRecord decodes the bytes and goes no further: the image index stays at -1 and the image
    // pointer at null until the list is loaded through the renderer.
    EXPECT_EQ(info.nImage, -1);
    EXPECT_EQ(info.m_lpImage, nullptr);
}

TEST_F(CursorTest, ANameThatFillsItsFieldIsCutAt259Bytes) {
    // A 259-character relative path, and one more byte where the terminator should be.
    const std::string folder(200, 'd');
    // The lengths add up to the limit: 200 for the folder, 1 for the backslash, 54 + 4 for the
    // file name, 259 in all.
    const std::string file = std::string(54, 'f') + ".pic";
    const std::string name = folder + "\\" + file;
    ASSERT_EQ(name.size(), 259u);
    bvtest::MakeDirs(m_dir.file(folder));
    WritePng(m_dir.file(folder + "/" + file), 5, 5);
    // The X takes the 260th byte, so the field has no NUL and the reader has to end the name
    // itself. If the X were kept, the path would name a file that does not exist and the load
    // would fail.
    WriteList(Record(name + "X", 0, 0, false));

    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    EXPECT_EQ(renderer.SetCursor(0), 1);
    EXPECT_GE(renderer.FindImage(platform::FromUtf8(name)), 0);
    // No other picture is 5 by 5, so this shows that the file with the cut name was the one
    // loaded.
    EXPECT_EQ(DrawnSize(), std::make_pair(5.0f, 5.0f));

    CursorInfo info;
    const std::vector<std::uint8_t> bytes = Record(name + "X", 0, 0, false);
    info.ReadRecord(bytes.data());
    EXPECT_EQ(std::strlen(info.szFileName), 259u);
}

TEST_F(CursorTest, SetCursorSelectsHidesAndFallsBackToThePointer) {
    WriteList(Join({Record("c0.pic", 0, 0, false), Record("c1.pic", 0, 0, false), Record("c2.pic", 0, 0, false)}));
    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    EXPECT_EQ(DrawnSize(), std::make_pair(4.0f, 4.0f));

    EXPECT_EQ(renderer.SetCursor(2), 3);
    EXPECT_EQ(DrawnSize(), std::make_pair(8.0f, 8.0f));
    // With three cursors the valid indices are 0 to 2. Both 5 and the nearest invalid index, 3,
    // select cursor 0, seen by its 4 by 4 size.
    EXPECT_EQ(renderer.SetCursor(5), 3);  // not below the count: the pointer
    EXPECT_EQ(DrawnSize(), std::make_pair(4.0f, 4.0f));
    EXPECT_EQ(renderer.SetCursor(3), 3);
    EXPECT_EQ(DrawnSize(), std::make_pair(4.0f, 4.0f));

    // The draw is checked twice, because hiding must last beyond one frame. The return value is
    // the count of 3 here too.
    EXPECT_EQ(renderer.SetCursor(-1), 3);  // hidden until another index is set
    EXPECT_EQ(DrawnSize(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(DrawnSize(), std::make_pair(0.0f, 0.0f));
    renderer.SetCursor(1);
    EXPECT_EQ(DrawnSize(), std::make_pair(6.0f, 6.0f));

    // The enabled state is kept apart from the index: cursor 1 comes back at 6 by 6 without
    // another SetCursor.
    renderer.EnableCursor(false);  // hides without changing the index
    EXPECT_EQ(DrawnSize(), std::make_pair(0.0f, 0.0f));
    renderer.EnableCursor(true);
    EXPECT_EQ(DrawnSize(), std::make_pair(6.0f, 6.0f));
}

TEST_F(CursorTest, AnAnimatedCursorPlaysItsDefaultAnimation) {
    // The animation named default stands second in the table, so choosing it by position 0 would
    // play idle. It has two frames of 100 each.
    bvtest::WriteText(m_dir.file("anim.spt"), "idle,1\ndefault,2,100\n");
    WritePng(m_dir.file("anim.pic"), 16, 16);  // cells of 8 by 8
    WriteList(Join({Record("c0.pic", 0, 0, false), Record("anim.spt", 0, 0, true)}));
    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    EXPECT_EQ(renderer.FindImage(u"anim.spt"), -1);  // a sprite table, not an image
    ASSERT_EQ(m_sprites.GetSprites().size(), 1u);
    CSprite* sprite = m_sprites.GetSprites()[0];
    // Index 1 is the default line. The picture belongs to the table by name, anim.spt going with
    // anim.pic, and it is registered as an image while the table itself is not.
    EXPECT_EQ(sprite->m_nCurAnimIndex, 1);
    EXPECT_EQ(sprite->m_nImage, renderer.FindImage(u"anim.pic"));

    renderer.SetCursor(1);
    ClearCalls();
    renderer.DrawCursor();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].right - draws[0].left, 8.0f);
    EXPECT_FLOAT_EQ(draws[0].u0, 0.0f);

    // After 100 the first frame has run out and the second one shows. It begins 8 pixels into the
    // 16-pixel picture, so its left texture coordinate is 8 / 16 = 0.5.
    sprite->Update(100);  // the sprite manager advances it like any sprite
    ClearCalls();
    renderer.DrawCursor();
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].u0, 0.5f);
}

TEST_F(CursorTest, AMissingListOrCursorPictureIsReported) {
    CRenderer& renderer = Start();
    // The two failures are told apart by their text: a list that is missing, reported with its
    // file name, and further down a list that exists but names a picture that does not.
    const auto e = Thrown([&] { renderer.LoadCursors(u"Missing.cif"); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Curor info CIF file does not exist.");
    EXPECT_EQ(e->GetSource(), u"CRenderer");
    ASSERT_NE(e->GetParameters(), nullptr);
    EXPECT_EQ(std::u16string(e->GetParameters()->Get()), u"CIF Filename: \"Missing.cif\"");

    WriteList(Record("nothing.pic", 0, 0, false));
    // The same renderer is used after its first load failed, so a failed load must leave it able
    // to try again.
    const auto missing = Thrown([&] { renderer.LoadCursors(u"Cursors.cif"); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetDescription(), u"Cannot load image from file. Access denied or file does not exist.");
}

TEST_F(CursorTest, HotSpotsAreHeldWithinTheLargestPictureAndDrawnWithoutOverflow) {
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // Each hot spot coordinate is held to the range from -16384 to 16384 on its own. The limit
    // itself passes unchanged, 16385 is brought back to 16384, and small values such as 3 and -2
    // stay as they are.
    const struct {
        int hotX, hotY, heldX, heldY;
    } cases[] = {
        {kMin, kMax, -CursorInfo::kMaxHotSpot, CursorInfo::kMaxHotSpot},
        {kMax, kMin, CursorInfo::kMaxHotSpot, -CursorInfo::kMaxHotSpot},
        {16384, -16384, 16384, -16384},
        {16385, -16385, 16384, -16384},
        {3, -2, 3, -2},
    };
    for (const auto& c : cases) {
        CursorInfo info;
        const std::vector<std::uint8_t> bytes = Record("c0.pic", c.hotX, c.hotY, false);
        info.ReadRecord(bytes.data());
        EXPECT_EQ(info.nHotSpotX, c.heldX) << c.hotX;
        EXPECT_EQ(info.nHotSpotY, c.heldY) << c.hotY;
    }
    // Drawn far off the picture, still and animated: nothing to see, nothing overflows.
    bvtest::WriteText(m_dir.file("anim.spt"), "default 2 100 0\r\n");
    WritePng(m_dir.file("anim.pic"), 8, 4);
    // The smallest integer is held to -16384, and as the hot spot is subtracted from the mouse
    // position, the picture lands 16384 pixels to the right of and below the mouse. The largest
    // puts it equally far left and above. Both are well outside the 1024 by 768 device.
    WriteList(Join({Record("c0.pic", kMin, kMin, false), Record("anim.spt", kMax, kMax, true)}));
    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    // With the cursor enabled, an empty result comes from the position and not from a switched-off
    // cursor.
    renderer.EnableCursor(true);
    for (int i = 0; i < 2; ++i) {
        renderer.SetCursor(i);
        EXPECT_EQ(DrawnSize(), std::make_pair(0.0f, 0.0f)) << i;
    }
}

TEST_F(CursorTest, AListOfMoreThanAThousandCursorsIsRefused) {
    std::vector<std::uint8_t> bytes;
    const std::vector<std::uint8_t> record = Record("c0.pic", 0, 0, false);
    // The limit is met exactly: 1024 records of 280 bytes make 286720 bytes, and that list still
    // loads.
    for (int i = 0; i < 1024; ++i) bytes.insert(bytes.end(), record.begin(), record.end());
    WriteList(bytes);
    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    EXPECT_EQ(renderer.SetCursor(0), 1024);
    renderer.Shutdown();
    m_lpRenderer.reset();

    // One byte more is refused, although rounding down would again give 1024 whole records. The
    // size is therefore judged in bytes, before the division.
    WriteList(Join({bytes, std::vector<std::uint8_t>(1, 0)}));
    CRenderer& again = Start();
    const auto e = Thrown([&] { again.LoadCursors(u"Cursors.cif"); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cursor info CIF file is too large.");
    // A refused list leaves the new renderer without cursors, so the count is 0 and not a part of
    // the list.
    EXPECT_EQ(again.SetCursor(0), 0);
}

TEST_F(CursorTest, TheCursorIsDrawnInDevicePixelsAtItsNaturalSizeInTheScaledMode) {
    // A 4:3 desktop in the 800 by 600 mode: virtual draws are scaled, the cursor is not.
    platform::WindowHandle window = OpenWindow();
    // The window is 1024 by 768 and the mode 800 by 600, so virtual and device coordinates differ
    // and a cursor drawn in the wrong one would miss the expected edges.
    CRenderer& renderer = Start(window, 800, 600);
    WriteList(Record("c1.pic", 3, 5, false));
    renderer.LoadCursors(u"Cursors.cif");
    platform::synthetic::MouseMove(400, 300);
    Pump();
    // The window is a borderless popup at 0, 0, so screen and client coordinates agree. This is
    // asserted first, since the edges below are worked out from 400 and 300.
    const platform::Point mouse = platform::ScreenToClient(window, platform::GetCursorPos());
    ASSERT_EQ(mouse.x, 400);
    ASSERT_EQ(mouse.y, 300);

    ClearCalls();
    renderer.DrawCursor();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // The hot spot is subtracted from the mouse position: 400 - 3 = 397 and 300 - 5 = 295. The 6
    // by 6 picture then ends at 403 and 301.
    EXPECT_FLOAT_EQ(draws[0].left, 397.0f);
    EXPECT_FLOAT_EQ(draws[0].top, 295.0f);
    EXPECT_FLOAT_EQ(draws[0].right, 403.0f);
    EXPECT_FLOAT_EQ(draws[0].bottom, 301.0f);
    // The draw switches to device coordinates for itself; if it did not switch back, whatever is
    // drawn next would be placed unscaled.
    EXPECT_EQ(renderer.GetCoordMode(), CRenderer::kCoordVirtual);
}

TEST_F(CursorTest, AtTwelveEightyByEightHundredTheHotSpotLandsOnTheMousePixel) {
    // The desktop size is set before the renderer starts, so that it finds 1280 by 800 and
    // letterboxes the 1024 by 768 picture.
    platform::GfxRecordingSystem::Config().desktop = platform::GfxDisplayMode{1280, 800, 60, platform::FMT_X8R8G8B8};
    platform::WindowHandle window = OpenWindow();
    CRenderer& renderer = Start(window);
    ASSERT_TRUE(renderer.IsLetterboxed());
    const platform::Rect picture = renderer.GetPictureRect();
    // The picture is centred: (1280 - 1024) / 2 = 128 on the left and (800 - 768) / 2 = 16 at the
    // top.
    ASSERT_EQ(picture.left, 128);
    ASSERT_EQ(picture.top, 16);
    WriteList(Join({Record("c2.pic", 0, 0, false), Record("c1.pic", 2, 3, false)}));
    renderer.LoadCursors(u"Cursors.cif");
    platform::synthetic::MouseMove(500, 260);
    Pump();
    // Picture-relative device pixels, as the platform reports them for this window.
    const platform::Point mouse = platform::ScreenToClient(window, platform::GetCursorPos());

    // The cursor with hot spot 0, 0 checks the picture offset alone; the other adds a hot spot
    // with different x and y, so swapped coordinates would show.
    const struct {
        int cursor, hotX, hotY, size;
    } cases[] = {{0, 0, 0, 8}, {1, 2, 3, 6}};
    for (const auto& c : cases) {
        renderer.SetCursor(c.cursor);
        ClearCalls();
        renderer.DrawCursor();
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        // The mouse position counts from the picture's corner and the draw from the device's
        // corner, so the border is added. A reported x of 372 with hot spot 2 would give 372 - 2 +
        // 128 = 498.
        EXPECT_FLOAT_EQ(draws[0].left, static_cast<float>(mouse.x - c.hotX + picture.left)) << c.cursor;
        EXPECT_FLOAT_EQ(draws[0].top, static_cast<float>(mouse.y - c.hotY + picture.top)) << c.cursor;
        EXPECT_FLOAT_EQ(draws[0].right - draws[0].left, static_cast<float>(c.size)) << c.cursor;
        EXPECT_FLOAT_EQ(draws[0].bottom - draws[0].top, static_cast<float>(c.size)) << c.cursor;
        EXPECT_EQ(renderer.GetCoordMode(), CRenderer::kCoordVirtual);
    }
}

TEST_F(CursorTest, TheDemoContentCursorListLoads) {
    // The list is opened by a relative name, so the working directory has to be the content folder
    // for this test.
    ASSERT_TRUE(platform::SetCurrentDirectory(platform::FromUtf8(BV_BIN_DIR)));
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(std::string(BV_BIN_DIR) + "/Cursors.cif");
    ASSERT_FALSE(bytes.empty());
    CRenderer& renderer = Start();
    renderer.LoadCursors(u"Cursors.cif");
    const int count = renderer.SetCursor(0);
    // The expected count comes from the size of the file, so cursors can be added to the content
    // without changing this test.
    EXPECT_EQ(count, static_cast<int>(bytes.size() / CursorInfo::kRecordSize));
    for (int cursor = 0; cursor < count; ++cursor) {
        renderer.SetCursor(cursor);
        const auto size = DrawnSize();
        // A size above 0 shows that the cursor was loaded and drawn, without fixing the dimensions
        // of the pictures.
        EXPECT_GT(size.first, 0.0f) << cursor;
        EXPECT_GT(size.second, 0.0f) << cursor;
    }
}
