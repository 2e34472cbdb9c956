// The content-path check shared by the readers of content files.
#include "engine/core/ContentPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of paths through IsContentPath and compares the verdicts. Empty paths, leading
// separators, colons and components that are exactly two dots are refused with either separator,
// while two dots inside a longer name, as in a..b or ..x, pass.
TEST(ContentPathTest, OnlyRelativePathsInsideTheContentPass) {
    struct Case {
        std::u16string path;
        bool content;
    };
    const Case cases[] = {
        {u"Template\\player.obj", true}, {u"Sprites/a.spt", true},   {u"a..b\\c.obj", true},
        {u"..x\\y.obj", true},           {u"", false},               {u"\\Template\\a.obj", false},
        {u"/etc/passwd", false},         {u"C:\\a.obj", false},      {u"a.obj:stream", false},
        {u"..", false},                  {u"Template\\..\\a", false}, {u"Template/../a", false},
        {u"Template\\..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsContentPath(c.path), c.content) << std::string(c.path.begin(), c.path.end());
}

}  // namespace
