// The shop's content writers: sprites, templates, layouts and the files
// every level loads.
#include "tests/support/shop/ShopContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/shop/GameObject.h"
#include "tests/support/ImageFiles.h"

namespace shoptest {

namespace {

// Converts a content path to a disk path: "Resource\UI\black.pic" becomes "Resource/UI/black.pic".
// Only file names go through here; paths quoted inside templates and layouts keep their
// backslashes.
std::string OnDisk(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Default stream formatting drops trailing zeros and keeps six significant digits, so 1.0f gives
// "1" and 0.25f gives "0.25", where std::to_string would give "1.000000".
std::string Num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// Joins without converting separators, so the writers pass content paths through OnDisk first.
std::string ShopContent::ContentFile(const std::string& relative) const { return m_szRoot + "/" + relative; }

void ShopContent::WriteBaseContent() {
    WritePicture("Resource\\UI\\black.pic", 1, 1, 0xFF000000u);
    WritePicture("Resource\\mark.pic", 10, 10, 0xFFFF0000u);
    WritePicture("Resource\\shop.pic", 16, 16, 0xFF808080u);
    for (const char* picture : {"PriceTag", "WrongCloth", "FullHeart", "EmptyHeart", "ThinkBallonSml", "ThinkBallon0",
                                "ThinkBallon1", "ThinkBallon2", "ThinkBallon3"}) {
        WritePicture(std::string("Resource\\") + picture + ".pic", 8, 8, 0xFFFFFFFFu);
    }
    WritePicture("Template\\spark.png", 4, 4, 0xFFFFFFFFu);
    WriteFile("Template\\bonus_particles.tpl", "DATA Texture Template\\spark.png DATA EmitCount 2\nADD PointRender2D Renderer\n");
    WriteFile("Template\\firework.tpl",
              "DATA Texture Template\\spark.png DATA EmitCount 5 DATA Age 0.25\n"
              "ADD SimpleDecay Action ADD SimpleKiller Killer ADD PointRender2D Renderer\n");
    // Common::sprite defaults to this path, so templates written from an unchanged Common refer to
    // this sprite. Its two rows and widest row of 2 frames make a sheet of 40 by 80.
    WriteSprite("Sprites\\box.spt", 20, 40, {{"default"}, {"idle", 2}});
}

void ShopContent::WritePicture(const std::string& path, int width, int height, std::uint32_t argb) {
    const std::string file = ContentFile(OnDisk(path));
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    if (!bvtest::WriteSolidPng(file, width, height, argb)) throw std::runtime_error("cannot write " + file);
}

void ShopContent::WriteFile(const std::string& path, const std::string& text) {
    const std::string file = ContentFile(OnDisk(path));
    const std::size_t slash = file.rfind('/');
    if (slash != std::string::npos) std::filesystem::create_directories(file.substr(0, slash));
    // Binary mode keeps "\n" as one byte on each platform. Truncation lets a later call replace a
    // file written earlier, which WriteServingShop relies on.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open leaves the stream in a failed state that the insertion does not clear, so this
    // one test reports both a failed open and a failed insertion.
    if (!out) throw std::runtime_error("cannot write " + file);
}

void ShopContent::WriteSprite(const std::string& path, int frameWidth, int frameHeight, const std::vector<Anim>& anims,
                              std::uint32_t argb, const std::vector<std::uint32_t>& pixels) {
    std::string table;
    // Starting at 1 here, and taking at least one row for the height, keeps the sheet from having
    // a zero side when there are no animations.
    int widest = 1;
    for (const Anim& a : anims) {
        table += a.name + " " + std::to_string(a.frames) + " " + std::to_string(a.frameTime) + " " +
                 std::to_string(a.mode) + "\n";
        widest = std::max(widest, a.frames);
    }
    // The table goes first because WriteFile creates the folder; the sheet lands in the same
    // folder and nothing below creates it.
    WriteFile(path, table);
    // Swaps the last three characters, so the path must end in a three-letter extension:
    // "Sprites\box.spt" gives "Sprites/box.pic".
    const std::string sheet = OnDisk(path.substr(0, path.size() - 3) + "pic");
    const int width = frameWidth * widest;
    const int height = frameHeight * static_cast<int>(std::max<std::size_t>(anims.size(), 1));
    // Given pixels stand for the whole sheet, width by height as computed above, not for one
    // frame; argb is then ignored.
    const bool written = pixels.empty() ? bvtest::WriteSolidPng(ContentFile(sheet), width, height, argb)
                                        : bvtest::WritePng(ContentFile(sheet), width, height, pixels);
    if (!written) throw std::runtime_error("cannot write " + sheet);
}

// The order of the terms is the file format, and the sprite path is quoted. A default Common gives
// "Sprites\box.spt" in quotes, then 0 0 1 0 0 0 0 0 0 1.
std::string ShopContent::CommonText(const Common& c) {
    return "\"" + c.sprite + "\" " + std::to_string(c.layer) + " " + std::to_string(c.depthBias) + " " + Num(c.scale) +
           " " + Num(c.x) + " " + Num(c.y) + " " + Num(c.drawOffsetX) + " " + Num(c.drawOffsetY) + " " +
           std::to_string(c.shadow) + " " + std::to_string(c.shadowOffset) + " " + std::to_string(c.boxHit) + "\n";
}

// Without a footprint the four sides are dropped, not written as zeros. A present footprint of
// zeros is a different text, "1 0 0 0 0", which WriteRack and WriteDesk use.
std::string ShopContent::FootprintText(bool present, int l, int t, int r, int b) {
    if (!present) return "0\n";
    return "1 " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b) + "\n";
}

std::string ShopContent::InteractiveText(const Interactive& i) {
    std::string text = Num(i.useX) + " " + Num(i.useY) + " " + std::to_string(i.absolute) + " " + Num(i.markX) + " " +
                       Num(i.markY) + " " + std::to_string(i.name) + " " + std::to_string(i.description) + " " +
                       std::to_string(i.cost) + " ";
    // The tail has three forms: "0" when not upgradable, "1 0" when only the flag is set, and "1
    // 2" plus two quoted paths for two upgrades. Upgrade paths count as upgradable even with the
    // flag false.
    if (i.upgrades.empty() && !i.upgradable) return text + "0\n";
    text += "1 " + std::to_string(i.upgrades.size());
    for (const std::string& u : i.upgrades) text += " \"" + u + "\"";
    return text + "\n";
}

// The text is appended as it stands, so callers supply the fields in the order of the type, with
// their line breaks.
void ShopContent::WriteTemplate(const std::string& path, int type, const std::string& text) {
    WriteFile(path, std::to_string(type) + "\n" + text);
}

void ShopContent::WriteGarment(const std::string& path, int kind, int price, const Common& c) {
    // All garments share this icon path. Each call rewrites it with the same content, so the order
    // of garment calls does not matter.
    WriteSprite("Sprites\\icon.spt", 8, 8, {{"default"}});
    WriteTemplate(path, GameObject::kTypeClothItem,
                  CommonText(c) + FootprintText(false) + std::to_string(kind) + " " + std::to_string(price) +
                      " \"Sprites\\icon.spt\" 1 2\n");
}

// The kind goes only into the file name; the body is the same for each kind given the same Common.
void ShopContent::WriteBonusTemplate(int kind, const Common& c) {
    WriteTemplate("Template\\BonusItem" + std::to_string(kind) + ".obj", GameObject::kTypeBonusItem,
                  CommonText(c) + FootprintText(false) + InteractiveText(Interactive{}));
}

void ShopContent::WriteMoneyTemplate(float x, float y) {
    Common c;
    c.x = x;
    c.y = y;
    WriteTemplate("Template\\money.obj", GameObject::kTypeMoneyPopup, CommonText(c) + FootprintText(false));
}

// Rows read "walk0 0 1 1 0" up to "walk11 0 1 1 0", then eight "0 0" pairs share one line. Player
// and customer templates both need this block straight after the interactive fields.
std::string ShopContent::PersonText() {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "walk" + std::to_string(i) + " 0 1 1 0\n";
    for (int i = 0; i < 8; ++i) text += "0 0 ";
    return text + "\n";
}

// The path is fixed, so the last call wins. WriteLayout calls this with the default position;
// write a player placed elsewhere after the layout.
void ShopContent::WritePlayer(float x, float y) {
    Common c;
    c.x = x;
    c.y = y;
    WriteTemplate("Template\\player.obj", GameObject::kTypePlayer,
                  CommonText(c) + FootprintText(false) + InteractiveText(Interactive{}) + PersonText());
}

void ShopContent::WriteCustomer(const std::string& path, int minWanted, int maxWanted, int likeChance,
                                const std::vector<int>& kinds, int hearts, int browseMs, int patienceMs) {
    std::string text = CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}) + PersonText();
    // The file order differs from the parameter order: both times come before the hearts, and the
    // kinds come last. With 1, 2, 50, kinds {0, 3} and the defaults, this gives "1 2 50 1000 5000
    // 3 1", then "0", then "2 0 3".
    text += std::to_string(minWanted) + " " + std::to_string(maxWanted) + " " + std::to_string(likeChance) + " " +
            std::to_string(browseMs) + " " + std::to_string(patienceMs) + " " + std::to_string(hearts) + " 1\n0\n" +
            std::to_string(kinds.size());
    for (int kind : kinds) text.append(" ").append(std::to_string(kind));
    WriteTemplate(path, GameObject::kTypeCustomer, text + "\n");
}

void ShopContent::WriteRack(const std::string& path, const std::vector<std::pair<int, std::string>>& kinds,
                            int itemsPerKind, const Interactive& i) {
    WriteSprite("Sprites\\timer.spt", 8, 8, {{"default", 3, 100, 1}});
    std::string text = CommonText(Common{}) + FootprintText(true, 0, 0, 0, 0) + InteractiveText(i);
    text += "0 0 4 0 " + std::to_string(itemsPerKind) + " 0 0 \"Sprites\\timer.spt\" " + std::to_string(kinds.size());
    for (const auto& [kind, garment] : kinds) text.append(" ").append(std::to_string(kind)).append(" \"").append(garment).append("\"");
    text += "\n";
    // One "0 0" pair for each item on the rack: two kinds with itemsPerKind 3 give six pairs.
    // itemsPerKind must not be negative, since the cast to an unsigned type would turn it into a
    // huge count.
    for (std::size_t k = 0; k < kinds.size() * static_cast<std::size_t>(itemsPerKind); ++k) text += "0 0 ";
    WriteTemplate(path, GameObject::kTypeClothRack, text + "\n");
}

void ShopContent::WriteDesk(const std::string& path) {
    WriteTemplate(path, GameObject::kTypeCashDesk,
                  CommonText(Common{}) + FootprintText(true, 0, 0, 0, 0) + InteractiveText(Interactive{}) + "0 10\n");
}

void ShopContent::WriteBin(const std::string& path) {
    WriteTemplate(path, GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}));
}

void ShopContent::WriteRoom(const std::string& path, int occupiedMs) {
    WriteTemplate(path, GameObject::kTypeFittingRoom,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}) + "0 " +
                      std::to_string(occupiedMs) + "\n");
}

// Each count comes from the size of its vector, and the sections follow the file's order. An empty
// list still writes its "0", so the sections after it keep their place.
std::string ShopContent::LayoutText(const Layout& l) {
    std::string text = "\"" + l.background + "\"\n" + Num(l.entryX) + " " + Num(l.entryY) + "\n" + Num(l.exitX) + " " +
                       Num(l.exitY) + "\n";
    for (const auto& spots : l.spots) {
        text += std::to_string(spots.size());
        for (const auto& [x, y] : spots) text.append(" ").append(Num(x)).append(" ").append(Num(y));
        text += "\n";
    }
    text += std::to_string(l.customers.size());
    for (const std::string& c : l.customers) text += " \"" + c + "\"";
    text += "\n";
    // Both lists share one record format, with placeholders first. Looping over pointers avoids
    // copying the vectors.
    for (const std::vector<Placed>* records : {&l.placeholders, &l.placed}) {
        text += std::to_string(records->size()) + "\n";
        for (const Placed& p : *records)
            text += "\"" + p.path + "\" " + Num(p.x) + " " + Num(p.y) + " " + std::to_string(p.facing) + "\n";
    }
    return text;
}

// Replaces the player and the default desk with plain ones, so a test that wants its own versions
// must write them after this call.
void ShopContent::WriteLayout(const std::string& path, const Layout& layout) {
    WritePlayer();
    WriteDesk();
    WriteFile(path, LayoutText(layout));
}

// Call WriteBaseContent first: the layout's background "Resource\shop.pic" and the box sprite used
// by the rack, room, desk and bin are not written here.
void ShopContent::WriteServingShop(const std::string& layoutPath, const std::string& customerTail,
                                   bool upgradableRack) {
    // This call is for the sheet: 11 rows and at most 3 frames make 60 by 440. The table it writes
    // is replaced next.
    WriteSprite("Sprites\\person.spt", 20, 40,
                {{"default"}, {"idle"}, {"walk", 2}, {"hold"}, {"hold2"}, {"like", 2}, {"dislike", 2}, {"sad"},
                 {"sadh"}, {"cashier", 3}, {"point", 2}});
    // The "like", "dislike" and "point" rows carry a fifth value that Anim has no field for, so
    // the table is written by hand. It must come after WriteSprite, which would overwrite it, and
    // must keep the same rows and frame counts as the sheet.
    WriteFile("Sprites\\person.spt",
              "default 1 100 0\nidle 1 100 0\nwalk 2 100 0\nhold 1 100 0\nhold2 1 100 0\nlike 2 100 2 3\n"
              "dislike 2 100 2 3\nsad 1 100 0\nsadh 1 100 0\ncashier 3 100 1\npoint 2 100 2 0\n");
    WriteSprite("Sprites\\timer.spt", 10, 10, {{"default", 3, 100, 1}});
    // Replaces the 8 by 8 pictures of WriteBaseContent with 12 by 12 ones; calling that method
    // afterwards would bring the small ones back.
    for (const char* image : {"Resource\\PriceTag.pic", "Resource\\ThinkBallonSml.pic", "Resource\\ThinkBallon0.pic",
                              "Resource\\ThinkBallon1.pic", "Resource\\ThinkBallon2.pic", "Resource\\ThinkBallon3.pic",
                              "Resource\\WrongCloth.pic", "Resource\\FullHeart.pic", "Resource\\EmptyHeart.pic"})
        WritePicture(image, 12, 12, 0xFFFFFFFFu);
    WriteGarment("Template\\dress.obj", 0, 90);
    WriteMoneyTemplate(500, 150);

    // Every walk plays the one "walk" row of the person sprite.
    std::string walks;
    // Keeps the shape of PersonText, twelve rows and then eight pairs, and changes only the
    // animation name.
    for (int i = 0; i < 12; ++i) walks += "walk 0 1 1 0\n";
    for (int i = 0; i < 8; ++i) walks += "0 0 ";
    walks += "\n";
    Common person;
    person.sprite = "Sprites\\person.spt";
    person.x = 500;
    person.y = 600;
    WriteTemplate("Template\\player.obj", GameObject::kTypePlayer,
                  CommonText(person) + FootprintText(false) + InteractiveText(Interactive{}) + walks);
    Common customer = person;
    customer.x = 0;
    customer.y = 0;
    Interactive customerUse;
    customerUse.useX = 30;
    // customerTail follows the line break of the walks directly, so it must hold everything
    // WriteCustomer adds after PersonText, from minWanted to the kinds, for example "1 1 100 1000
    // 5000 3 1", "0" and "1 0" on three lines.
    WriteTemplate("Template\\customer.obj", GameObject::kTypeCustomer,
                  CommonText(customer) + FootprintText(false) + InteractiveText(customerUse) + walks +
                      customerTail);
    Interactive below;
    below.useY = 20;
    Interactive rackUse = below;
    // With no upgrade paths set, the flag alone makes InteractiveText end in "1 0" instead of "0".
    rackUse.upgradable = upgradableRack;
    // The same field order as WriteRack, but with no footprint. One kind with 5 items needs five
    // pairs, the ten zeros at the end; change the 5 and the zeros together.
    WriteTemplate("Template\\rack.obj", GameObject::kTypeClothRack,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(rackUse) +
                      "0 0 4 0 5 0 0 \"Sprites\\timer.spt\" 1 0 \"Template\\dress.obj\"\n0 0 0 0 0 0 0 0 0 0\n");
    WriteTemplate("Template\\room.obj", GameObject::kTypeFittingRoom,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below) + "0 1000\n");
    WriteTemplate("Template\\desk.obj", GameObject::kTypeCashDesk,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below) + "0 20\n");
    WriteTemplate("Template\\bin.obj", GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(below));
    // Follows the order of LayoutText: background, entry, exit, four spot lists of 2, 1, 2 and 1
    // points, one customer, no placeholders and four placed objects, each facing 1. The quoted
    // template paths must match the files written above.
    WriteFile(layoutPath,
              "\"Resource\\shop.pic\"\n100 650\n100 720\n"
              "2 300 420 360 420\n1 600 450\n2 450 260 400 260\n1 800 500\n"
              "1 \"Template\\customer.obj\"\n0\n"
              "4 \"Template\\rack.obj\" 200 300 1 \"Template\\room.obj\" 700 300 1\n"
              "\"Template\\desk.obj\" 500 200 1 \"Template\\bin.obj\" 850 600 1\n");
}

}  // namespace shoptest
