// Tests of the splash pictures: one full-screen picture for each name the
// language files give, opaque, drawn rather than flat, and the two unlike.
#include "tools/contentgen/SplashPictures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"
#include "tools/contentgen/LanguageFiles.h"

namespace {

// PNG colour type 6 is eight-bit red, green, blue and alpha, so an opaque picture must still carry
// an alpha channel.
constexpr int kPngRgba = 6;

}  // namespace

TEST(SplashPictures, EachNamedPictureIsAFullScreenPicture) {
    bvtest::TempDir dir;
    ASSERT_TRUE(contentgen::WriteSplashPictures(dir.path()));
    std::vector<std::string> expected;
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const char* file : contentgen::SplashPictures()) {
        SCOPED_TRACE(file);
        const cgtest::DecodedPng png = cgtest::ReadPng(cgtest::OnDisk(dir.path(), file));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.colorType, kPngRgba);
        EXPECT_EQ(png.width, 1024);
        EXPECT_EQ(png.height, 768);
        std::vector<std::uint32_t> colours;
        // The alpha has just been checked, so the three colour bytes packed into one integer are
        // enough to tell pixels apart, and the integers sort cheaply.
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const std::uint8_t* p = png.At(x, y);
                ASSERT_EQ(p[3], 255) << "opaque at " << x << "," << y;
                colours.push_back(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            }
        std::sort(colours.begin(), colours.end());
        // std::unique drops just adjacent repeats, hence the sort first; the distance to the
        // iterator it returns is the number of different colours.
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 2000) << "not a flat colour";
        pixels.push_back(png.rgba);
        // The names come with backslashes while FilesBelow lists paths with forward slashes, so
        // they are turned before the comparison.
        std::string onDisk = file;
        std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
        expected.push_back(onDisk);
    }
    // Stops the test here if the count is off, since the next line indexes both pictures.
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_NE(pixels[0], pixels[1]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cgtest::FilesBelow(dir.path()), expected) << "these files and nothing else";
}

TEST(SplashPictures, UnwritableFolderFails) {
    bvtest::TempDir dir;
    // A regular file already holds the folder's name, so no folder can be made there and the write
    // has to report failure.
    bvtest::WriteText(dir.file("blocker"), "a file where the folder should be");
    EXPECT_FALSE(contentgen::WriteSplashPictures(dir.file("blocker")));
}
