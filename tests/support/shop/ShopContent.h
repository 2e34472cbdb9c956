// The shop's content as tests and benchmarks write it into their own folder:
// sprite tables and sheets, object templates, shop layouts, and the pictures
// and particle templates every level loads. No test framework is needed;
// a file that cannot be written throws std::runtime_error.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace shoptest {

/// One animation row of a sprite table.
struct Anim {
    std::string name;
    int frames = 1;
    int frameTime = 100;
    int mode = 0;
};

/// The fields every template starts with, in file order.
struct Common {
    std::string sprite = "Sprites\\box.spt";
    int layer = 0;
    int depthBias = 0;
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float drawOffsetX = 0.0f;
    float drawOffsetY = 0.0f;
    int shadow = 0;
    int shadowOffset = 0;
    int boxHit = 1;
};

/// The interactive fields that follow the footprint.
struct Interactive {
    float useX = 0.0f;
    float useY = 0.0f;
    int absolute = 0;
    float markX = 0.0f;
    float markY = 0.0f;
    int name = 1;
    int description = 2;
    int cost = 0;
    std::vector<std::string> upgrades;  ///< upgradable when not empty
    bool upgradable = false;            ///< upgradable with no upgrade paths
};

/// A placed object or placeholder record of a layout.
struct Placed {
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    int facing = 1;
};

/// A shop layout file's content. Counts are written from the vectors unless
/// a count is forced (to write a count the records do not match).
struct Layout {
    std::string background = "Resource\\shop.pic";
    float entryX = 500.0f, entryY = 700.0f;
    float exitX = 500.0f, exitY = 760.0f;
    std::vector<std::pair<float, float>> spots[4];
    std::vector<std::string> customers;
    std::vector<Placed> placeholders;
    std::vector<Placed> placed;
};

/// Writes content into a folder given by its native path (content paths
/// are written with backslashes, which become folder separators).
class ShopContent {
public:
    explicit ShopContent(std::string root) : m_szRoot(std::move(root)) {}

    /// The native path of a file of the folder.
    std::string ContentFile(const std::string& relative) const;

    /// What the engine and the shop load for every level: the black UI
    /// picture, the click mark, the background "Resource\shop.pic", the
    /// balloon, heart and price-tag pictures, the bonus and firework
    /// particle templates and the plain box sprite "Sprites\box.spt".
    void WriteBaseContent();
    /// Writes a text file in the folder.
    void WriteFile(const std::string& path, const std::string& text);
    /// Writes a sprite table path (".spt") and its sheet (".pic", a PNG of
    /// frameWidth x widest frames by frameHeight x rows) in one colour, or
    /// with the given pixels (rows top to bottom) when they are not empty.
    void WriteSprite(const std::string& path, int frameWidth, int frameHeight, const std::vector<Anim>& anims,
                     std::uint32_t argb = 0xFFFFFFFFu, const std::vector<std::uint32_t>& pixels = {});
    /// A PNG of one colour at a content path.
    void WritePicture(const std::string& path, int width, int height, std::uint32_t argb);
    /// The common fields as template text.
    static std::string CommonText(const Common& c);
    /// The footprint fields: "0", or "1 l t r b".
    static std::string FootprintText(bool present, int l = 0, int t = 0, int r = 0, int b = 0);
    /// The interactive fields as template text.
    static std::string InteractiveText(const Interactive& i);
    /// Writes a template: type id, then the text.
    void WriteTemplate(const std::string& path, int type, const std::string& text);
    /// A garment template: common fields, no footprint, kind, price, icon.
    void WriteGarment(const std::string& path, int kind, int price, const Common& c = Common{});
    /// A bonus item template "Template\BonusItem<kind>.obj".
    void WriteBonusTemplate(int kind, const Common& c = Common{});
    /// The money pop-up "Template\money.obj" at (x, y).
    void WriteMoneyTemplate(float x, float y);
    /// The person fields: twelve walk animations and eight carry offsets.
    static std::string PersonText();
    /// The player "Template\player.obj" at (x, y).
    void WritePlayer(float x = 300.0f, float y = 600.0f);
    /// A customer template with no preferred template, wanting kinds.
    void WriteCustomer(const std::string& path, int minWanted, int maxWanted, int likeChance,
                       const std::vector<int>& kinds, int hearts = 3, int browseMs = 1000, int patienceMs = 5000);
    /// A rack offering (kind, garment template) pairs, itemsPerKind each.
    void WriteRack(const std::string& path, const std::vector<std::pair<int, std::string>>& kinds, int itemsPerKind,
                   const Interactive& i = Interactive{});
    /// A cash desk, its standing spot (0, 10) from its position.
    void WriteDesk(const std::string& path = "Template\\desk.obj");
    /// A discard bin and a fitting room.
    void WriteBin(const std::string& path = "Template\\bin.obj");
    void WriteRoom(const std::string& path = "Template\\room.obj", int occupiedMs = 2000);
    /// The layout file's text.
    static std::string LayoutText(const Layout& layout);
    /// Writes the layout, the player and a desk template it may use.
    void WriteLayout(const std::string& path, const Layout& layout);
    /// The small serving shop the day tests play: a person sprite with every
    /// animation a person plays, the rack's timer, the balloon, heart and
    /// price-tag pictures, the dress "Template\dress.obj" (kind 0, 90), the
    /// money pop-up, the player at (500, 600), the customer
    /// "Template\customer.obj" (customerTail: its fields after the person's),
    /// one rack of dresses (upgradable when asked), one fitting room, the desk
    /// and the bin, all placed by the layout at layoutPath.
    void WriteServingShop(const std::string& layoutPath, const std::string& customerTail,
                          bool upgradableRack = false);

private:
    std::string m_szRoot;
};

}  // namespace shoptest
