// The renderer's image registry on the recording graphics double:
// registration by name, texture creation and its size rules, sprite sheets
// cut into 512 by 512 textures, companion-file alpha of palette images, the
// 16-bit pixel conversions, unloading and the failures.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/CImageNameMap.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/image/Image.h"
#include "tests/engine/graphics/RecordingRendererFixture.h"

using namespace platform;
using namespace gfxtest;

namespace {

using ImageRegistryTest = RecordingRendererTest;

/// The 32-bit pixel at (x, y) of a texture's level 0.
std::uint32_t TexturePixel(GfxTexture* texture, int x, int y) {
    // The lock, the description and the unlock all address level 0, and the pixel is copied out
    // before UnlockRect because the pointer in locked.bits is good only while the lock is held.
    // GfxReadPixel turns the stored format into 0xAARRGGBB, so callers compare against one
    // notation whatever format the renderer chose.
    GfxLockedRect locked;
    // A failed lock returns a value that no test here expects, so the caller's comparison fails
    // instead of the code reading through an unset pointer.
    if (GfxFailed(texture->LockRect(0, &locked, nullptr, LOCK_READONLY))) return 0xDEADBEEFu;
    GfxSurfaceDesc desc;
    texture->GetLevelDesc(0, &desc);
    // Rows are stepped by the pitch, which may be larger than width times bytes per pixel;
    // computing it from the width could land in the wrong row.
    const auto* row = static_cast<const std::uint8_t*>(locked.bits) + y * locked.pitch;
    const std::uint32_t argb = GfxReadPixel(row + x * static_cast<int>(GfxBytesPerPixel(desc.format)), desc.format);
    texture->UnlockRect(0);
    return argb;
}

// The name alone decides identity: a repeated name gives back the existing index and adds no
// record, even when the load flag, the image flag and the frame size all differ.
TEST_F(ImageRegistryTest, SameNameTwiceKeepsTheFirstRegistration) {
    CRenderer& renderer = Init(1024, 768);
    const std::u16string name = SolidImage("a.png", 16, 8);
    const int first = renderer.LoadImage(name, false, false);
    const int frame[2] = {4, 4};
    const int second = renderer.LoadImage(name, true, true, frame);
    EXPECT_EQ(first, second);
    EXPECT_EQ(renderer.GetImageCount(), 1);
    // The second call's arguments were ignored: no texture, no flag, no frame size.
    EXPECT_EQ(renderer.GetImage(first)->bFlag, 0);
    EXPECT_EQ(renderer.GetImage(first)->bSplit, 0);
}

TEST_F(ImageRegistryTest, RegistrationRecordsTheFile) {
    CRenderer& renderer = Init(1024, 768);
    const int img = renderer.LoadImage(SolidImage("pic.png", 20, 10), false, true);
    // Registered without a texture until it is used.
    EXPECT_EQ(renderer.GetImageCount(), 1);
    ImgInfo* info = renderer.GetImage(img);  // creates the texture
    EXPECT_EQ(info->nWidth, 20);
    EXPECT_EQ(info->nHeight, 10);
    EXPECT_EQ(info->bFlag, 1);
    EXPECT_EQ(std::u16string(info->szFileName), u"pic.png");
    EXPECT_NE(info->lpTexture, nullptr);
    // The record keeps two sizes: nWidth and nHeight are the file's own, 20 by 10, while the
    // texture has each side raised to the next power of two, 32 by 16.
    EXPECT_EQ(info->nTexWidth, 32);
    EXPECT_EQ(info->nTexHeight, 16);
}

TEST_F(ImageRegistryTest, LoadNowCreatesTheTextureAtOnce) {
    CRenderer& renderer = Init(1024, 768);
    // Whatever Init recorded is dropped, so the CreateTexture counts below include only what the
    // images cause.
    Device()->ClearCalls();
    const int lazy = renderer.LoadImage(SolidImage("lazy.png", 4, 4), false);
    EXPECT_TRUE(Device()->CallsNamed("CreateTexture").empty());
    const int now = renderer.LoadImage(SolidImage("now.png", 4, 4), true);
    // Indices follow the order of registration from 0, whether or not the image has a texture yet.
    EXPECT_EQ(lazy, 0);
    EXPECT_EQ(now, 1);
    EXPECT_EQ(Device()->CallsNamed("CreateTexture").size(), 1u);
    renderer.GetImage(lazy);
    EXPECT_EQ(Device()->CallsNamed("CreateTexture").size(), 2u);
    renderer.GetImage(lazy);  // loaded once
    EXPECT_EQ(Device()->CallsNamed("CreateTexture").size(), 2u);
}

// Registration compares names exactly, while FindImage folds case. Both files have the same
// content, so the test does not depend on the file system telling the two names apart.
TEST_F(ImageRegistryTest, NamesDifferingInCaseAreTwoImagesButFindImageIgnoresCase) {
    CRenderer& renderer = Init(1024, 768);
    SolidImage("img.png", 4, 4);
    SolidImage("IMG.png", 4, 4);
    const int lower = renderer.LoadImage(u"img.png", false);
    const int upper = renderer.LoadImage(u"IMG.png", false);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(renderer.GetImageCount(), 2);
    // Both records match once case is folded, and the one registered first wins. The result is not
    // the closest spelling: u"IMG.PNG" looks more like the second name but still gives the first.
    EXPECT_EQ(renderer.FindImage(u"IMG.PNG"), lower);
    EXPECT_EQ(renderer.FindImage(u"img.png"), lower);
    EXPECT_EQ(renderer.FindImage(u"other.png"), -1);
}

TEST_F(ImageRegistryTest, FindImageFoldsOnlyAsciiLetters) {
    CRenderer& renderer = Init(1024, 768);
    const int img = renderer.LoadImage(SolidImage("\xC3\xA9t\xC3\xA9.png", 4, 4), false);  // "été.png"
    // Only the t and the extension change case here, so folding ASCII letters is enough. In the
    // next look-up the accented letters are capitals too (U+00C9 against U+00E9); those are
    // compared as they are and nothing matches.
    EXPECT_EQ(renderer.FindImage(u"\u00E9T\u00E9.PNG"), img);
    EXPECT_EQ(renderer.FindImage(u"\u00C9T\u00C9.PNG"), -1);
}

// The sheet holds 1024 / 128 = 8 columns and 256 / 128 = 2 rows, so 16 frames. A texture takes 3
// by 3 = 9 of them, which leaves 7 for the second.
TEST_F(ImageRegistryTest, SheetOf1024x256WithFrames128IsCutIntoTwoTextures) {
    CRenderer& renderer = Init(1024, 768);
    const int frame[2] = {128, 128};
    const int img = renderer.LoadImage(SolidImage("sheet.png", 1024, 256), true, false, frame);
    ImgInfo* info = renderer.GetImage(img);
    ASSERT_EQ(info->bSplit, 1);
    EXPECT_EQ(info->lpTexture, nullptr);
    ASSERT_EQ(info->m_SplitTextures.size(), 2u);
    ASSERT_EQ(info->m_SplitInfo.size(), 16u);
    int perTexture[2] = {0, 0};
    // nTexture is the position in m_SplitTextures of the texture that holds the frame.
    for (const auto& split : info->m_SplitInfo) ++perTexture[split->nTexture];
    EXPECT_EQ(perTexture[0], 9);
    EXPECT_EQ(perTexture[1], 7);

    // Three to a row (a fourth would end exactly at 512), three rows to a texture.
    const Rect expectedTex[] = {{0, 0, 128, 128},     {128, 0, 256, 128},   {256, 0, 384, 128},
                                {0, 128, 128, 256},   {128, 128, 256, 256}, {256, 128, 384, 256},
                                {0, 256, 128, 384},   {128, 256, 256, 384}, {256, 256, 384, 384},
                                {0, 0, 128, 128}};
    // Ten frames are enough to see the change of texture: the tenth starts again at the origin,
    // this time of the second texture. TexRect therefore means nothing without nTexture.
    for (int i = 0; i < 10; ++i) {
        const SplitInfo& s = *info->m_SplitInfo[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.TexRect.left, expectedTex[i].left) << i;
        EXPECT_EQ(s.TexRect.top, expectedTex[i].top) << i;
        EXPECT_EQ(s.TexRect.right, expectedTex[i].right) << i;
        EXPECT_EQ(s.TexRect.bottom, expectedTex[i].bottom) << i;
    }
    // Frames are taken from the sheet row by row.
    const SplitInfo& ninth = *info->m_SplitInfo[9];
    // ImgRect is the frame's place in the original sheet. Index 9 is 1 x 8 + 1, so row 1 and
    // column 1, which puts its corner at (128, 128).
    EXPECT_EQ(ninth.ImgRect.left, 128);
    EXPECT_EQ(ninth.ImgRect.top, 128);
    EXPECT_EQ(ninth.ImgRect.right, 256);
    EXPECT_EQ(ninth.ImgRect.bottom, 256);
    // The nested Info describes the 512 by 512 texture rather than the sheet or the frame. Its
    // lpTexture stays null; the texture itself is reached through nTexture and m_SplitTextures.
    EXPECT_EQ(ninth.Info.nWidth, 512);
    EXPECT_EQ(ninth.Info.nHeight, 512);
    EXPECT_EQ(ninth.Info.nTexWidth, 512);
    EXPECT_EQ(ninth.Info.nTexHeight, 512);
    EXPECT_EQ(ninth.Info.lpTexture, nullptr);
    GfxSurfaceDesc desc;
    info->m_SplitTextures[1]->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, 512u);
    EXPECT_EQ(desc.height, 512u);
}

TEST_F(ImageRegistryTest, SplitFramesCarryTheirPixels) {
    CRenderer& renderer = Init(1024, 768);
    // A 600 by 100 sheet of 100 by 100 frames, each frame its own colour.
    std::vector<std::uint32_t> pixels(600 * 100);
    // Frame i is filled with blue value i + 1, from 1 to 6, so a frame copied to the wrong place
    // shows up as a wrong number and no frame can be mistaken for an empty black area.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x) pixels[static_cast<std::size_t>(y * 600 + x)] = 0xFF000000u | static_cast<std::uint32_t>(x / 100 + 1);
    ASSERT_TRUE(bvtest::WritePng(m_dir.file("strip.png"), 600, 100, pixels));
    const int frame[2] = {100, 100};
    ImgInfo* info = renderer.GetImage(renderer.LoadImage(u"strip.png", true, false, frame));
    ASSERT_EQ(info->m_SplitInfo.size(), 6u);
    // Four to a row (100 + 4 x 100 < 512), then a second row.
    EXPECT_EQ(info->m_SplitTextures.size(), 1u);
    for (int i = 0; i < 6; ++i) {
        const SplitInfo& s = *info->m_SplitInfo[static_cast<std::size_t>(i)];
        // The pixel is found through the frame's own nTexture and TexRect, so the check holds for
        // any packing of the frames. The sample at offset (50, 50) is the middle of the 100 by 100
        // frame.
        GfxTexture* texture = info->m_SplitTextures[static_cast<std::size_t>(s.nTexture)];
        EXPECT_EQ(TexturePixel(texture, s.TexRect.left + 50, s.TexRect.top + 50), 0xFF000000u | static_cast<std::uint32_t>(i + 1)) << i;
    }
}

// Cutting needs at least one side of 512 or more, a frame that is not empty and fits a 512 by 512
// texture, and no more than 4096 frames. If one of these fails, the frame size is disregarded and
// the image gets a single texture.
TEST_F(ImageRegistryTest, SmallSheetsAndLargeFramesAreNotSplit) {
    CRenderer& renderer = Init(1024, 768);
    struct Case {
        const char* name;
        int width, height, frameWidth, frameHeight;
        bool split;
    };
    // The cases sit on both sides of each limit: 511 against 512 for the sheet, 513 for a frame
    // that is one pixel too wide, and 4096 against 4097 for the frame count. A frame width of 0
    // must also be handled, since no column count can be derived from it.
    const Case cases[] = {
        {"small.png", 511, 511, 64, 64, false},
        {"wide.png", 512, 64, 64, 64, true},   // exactly 512 wide is split
        {"high.png", 64, 512, 64, 64, true},
        {"bigframe.png", 1024, 1024, 513, 128, false},
        {"emptyframe.png", 1024, 64, 0, 64, false},
        {"tinyframes.png", 1024, 64, 1, 1, false},  // 65536 frames: one texture instead
        {"manyframes.png", 4096, 1, 1, 1, true},    // 4096 frames, the most a sheet is cut into
        {"toomany.png", 4097, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        const int frame[2] = {c.frameWidth, c.frameHeight};
        ImgInfo* info = renderer.GetImage(renderer.LoadImage(SolidImage(c.name, c.width, c.height), true, false, frame));
        EXPECT_EQ(info->bSplit != 0, c.split) << c.name;
        // The two forms of storage exclude each other: a cut sheet has m_SplitTextures and a null
        // lpTexture, an uncut one has lpTexture and no frame records. Code that draws has to look
        // at bSplit first.
        if (c.split) {
            EXPECT_EQ(info->lpTexture, nullptr) << c.name;
            EXPECT_FALSE(info->m_SplitTextures.empty()) << c.name;
        } else {
            EXPECT_NE(info->lpTexture, nullptr) << c.name;
            EXPECT_TRUE(info->m_SplitInfo.empty()) << c.name;
        }
    }
}

TEST_F(ImageRegistryTest, TextureSizeIsRoundedUpToPowersOfTwo) {
    CRenderer& renderer = Init(1024, 768);
    ImgInfo* info = renderer.GetImage(renderer.LoadImage(SolidImage("wide.png", 600, 300), true));
    EXPECT_EQ(info->nWidth, 600);
    EXPECT_EQ(info->nHeight, 300);
    EXPECT_EQ(info->nTexWidth, 1024);
    EXPECT_EQ(info->nTexHeight, 512);
    // The picture is not scaled: it lies in the texture's top-left corner.
    EXPECT_EQ(TexturePixel(info->lpTexture, 599, 299), 0xFFFFFFFFu);
    // Column 600 is the first one to the right of the picture. The padding has alpha 0, so it
    // stays invisible if it is sampled.
    EXPECT_EQ(TexturePixel(info->lpTexture, 600, 0) >> 24, 0u);
}

TEST_F(ImageRegistryTest, TooWideImageIsScaledToTheMaximumTextureSize) {
    // The limits are lowered before Init, so the renderer works with them from the start.
    Config().caps.maxTextureWidth = 256;
    Config().caps.maxTextureHeight = 256;
    CRenderer& renderer = Init(1024, 768);
    std::vector<std::uint32_t> pixels(512 * 64, 0xFF0000FFu);
    for (int y = 0; y < 64; ++y)
        for (int x = 256; x < 512; ++x) pixels[static_cast<std::size_t>(y * 512 + x)] = 0xFFFF0000u;
    ASSERT_TRUE(bvtest::WritePng(m_dir.file("long.png"), 512, 64, pixels));
    ImgInfo* info = renderer.GetImage(renderer.LoadImage(u"long.png", true));
    // The record still reports the file's width of 512 although the texture is only 256 wide. Each
    // side is limited separately: the height of 64 fits and is kept, so the picture is squeezed in
    // one direction.
    EXPECT_EQ(info->nWidth, 512);
    EXPECT_EQ(info->nTexWidth, 256);
    EXPECT_EQ(info->nTexHeight, 64);
    // Scaled down: the left half blue, the right half red.
    EXPECT_EQ(TexturePixel(info->lpTexture, 10, 10), 0xFF0000FFu);
    // The colours meet at texture column 128 after scaling. Columns 10 and 250 are far from it, so
    // blending at the seam cannot change the result.
    EXPECT_EQ(TexturePixel(info->lpTexture, 250, 10), 0xFFFF0000u);
}

/// Writes a palette image (every pixel palette colour 0, 0x00336699) and its companion.
void WritePaletteWithCompanion(const bvtest::TempDir& dir, const std::vector<std::uint32_t>& companion) {
    // The image is one row high and as wide as the companion list, so each companion entry sets
    // the alpha of exactly one pixel. The companion's name is the image's name with an "a" added.
    // A failed ASSERT in here leaves only this helper, and the calling test goes on.
    const int width = static_cast<int>(companion.size());
    ASSERT_TRUE(bvtest::WriteBmp8(dir.file("pal.pic"), width, 1, std::vector<std::uint8_t>(companion.size(), 0),
                                  {0x00336699u, 0x00FFFFFFu}));
    ASSERT_TRUE(bvtest::WritePng(dir.file("pal.pica"), width, 1, companion));
}

TEST_F(ImageRegistryTest, PaletteImageTakesItsAlphaFromTheCompanion) {
    CRenderer& renderer = Init(1024, 768);
    // The exact alpha values below need 8 bits of alpha; in a 16-bit format they would come back
    // rounded.
    ASSERT_EQ(renderer.GetTextureFormat(), FMT_A8R8G8B8);
    WritePaletteWithCompanion(m_dir, {0xFFFFFFFFu, 0xFF000000u, 0xFF1E1E00u, 0xFF808080u});
    ImgInfo* info = renderer.GetImage(renderer.LoadImage(u"pal.pic", true));
    EXPECT_EQ(info->bPalette, 1);
    EXPECT_EQ(info->Format, FMT_A8R8G8B8);
    EXPECT_EQ(TexturePixel(info->lpTexture, 0, 0), 0xFF336699u);  // white: opaque
    EXPECT_EQ(TexturePixel(info->lpTexture, 1, 0), 0x00336699u);  // black: clear
    EXPECT_EQ(TexturePixel(info->lpTexture, 2, 0), 0x14336699u);  // (30 + 30 + 0) / 3 = 20
    EXPECT_EQ(TexturePixel(info->lpTexture, 3, 0), 0x80336699u);
}

// The palette entries are given with a zero top byte, yet the pixels come out with alpha 255.
// Without a companion file a palette image is therefore fully opaque, and its absence is no error.
TEST_F(ImageRegistryTest, PaletteImageWithoutCompanionKeepsItsOwnAlpha) {
    CRenderer& renderer = Init(1024, 768);
    ASSERT_TRUE(bvtest::WriteBmp8(m_dir.file("lone.pic"), 2, 1, {0, 1}, {0x00336699u, 0x00FFFFFFu}));
    ImgInfo* info = renderer.GetImage(renderer.LoadImage(u"lone.pic", true));
    EXPECT_EQ(TexturePixel(info->lpTexture, 0, 0), 0xFF336699u);
    EXPECT_EQ(TexturePixel(info->lpTexture, 1, 0), 0xFFFFFFFFu);
}

TEST_F(ImageRegistryTest, CompanionAlphaIsQuantisedIn16BitFormats) {
    CRenderer& renderer = Init(1024, 768);
    WritePaletteWithCompanion(m_dir, {0xFFFFFFFFu, 0xFFF0F0F0u, 0xFF000000u, 0xFF888888u});
    ImgInfo record;
    // The size of the literal includes its terminator, so 8 units are copied and the name ends
    // properly. The record is filled by hand and never registered; it carries the name and size
    // that go with the surface.
    std::memcpy(record.szFileName, u"pal.pic", sizeof(u"pal.pic"));
    record.nWidth = 4;
    record.nHeight = 1;

    struct Case {
        GfxFormat format;
        std::uint32_t alpha[4];
    };
    // A1R5G5B5: only grey 255 keeps the pixel visible. A4R4G4B4: the grey in 4 bits.
    const Case cases[] = {
        {FMT_A1R5G5B5, {255, 0, 0, 0}},
        {FMT_A4R4G4B4, {255, 238, 0, 136}},
        {FMT_A8R8G8B8, {255, 240, 0, 136}},
    };
    // In A4R4G4B4, grey 240 becomes 240 x 15 / 255 = 14 and reads back as 14 x 17 = 238, while 136
    // becomes 8 and returns as 136 exactly. In A1R5G5B5 even 240 falls to 0.
    for (const Case& c : cases) {
        GfxSurface* surface = GfxCreateMemorySurface(4, 1, c.format, POOL_SCRATCH);
        ASSERT_NE(surface, nullptr);
        GfxLockedRect locked;
        ASSERT_TRUE(GfxSucceeded(surface->LockRect(&locked, nullptr, 0)));
        // The pixels start white with alpha 0, so an alpha other than 0 afterwards can come only
        // from the companion. White is all ones in each format, which lets the colour be compared
        // exactly at every depth.
        for (int x = 0; x < 4; ++x)
            GfxWritePixel(static_cast<std::uint8_t*>(locked.bits) + x * static_cast<int>(GfxBytesPerPixel(c.format)),
                          c.format, 0x00FFFFFFu);
        // The surface is unlocked before it is handed to ApplyAlphaFile, which has to change the
        // same pixels.
        surface->UnlockRect();

        renderer.ApplyAlphaFile(surface, &record);

        ASSERT_TRUE(GfxSucceeded(surface->LockRect(&locked, nullptr, LOCK_READONLY)));
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t argb = GfxReadPixel(
                static_cast<const std::uint8_t*>(locked.bits) + x * static_cast<int>(GfxBytesPerPixel(c.format)),
                c.format);
            EXPECT_EQ(argb >> 24, c.alpha[x]) << "format " << c.format << " pixel " << x;
            EXPECT_EQ(argb & 0xFFFFFFu, 0xFFFFFFu) << "the colour stays";
        }
        surface->UnlockRect();
        surface->Release();
    }
}

TEST(PackColor16Test, PacksAndUnpacksEachFormat) {
    struct Case {
        GfxFormat format;
        std::uint32_t argb;
        std::uint16_t packed;
        std::uint32_t unpacked;
    };
    // Channels are cut down by integer division, so packing loses detail and unpacking does not
    // restore the input: 128 becomes 15 in five bits and returns as 15 x 255 / 31 = 123, or 0x7B.
    // That is why each case lists the unpacked colour separately. A format outside the supported
    // ones gives 0 in both directions.
    const Case cases[] = {
        {FMT_A1R5G5B5, 0xFFFFFFFFu, 0xFFFF, 0xFFFFFFFFu},
        {FMT_A1R5G5B5, 0xFE808080u, 0x3DEF, 0x007B7B7Bu},  // alpha below 255 clears the bit; 128 x 31 / 255 = 15
        {FMT_X1R5G5B5, 0xFFFF0000u, 0xFC00, 0xFFFF0000u},
        {FMT_A4R4G4B4, 0x80FF4000u, 0x7F30, 0x77FF3300u},  // 128 x 15 / 255 = 7; 64 x 15 / 255 = 3
        {FMT_X4R4G4B4, 0xFF00FF00u, 0xF0F0, 0xFF00FF00u},
        {FMT_A8R3G3B2, 0x40FFFFFFu, 0x40FF, 0x40FFFFFFu},
        {FMT_A8R3G3B2, 0xFF808080u, 0xFF6D, 0xFF6D6D55u},  // 3, 3, 1: 3 x 255 / 7 = 109, 1 x 85
        {FMT_R5G6B5, 0xFFFFFFFFu, 0x0000, 0x00000000u},    // not one of the alpha formats
        {FMT_A8R8G8B8, 0xFFFFFFFFu, 0x0000, 0x00000000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRenderer::PackColor16(c.argb, c.format), c.packed) << std::hex << c.argb << " format " << c.format;
        // Unpacking starts from the table's packed value, not from the result of PackColor16, so
        // two errors that cancel each other would still be noticed.
        EXPECT_EQ(CRenderer::UnpackColor16(c.packed, c.format), c.unpacked) << std::hex << c.packed << " format "
                                                                            << c.format;
    }
    // The channel expansions at their extremes.
    EXPECT_EQ(CRenderer::UnpackColor16(0x8421, FMT_A1R5G5B5), 0xFF080808u);  // 1 x 255 / 31 = 8
    // A 4-bit channel is widened by 255 / 15 = 17, so 1 becomes 0x11 and 15 becomes exactly 0xFF.
    EXPECT_EQ(CRenderer::UnpackColor16(0x1111, FMT_A4R4G4B4), 0x11111111u);
    EXPECT_EQ(CRenderer::UnpackColor16(0x0025, FMT_A8R3G3B2), 0x00242455u);  // 1, 1, 1
}

TEST_F(ImageRegistryTest, UnloadKeepsTheRegistration) {
    CRenderer& renderer = Init(1024, 768);
    const int img = renderer.LoadImage(SolidImage("u.png", 8, 8), true);
    // An index of -1 is accepted and does nothing, unlike in GetImage, where it fails the
    // assertion.
    renderer.UnloadImage(-1);  // nothing
    EXPECT_NE(renderer.GetImage(img)->lpTexture, nullptr);
    renderer.UnloadImage(img);
    EXPECT_EQ(renderer.GetImageCount(), 1);
    // Unloading drops the texture but not the name or the index, so an index kept by a caller
    // stays valid. Loading the name again finds the old record, and the next GetImage creates the
    // texture.
    EXPECT_EQ(renderer.LoadImage(u"u.png", false), img);
    ImgInfo* info = renderer.GetImage(img);  // loaded again
    EXPECT_NE(info->lpTexture, nullptr);
    EXPECT_EQ(info->nWidth, 8);
}

TEST_F(ImageRegistryTest, UnloadedSheetIsRebuiltWhole) {
    CRenderer& renderer = Init(1024, 768);
    const int frame[2] = {128, 128};
    const int img = renderer.LoadImage(SolidImage("sheet.png", 1024, 256), true, false, frame);
    ImgInfo* info = renderer.GetImage(img);
    renderer.UnloadImage(img);
    // The record is read through the pointer obtained earlier, because calling GetImage here would
    // already rebuild the textures. Both slots remain in the list and are only set to null.
    ASSERT_EQ(info->m_SplitTextures.size(), 2u);
    EXPECT_EQ(info->m_SplitTextures[0], nullptr);
    EXPECT_EQ(info->m_SplitTextures[1], nullptr);
    EXPECT_EQ(info->m_SplitInfo.size(), 16u);  // frame records stay

    EXPECT_EQ(renderer.GetImage(img), info);
    // Rebuilding must fill the existing slots. If it appended instead, there would be 4 textures
    // and 32 frame records, and the nTexture values of the old records would point at empty slots.
    ASSERT_EQ(info->m_SplitTextures.size(), 2u);
    EXPECT_NE(info->m_SplitTextures[0], nullptr);
    EXPECT_NE(info->m_SplitTextures[1], nullptr);
    EXPECT_EQ(info->m_SplitInfo.size(), 16u);
}

TEST_F(ImageRegistryTest, MissingFileThrowsWithItsName) {
    CRenderer& renderer = Init(1024, 768);
    auto e = CatchException([&] { renderer.LoadImage(u"Images\\missing.pic", true); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cannot load image from file. Access denied or file does not exist.");
    EXPECT_EQ(e->GetSource(), u"CRenderer");
    EXPECT_EQ(ParametersOf(*e), u"Filename: \"Images\\missing.pic\"");
    // A failed load leaves no half-filled record behind, so the indices of later images are not
    // shifted.
    EXPECT_EQ(renderer.GetImageCount(), 0);
}

TEST_F(ImageRegistryTest, UnreadableFileThrows) {
    CRenderer& renderer = Init(1024, 768);
    bvtest::WriteText(m_dir.file("junk.pic"), "this is not an image");
    // The failure comes at registration although no texture was asked for, so a bad file is
    // reported here and not at its first use.
    auto e = CatchException([&] { renderer.LoadImage(u"junk.pic", false); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cannot load image from file. Access denied or file does not exist.");
    EXPECT_EQ(ParametersOf(*e), u"Filename: \"junk.pic\"");
}

TEST_F(ImageRegistryTest, OverlongNameIsRejectedNotOverflowed) {
    CRenderer& renderer = Init(1024, 768);
    // Both files exist; the longer name does not fit the record's 260 units with its terminator.
    const std::string folder(50, 'd');
    bvtest::MakeDirs(m_dir.file(folder));
    // With its terminator this path takes 259 + 1 = 260 units and just fills the record; one more
    // letter would need 261. The length is divided between a folder and a file name because common
    // file systems limit a single name to 255 characters.
    const std::string fits = std::string(204, 'n') + ".png";   // 50 + 1 + 208 = 259 units
    const std::string tooLong = std::string(205, 'n') + ".png";  // 260 units
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(folder + "/" + fits), 2, 2, 0xFFFFFFFFu));
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(folder + "/" + tooLong), 2, 2, 0xFFFFFFFFu));

    // The files are written with a forward slash, while the renderer is given the backslash form,
    // which is also what the record keeps.
    const std::u16string fitsName = FromUtf8(folder + "\\" + fits);
    ASSERT_EQ(fitsName.size(), 259u);
    const int img = renderer.LoadImage(fitsName, true);
    EXPECT_EQ(std::u16string(renderer.GetImage(img)->szFileName), fitsName);

    const std::u16string longName = FromUtf8(folder + "\\" + tooLong);
    auto e = CatchException([&] { renderer.LoadImage(longName, true); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cannot load image from file. Access denied or file does not exist.");
    EXPECT_EQ(ParametersOf(*e), u"Filename: \"" + longName + u"\"");
    // The rejected name was not registered: only the image whose name fits is counted.
    EXPECT_EQ(renderer.GetImageCount(), 1);
    // A name of any length cannot overflow the record.
    EXPECT_NE(CatchException([&] { renderer.LoadImage(std::u16string(5000, u'x'), false); }), nullptr);
    EXPECT_EQ(renderer.GetImageCount(), 1);
}

TEST_F(ImageRegistryTest, ImageIndexOutsideTheListFailsTheAssertion) {
    CRenderer& renderer = Init(1024, 768);
    renderer.LoadImage(SolidImage("a.png", 4, 4), true);
    // With one image registered, only index 0 is valid. The values cover both ends: just below and
    // far below zero, the index equal to the size, and one well past it.
    for (int bad : {-1, -100, 1, 5}) {
        auto e = CatchException([&] { renderer.GetImage(bad); });
        ASSERT_NE(e, nullptr) << bad;
        EXPECT_EQ(e->GetDescription(), u"Assertion failed. See paramter for assertion logic.");
        EXPECT_NE(ParametersOf(*e).find(u"img < (int)m_ImageList.size()"), std::u16string::npos);
    }
    // UnloadImage ignores -1, but an index past the end fails here just as it does in GetImage.
    EXPECT_NE(CatchException([&] { renderer.UnloadImage(1); }), nullptr);
}

TEST_F(ImageRegistryTest, FindSplitInfoNeedsOneContainingFrame) {
    CRenderer& renderer = Init(1024, 768);
    const int frame[2] = {128, 128};
    ImgInfo* info = renderer.GetImage(renderer.LoadImage(SolidImage("sheet.png", 1024, 256), true, false, frame));
    // A rectangle equal to the whole frame counts as contained, edges included. The result points
    // into the record's own m_SplitInfo and is not a copy, so it must not be freed by the caller.
    EXPECT_EQ(renderer.FindSplitInfo(info, Rect{0, 0, 128, 128}), info->m_SplitInfo[0].get());
    // The rectangle runs from 10 to 100 across and from 140 to 250 down, inside column 0 and row
    // 1, so it belongs to frame 1 x 8 + 0 = 8. A part of a frame is enough to find it.
    EXPECT_EQ(renderer.FindSplitInfo(info, Rect{10, 140, 100, 250}), info->m_SplitInfo[8].get());
    EXPECT_EQ(renderer.FindSplitInfo(info, Rect{100, 0, 200, 128}), nullptr);  // across two frames
    EXPECT_EQ(renderer.FindSplitInfo(info, Rect{0, 0, 1024, 256}), nullptr);
}

TEST(CImageNameMapTest, FindsWhatWasInsertedCaseSensitively) {
    CImageNameMap map;
    int index = -7;
    // Looking into an empty map is allowed and simply finds nothing.
    EXPECT_FALSE(map.Find(u"a", &index));
    const char16_t* names[] = {u"m.pic", u"c.pic", u"x.pic", u"a.pic", u"M.pic", u"z.pic", u"n.pic"};
    // The first name lies in the middle of the alphabet, so later ones sort to both sides of it.
    // u"M.pic" differs from the first only in case and must get its own entry, not replace index
    // 0.
    for (int i = 0; i < 7; ++i) map.Insert(names[i], i);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(map.Find(names[i], &index)) << i;
        EXPECT_EQ(index, i);
    }
    EXPECT_FALSE(map.Find(u"C.pic", &index));
    EXPECT_FALSE(map.Find(u"", &index));
}

TEST(CImageNameMapTest, DeepUnbalancedTreeIsFreed) {
    // Names inserted in order make a chain as deep as the map is large.
    CImageNameMap map;
    // The names are seven digits padded with zeros, so their text order equals their number order:
    // 42 becomes 0000042. Each new name is larger than all before it and goes to the same end of
    // the chain.
    for (int i = 0; i < 3000; ++i) {
        std::u16string name(7, u'0');
        for (int d = 6, v = i; d >= 0; --d, v /= 10) name[static_cast<std::size_t>(d)] = static_cast<char16_t>(u'0' + v % 10);
        map.Insert(name, i);
    }
    int index = 0;
    // The name inserted last is at the far end of the chain, so this look-up passes all the
    // others. The map is destroyed when the test ends, and freeing the 3000 linked entries has to
    // succeed for the test to finish.
    EXPECT_TRUE(map.Find(u"0002999", &index));
    EXPECT_EQ(index, 2999);
}

}  // namespace
