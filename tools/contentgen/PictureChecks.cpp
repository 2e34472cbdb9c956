// Checks of the menu pictures: sizes read from the PNG header of each file.
#include "tools/contentgen/PictureChecks.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/MenuLayout.h"

namespace contentgen {
namespace {

using namespace layout;

// Compares the width and height in each picture's PNG header with the size worked out from the
// menu layout's constants, and collects one message per file that differs. ReadSize turns a game
// path into a Size, and CheckMenuPictures runs it over a table of expected sizes, then over the
// two pairs of track and thumb. Only the header is read, so the pixels play no part in the result.
struct Size {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// The size in a PNG file's header.
Size ReadSize(const std::string& root, std::string gamePath) {
    // Game paths use backslashes, which are ordinary file name characters outside Windows. The
    // path is taken by value, so the caller's string stays as it was.
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    std::ifstream in(std::filesystem::path(root) / gamePath, std::ios::binary);
    // 24 bytes reach just past the two sizes: signature at 0, chunk length at 8, chunk type at 12,
    // width at 16, height at 20. A missing or shorter file fails the read and gives ok false.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return {};
    const auto be32 = [&](int at) {
        // PNG stores numbers with the high byte first: 00 00 04 00 gives 4 << 8 = 1024.
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return Size{true, be32(16), be32(20)};
}

// Holds the path as a bare pointer, so the string behind it must outlive the table.
struct Expected {
    const char* file;
    int width;
    int height;
};

}  // namespace

std::vector<std::string> CheckMenuPictures(const std::string& root) {
    std::vector<std::string> problems;
    // Sizes: frames side by side (buttons, arrows, check boxes, the list's
    // thumb) or one above the other (the volume thumb, the arrows' pairs).
    std::vector<Expected> expected = {
        {"Resource\\UI\\MainBk.pic", kScreenWidth, kScreenHeight},
        {"Resource\\UI\\black.pic", kScreenWidth, kScreenHeight},
        {"Resource\\UI\\big_button.pic", 4 * kBigButtonWidth, kBigButtonHeight},
        {"Resource\\UI\\LeftArrow.pic", 4 * kArrowWidth, kArrowHeight},
        {"Resource\\UI\\RightArrow.pic", 4 * kArrowWidth, kArrowHeight},
        {"Resource\\UI\\check.pic", kCheckFrames * kCheckSize, kCheckSize},
        {"Resource\\UI\\hbig_scrollbk.pic", kHTrackWidth, kHTrackHeight},
        {"Resource\\UI\\hbig_scroll.pic", kHThumbWidth, 2 * kHTrackHeight},
        {"Resource\\UI\\hScrollArrow.pic", 4 * kHArrowSize, 2 * kHArrowSize},
        {"Resource\\UI\\textbox.pic", kTextBoxWidth, kTextBoxHeight},
        {"Resource\\UI\\ListBox.pic", kListBoxWidth, kListBoxHeight},
        {"Resource\\UI\\sml_scrollbk.pic", kVTrackWidth, kVTrackHeight},
        {"Resource\\UI\\sml_scroll.pic", 2 * kVTrackWidth, kVThumbHeight},
        {"Resource\\UI\\ScrollArrow.pic", 4 * kVArrowSize, 2 * kVArrowSize},
        {"Resource\\UI\\PageBk.pic", 128, 128},
        {"Resource\\UI\\button.pic", 4 * kButtonWidth, kButtonHeight},
    };
    for (const char* splash : SplashPictures()) expected.push_back({splash, kScreenWidth, kScreenHeight});

    for (const Expected& e : expected) {
        const Size size = ReadSize(root, e.file);
        if (!size.ok) {
            problems.push_back(std::string(e.file) + " is missing or no picture");
        } else if (size.width != e.width || size.height != e.height) {
            problems.push_back(std::string(e.file) + " is " + std::to_string(size.width) + " by " +
                               std::to_string(size.height) + ", its control needs " + std::to_string(e.width) +
                               " by " + std::to_string(e.height));
        }
    }

    // Thumbs shorter than their tracks, so a thumb can travel.
    const Size hTrack = ReadSize(root, "Resource\\UI\\hbig_scrollbk.pic");
    const Size hThumb = ReadSize(root, "Resource\\UI\\hbig_scroll.pic");
    // Unreadable files were already reported in the loop above, so they are skipped here. Equal
    // lengths count as a problem too, since they leave no travel. This thumb's frames are stacked,
    // so its picture's width is that of one frame.
    if (hTrack.ok && hThumb.ok && hThumb.width >= hTrack.width)
        problems.push_back("the volume bars' thumb is not shorter than their track");
    const Size vTrack = ReadSize(root, "Resource\\UI\\sml_scrollbk.pic");
    const Size vThumb = ReadSize(root, "Resource\\UI\\sml_scroll.pic");
    // Here the frames lie side by side, so the height is the one to compare.
    if (vTrack.ok && vThumb.ok && vThumb.height >= vTrack.height)
        problems.push_back("the profile list's thumb is not shorter than its track");
    return problems;
}

}  // namespace contentgen
