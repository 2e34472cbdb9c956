// The shop's demo content files, written from the shop content data.
#include "tools/contentgen/ShopFiles.h"

#include <algorithm>
#include <cstdio>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {
namespace {


// Turns the shop content data into files under a root folder. Texts become bytes and are written
// as they are; sprites and pictures are first painted into a drawing and converted to an RGBA
// image. WriteShopFiles walks the content lists one after another and calls the two drawing
// functions for the images. A failed write is remembered in the result but does not stop the run.
Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }


}  // namespace

RgbaImage DrawSpriteSheet(const shop::Sprite& sprite) {
    int widest = 1;
    for (const shop::Anim& a : sprite.anims) widest = std::max(widest, a.frames);
    const int rows = static_cast<int>(sprite.anims.size());
    draw::Drawing sheet(sprite.frameWidth * widest, sprite.frameHeight * std::max(rows, 1));
    for (int row = 0; row < rows; ++row)
        for (int f = 0; f < sprite.anims[static_cast<std::size_t>(row)].frames; ++f) {
            // The painter gets a drawing of its own, so a shape that runs past the cell's edge
            // cannot spill into a neighbouring frame.
            draw::Drawing cell(sprite.frameWidth, sprite.frameHeight);
            sprite.paint(cell, row, f);
            sheet.Composite(cell, f * sprite.frameWidth, row * sprite.frameHeight);
        }
    return ToRgbaImage(sheet);
}

RgbaImage DrawShopPicture(const shop::Picture& picture) {
    draw::Drawing d(picture.width, picture.height);
    picture.paint(d);
    return ToRgbaImage(d);
}

bool WriteShopFiles(const std::string& root) {
    const shop::Content& content = shop::ShopContent();
    bool ok = true;
    for (const shop::Sprite& s : content.sprites) {
        // The write stands left of "&& ok" so that it runs even after an earlier failure; the
        // other way round, one failed file would skip the rest.
        ok = WriteContentFile(root, DiskPath(s.table), TextBytes(shop::SpriteTableText(s))) && ok;
        ok = WritePicture(root, s.Sheet(), DrawSpriteSheet(s)) && ok;
    }
    for (const shop::Template& t : content.templates)
        ok = WriteContentFile(root, DiskPath(t.path), TextBytes(shop::TemplateText(t))) && ok;
    for (const shop::ParticleTemplate& p : content.particles)
        ok = WriteContentFile(root, DiskPath(p.path), TextBytes(p.text)) && ok;
    for (const shop::Picture& p : content.pictures) ok = WritePicture(root, p.path, DrawShopPicture(p)) && ok;
    for (const shop::Layout& l : content.layouts)
        ok = WriteContentFile(root, DiskPath(l.path), TextBytes(shop::LayoutText(l))) && ok;
    return ok;
}

}  // namespace contentgen
