// The harness itself: frames, the manual clock and the drawing record.
#include "tests/game/shop/ShopHarness.h"

#include "engine/core/Random.h"
#include "game/shop/GameObject.h"

namespace shoptest {
namespace {

// Checks that one placed object leaves one quad at its frame, and that each test meets the same
// random numbers.
class HarnessTest : public ShopHarness {};

TEST_F(HarnessTest, ObjectsDrawAtTheirFrameAndTheRandomSequenceStartsOver) {
    MakeShop();
    WriteTemplate("Template\\plain.obj", 5, CommonText(Common{}));
    GameObject* object = Place("Template\\plain.obj", 100.0f, 200.0f);
    DrawLayer0();
    const std::vector<DrawnQuad> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left, 90);
    EXPECT_EQ(drawn[0].top, 160);
    EXPECT_EQ(drawn[0].right, 110);
    EXPECT_EQ(drawn[0].bottom, 200);
    EXPECT_EQ(object->m_nType, 5);
    // This must be the first number taken since SetUp restarted the sequence; making, placing and
    // drawing the object may take none.
    EXPECT_EQ(RandomRaw(), 41) << "each test starts the generator over";
}

}  // namespace
}  // namespace shoptest
