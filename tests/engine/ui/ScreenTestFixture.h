// Test support for screens and the message box: the UI fixture with the
// generated fonts and cursors copied into the test folder, the two fonts
// loaded, a string table with known captions, the sprite manager, the glyph
// list, and the dialog pictures written into Resource/UI.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/StringTable.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "tests/engine/ui/UITestApp.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace screentest {

/// Width and height of the dialog button picture the fixture writes (four
/// frames of 100 by 40).
constexpr int kButtonPictureWidth = 400;
constexpr int kButtonPictureHeight = 40;
/// The captions strings 2 and 3 have in the fixture's string table.
constexpr char16_t kOkCaption[] = u"Yes please";
constexpr char16_t kCancelCaption[] = u"No thanks";

/// The four edges of a rectangle (left, top, right, bottom), for comparing.
inline std::array<int, 4> Edges(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

class ScreenFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        namespace fs = std::filesystem;
        for (const char* item : {"Font", "Resource", "Cursors.cif", "eng.lang", "eng.lang.code"})
            fs::copy(fs::path(BV_BIN_DIR) / item, fs::path(m_dir.path()) / item, fs::copy_options::recursive);
        bvtest::MakeDirs(m_dir.file("Resource/UI"));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/UI/PageBk.pic"), 165, 165, 0xFF203040u));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/UI/button.pic"), kButtonPictureWidth,
                                          kButtonPictureHeight, 0xFF808080u));
        GetStringTable()->LoadFromText(u"1 \"|\"\r\n2 \"Yes please\"\r\n3 \"No thanks\"\r\n");
        InitRenderer();
        ASSERT_EQ(m_renderer->AddFont(u"Font\\normal_eng.font", 12), 0);
        ASSERT_EQ(m_renderer->AddFont(u"Font\\big_eng.font", 12), 1);
        m_sprites = std::make_unique<CSpriteManager>();
        m_charSet = std::make_unique<CharSet>();
        m_charSet->Load(u"eng.lang");
    }

    void TearDown() override {
        // The manager (and with it every control and sprite) goes first.
        UIFixture::TearDown();
        m_charSet.reset();
        m_sprites.reset();
    }

    /// Writes a solid picture in the test folder and returns its name.
    std::u16string Picture(const std::string& name, int width, int height, std::uint32_t argb = 0xFFFFFFFFu) {
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(name), width, height, argb));
        return platform::FromUtf8(name);
    }

    /// The number of textures the device has been asked to create.
    static std::size_t TexturesCreated() { return Device()->CallsNamed("CreateTexture").size(); }

    /// The measured size of text in a font at scale 1.
    TextSize Measure(int font, const char16_t* text) const {
        TextSize size{};
        m_renderer->GetFont(font)->MeasureText(&size, text, 1.0f);
        return size;
    }

    std::unique_ptr<CSpriteManager> m_sprites;
    std::unique_ptr<CharSet> m_charSet;
};

}  // namespace screentest
