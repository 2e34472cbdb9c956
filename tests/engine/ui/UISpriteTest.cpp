// Sprite controls: construction, loading a sprite table (the size from its
// frames and scale, the old sprite replaced and deleted), the tinted draw
// with its alpha held in the byte range, and clicks through the page's real
// dispatch with the mouse button (none while disabled, no hover sounds).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CSprite.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::SoundLogged;

namespace {

/// A sprite control whose fitting to the sprite can be run after a scale change.
class ScaledSprite : public SoundLogged<UISprite> {
public:
    using SoundLogged<UISprite>::SoundLogged;
    using UISprite::FitToSprite;
};

class UISpriteTest : public uictl::ControlsFixture {
protected:
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        m_sprites = std::make_unique<CSpriteManager>();
        m_page = ShowPage(u"page", Rect{100, 50, 600, 550});
        WriteSpriteTable("walk.spt", 128, 64, "default,2,100,0\r\nwave,2,100,0\r\n");  // frames 64 by 32
        WriteSpriteTable("big.spt", 90, 70, "default,1,100,0\r\n");
    }
    void TearDown() override {
        uictl::ControlsFixture::TearDown();  // the controls and their sprites go first
        m_sprites.reset();
    }

    /// A sprite table and its sheet (width by height, white).
    void WriteSpriteTable(const std::string& name, int width, int height, const std::string& table) {
        std::ofstream(m_dir.file(name), std::ios::binary) << table;
        const std::string sheet = name.substr(0, name.size() - 3) + "pic";
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(sheet), width, height, 0xFFFFFFFFu));
    }

    ScaledSprite* AddSprite(int x, int y, const char16_t* file) {
        auto sprite = std::make_unique<ScaledSprite>(u"spr");
        sprite->SetPosition(x, y);
        ScaledSprite* added = m_page->AddControl(std::move(sprite));
        if (file) added->LoadSprite(file);
        uictl::ListenToAll(*added);
        return added;
    }

    std::unique_ptr<CSpriteManager> m_sprites;
    UIPage* m_page = nullptr;
};

TEST_F(UISpriteTest, StartsWithoutASpriteAndAWhiteTint) {
    UISprite sprite(u"s");
    EXPECT_EQ(sprite.GetSprite(), nullptr);
    EXPECT_EQ(sprite.m_nTextColor, 0xFFFFFFFFu);
    EXPECT_FALSE(sprite.m_bStatic);
    ClearDraws();
    sprite.Render(0, 0, 0);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(UISpriteTest, LoadingTakesTheFrameSizeAndReplacesTheOldSprite) {
    ScaledSprite* control = AddSprite(30, 40, u"walk.spt");
    ASSERT_NE(control->GetSprite(), nullptr);
    EXPECT_EQ(control->m_Rect.left, 30);
    EXPECT_EQ(control->m_Rect.top, 40);
    EXPECT_EQ(control->GetWidth(), 64);
    EXPECT_EQ(control->GetHeight(), 32);
    EXPECT_EQ(control->GetSprite()->m_nCurAnimIndex, 0) << "the \"default\" animation";
    EXPECT_EQ(m_sprites->GetSprites().size(), 1u);

    control->LoadSprite(u"big.spt");
    EXPECT_EQ(control->GetWidth(), 90);
    EXPECT_EQ(control->GetHeight(), 70);
    EXPECT_EQ(m_sprites->GetSprites().size(), 1u) << "the old sprite is deleted";
    EXPECT_EQ(m_sprites->GetSprites()[0], control->GetSprite());

    // The size is the frame times the sprite's scale, each cut toward zero.
    struct Case {
        float sx, sy;
        int width, height;
    };
    control->LoadSprite(u"walk.spt");
    for (const Case& c : {Case{1.5f, 1.5f, 96, 48}, Case{1.3f, 1.3f, 83, 41}, Case{0.5f, 2.0f, 32, 64}}) {
        control->GetSprite()->m_fScaleX = c.sx;
        control->GetSprite()->m_fScaleY = c.sy;
        control->FitToSprite();
        EXPECT_EQ(control->GetWidth(), c.width) << c.sx;
        EXPECT_EQ(control->GetHeight(), c.height) << c.sy;
    }

    // Deleting the control deletes its sprite.
    m_manager.reset();
    EXPECT_TRUE(m_sprites->GetSprites().empty());
}

TEST_F(UISpriteTest, DrawsTheSpriteTintedWithTheTextColourAtTheDrawnAlpha) {
    ScaledSprite* control = AddSprite(30, 40, u"walk.spt");
    control->SetTextColor(0x12345678u);
    struct Case {
        int transparency, fade;
        std::uint32_t alpha;
    };
    for (const Case& c : {Case{0, 0, 255}, Case{50, 5, 200}, Case{200, 100, 0}, Case{-100, 0, 255}}) {
        control->m_nTransparency = c.transparency;
        ClearDraws();
        control->Render(100, 50, c.fade);
        const std::vector<Quad> quads = Quads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{130, 90, 194, 122})) << uictl::RectText(quads[0].dest);
        EXPECT_EQ(quads[0].color, (c.alpha << 24) | 0x345678u) << c.transparency << "/" << c.fade;
    }
}

TEST_F(UISpriteTest, AReleaseClicksWithTheMouseButtonWhileEnabledAndVisible) {
    ScaledSprite* control = AddSprite(30, 40, u"walk.spt");  // device (130, 90)-(194, 122)
    control->SetSound(UIControl::kSoundPress, 4);
    control->SetSound(UIControl::kSoundHover, 5);
    control->SetSound(UIControl::kSoundLeave, 6);
    Move(150, 100);
    Click(150, 100);
    Send(WM_RBUTTONDOWN, 150, 100);
    Send(WM_RBUTTONUP, 150, 100);
    ASSERT_EQ(FiredTypes(), (std::vector<int>{EVENT_CLICK, EVENT_CLICK}));
    EXPECT_EQ(Fired()[0].args.mouseButton, UI_BUTTON_LEFT);
    EXPECT_EQ(Fired()[1].args.mouseButton, UI_BUTTON_RIGHT);
    Move(400, 400);
    // The press keeps the base's sound; entering and leaving are silent.
    EXPECT_EQ(control->m_Sounds, (std::vector<int>{UIControl::kSoundPress, UIControl::kSoundPress}));

    Fired().clear();
    control->SetEnabled(false);
    Click(150, 100);
    EXPECT_TRUE(Fired().empty());
    control->SetEnabled(true);
    control->m_bVisible = false;
    control->OnMouseUp(0, 150, 100);
    Click(150, 100);
    EXPECT_TRUE(Fired().empty());
}

}  // namespace
