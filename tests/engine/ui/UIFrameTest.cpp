// Pictures and frames: static controls that the page never hits, the
// picture's size and source from its image, the nine pieces of a frame
// (sources, destinations and order), a frame covering its whole page, and
// the drawn alpha held within 0 to 255.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/UIFrame.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Quad;
using uitest::CatchException;

namespace {

// Checks what pictures and frames draw by rendering them onto the recording renderer and reading
// the image quads back. Most tests build the control without a page and pass the origin and fade
// straight to Render. Pages are used where hit testing or filling a page matters. The recorded
// calls are cleared before each drawing, and reading the quads with the image's index turns
// texture coordinates back into image pixels.
class UIFrameTest : public uictl::ControlsFixture {};

// One expected quad: source in image pixels, dest in screen pixels, both as left, top, right,
// bottom. The name only labels a failure.
struct Piece {
    const char* name;
    Rect source;
    Rect dest;
};

/// Checks the nine quads against the pieces, in order.
void ExpectPieces(const std::vector<Quad>& quads, const std::vector<Piece>& pieces, std::uint32_t alpha) {
    // Stops before the loop can index past the shorter list. It leaves only this helper, so the
    // calling test goes on.
    ASSERT_EQ(quads.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i].name);
        EXPECT_TRUE(uictl::SameRect(quads[i].source, pieces[i].source)) << uictl::RectText(quads[i].source);
        EXPECT_TRUE(uictl::SameRect(quads[i].dest, pieces[i].dest)) << uictl::RectText(quads[i].dest);
        // The image is drawn in white, so its own colours are kept, with the alpha in the top
        // byte: 200 gives 0xC8FFFFFF.
        EXPECT_EQ(quads[i].color, (alpha << 24) | 0x00FFFFFFu);
    }
}

TEST_F(UIFrameTest, PicturesAndFramesAreStaticAndNeverReceiveTheMouse) {
    const int img = MakeImage("pic.png", 64, 64);
    UIPage* page = ShowPage(u"page", Rect{0, 0, 1024, 768});
    auto picture = std::make_unique<UIPicture>(u"pic");
    auto frame = std::make_unique<UIFrame>(u"frame");
    EXPECT_TRUE(picture->m_bStatic);
    EXPECT_TRUE(frame->m_bStatic);
    picture->SetImage(img);
    frame->SetImage(img);
    // At 300 by 300 the frame covers the tested point (20, 20), as the 64 by 64 picture does, so
    // only their being static can let the probe win.
    frame->SetSize(300, 300);
    // Added before the probe under them, so they would win the hit test if they could be hit.
    page->AddControl(std::move(picture));
    page->AddControl(std::move(frame));
    auto* below = page->AddControl(std::make_unique<uitest::ProbeControl>(u"below", &m_log));
    below->m_Rect = Rect{0, 0, 400, 400};
    EXPECT_EQ(page->ControlAt(20, 20), below);
    m_log.clear();
    Click(20, 20);
    // Only the first and last entries are compared, so the probe may log other things between the
    // press and the release.
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log.front(), "below down b0 20,20");
    EXPECT_EQ(m_log.back(), "below up b0 20,20");
}

TEST_F(UIFrameTest, APictureTakesTheSizeOfItsImageAndDrawsAllOfItWithTheDrawnAlpha) {
    const int img = MakeImage("pic.png", 64, 32);
    UIPicture picture(u"pic");
    picture.SetPosition(10, 20);
    picture.SetImage(img);
    // The size is taken from the 64 by 32 image and laid out from the position (10, 20): 10 + 64 =
    // 74 and 20 + 32 = 52.
    EXPECT_EQ(picture.m_Rect.right, 74);
    EXPECT_EQ(picture.m_Rect.bottom, 52);
    EXPECT_TRUE(uictl::SameRect(picture.m_SrcRect, Rect{0, 0, 64, 32}));

    struct Case {
        int transparency, fade;
        std::uint32_t alpha;
    };
    // The alpha is 255 less transparency and fade, held within a byte: 255 - 5 - 50 = 200, 255 -
    // 255 - 1 = -1 becomes 0, and 255 + 9 = 264 becomes 255.
    for (const Case& c : {Case{0, 0, 255}, Case{5, 50, 200}, Case{255, 1, 0}, Case{-9, 0, 255}}) {
        SCOPED_TRACE(testing::Message() << c.transparency << "/" << c.fade);
        picture.m_nTransparency = c.transparency;
        ClearDraws();
        picture.Render(100, 200, c.fade);
        const std::vector<Quad> quads = Quads(img);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{110, 220, 174, 252})) << uictl::RectText(quads[0].dest);
        EXPECT_TRUE(uictl::SameRect(quads[0].source, Rect{0, 0, 64, 32})) << uictl::RectText(quads[0].source);
        EXPECT_EQ(quads[0].color >> 24, c.alpha);
    }

    // A part of the image, when the creator sets the source, is stretched over the rectangle.
    picture.m_nTransparency = 0;
    // A 16 by 16 part fills the unchanged 64 by 32 rectangle, so it is stretched four times across
    // and twice down.
    picture.m_SrcRect = Rect{16, 8, 32, 24};
    ClearDraws();
    picture.Render(0, 0, 0);
    ASSERT_EQ(Quads(img).size(), 1u);
    EXPECT_TRUE(uictl::SameRect(Quads(img)[0].source, Rect{16, 8, 32, 24}));
    EXPECT_TRUE(uictl::SameRect(Quads(img)[0].dest, Rect{10, 20, 74, 52}));

    // -1 keeps the size and draws nothing; an unknown image is refused.
    picture.SetImage(-1);
    // Taking the image away leaves the old rectangle in place, so the empty drawing below is due
    // to the missing image and not to a zero size.
    EXPECT_EQ(picture.GetWidth(), 64);
    ClearDraws();
    picture.Render(0, 0, 0);
    EXPECT_TRUE(Quads().empty());
    // No image is registered under this index. Unlike -1, which means no image, it raises an
    // exception quoting the failed condition.
    auto e = CatchException([&] { picture.SetImage(img + 3); });
    ASSERT_NE(e, nullptr);
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"\"lpImgInfo != NULL\""), std::u16string::npos);
}

TEST_F(UIFrameTest, AFrameDrawsNinePiecesUnscaledCornersFirstAndTheCentreLast) {
    const int img = MakeImage("frame.png", 64, 64);
    UIFrame frame(u"frame");
    EXPECT_EQ(frame.m_nCornerWidth, 10);
    EXPECT_EQ(frame.m_nCornerHeight, 10);
    EXPECT_FALSE(frame.m_bFillPage);
    frame.SetImage(img);
    EXPECT_EQ(frame.GetWidth(), 64);
    frame.SetPosition(30, 40);
    // Must follow SetImage, which gives the frame the size of its image, 64 by 64 here.
    frame.SetSize(200, 100);
    frame.m_nCornerWidth = 12;
    frame.m_nCornerHeight = 8;

    ClearDraws();
    // Corners keep their 12 by 8 pixels. The strips between them stretch: 64 - 2 * 12 = 40 source
    // pixels cover 176 across, and 64 - 2 * 8 = 48 cover 84 down. The quads come as the top row,
    // the bottom row, left, right and then the centre.
    frame.Render(100, 50, 0);
    // D = (130, 90)-(330, 190); X1 142, X2 318, X3 330; Y1 98, Y2 182, Y3 190.
    ExpectPieces(Quads(img),
                 {
                     {"top-left", {0, 0, 12, 8}, {130, 90, 142, 98}},
                     {"top", {12, 0, 52, 8}, {142, 90, 318, 98}},
                     {"top-right", {52, 0, 64, 8}, {318, 90, 330, 98}},
                     {"bottom-left", {0, 56, 12, 64}, {130, 182, 142, 190}},
                     {"bottom", {12, 56, 52, 64}, {142, 182, 318, 190}},
                     {"bottom-right", {52, 56, 64, 64}, {318, 182, 330, 190}},
                     {"left", {0, 8, 12, 56}, {130, 98, 142, 182}},
                     {"right", {52, 8, 64, 56}, {318, 98, 330, 182}},
                     {"centre", {12, 8, 52, 56}, {142, 98, 318, 182}},
                 },
                 255);
}

TEST_F(UIFrameTest, AFrameThatFillsItsPageCoversThePageRectangleWhateverItsOwn) {
    const int img = MakeImage("frame.png", 128, 128);
    UIPage* page = m_manager->CreatePage(u"sld", 262, 264, 500, 240, 2);
    auto frame = std::make_unique<UIFrame>(u"bk");
    frame->SetImage(img);
    frame->SetPosition(0, 0);
    // The frame's own rectangle is empty, so the destinations below can only come from the page.
    frame->SetSize(0, 0);
    frame->m_nCornerWidth = 55;
    frame->m_nCornerHeight = 55;
    frame->m_bFillPage = true;
    frame->m_nTransparency = 30;
    // The frame has to belong to the page before it is drawn, since the page supplies the
    // rectangle to fill.
    page->AddControl(std::move(frame));
    page->SetFadeAlpha(25);

    ClearDraws();
    // The page hands its fade on to the frame, giving an alpha of 255 - 30 - 25 = 200. With
    // corners of 55, only 128 - 110 = 18 image pixels, 55 to 73, are left to stretch in each
    // direction.
    page->Render();
    // The page (262, 264)-(762, 504), not moved again by the page origin.
    ExpectPieces(Quads(img),
                 {
                     {"top-left", {0, 0, 55, 55}, {262, 264, 317, 319}},
                     {"top", {55, 0, 73, 55}, {317, 264, 707, 319}},
                     {"top-right", {73, 0, 128, 55}, {707, 264, 762, 319}},
                     {"bottom-left", {0, 73, 55, 128}, {262, 449, 317, 504}},
                     {"bottom", {55, 73, 73, 128}, {317, 449, 707, 504}},
                     {"bottom-right", {73, 73, 128, 128}, {707, 449, 762, 504}},
                     {"left", {0, 55, 55, 73}, {262, 319, 317, 449}},
                     {"right", {73, 55, 128, 73}, {707, 319, 762, 449}},
                     {"centre", {55, 55, 73, 73}, {317, 319, 707, 449}},
                 },
                 200);

    // Without a page the flag has nothing to fill: the control's own rectangle is used.
    UIFrame loose(u"loose");
    loose.SetImage(img);
    loose.SetSize(200, 200);
    loose.m_bFillPage = true;
    ClearDraws();
    // The own rectangle is moved by the origin as usual, and the default corner of 10 makes the
    // first piece (10, 10)-(20, 20).
    loose.Render(10, 10, 0);
    ASSERT_EQ(Quads(img).size(), 9u);
    EXPECT_TRUE(uictl::SameRect(Quads(img)[0].dest, Rect{10, 10, 20, 20}));
}

TEST_F(UIFrameTest, AFramesAlphaIsHeldInTheByteRangeAndWithoutAnImageNothingIsDrawn) {
    const int img = MakeImage("frame.png", 64, 64);
    UIFrame frame(u"frame");
    frame.SetImage(img);
    frame.SetSize(100, 100);
    // 255 - 100 - 200 = -45 is held at 0, and 255 + 50 + 50 = 355 at 255. Without the limits these
    // values would spill out of the colour's top byte.
    for (const auto& [transparency, fade, alpha] :
         std::vector<std::tuple<int, int, std::uint32_t>>{{0, 0, 255}, {100, 200, 0}, {-50, -50, 255}, {0, 55, 200}}) {
        frame.m_nTransparency = transparency;
        ClearDraws();
        frame.Render(0, 0, fade);
        const std::vector<Quad> quads = Quads(img);
        // All nine pieces are drawn even when the alpha is 0; a fully transparent frame is not
        // skipped.
        ASSERT_EQ(quads.size(), 9u);
        for (const Quad& q : quads) EXPECT_EQ(q.color >> 24, alpha) << transparency << "/" << fade;
    }
    UIFrame bare(u"bare");
    // The size is set so that the empty result comes from the missing image alone.
    bare.SetSize(100, 100);
    ClearDraws();
    bare.Render(0, 0, 0);
    EXPECT_TRUE(Quads().empty());
}

}  // namespace
