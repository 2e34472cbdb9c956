// The shop's demo content as data: every sprite (its table rows and the
// picture of each frame), every object template with the facts the checks
// need (sizes, footprints, use points, rack kinds, wanted kinds), the
// particle templates, the single pictures and the shop layouts. The writer
// turns it into files; the checks read the same data.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/draw/Drawing.h"

namespace contentgen::shop {

/// The object type ids of the templates.
enum Type : int {
    kPlayer = 0,
    kGarment = 1,
    kMoney = 2,
    kRack = 11,
    kCustomer = 12,
    kRoom = 14,
    kDesk = 15,
    kBin = 16,
    kBonus = 17,
};

/// One row of a sprite table: mode 0 loops, 2 goes on with row next, any
/// other holds the last frame.
struct Anim {
    std::string name;
    int frames = 1;
    int frameTime = 100;
    int mode = 0;
    int next = 0;
};

/// A sprite: its table (game path ending in ".spt"), the cell size and
/// rows, and the painter of one cell (a transparent drawing of the cell
/// size; row and frame index into the rows).
struct Sprite {
    std::string table;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<Anim> anims;
    std::function<void(draw::Drawing&, int row, int frame)> paint;

    /// The sheet's game path: the table's with "pic" for its last three letters.
    std::string Sheet() const { return table.substr(0, table.size() - 3) + "pic"; }
    /// The row index of a name, or -1.
    int Row(const std::string& name) const;
};

/// A footprint: offsets of the blocked floor from the frame (left and right
/// beyond the half widths, top below the frame's top, bottom below the foot).
struct Footprint {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// One object template and what the checks know of it.
struct Template {
    std::string path;  ///< "Template\..." game path
    int type = 0;
    std::string sprite;  ///< sprite table
    int depthBias = 0;
    float x = 0.0f, y = 0.0f;  ///< the template's own position
    bool shadow = true;
    std::optional<Footprint> footprint;
    bool interactive = false;
    float useX = 0.0f, useY = 0.0f;  ///< relative to the position
    float markX = 0.0f, markY = 0.0f;
    int nameText = 0, descriptionText = 0, cost = 0;
    std::vector<std::string> upgrades;  ///< the upgrade templates; none: not upgradable
    std::string tail;  ///< the class's own fields, as template text

    // Facts for the checks.
    std::vector<int> rackKinds;           ///< a rack's kinds, in order
    std::vector<std::string> rackItems;   ///< a rack's garment templates
    std::vector<int> wantedKinds;         ///< a customer's wanted kinds
    int minWanted = 0;                    ///< a customer's minimum wanted
    int maxWanted = 0;                    ///< a customer's maximum wanted
    int like = 0;                         ///< a customer's chance in 100 of liking the first fitting
    bool male = false;                    ///< a customer's voice
    int garmentKind = -1;                 ///< a garment's kind
    int itemsPerKind = 0;                 ///< a rack's garments per kind at each restock
    int restockMs = 0;                    ///< a rack's restock delay
    int busyMs = 0;                       ///< a fitting room's time per customer
    std::vector<std::string> files;       ///< further files it names (icon sprites)
    bool placeholder = false;             ///< an empty fixture place: its upgrades are what it buys
};

/// A particle template: its game path, its text and the files it names.
struct ParticleTemplate {
    std::string path;
    std::string text;
    std::vector<std::string> files;
};

/// A single picture (".pic") and its painter over a drawing of its size.
struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
    std::function<void(draw::Drawing&)> paint;
};

/// An object placed by a layout.
struct Placed {
    std::string path;
    float x = 0.0f, y = 0.0f;
    int facing = 1;
};

/// A shop layout file.
struct Layout {
    std::string path;
    std::string background;
    std::pair<float, float> entry, exit;
    std::vector<std::pair<float, float>> spots[4];
    std::vector<std::string> customers;
    std::vector<Placed> placeholders;
    std::vector<Placed> placed;
};

/// The whole shop content set.
struct Content {
    std::vector<Sprite> sprites;
    std::vector<Template> templates;
    std::vector<ParticleTemplate> particles;
    std::vector<Picture> pictures;
    std::vector<Layout> layouts;

    const Sprite* FindSprite(const std::string& table) const;
    const Template* FindTemplate(const std::string& path) const;
};

/// The game paths the shop's code names itself.
inline constexpr const char* kPlayerTemplate = "Template\\player.obj";
inline constexpr const char* kPlayerSprite = "Resource\\player.spt";
inline constexpr const char* kMoneyTemplate = "Template\\money.obj";
inline constexpr const char* kBackground = "Resource\\ShopBk.pic";
inline constexpr const char* kDemoLayout = "Level\\shop_demo.txt";
inline constexpr const char* kTestLayout = "Level\\shop_test.txt";
inline constexpr int kGarmentKinds = 9;
/// The first day's own small shop: one rail of one kind, one fitting room,
/// the desk and the bin, the rail and the room where the first shop has one
/// of their kind; its customer wants one garment and likes it.
inline constexpr const char* kFirstDayLayout = "Level\\shop0.txt";
inline constexpr const char* kFirstDayCustomer = "Template\\CustomerFirst.obj";
/// The campaign's shops, in the order the levels open them.
inline constexpr const char* kShopLayouts[3] = {"Level\\shop1.txt", "Level\\shop2.txt", "Level\\shop3.txt"};

/// The persons' animations the game plays by name.
inline const std::vector<std::string> kPlayerAnims = {"default", "hold", "hold2", "cashier"};
inline const std::vector<std::string> kCustomerAnims = {"default", "hold", "point", "like",
                                                        "dislike", "sad", "sadh"};

/// The shop content, built once.
const Content& ShopContent();

/// A template's text as the game reads it.
std::string TemplateText(const Template& t);
/// A sprite table's text.
std::string SpriteTableText(const Sprite& s);
/// A layout's text.
std::string LayoutText(const Layout& l);

/// The upgrade templates the fixtures offer, and the texts they name:
/// fixture names from kUpgradeNames on, descriptions from kUpgradeTexts on.
inline constexpr int kUpgradeNames = 430;
inline constexpr int kUpgradeTexts = 450;
inline constexpr int kUpgradeTextCount = 5;
std::string BetterRackTemplate(int kind);   ///< more garments per kind
std::string ExpressRackTemplate(int kind);  ///< more garments and a quicker restock
inline constexpr const char* kExpressDoubleRack = "Template\\Rack78Express.obj";
inline constexpr const char* kQuickRoom = "Template\\FittingRoomQuick.obj";
/// The empty places of the upgrade days' shops, shown in the upgrade mode
/// only: a rail's and a fitting room's.
inline constexpr const char* kRackPlace = "Template\\RackPlace.obj";
inline constexpr const char* kRoomPlace = "Template\\FittingRoomPlace.obj";

/// The price of garment kind k (0 for no kind).
int GarmentPrice(int kind);

/// The game path of garment kind k's template, and of its rack.
std::string GarmentTemplate(int kind);

}  // namespace contentgen::shop
