// The bounded wide-string copy: what lands in the buffer for short, exact
// and long sources, and the refused arguments.
#include <gtest/gtest.h>

#include <string>

#include "engine/sound/CopyWideString.h"

using namespace platform;

namespace {

// The count covers the terminator: "abc" with count 3 becomes "ab" and a zero. A shorter source
// has the rest of the count filled with zeros.
TEST(CopyWideString, CopiesAtMostCountAndAlwaysEndsTheBuffer) {
    struct Case {
        const char16_t* source;
        int count;
        std::u16string expected;  // the whole buffer of count units
    };
    // The expected strings are given explicit lengths because building them from the literal alone
    // would stop at the first zero.
    const Case cases[] = {
        {u"abc", 8, std::u16string(u"abc\0\0\0\0\0", 8)},
        {u"abc", 4, std::u16string(u"abc\0", 4)},
        {u"abc", 3, std::u16string(u"ab\0", 3)},
        {u"abcdef", 2, std::u16string(u"a\0", 2)},
        {u"abc", 1, std::u16string(u"\0", 1)},
        {u"", 3, std::u16string(u"\0\0\0", 3)},
    };
    for (const Case& c : cases) {
        // One unit beyond the count holds a marker, which shows a write past the end.
        std::u16string buffer(static_cast<std::size_t>(c.count) + 1, u'#');
        EXPECT_EQ(CopyWideString(buffer.data(), c.source, c.count), S_OK);
        EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(c.count)), c.expected) << c.count;
        EXPECT_EQ(buffer.back(), u'#') << "wrote past count " << c.count;
    }
}

TEST(CopyWideString, RefusesNullPointersAndCountsBelowOne) {
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(CopyWideString(nullptr, u"a", 4), E_INVALIDARG);
    EXPECT_EQ(CopyWideString(buffer, nullptr, 4), E_INVALIDARG);
    EXPECT_EQ(CopyWideString(buffer, u"a", 0), E_INVALIDARG);
    EXPECT_EQ(CopyWideString(buffer, u"a", -1), E_INVALIDARG);
    // The refused calls must leave the buffer as it was, without even a terminator.
    EXPECT_EQ(buffer[0], u'x');
}

}  // namespace
