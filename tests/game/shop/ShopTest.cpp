// The object manager and the shop: the layout, the update walk, picking,
// spots, the catalog, spawning, edit mode, replacing and the stored layout.
#include "tests/game/shop/ShopHarness.h"


#include "engine/core/Random.h"
#include "game/shop/ClothItem.h"
#include "game/shop/ClothRack.h"
#include "game/shop/Customer.h"
#include "game/shop/FittingRoom.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/ObjectManager.h"
#include "game/shop/Player.h"
#include "game/shop/TemplateReader.h"

namespace shoptest {
namespace {

// Adds to the harness the content these tests share: a bin, a fitting room and three garments,
// written before any shop exists so that a test can name them by path. Racks, customers and odd
// templates are written by the tests that need them. The shirt and the hat are garments of kind 0
// and the skirt is of kind 1; the catalog test relies on having two candidates of one kind.
class ShopTest : public ShopHarness {
protected:
    /// A discard bin template (interactive, pickable, box hit) of the box sprite.
    void SetUp() override {
        ShopHarness::SetUp();
        WriteBin();
        WriteRoom();
        WriteGarment("Template\\shirt.obj", 0, 30);
        WriteGarment("Template\\Skirt.obj", 1, 45);
        WriteGarment("Template\\hat.obj", 0, 12);
    }
    // The shop's list owns the object, so the returned pointer is good only until the shop deletes
    // it or another shop is made.
    InteractiveObject* Fixture(const std::string& path, float x, float y) {
        return InteractiveObject::FromObject(Place(path, x, y));
    }
    // Looked up afresh on each call, so it follows the current shop after a reload. A shop from
    // MakeShop has no player until one is placed; the result is then null.
    Player* ThePlayer() { return dynamic_cast<Player*>(Shop().FindByType(GameObject::kTypePlayer)); }
};

// The parts of a layout end up in different places: the player, the placeholders and the placed
// objects are listed in that order, the spots fill their own lists, and the customer template is
// loaded without being listed. The fourth object is the desk LoadShop adds because this layout
// places none.
TEST_F(ShopTest, TheLayoutMakesThePlayerSpotsTemplatesPlaceholdersAndPlacedObjects) {
    WriteCustomer("Template\\cust.obj", 1, 1, 100, {0});
    Layout layout;
    layout.spots[0] = {{10, 20}, {30, 40}};
    layout.spots[3] = {{50, 60}};
    layout.customers = {"Template\\cust.obj"};
    layout.placeholders = {{"Template\\room.obj", 400, 300, -1}};
    layout.placed = {{"Template\\bin.obj", 200, 250, -1}};
    BrevanaShop& shop = LoadShop(layout);
    const auto& objects = shop.GetObjects();
    ASSERT_EQ(objects.size(), 4u) << "player, placeholder, bin, desk";
    // The iterator moves on through the list, so these checks fix the order as well as the
    // contents.
    auto it = objects.begin();
    EXPECT_EQ((*it++)->m_nType, GameObject::kTypePlayer);
    const InteractiveObject* placeholder = InteractiveObject::FromObject(it++->get());
    ASSERT_NE(placeholder, nullptr);
    // A placeholder sits in the same list as real objects and is told apart by its flags. Catalog
    // rebuilding, the stored layout and edit mode all have to treat it differently.
    EXPECT_TRUE(placeholder->m_bPlaceholder);
    EXPECT_TRUE(placeholder->m_bNoLayout);
    EXPECT_TRUE(placeholder->m_bNoFootprint);
    EXPECT_EQ(placeholder->m_fX, 400.0f);
    EXPECT_EQ(placeholder->m_nFacing, -1);
    EXPECT_EQ((*it)->m_nType, GameObject::kTypeDiscardBin);
    EXPECT_EQ((*it)->m_fX, 200.0f);
    EXPECT_EQ((*it)->m_nFacing, -1);
    EXPECT_EQ(shop.GetSpots(0).size(), 2u);
    EXPECT_EQ(shop.GetSpots(1).size(), 0u);
    EXPECT_EQ(shop.GetSpots(3)[0].m_fY, 60.0f);
    EXPECT_EQ(shop.GetCustomerTemplates().size(), 1u);
    // The layout above sets neither entry nor exit, so these are the defaults of Layout. The spawn
    // tests count on the same entry, (500, 700).
    EXPECT_EQ(shop.GetEntryPoint().x, 500.0f);
    EXPECT_EQ(shop.GetExitPoint().y, 760.0f);
    EXPECT_EQ(shop.GetPlaceholders().size(), 1u);
    DrawLayer0();
    EXPECT_EQ(Drawn().front().colour, 0xFFFFFFFFu) << "the background comes first";
    EXPECT_EQ(Drawn().front().right, 16);
}

// Each case puts one broken layout in the level file, loads it into a fresh shop and checks the
// message, the file it names and that every list is empty. The named file tells where the fault
// lies: trouble inside a template names the template, while a template that is readable but unfit
// for its role in the layout names the level file.
TEST_F(ShopTest, RefusedInputsThrowNamingTheFileAndLeaveNothingListed) {
    WriteTemplate("Template\\plain.obj", 13, CommonText(Common{}));
    // Three numbers follow the common part where a bin needs more, so the reader runs out of
    // tokens in the middle of a record.
    WriteTemplate("Template\\short.obj", GameObject::kTypeDiscardBin, CommonText(Common{}) + "0 1 2");
    // The count 99999 is followed by a single path. It also breaks the limit of 16 upgrades, but
    // the expected message is the one about tokens, so the count is compared with the tokens left
    // first.
    WriteTemplate("Template\\upgrades.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + "0 0 0 0 0 0 1 2 0 1 99999 \"Template\\bin.obj\"");
    // This path climbs out of the content folder, while the next template's sprite path is well
    // formed but names no file. The two must be refused with different messages.
    WriteTemplate("Template\\badsprite.obj", GameObject::kTypeObstacle, "\"..\\Sprites\\box.spt\" 0 0 1 0 0 0 0 0 0 1 0");
    WriteTemplate("Template\\nosprite.obj", GameObject::kTypeObstacle, "\"Sprites\\none.spt\" 0 0 1 0 0 0 0 0 0 1 0");
    // Nine characters of folder, 520 of name and four of extension make 533: a proper content path
    // whose only fault is its length.
    const std::string longPath = "Template\\" + std::string(520, 'x') + ".obj";
    // Seventeen paths really follow the count, so the check against the tokens left passes and
    // only the limit of 16 can refuse the template.
    std::string seventeen = "17";
    for (int i = 0; i < 17; ++i) seventeen += " \"Template\\bin.obj\"";
    WriteTemplate("Template\\manyupgrades.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + "0 0 0 0 0 0 1 2 0 1 " + seventeen);
    // Files read whole are refused beyond a megabyte (here: good records
    // after a megabyte of blanks).
    const std::string blanks(TemplateReader::kMaxFileSize, ' ');
    WriteTemplate("Template\\huge.obj", GameObject::kTypeDiscardBin,
                  blanks + CommonText(Common{}) + "0 0 0 0 0 0 1 2 0 0\n");
    struct Case {
        const char* what;
        std::string layout;
        std::string message;
        std::string file;
    };
    // A level file starts with the background and four numbers, the first being the entry's x.
    // Then come four spot counts, the customer templates, the placeholders and the placed objects,
    // each list led by its count. After this head, "0 0 0 0 0 0 1" therefore means no spots,
    // customers or placeholders and one placed object.
    const std::string head = "\"Resource\\shop.pic\" 1 2 3 4\n";
    // Begins with the count of placed objects, so it completes a layout by itself and meets the
    // rule that a cash desk must be placed.
    const std::string desk = "1 \"Template\\desk.obj\" 800 300 1\n";
    // Most cases keep the rest of the layout valid so that a single fault decides. In the case
    // with two placed objects the desk is good and comes first, so the refusal must also leave no
    // trace of what was read before it; -100001 is just one past the limit.
    const std::vector<Case> cases = {
        {"truncated", head + "0 0", "The file ends early", "Level\\shop.txt"},
        {"spot count beyond the tokens", head + "1000 1 2 0 0 0 0 0 " + desk, "Count exceeds the tokens left",
         "Level\\shop.txt"},
        {"huge template count", head + "0 0 0 0 2147483647 \"a.obj\"", "Count exceeds the tokens left",
         "Level\\shop.txt"},
        {"parent folder", head + "0 0 0 0 1 \"..\\cust.obj\" 0 " + desk, "Not a content path", "Level\\shop.txt"},
        {"absolute", head + "0 0 0 0 0 0 1 \"/etc/bin.obj\" 1 1 1", "Not a content path", "Level\\shop.txt"},
        {"drive", head + "0 0 0 0 0 0 1 \"C:\\bin.obj\" 1 1 1", "Not a content path", "Level\\shop.txt"},
        {"too long", head + "0 0 0 0 0 0 1 \"" + longPath + "\" 1 1 1", "Path too long", "Level\\shop.txt"},
        {"background outside", "\"..\\shop.pic\" 1 2 3 4 0 0 0 0 0 0 " + desk, "Not a content path",
         "Level\\shop.txt"},
        {"plain placeholder", head + "0 0 0 0 0 1 \"Template\\plain.obj\" 1 1 1 " + desk,
         "A placeholder's template does not make an interactive object", "Level\\shop.txt"},
        {"no cash desk", head + "0 0 0 0 0 0 1 \"Template\\bin.obj\" 1 1 1", "The shop layout places no cash desk",
         "Level\\shop.txt"},
        {"missing template", head + "0 0 0 0 0 0 1 \"Template\\gone.obj\" 1 1 1", "Cannot read the file",
         "Template\\gone.obj"},
        {"truncated template", head + "0 0 0 0 0 0 1 \"Template\\short.obj\" 1 1 1", "The file ends early",
         "Template\\short.obj"},
        {"upgrade count beyond the tokens", head + "0 0 0 0 0 0 1 \"Template\\upgrades.obj\" 1 1 1",
         "Count exceeds the tokens left", "Template\\upgrades.obj"},
        {"seventeen upgrades", head + "0 0 0 0 0 0 1 \"Template\\manyupgrades.obj\" 1 1 1",
         "A fixture names more than 16 upgrades", "Template\\manyupgrades.obj"},
        {"sprite outside", head + "0 0 0 0 0 0 1 \"Template\\badsprite.obj\" 1 1 1", "Not a content path",
         "Template\\badsprite.obj"},
        {"sprite missing", head + "0 0 0 0 0 0 1 \"Template\\nosprite.obj\" 1 1 1",
         "Cannot load the sprite table the template names", "Template\\nosprite.obj"},
        {"an entry far off the screen", "\"Resource\\shop.pic\" 1e30 2 3 4\n0 0 0 0 0 0 " + desk,
         "A number lies outside -100000 to 100000", "Level\\shop.txt"},
        {"a placed object far off the screen",
         head + "0 0 0 0 0 0 2 \"Template\\desk.obj\" 800 300 1 \"Template\\bin.obj\" -100001 0 1",
         "A number lies outside -100000 to 100000", "Level\\shop.txt"},
        {"a layout over a megabyte", blanks + head + "0 0 0 0 0 0 " + desk, "The file is too large",
         "Level\\shop.txt"},
        {"a template over a megabyte", head + "0 0 0 0 0 0 1 \"Template\\huge.obj\" 1 1 1", "The file is too large",
         "Template\\huge.obj"},
    };
    for (const Case& c : cases) {
        WriteLayout("Level\\shop.txt", Layout{});
        WriteFile("Level\\shop.txt", c.layout);
        // A new shop for each case makes sure that the empty lists come from this refusal and not
        // from an earlier one. The last shop stays for the profile path check after the loop.
        BrevanaShop& shop = MakeShop();
        const std::unique_ptr<Exception> e = bvtest::CatchException([&] { shop.LoadLevel(u"Level\\shop.txt"); });
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(platform::ToUtf8(e->GetDescription()), c.message) << c.what;
        EXPECT_NE(platform::ToUtf8(bvtest::ParametersOf(*e)).find(c.file), std::string::npos)
            << c.what << ": " << platform::ToUtf8(bvtest::ParametersOf(*e));
        EXPECT_TRUE(shop.GetObjects().empty()) << c.what;
        EXPECT_TRUE(shop.GetPlaceholders().empty()) << c.what;
        EXPECT_TRUE(shop.GetCustomerTemplates().empty()) << c.what;
        for (int list = 0; list < BrevanaShop::kSpotListCount; ++list) EXPECT_TRUE(shop.GetSpots(list).empty());
    }
    // A profile path leaving the content is refused in the same way.
    EXPECT_EQ(bvtest::ThrownText([&] { Shop().CreateFromTemplate(u"..\\profile.obj", false); }),
              "Not a content path | File: \"..\\profile.obj\", path \"..\\profile.obj\"");
    EXPECT_TRUE(Shop().GetObjects().empty());
}

/// A test manager whose first object appends another from inside its update.
class AppendingManager : public ObjectManager {
public:
    // Counts in a number the test owns, so the result can be read whatever becomes of the object.
    struct Counter : GameObject {
        int* updates;
        explicit Counter(int* u) : updates(u) {}
        void Update() override { ++*updates; }
    };
    // Appends an object and marks itself dead within one update, so a single walk has to deal with
    // a list that both grows and shrinks. If it stayed alive it would append another Counter at
    // each update.
    struct Spawner : GameObject {
        AppendingManager* manager;
        int* updates;
        Spawner(AppendingManager* m, int* u) : manager(m), updates(u) {}
        void Update() override {
            manager->AddObject(std::make_unique<Counter>(updates));
            m_bDead = true;
        }
    };
    using ObjectManager::AddObject;
};

// A walk that fixed its end before starting would leave the new Counter for the next Update, and
// updates would still be 0. The one object left must be the Counter, since reaping removes the
// dead and keeps what was appended.
TEST_F(ShopTest, TheUpdateWalkReachesObjectsAppendedDuringItAndReapsTheDead) {
    AppendingManager manager;
    int updates = 0;
    manager.AddObject(std::make_unique<AppendingManager::Spawner>(&manager, &updates));
    manager.Update();
    EXPECT_EQ(updates, 1) << "the appended object is updated in the same walk";
    ASSERT_EQ(manager.GetObjects().size(), 1u) << "the dead spawner is gone";
}

// Both bins stand on the same place and the probe lies 20 above their position, inside both. One
// property is changed at a time, and each is put back before the next, so every answer has a
// single cause.
TEST_F(ShopTest, PickingTakesTheTopmostPickableInteractiveObject) {
    MakeShop();
    WriteTemplate("Template\\plain10.obj", 10, CommonText(Common{}));
    InteractiveObject* first = Fixture("Template\\bin.obj", 100.0f, 200.0f);
    InteractiveObject* second = Fixture("Template\\bin.obj", 100.0f, 200.0f);
    EXPECT_EQ(Shop().PickAt(platform::Point{100, 180}, -1), second) << "same depth: the later one is on top";
    second->m_bPickable = false;
    EXPECT_EQ(Shop().PickAt(platform::Point{100, 180}, -1), first) << "a not pickable object does not shield";
    second->m_bPickable = true;
    second->m_bVisible = false;
    EXPECT_EQ(Shop().PickAt(platform::Point{100, 180}, -1), first) << "invisible objects are not picked";
    second->m_bVisible = true;
    // One unit of y is enough to reorder them: second, at 199, is now behind first, at 200,
    // although it was added later. Depth is compared first, and list order only settles a tie.
    second->m_fY = 199.0f;
    EXPECT_EQ(Shop().PickAt(platform::Point{100, 180}, -1), first) << "the deeper one is drawn later";
    EXPECT_EQ(Shop().PickAt(platform::Point{100, 180}, GameObject::kTypeFittingRoom), nullptr);
    // The probe at y 230 is 20 above the room's position and below that of both bins, so neither
    // bin can answer in its place.
    InteractiveObject* room = Fixture("Template\\room.obj", 100.0f, 250.0f);
    EXPECT_EQ(Shop().PickAt(platform::Point{100, 230}, -1), nullptr) << "fitting rooms are never picked";
    EXPECT_FALSE(room->m_bPickable);
    // The type number alone must not decide. This object carries the number of an interactive type
    // without being an InteractiveObject, so both picks have to pass over it.
    GameObject* plain = Place("Template\\plain10.obj", 300.0f, 200.0f);
    EXPECT_EQ(plain->m_nType, 10);
    EXPECT_EQ(Shop().PickAt(platform::Point{300, 180}, -1), nullptr) << "a plain object of an interactive id";
    EXPECT_EQ(Shop().PickHover(platform::Point{300, 180}), nullptr);
    EXPECT_EQ(Shop().PickHover(platform::Point{100, 180}), nullptr) << "only upgradable objects hover";
    // Only this flag differs from the call before, which found nothing at the same point.
    first->m_bUpgradable = true;
    EXPECT_EQ(Shop().PickHover(platform::Point{100, 180}), first);
}

// ReserveSpot chooses at random among the free spots of one list, and ReleaseSpot gives up one
// spot per call, searching the lists by index. The player holds spots in lists 1 and 2 at once, so
// it takes two releases to free it and the third returns false.
TEST_F(ShopTest, SpotsAreReservedAtRandomAndReleasedFirstHeldFirst) {
    Layout layout;
    layout.spots[1] = {{10, 20}};
    layout.spots[2] = {{1, 1}, {2, 2}, {3, 3}};
    BrevanaShop& shop = LoadShop(layout);
    GameObject* player = ThePlayer();
    float x = 0, y = 0;
    EXPECT_FALSE(shop.ReserveSpot(0, player, &x, &y)) << "an empty list";
    RestartRandomSequence();
    EXPECT_TRUE(shop.ReserveSpot(1, nullptr, &x, &y));
    // A restarted sequence begins 41, 18467, 6334. One draw by the reservation leaves 18467 as the
    // next number; no draw would leave 41, and two would leave 6334.
    EXPECT_EQ(RandomRaw(), 18467) << "the test reservation draws once";
    EXPECT_EQ(shop.GetSpots(1)[0].m_lpOccupant, nullptr) << "a null object only tests";
    EXPECT_TRUE(shop.ReserveSpot(1, player, &x, &y));
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    // The player itself holds the spot and is still refused: a taken spot is taken whoever asks,
    // so asking again does not hand back the same one.
    EXPECT_FALSE(shop.ReserveSpot(1, player, &x, &y)) << "no free spot left";
    // List 2: three free spots; RandomInt(0, 3) after a restart is 41 % 3 = 2.
    RestartRandomSequence();
    EXPECT_TRUE(shop.ReserveSpot(2, player, &x, &y));
    EXPECT_EQ(x, 3.0f);
    EXPECT_TRUE(shop.ReleaseSpot(player));
    EXPECT_EQ(shop.GetSpots(1)[0].m_lpOccupant, nullptr) << "list 1 is searched before list 2";
    EXPECT_EQ(shop.GetSpots(2)[2].m_lpOccupant, player);
    EXPECT_TRUE(shop.ReleaseSpot(player));
    EXPECT_FALSE(shop.ReleaseSpot(player)) << "it holds nothing now";
    EXPECT_FALSE(shop.ReleaseSpot(nullptr));
}

// The catalog keeps the order of adding, here shirt, hat, skirt, because the path in capitals adds
// nothing. A choice first draws whether preference applies and then picks among garments of the
// wanted kind; restarting the sequence before a choice fixes both draws.
TEST_F(ShopTest, TheCatalogHoldsOneGarmentPerTemplateAndChoosesByPreference) {
    MakeShop();
    Shop().AddCatalogItem(u"Template\\shirt.obj");
    Shop().AddCatalogItem(u"TEMPLATE\\SHIRT.OBJ");
    Shop().AddCatalogItem(u"Template\\hat.obj");
    Shop().AddCatalogItem(u"Template\\Skirt.obj");
    ASSERT_EQ(Shop().GetCatalog().size(), 3u) << "letter case does not make another template";
    EXPECT_FALSE(Shop().GetCatalog()[0]->m_bOffList && Shop().GetObjects().size() != 0);
    // The hat stands first here, yet the shirt is expected, because catalog order decides and not
    // the order of this list. The hat's path and the excluded shirt's path are spelt in another
    // letter case than the catalog's and must still match.
    const std::vector<std::u16string> preferred = {u"template\\hat.obj", u"Template\\shirt.obj"};
    const std::vector<std::u16string> excludeShirt = {u"Template\\Shirt.obj"};
    // The first draw after a restart is 41: preference on (below 65).
    RestartRandomSequence();
    EXPECT_EQ(Shop().ChooseCatalogItem(preferred, {}, 0), Shop().GetCatalog()[0].get())
        << "with preference the first preferred of the kind in catalog order";
    RestartRandomSequence();
    EXPECT_EQ(Shop().ChooseCatalogItem(preferred, excludeShirt, 0), Shop().GetCatalog()[1].get())
        << "an excluded preferred item is never returned";
    RestartRandomSequence();
    // Uses up the 41, so that the choice begins with the second number of the sequence and goes
    // the way without preference.
    RandomRaw();  // 18467 % 100 = 67: preference off; then RandomInt(0, 2) = 6334 % 2 = 0
    EXPECT_EQ(Shop().ChooseCatalogItem(preferred, {}, 0), Shop().GetCatalog()[0].get());
    EXPECT_EQ(Shop().ChooseCatalogItem(preferred, {}, 5), nullptr) << "no garment of the kind";
}

// Only racks that really stand in the shop count, and each gives just the first garment it lists,
// so the skirt never gets in. A rebuild does not clear the catalog first: garments from a rack
// that has since been replaced stay available.
TEST_F(ShopTest, RebuildingTheCatalogAddsTheFirstKindOfEveryStockedRackAndOnlyAdds) {
    WriteRack("Template\\rack.obj", {{0, "Template\\shirt.obj"}, {1, "Template\\Skirt.obj"}}, 2);
    WriteRack("Template\\rack2.obj", {{2, "Template\\hat.obj"}}, 1);
    Layout layout;
    layout.placeholders = {{"Template\\rack2.obj", 600, 300, 1}};
    layout.placed = {{"Template\\rack.obj", 300, 300, 1}};
    BrevanaShop& shop = LoadShop(layout);
    // No profile has been added, so the spare one receives the garment. Slot 2 is the number that
    // rack2 gives the hat.
    EXPECT_EQ(platform::ToUtf8(m_lpProfiles->m_SpareProfile.m_szClothTemplate[2]), "Template\\hat.obj")
        << "a placeholder's restock fills the profile's empty slot too";
    shop.RebuildCatalog();
    ASSERT_EQ(shop.GetCatalog().size(), 1u) << "the placeholder's stock and the rack's second kind stay out";
    EXPECT_EQ(platform::ToUtf8(shop.GetCatalog()[0]->m_szTemplate), "Template\\shirt.obj");
    // The new rack stands exactly where the first one does, which makes ReplaceObjectAt delete the
    // first. It comes from the same template as the placeholder, but being a real rack it now
    // brings the hat into the catalog.
    shop.ReplaceObjectAt(Place("Template\\rack2.obj", 300, 300));
    shop.RebuildCatalog();
    ASSERT_EQ(shop.GetCatalog().size(), 2u) << "the replaced rack's garment stays";
}

/// Spawning: ticks of 1000 ms of play; a frame of 1000 ms is one tick.
class SpawnTest : public ShopTest {
protected:
    // The frame length applies to every Step that follows. A test that must stay below one tick
    // sets it back, as the one on the minimum does with 16.
    void SetUp() override {
        ShopTest::SetUp();
        WriteCustomer("Template\\cust.obj", 1, 1, 100, {0});
        m_nFrameMs = 1000;
    }
    /// Frames until the customer count grows (at most limit).
    int FramesToNextCustomer(int limit = 100) {
        // Growth is measured against the count at the start, so nobody may leave in the meantime.
        // The result includes the frame that brought the customer. When the limit passes without
        // one it is -1, which fails the callers' checks.
        const int before = Shop().CountCustomers();
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (Shop().CountCustomers() > before) return frames;
        }
        return -1;
    }
};

// The counter has to exceed the threshold, so a threshold of 10 brings a customer on the 11th
// tick. With both bounds at 10 that is the only possible frame. With 20 and 10 the accepted frames
// are 11 to 20, meaning thresholds of 10 to 19, with the upper bound itself left out.
TEST_F(SpawnTest, CustomersComeAfterMoreThanThresholdTicks) {
    struct Case {
        int upper, lower, fewest, most;
    };
    for (const Case& c : {Case{20, 10, 11, 20}, Case{10, 10, 11, 11}}) {
        Layout layout;
        layout.customers = {"Template\\cust.obj"};
        // The arguments are the upper and lower bound of the threshold, then the maximum and the
        // minimum number of customers. With 50 and 0 neither limit is reached in eight rounds.
        LoadShop(layout).SetSpawnParams(c.upper, c.lower, 50, 0);
        Shop().EnableSpawning(true);
        for (int i = 0; i < 8; ++i) {
            const int frames = FramesToNextCustomer();
            EXPECT_GE(frames, c.fewest) << c.upper << "," << c.lower;
            EXPECT_LE(frames, c.most) << c.upper << "," << c.lower;
        }
    }
}

// The seven frames of 16 ms add up to 112 ms, less than one tick, so the threshold of 100 cannot
// bring anyone. Both customers come from the minimum of 2, one per frame, and after that no more
// follow.
TEST_F(SpawnTest, BelowTheMinimumOneCustomerComesEachFrameAtTheEntry) {
    Layout layout;
    layout.customers = {"Template\\cust.obj"};
    LoadShop(layout).SetSpawnParams(100, 100, 5, 2);
    Shop().EnableSpawning(true);
    m_nFrameMs = 16;
    Step();
    EXPECT_EQ(Shop().CountCustomers(), 1);
    const GameObject* customer = Shop().FindByType(GameObject::kTypeCustomer);
    EXPECT_EQ(customer->m_fX, 500.0f);
    EXPECT_EQ(customer->m_fY, 700.0f);
    Step();
    EXPECT_EQ(Shop().CountCustomers(), 2);
    Step(5);
    EXPECT_EQ(Shop().CountCustomers(), 2);
}

// With a threshold of 3 the first customer comes on frame 4 and fills the shop, whose maximum is
// 1. The counter then runs on far past the threshold, so the place is taken as soon as it is free.
TEST_F(SpawnTest, AtTheMaximumTheCounterRunsAndACustomerComesRightAfterOneLeaves) {
    Layout layout;
    layout.customers = {"Template\\cust.obj"};
    LoadShop(layout).SetSpawnParams(3, 3, 1, 0);
    Shop().EnableSpawning(true);
    EXPECT_EQ(FramesToNextCustomer(), 4);
    Step(10);
    EXPECT_EQ(Shop().CountCustomers(), 1);
    EXPECT_EQ(Shop().GetSpawnTicks(), 10);
    Shop().FindByType(GameObject::kTypeCustomer)->m_bDead = true;
    Step();
    EXPECT_EQ(Shop().CountCustomers(), 1) << "the frame after it left";
    // A count of 1 would also be seen if nobody had left. The counter falling from 10 to 0 is what
    // shows that a new customer came.
    EXPECT_EQ(Shop().GetSpawnTicks(), 0);
}

// With a minimum of 1 and nobody in the shop a spawn is due on every frame, and every one fails.
// The counter is reset all the same, so no ticks are saved up for later.
TEST_F(SpawnTest, DisabledOrWithoutTemplatesNoCustomerComesButTheCounterResets) {
    struct Case {
        bool templates;
        bool enabled;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        Layout layout;
        if (c.templates) layout.customers = {"Template\\cust.obj"};
        LoadShop(layout).SetSpawnParams(2, 2, 5, 1);
        Shop().EnableSpawning(c.enabled);
        Step(3);
        EXPECT_EQ(Shop().CountCustomers(), 0);
        EXPECT_EQ(Shop().GetSpawnTicks(), 0) << "a due spawn resets the counter every frame";
        // Calling it directly does not get round the conditions: it gives null when spawning is
        // disabled and when there is no template to choose from.
        EXPECT_EQ(Shop().SpawnCustomer(), nullptr);
    }
}

// Entering edit mode shows the placeholder at 600, where nothing stands, keeps the one at 400
// hidden behind the real room, and stops spawning. Leaving it hides the shown one again and turns
// spawning on.
TEST_F(ShopTest, EditModeShowsOnlyPlaceholdersWhosePlaceIsEmpty) {
    Layout layout;
    layout.placeholders = {{"Template\\room.obj", 400, 300, 1}, {"Template\\room.obj", 600, 300, 1}};
    layout.placed = {{"Template\\room.obj", 400, 300, 1}};
    BrevanaShop& shop = LoadShop(layout);
    const auto& slots = shop.GetPlaceholders();
    shop.SetEditMode(true);
    EXPECT_FALSE(slots[0].m_lpObject->m_bVisible) << "a room stands at its place";
    EXPECT_TRUE(slots[1].m_lpObject->m_bVisible);
    EXPECT_FALSE(shop.IsSpawningEnabled());
    for (const auto& object : shop.GetObjects()) {
        if (const InteractiveObject* i = InteractiveObject::FromObject(object.get())) {
            EXPECT_TRUE(i->m_bEditMode);
        }
    }
    shop.SetEditMode(false);
    EXPECT_FALSE(slots[1].m_lpObject->m_bVisible);
    EXPECT_TRUE(shop.IsSpawningEnabled());
}

// The new object takes the place of the old one when the two are close enough: 0.05 apart is the
// same place, 0.1 is not. In float, 100 + 0.1 is stored as about 100.099998, so the distance is
// slightly below 0.1 and must still count as apart.
TEST_F(ShopTest, ReplacingDeletesTheOtherInteractiveObjectOnThePlace) {
    struct Case {
        float dx;
        bool replaced;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.05f, true}, Case{0.1f, false}, Case{1.0f, false}}) {
        BrevanaShop& shop = LoadShop(Layout{});
        InteractiveObject* old = Fixture("Template\\bin.obj", 100.0f, 200.0f);
        // Counted with the old bin but without the new room. A replacement removes one and adds
        // one, which gives the same number; without it there is one object more.
        const std::size_t before = shop.GetObjects().size();
        InteractiveObject* added = Fixture("Template\\room.obj", 100.0f + c.dx, 200.0f);
        shop.ReplaceObjectAt(added);
        EXPECT_EQ(shop.GetObjects().size(), c.replaced ? before : before + 1) << "dx " << c.dx;
        EXPECT_EQ(shop.FindByType(GameObject::kTypeDiscardBin) != nullptr, !c.replaced) << "types are not compared";
        (void)old;
    }
}

// The queue and the spots refer to objects they do not own, so ReplaceObjectAt has to take the old
// object out of both. Otherwise the next Step would use a deleted one. The bin is clicked first to
// be at the front of the queue, and the desk must move up into its place.
TEST_F(ShopTest, AReplacedObjectLeavesThePlayersQueueAndItsSpots) {
    Layout layout;
    layout.spots[3] = {{10, 10}};
    BrevanaShop& shop = LoadShop(layout);
    InteractiveObject* bin = Fixture("Template\\bin.obj", 100.0f, 200.0f);
    InteractiveObject* desk = InteractiveObject::FromObject(shop.FindByType(GameObject::kTypeCashDesk));
    ASSERT_EQ(Click(100, 180), bin);
    ASSERT_EQ(Click(800, 280), desk);
    ASSERT_EQ(ThePlayer()->m_ActionQueue.size(), 2u);
    // The position is not needed here, and ReserveSpot accepts null for both outputs.
    ASSERT_TRUE(shop.ReserveSpot(3, bin, nullptr, nullptr));
    shop.ReplaceObjectAt(Fixture("Template\\room.obj", 100.0f, 200.0f));
    ASSERT_EQ(ThePlayer()->m_ActionQueue.size(), 1u);
    EXPECT_EQ(ThePlayer()->m_ActionQueue.front(), desk);
    EXPECT_EQ(shop.GetSpots(3)[0].m_lpOccupant, nullptr);
    Step(3);  // the player walks on without the deleted target (ASan watches)
}

// The state is set by hand instead of being played up to. The bin is put on the desk's place, so
// no cash desk remains, and the customer's update must cope with finding none for 30 frames
// without moving on.
TEST_F(ShopTest, ACustomerWaitingAtADeskThatWasReplacedKeepsWaiting) {
    WriteCustomer("Template\\cust.obj", 1, 1, 100, {0});
    BrevanaShop& shop = LoadShop(Layout{});
    auto* customer = dynamic_cast<Customer*>(Place("Template\\cust.obj", 500, 500));
    ASSERT_NE(customer, nullptr);
    customer->m_nState = Customer::kWaitDesk;
    shop.ReplaceObjectAt(Fixture("Template\\bin.obj", 800.0f, 300.0f));
    EXPECT_EQ(shop.FindByType(GameObject::kTypeCashDesk), nullptr);
    Step(30);
    EXPECT_EQ(customer->m_nState, Customer::kWaitDesk);
}

// The player, the desk, the bin, the customer and the placeholder are all listed but must stay
// out, leaving the room and the rack in list order. The placeholder uses the same template as the
// placed rack, so the template cannot be what tells them apart.
TEST_F(ShopTest, TheStoredLayoutHoldsRacksAndRoomsButNoPlaceholders) {
    WriteRack("Template\\rack.obj", {{0, "Template\\shirt.obj"}}, 1);
    WriteCustomer("Template\\cust.obj", 1, 1, 100, {0});
    Layout layout;
    layout.placeholders = {{"Template\\rack.obj", 50, 60, 1}};
    layout.placed = {{"Template\\room.obj", 100, 110, -1}, {"Template\\bin.obj", 10, 10, 1}, {"Template\\rack.obj", 300, 310, 1}};
    BrevanaShop& shop = LoadShop(layout);
    Place("Template\\cust.obj", 1, 1);
    m_lpProfiles->AddProfile(u"Ann");
    PlayerProfile* profile = m_lpProfiles->GetProfile(0);
    // A leftover entry. StoreLayout has to replace the profile's list; if it appended, there would
    // be three items with this blank one first.
    profile->AddShopItem(ProfileShopItem{});
    shop.StoreLayout();
    ASSERT_EQ(profile->m_ShopItems.size(), 2u);
    EXPECT_EQ(platform::ToUtf8(profile->m_ShopItems[0].m_szTemplate), "Template\\room.obj");
    EXPECT_EQ(profile->m_ShopItems[0].m_fY, 110.0f);
    EXPECT_EQ(profile->m_ShopItems[0].m_nFacing, -1);
    EXPECT_EQ(platform::ToUtf8(profile->m_ShopItems[1].m_szTemplate), "Template\\rack.obj");
}

// RequestPath only queues the search, and a later update of the shop carries it out. Cells are 8
// pixels wide: (800, 280) falls in cell (100, 35) within the desk's footprint, and (100, 100) in
// the free cell (12, 12).
TEST_F(ShopTest, TheObstacleMapIsBuiltOnceAtTheFirstRequestFromTheFootprints) {
    BrevanaShop& shop = LoadShop(Layout{});  // the desk at (800, 300): 20 by 40, footprint 790..810 x 260..300
    EXPECT_FALSE(shop.IsObstacleMapBuilt());
    const auto request = shop.RequestPath(platform::GfxVector2{100, 100}, platform::GfxVector2{200, 100});
    EXPECT_TRUE(shop.IsObstacleMapBuilt());
    EXPECT_EQ(shop.GetPathFinder().GetCell(800 / 8, 280 / 8), 8);
    EXPECT_EQ(shop.GetPathFinder().GetCell(100 / 8, 100 / 8), 0);
    // Placed on the start point of the waiting request after the map was built. The map is not
    // built again for it, and the path is still found.
    Place("Template\\room.obj", 100, 100);
    EXPECT_EQ(request->GetState(), AStar::PathRequest::kStateQueued);
    Step();
    EXPECT_EQ(request->GetState(), AStar::PathRequest::kStateFound) << "one request per update";
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

// Each bin names the other, so making upgrades of upgrades would never end. The shop makes them
// for listed objects only: the upgrade belongs to the m_Upgrades of its bin, is marked off-list,
// and the shop's own list still holds one object.
TEST_F(ShopTest, OnlyListedObjectsMakeTheirUpgradesSoUpgradesNeverNest) {
    // Two bins that name each other as upgrades.
    Interactive a;
    a.upgrades = {"Template\\binB.obj"};
    Interactive b;
    b.upgrades = {"Template\\binA.obj", "Template\\binA.obj"};
    WriteTemplate("Template\\binA.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(a));
    WriteTemplate("Template\\binB.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(b));
    MakeShop();
    auto* binA = InteractiveObject::FromObject(Place("Template\\binA.obj", 1, 1));
    ASSERT_EQ(binA->m_Upgrades.size(), 1u);
    auto* upgrade = InteractiveObject::FromObject(binA->m_Upgrades[0].get());
    ASSERT_NE(upgrade, nullptr);
    EXPECT_TRUE(upgrade->m_bOffList);
    EXPECT_TRUE(upgrade->m_bUpgradable);
    EXPECT_TRUE(upgrade->m_Upgrades.empty()) << "an off-list object reads the names and makes nothing";
    EXPECT_EQ(Shop().GetObjects().size(), 1u);
}

}  // namespace
}  // namespace shoptest
