// Game objects: the factory by type id, drawing (mirror, shadow, highlight),
// the hit test's edges and mask, the depth key, sizes, places far off the
// screen, click marks and tutorial events.
#include "tests/game/shop/ShopHarness.h"

#include "engine/graphics/CSprite.h"
#include "game/shop/BonusItem.h"
#include "game/shop/CashDesk.h"
#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/DiscardBin.h"
#include "game/shop/FittingRoom.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/MoneyPopup.h"
#include "game/shop/ObjectFactory.h"
#include "game/shop/Obstacle.h"
#include "game/shop/Player.h"

#include <limits>

namespace shoptest {
namespace {

// Builds game objects from small template files and checks how they are drawn, measured,
// hit-tested and animated. Each test writes a template, lets the shop create an object from it,
// changes its public fields and compares the recorded quads or the object's own answers. SetUp
// makes a shop without a level, so a draw holds only what the test itself placed. A placed object
// stays with the shop, so its raw pointer is good only until the shop drops it or is replaced.
class GameObjectTest : public ShopHarness {
protected:
    void SetUp() override {
        ShopHarness::SetUp();
        MakeShop();
    }
    /// A plain object (type 5) from a template with these common fields.
    GameObject* Plain(const Common& c, float x, float y) {
        // The same path is rewritten on each call, so tests that loop over cases rely on the
        // template being read anew each time. The file must be written before Place asks for it.
        WriteTemplate("Template\\plain.obj", 5, CommonText(c));
        return Place("Template\\plain.obj", x, y);
    }
};

TEST_F(GameObjectTest, TheFactoryMakesTheClassOfEachTypeId) {
    struct Case {
        int type;
        bool (*isClass)(GameObject*);
        bool interactive;
    };
    // dynamic_cast also accepts derived classes, while typeid demands the exact one. The plain
    // rows need typeid, because a cast to GameObject would succeed for every row. Even the
    // negative id -4 yields a plain object, not null.
    const Case cases[] = {
        {0, [](GameObject* o) { return dynamic_cast<Player*>(o) != nullptr; }, false},
        {1, [](GameObject* o) { return dynamic_cast<ClothItem*>(o) != nullptr; }, false},
        {2, [](GameObject* o) { return dynamic_cast<MoneyPopup*>(o) != nullptr; }, false},
        {3, [](GameObject* o) { return typeid(*o) == typeid(Obstacle); }, false},
        {5, [](GameObject* o) { return typeid(*o) == typeid(GameObject); }, false},
        {10, [](GameObject* o) { return typeid(*o) == typeid(GameObject); }, false},
        {11, [](GameObject* o) { return dynamic_cast<ClothRack*>(o) != nullptr; }, true},
        {12, [](GameObject* o) { return dynamic_cast<Customer*>(o) != nullptr; }, true},
        {13, [](GameObject* o) { return typeid(*o) == typeid(GameObject); }, false},
        {14, [](GameObject* o) { return dynamic_cast<FittingRoom*>(o) != nullptr; }, true},
        {15, [](GameObject* o) { return dynamic_cast<CashDesk*>(o) != nullptr; }, true},
        {16, [](GameObject* o) { return dynamic_cast<DiscardBin*>(o) != nullptr; }, true},
        {17, [](GameObject* o) { return dynamic_cast<BonusItem*>(o) != nullptr; }, true},
        {18, [](GameObject* o) { return typeid(*o) == typeid(GameObject); }, false},
        {-4, [](GameObject* o) { return typeid(*o) == typeid(GameObject); }, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<GameObject> object = CreateGameObject(c.type);
        ASSERT_NE(object, nullptr);
        // The id is kept as given, also where several ids share the plain class.
        EXPECT_EQ(object->m_nType, c.type);
        EXPECT_TRUE(c.isClass(object.get())) << "type " << c.type;
        EXPECT_EQ(InteractiveObject::FromObject(object.get()) != nullptr, c.interactive) << "type " << c.type;
    }
}

TEST_F(GameObjectTest, DrawingMirrorsByFacingAndFadesTheShadow) {
    struct Case {
        int facing;
        int alpha;
        int shadow;
        float mirror;
        std::vector<std::uint32_t> colours;  ///< of the draws, in order
    };
    // The top byte of a colour is its alpha: 45 is 0x2D on a black shadow, and 200 is 0xC8 on the
    // white sprite. In the last row 200 - 210 falls below 0, so one quad is left although the
    // shadow is on.
    const Case cases[] = {
        {1, 255, 1, 1.0f, {0x2D000000u, 0xFFFFFFFFu}},  // shadow alpha 255 - 210 = 45
        {0, 255, 1, -1.0f, {0x2D000000u, 0xFFFFFFFFu}},  // facing 0 mirrors like -1
        {-1, 255, 0, -1.0f, {0xFFFFFFFFu}},
        {1, 200, 1, 1.0f, {0xC8FFFFFFu}},  // shadow alpha clamps to 0: not drawn
    };
    for (const Case& c : cases) {
        Common common;
        common.shadow = c.shadow;
        common.shadowOffset = 7;
        GameObject* object = Plain(common, 100.0f, 200.0f);
        object->m_nFacing = c.facing;
        object->m_nAlpha = c.alpha;
        object->m_nHighlight = 0xFF202020u;
        DrawLayer0();
        const std::vector<DrawnQuad> drawn = Drawn();
        ASSERT_EQ(drawn.size(), c.colours.size()) << "facing " << c.facing << ", alpha " << c.alpha;
        for (std::size_t i = 0; i < c.colours.size(); ++i) EXPECT_EQ(drawn[i].colour, c.colours[i]);
        // The shadow is drawn first, so the last quad is the sprite with one draw as well as with
        // two.
        EXPECT_EQ(drawn.back().added, 0xFF202020u) << "the sprite takes the highlight";
        if (c.colours.size() == 2) {
            EXPECT_EQ(drawn[0].added & 0x00FFFFFFu, 0u) << "the shadow takes no highlight";
            EXPECT_EQ(drawn[0].bottom, drawn[1].bottom + 7) << "the shadow lies shadow-offset lower";
        }
        // Read after the draw, which carries the facing over to the sprite.
        EXPECT_EQ(object->m_lpImage->m_fMirrorX, c.mirror);
        // A dead object is dropped by the next update. Without this the next case would also
        // record this object's quads and fail its count.
        object->m_bDead = true;
        Step();
    }
}

TEST_F(GameObjectTest, HitsLieStrictlyInsideTheFrame) {
    GameObject* box = Plain(Common{}, 100.0f, 200.0f);  // frame 90..110 x 160..200
    struct Case {
        int x, y;
        bool hit;
    };
    // Each edge gets the pixel on it and its neighbour inside: x 90 misses and 91 hits, 109 hits
    // and 110 misses. The other coordinate stays well inside, so one edge alone decides.
    const Case cases[] = {{90, 180, false},  {91, 180, true},  {109, 180, true}, {110, 180, false},
                          {100, 160, false}, {100, 161, true}, {100, 199, true}, {100, 200, false}};
    for (const Case& c : cases) EXPECT_EQ(box->HitTest(platform::Point{c.x, c.y}), c.hit) << c.x << "," << c.y;
}

TEST_F(GameObjectTest, AMaskedObjectIsHitOnlyOnItsOpaquePixels) {
    // Left half opaque, right half clear.
    std::vector<std::uint32_t> pixels(20 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) pixels[static_cast<std::size_t>(y * 20 + x)] = x < 10 ? 0xFFFFFFFFu : 0x00000000u;
    WriteSprite("Sprites\\half.spt", 20, 40, {{"default"}}, 0, pixels);
    Common c;
    c.sprite = "Sprites\\half.spt";
    // With the box hit off, the sprite's pixels decide within the frame.
    c.boxHit = 0;
    GameObject* object = Plain(c, 100.0f, 200.0f);
    // The frame starts at x 90, so 95 falls on column 5, which is opaque, and 105 on column 15,
    // which is clear. Both points lie inside the box, so a plain box test would hit twice.
    EXPECT_TRUE(object->HitTest(platform::Point{95, 180}));
    EXPECT_FALSE(object->HitTest(platform::Point{105, 180}));
}

TEST_F(GameObjectTest, DepthKeyAndSizes) {
    Common c;
    c.depthBias = 10;
    c.scale = 2.0f;
    GameObject* object = Plain(c, 100.0f, 399.9f);
    // 399.9 + 10 is cut down to 409; rounding would give 410.
    EXPECT_EQ(object->GetDepth(), 409);
    EXPECT_EQ(object->GetWidth(), 40) << "frame 20 at scale 2";
    EXPECT_EQ(object->GetHeight(), 80);
    DrawLayer0();
    // Drawing sets the sprite's own scale: the size then counts the scale twice.
    EXPECT_EQ(object->GetWidth(), 80);
    // 40 * 2 * 2, against 40 * 2 before the draw. Sizes therefore depend on whether the object has
    // been drawn yet.
    EXPECT_EQ(object->GetHeight(), 160);
}

TEST_F(GameObjectTest, PlacesFarOffTheScreenAreHeldToWholePixelsThatCannotOverflow) {
    // Positions and scales come from templates and layouts as any float:
    // the whole pixels drawn, sorted and hit-tested are held to 2^24.
    struct Case {
        const char* what;
        float x, y, scale, drawOffsetY;
        int left, top, depth;
    };
    // The place is held to the limit first and the frame is taken off afterwards, half its width
    // of 20 and its height of 40, so a left edge can reach -kPixelLimit - 10. In the last row the
    // offset is 1e5 * 1e5 = 1e10, beyond an int, and only the top is held. The depth ignores the
    // draw offset: 200 + 5 = 205.
    const Case cases[] = {
        {"far right and down", 1e30f, 3e38f, 1.0f, 0.0f, kPixelLimit - 10, kPixelLimit - 40, kPixelLimit + 5},
        {"far left and up", -1e30f, -3e38f, 1.0f, 0.0f, -kPixelLimit - 10, -kPixelLimit - 40, -kPixelLimit + 5},
        {"an offset scaled past the int", 100.0f, 200.0f, 1e5f, 1e5f, 100 - 10, kPixelLimit - 40, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Common common;
        common.depthBias = 5;
        common.scale = c.scale;
        common.drawOffsetY = c.drawOffsetY;
        GameObject* object = Plain(common, c.x, c.y);
        const platform::Point p = object->GetDrawPos();
        EXPECT_EQ(p.x, c.left);
        EXPECT_EQ(p.y, c.top);
        EXPECT_EQ(object->GetDepth(), c.depth);
        // The results are not compared. These calls and the draw only have to get through such
        // places, sizes and scales without an overflow.
        object->GetBounds();
        object->HitTest(platform::Point{0, 0});
        DrawLayer0();
    }
    // NaN compares false with both limits, so clamping alone would not settle it; it has to become
    // 0.
    EXPECT_EQ(ToPixel(std::numeric_limits<double>::quiet_NaN()), 0);
    // The fraction is cut toward zero; rounding down would give -8.
    EXPECT_EQ(ToPixel(-7.9), -7);
}

TEST_F(GameObjectTest, PixelDistancesBeyondTheLimitAreRefused) {
    // A footprint's edge, the depth bias and the shadow's offset are added to
    // whole-pixel places; beyond 100000 the template is refused.
    struct Case {
        const char* what;
        std::string text;
    };
    Common deep;
    // One past the limit, the smallest value that must be refused.
    deep.depthBias = 100001;
    Common shadow;
    shadow.shadowOffset = -2147483647;
    // In the footprint line the left edge is the second number and the bottom edge the fifth. The
    // first two rows have a valid footprint, so only the common field can cause the refusal.
    const Case cases[] = {
        {"a depth bias", CommonText(deep) + FootprintText(false)},
        {"a shadow offset", CommonText(shadow) + FootprintText(false)},
        {"a footprint's left", CommonText(Common{}) + "1 -2147483648 0 0 0\n"},
        {"a footprint's bottom", CommonText(Common{}) + "1 0 0 0 100001\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTemplate("Template\\far.obj", GameObject::kTypeObstacle, c.text);
        const std::string thrown = bvtest::ThrownText([&] { Place("Template\\far.obj", 0.0f, 0.0f); });
        // Only the text before the first " | " is compared. If there is no such mark, find returns
        // npos and substr keeps the whole text.
        EXPECT_EQ(thrown.substr(0, thrown.find(" | ")), "A pixel distance lies outside -100000 to 100000");
    }
    // The limit itself is read.
    WriteTemplate("Template\\far.obj", GameObject::kTypeObstacle, CommonText(Common{}) + "1 -100000 0 0 100000\n");
    const auto* obstacle = dynamic_cast<Obstacle*>(Place("Template\\far.obj", 10.0f, 20.0f));
    ASSERT_NE(obstacle, nullptr);
    // The left edge counts from the object's own left edge and the bottom from its y. With a frame
    // 20 wide that is -100000 + 10 - 10 = -100000 on the left and 100000 + 20 = 100020 at the
    // bottom.
    EXPECT_EQ(obstacle->GetFootprint().left, -100000 + 10 - obstacle->GetWidth() / 2);
    EXPECT_EQ(obstacle->GetFootprint().bottom, 100000 + 20);
}

TEST_F(GameObjectTest, ClickMarksOnePerQueuedClickAndNoneForANegativeCount) {
    // A template of this type holds the common fields, then the footprint, then the interactive
    // fields, in that order.
    WriteTemplate("Template\\bin.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}));
    auto* bin = InteractiveObject::FromObject(Place("Template\\bin.obj", 100.0f, 200.0f));
    ASSERT_NE(bin, nullptr);
    struct Case {
        int clicks;
        int marks;
        int after;
    };
    // Drawing also repairs the count: -2 comes back as 0, while 0 and 2 are left alone.
    for (const Case& c : {Case{-2, 0, 0}, Case{0, 0, 0}, Case{2, 2, 2}}) {
        bin->m_nQueuedClicks = c.clicks;
        DrawLayer0();
        const std::vector<DrawnQuad> drawn = Drawn();
        // The first quad is the bin itself; the marks follow it, which is why they are read from
        // index 1.
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(1 + c.marks));
        EXPECT_EQ(bin->m_nQueuedClicks, c.after);
        for (int i = 0; i < c.marks; ++i) {
            // x - mark width / 2, then 20 pixels apart; y - height / 2 - mark height / 2.
            EXPECT_EQ(drawn[static_cast<std::size_t>(1 + i)].left, 95 + 20 * i);
            // A mark is 10 by 10 here: 200 - 40 / 2 - 10 / 2 = 175, and on the x axis 100 - 5 =
            // 95, with the second mark at 115.
            EXPECT_EQ(drawn[static_cast<std::size_t>(1 + i)].top, 175);
        }
    }
}

TEST_F(GameObjectTest, TutorialEventsAreSentOnlyWhileTheTutorialRuns) {
    GameObject* object = Plain(Common{}, 100.0f, 200.0f);
    // An event posted while the tutorial is off is dropped, not kept for later: after the second
    // call the host holds one event, not two.
    object->PostEvent(3, 7);
    EXPECT_TRUE(m_Host.m_Events.empty());
    m_Host.m_bTutorial = true;
    object->PostEvent(3, 7);
    ASSERT_EQ(m_Host.m_Events.size(), 1u);
    EXPECT_EQ(m_Host.m_Events[0].id, 3);
    // The event carries the object's x unchanged, but its y is raised by half the frame height:
    // 200 - 40 / 2 = 180.
    EXPECT_EQ(m_Host.m_Events[0].x, 100.0f);
    EXPECT_EQ(m_Host.m_Events[0].y, 180.0f) << "the middle of the frame";
    EXPECT_EQ(m_Host.m_Events[0].value, 7);
    EXPECT_EQ(m_Host.m_Events[0].sender, object);
}

TEST_F(GameObjectTest, AnimationSlotsPlayOnlyWhatTheSpriteHas) {
    GameObject* object = Plain(Common{}, 100.0f, 200.0f);
    // A slot holds the index of one of the sprite's animations, here 0 and 1.
    EXPECT_EQ(object->m_nAnimSlot[GameObject::kSlotDefault], 0);
    EXPECT_EQ(object->m_nAnimSlot[GameObject::kSlotIdle], 1);
    object->PlayAnimSlot(GameObject::kSlotIdle);
    EXPECT_EQ(object->GetAnimSlot(), GameObject::kSlotIdle);
    // The frame is moved on by hand so that a restart, which would put it back to the start, can
    // be seen.
    object->m_lpImage->SetFrame(1);
    object->PlayAnimSlot(GameObject::kSlotIdle);
    EXPECT_EQ(object->m_lpImage->m_nFrame, 1) << "the running animation is not restarted";
    object->PlayAnimSlot(GameObject::kSlotSad);
    EXPECT_EQ(object->GetAnimSlot(), GameObject::kSlotIdle) << "a slot the sprite lacks does nothing";
}

TEST_F(GameObjectTest, AnIconLookSwapsTheSpriteAndEachSpriteIsDeletedOnce) {
    WriteGarment("Template\\shirt.obj", 2, 30);
    // With true the caller owns the object, hence the unique_ptr. Place passes false and leaves
    // the object with the shop.
    std::unique_ptr<GameObject> object(Shop().CreateFromTemplate(u"Template\\shirt.obj", true));
    auto* shirt = dynamic_cast<ClothItem*>(object.get());
    ASSERT_NE(shirt, nullptr);
    EXPECT_EQ(shirt->m_nKind, 2);
    EXPECT_EQ(shirt->m_nPrice, 30);
    // Counted while both the body and the icon sprite exist, so deleting the garment must lower it
    // by exactly two.
    const std::size_t sprites = m_lpSprites->GetSprites().size();
    // m_lpImage only points at a sprite that another member holds as well. Deleting through both
    // pointers would free it twice.
    EXPECT_EQ(shirt->m_lpImage, shirt->m_lpBodyImage);
    shirt->ShowIcon();
    EXPECT_TRUE(shirt->IsShowingIcon());
    EXPECT_EQ(shirt->m_fDrawOffsetX, 1.0f);
    EXPECT_EQ(shirt->m_fDrawOffsetY, 2.0f);
    object.reset();
    EXPECT_EQ(m_lpSprites->GetSprites().size(), sprites - 2) << "body and icon both gone (ASan checks the once)";
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

TEST_F(GameObjectTest, InEditModeTheHoverPulseRisesTo100AndFallsBack) {
    WriteTemplate("Template\\bin.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}));
    auto* bin = InteractiveObject::FromObject(Place("Template\\bin.obj", 100.0f, 200.0f));
    bin->SetHovered(true);
    EXPECT_FALSE(bin->m_bHovered) << "only upgradable objects hover";
    // Must be set before SetHovered, which ignores the call on an object that is not upgradable.
    bin->m_bUpgradable = true;
    bin->SetHovered(true);
    Step(3);
    EXPECT_EQ(bin->m_nHighlight, 0xFF000000u) << "no pulse outside edit mode";
    bin->m_bEditMode = true;
    // Each step adds 20 (0x14) to red, green and blue alike: 20, 40, 60, 80, 100. The sixth step
    // stays at 100 (0x64).
    const std::uint32_t rising[] = {0xFF141414u, 0xFF282828u, 0xFF3C3C3Cu, 0xFF505050u, 0xFF646464u, 0xFF646464u};
    for (std::uint32_t expected : rising) {
        Step();
        EXPECT_EQ(bin->m_nHighlight, expected);
    }
    bin->SetHovered(false);
    // Falling takes 20 a step as well: four steps bring 100 down to 20, the fifth reaches 0 and
    // the sixth stays there.
    Step(4);
    EXPECT_EQ(bin->m_nHighlight, 0xFF141414u);
    Step(2);
    EXPECT_EQ(bin->m_nHighlight, 0xFF000000u);
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

TEST_F(GameObjectTest, SaveRestoreAndBlink) {
    GameObject* object = Plain(Common{}, 100.0f, 200.0f);
    // Position, facing and visibility are changed after this call, so Restore has to bring back
    // all three.
    object->Save();
    object->m_fX = 5.0f;
    object->m_nFacing = -1;
    object->m_bVisible = false;
    object->Restore();
    EXPECT_EQ(object->m_fX, 100.0f);
    EXPECT_EQ(object->m_nFacing, 1);
    EXPECT_TRUE(object->m_bVisible);
    object->Blink(1);
    int frames = 0;
    bool reachedZero = false;
    do {
        Step();
        // Zero is remembered because the alpha cannot be 0 and 255 in the same frame. The loop
        // ends at the first full alpha after a zero, or after 100 frames if the blink never
        // finishes.
        reachedZero = reachedZero || object->m_nAlpha == 0;
    } while (++frames < 100 && !(reachedZero && object->m_nAlpha == 255));
    EXPECT_TRUE(reachedZero);
    // 255 / 30 is 8.5, so each way takes nine steps with the last one cut short: 15 falls to 0,
    // and 240 rises to 255.
    EXPECT_EQ(frames, 18) << "255 down to 0 and back in steps of 30";
    Step();
    EXPECT_EQ(object->m_nAlpha, 255) << "one blink only";
}

}  // namespace
}  // namespace shoptest
