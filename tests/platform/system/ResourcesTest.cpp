// Tests of the string resources: lookup by number, truncation to the buffer
// and unknown numbers.
#include "platform/system/Resources.h"

#include <string>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test installs its table with SetStringResources before calling LoadString, which looks
// numbers up in that shared state. The entries are not in numeric order.
const StringResource kTable[] = {
    {105, u"BrevanaVendaroJQX"},
    {7, u"Blåbær"},
    {9, nullptr},
};

}  // namespace

TEST(Resources, LoadStringCopiesAndTruncates) {
    SetStringResources(kTable);
    char16_t buf[32];
    EXPECT_EQ(LoadString(105, buf, 32), 17);
    EXPECT_EQ(std::u16string(buf), u"BrevanaVendaroJQX");
    EXPECT_EQ(LoadString(7, buf, 32), 6);
    EXPECT_EQ(std::u16string(buf), u"Blåbær");

    char16_t small[5];
    for (char16_t& c : small) c = u'#';
    // Capacity 4 includes the terminator, so three characters fit and the result is 3, not the
    // full 17.
    EXPECT_EQ(LoadString(105, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"Bre");
    EXPECT_EQ(small[4], u'#');  // nothing written past the capacity
}

TEST(Resources, UnknownOrEmptyYieldNothing) {
    SetStringResources(kTable);
    char16_t buf[8] = {u'x', u'y'};
    EXPECT_EQ(LoadString(106, buf, 8), 0);
    EXPECT_EQ(buf[0], 0);
    // Refilled so that a zero afterwards proves this call wrote the terminator.
    buf[0] = u'x';
    EXPECT_EQ(LoadString(9, buf, 8), 0);
    EXPECT_EQ(buf[0], 0);
    buf[0] = u'x';
    // Capacity 0 leaves no room even for a terminator, so the buffer stays untouched.
    EXPECT_EQ(LoadString(105, buf, 0), 0);
    EXPECT_EQ(buf[0], u'x');
    EXPECT_EQ(LoadString(105, nullptr, 8), 0);

    // Replaces the earlier table, so 105 becomes unknown.
    SetStringResources({});
    EXPECT_EQ(LoadString(105, buf, 8), 0);
    EXPECT_EQ(buf[0], 0);
}
