// The control base: construction values, names kept within their buffer,
// texts and tool tips (including a control's own text passed back in), event
// slots and firing, sizes and positions, images, sound slots (refused outside
// 0 to 7, played through the sound manager) and the alpha a control is drawn
// with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundManager.h"
#include "tests/engine/ui/UITestApp.h"

using namespace platform;
using uitest::AssertedCondition;
using uitest::CatchException;

namespace {

// A copy of one handler call. Name and record are stored by value because the handler only gets
// pointers, and the tests reuse their record afterwards.
struct Fired {
    std::u16string name;
    UIEventArgs args;
};
// Global because event handlers are plain function pointers and cannot capture anything; the
// context number is the only thing passed through to them.
std::vector<Fired> g_fired;

void RecordHandler(const char16_t* name, UIEventArgs* args) { g_fired.push_back({name, *args}); }
// The prefix lets a test tell which of two handlers ran.
void OtherHandler(const char16_t* name, UIEventArgs* args) {
    g_fired.push_back({std::u16string(u"other:") + name, *args});
}

class UIControlTest : public ::testing::Test {
protected:
    // The log outlives each test, so calls left from an earlier one must go before counts are
    // compared.
    void SetUp() override { g_fired.clear(); }
};

TEST_F(UIControlTest, StartsWithTheDocumentedValues) {
    UIControl c(u"ctl");
    EXPECT_FALSE(c.m_bStatic);
    EXPECT_EQ(c.m_lpParent, nullptr);
    // Null means that no text was ever set, which differs from an empty text.
    EXPECT_EQ(c.GetText(), nullptr);
    EXPECT_EQ(c.GetToolTip(), nullptr);
    EXPECT_EQ(c.m_Rect.left, 0);
    EXPECT_EQ(c.m_Rect.top, 0);
    EXPECT_EQ(c.m_Rect.right, 0);
    EXPECT_EQ(c.m_Rect.bottom, 0);
    EXPECT_EQ(c.m_nImage, -1);
    EXPECT_EQ(std::u16string(c.GetName()), u"ctl");
    EXPECT_EQ(c.m_nIndex, 0);
    for (const auto& slot : c.m_Events) {
        EXPECT_EQ(slot.lpHandler, nullptr);
        EXPECT_EQ(slot.nContext, 0u);
    }
    EXPECT_EQ(c.m_nUserData[0], 0);
    // The two user values start out different, 0 and -1, so code reading them must not take 0 as
    // unset for both.
    EXPECT_EQ(c.m_nUserData[1], -1);
    EXPECT_EQ(c.m_nCursor, 0);
    // The base control gives the same cursor for any point.
    EXPECT_EQ(c.GetCursor(123, 456), 0);
    EXPECT_TRUE(c.m_bVisible);
    EXPECT_TRUE(c.m_bEnabled);
    EXPECT_EQ(c.m_nFont, 0);
    // Opaque black; the top byte is alpha.
    EXPECT_EQ(c.m_nTextColor, 0xFF000000u);
    // -1 marks an empty sound slot, which keeps the matching reaction silent.
    for (int id : c.m_nSounds) EXPECT_EQ(id, -1);
    EXPECT_EQ(c.m_nTransparency, 0);
    EXPECT_EQ(c.m_nDefaultKey, 0);
}

TEST_F(UIControlTest, NamesAreCutToNineteenUnitsAndAlwaysTerminated) {
    struct Case {
        std::u16string name;
        std::u16string kept;
    };
    // The lengths sit on both sides of the limit: 19 units still leave room for the terminator,
    // while the 20th, the "t", is the first to be dropped.
    const Case cases[] = {
        {u"", u""},
        {u"ok", u"ok"},
        {u"abcdefghijklmnopqrs", u"abcdefghijklmnopqrs"},            // 19: kept whole
        {u"abcdefghijklmnopqrst", u"abcdefghijklmnopqrs"},           // 20: cut
        {u"abcdefghijklmnopqrstuvwxyz0123", u"abcdefghijklmnopqrs"}, // long
    };
    for (const Case& c : cases) {
        UIControl control(c.name);
        // Holds for short names too, so reading the name can never run past the buffer.
        EXPECT_EQ(control.m_szName[UIControl::kNameSize - 1], u'\0');
        EXPECT_EQ(std::u16string(control.GetName()), c.kept);
    }
}

TEST_F(UIControlTest, TextAndToolTipAreCopiesAndNullIsRefused) {
    UIControl c(u"t");
    std::u16string source = u"Hello";
    c.SetText(source.c_str());
    // Changing the source afterwards shows that the control keeps its own copy, so callers may
    // pass temporary strings.
    source[0] = u'J';
    EXPECT_EQ(std::u16string(c.GetText()), u"Hello");
    c.SetText(u"");
    // An empty text counts as set: the pointer is no longer null.
    ASSERT_NE(c.GetText(), nullptr);
    EXPECT_EQ(std::u16string(c.GetText()), u"");

    c.SetToolTip(u"tip");
    EXPECT_EQ(std::u16string(c.GetToolTip()), u"tip");
    c.SetToolTip(u"other tip");
    EXPECT_EQ(std::u16string(c.GetToolTip()), u"other tip");

    // The check runs before anything is changed, so the earlier text survives the refused call.
    EXPECT_EQ(AssertedCondition([&] { c.SetText(nullptr); }), u"text != NULL");
    EXPECT_EQ(std::u16string(c.GetText()), u"");
    EXPECT_EQ(AssertedCondition([&] { c.SetToolTip(nullptr); }), u"tip != NULL");
    EXPECT_EQ(std::u16string(c.GetToolTip()), u"other tip");
}

TEST_F(UIControlTest, SetTextWithItsOwnTextIsSafe) {
    UIControl c(u"t");
    // Long enough to live on the heap, so a use after free would show.
    const std::u16string text = u"A caption that is long enough to be allocated";
    c.SetText(text.c_str());
    // The argument points into the very storage being replaced, so the new text must be copied
    // before the old one is released.
    c.SetText(c.GetText());
    EXPECT_EQ(std::u16string(c.GetText()), text);
    // A tail of the control's own text.
    c.SetText(c.GetText() + 2);
    EXPECT_EQ(std::u16string(c.GetText()), text.substr(2));
    c.SetToolTip(c.GetText());
    c.SetToolTip(c.GetToolTip() + 1);
    // Two units went when the text was set from its tail and one more with the tool tip's tail, so
    // "A caption..." ends up as "aption...".
    EXPECT_EQ(std::u16string(c.GetToolTip()), text.substr(3));
}

TEST_F(UIControlTest, EventSlotsRefuseTypesOutsideZeroToFive) {
    UIControl c(u"t");
    // The condition text mentions the upper bound only, yet -1 must be refused as well; otherwise
    // it would reach memory in front of the slot table.
    for (int type : {-1, 6, 100}) {
        EXPECT_EQ(AssertedCondition([&] { c.SetEventHandler(type, &RecordHandler, 1); }), u"type < EVENT_COUNT")
            << type;
        UIEventArgs args;
        // Firing is checked like registering, even with a valid record and no handler in place.
        EXPECT_EQ(AssertedCondition([&] { c.FireEvent(type, &args); }), u"type < EVENT_COUNT") << type;
    }
    for (int type = 0; type < EVENT_COUNT; ++type)
        EXPECT_EQ(CatchException([&] { c.SetEventHandler(type, &RecordHandler, 0); }), nullptr) << type;
}

TEST_F(UIControlTest, FireEventCallsTheLastHandlerWithItsContextAndTheName) {
    UIControl c(u"button");
    UIEventArgs args;
    c.FireEvent(EVENT_CLICK, &args);  // no handler: nothing
    EXPECT_TRUE(g_fired.empty());
    // With an empty slot the record is not touched either: the context stays 0.
    EXPECT_EQ(args.context, 0u);

    int screen = 0;
    // Each type has a single slot, so the second registration replaces the first and one call is
    // recorded, not two.
    c.SetEventHandler(EVENT_VALUE_CHANGED, &RecordHandler, 7);
    // The context is wide enough for a pointer, which is how a handler gets at an object of its
    // own.
    c.SetEventHandler(EVENT_VALUE_CHANGED, &OtherHandler, reinterpret_cast<std::uintptr_t>(&screen));
    args.value = 1;
    args.character = u'x';
    c.FireEvent(EVENT_VALUE_CHANGED, &args);
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].name, u"other:button");
    EXPECT_EQ(g_fired[0].args.context, reinterpret_cast<std::uintptr_t>(&screen));
    EXPECT_EQ(g_fired[0].args.value, 1);
    EXPECT_EQ(g_fired[0].args.character, u'x');
    // FireEvent writes the slot's context into the caller's record and not into a copy, so a
    // record used again still holds the context of the last handler.
    EXPECT_EQ(args.context, reinterpret_cast<std::uintptr_t>(&screen));
    // Another type's slot is separate.
    c.FireEvent(EVENT_CLICK, &args);
    EXPECT_EQ(g_fired.size(), 1u);
}

TEST_F(UIControlTest, MouseUpClicksEvenWhenDisabledWithAZeroRecord) {
    UIControl c(u"b");
    c.SetEventHandler(EVENT_CLICK, &RecordHandler, 42);
    // The base reaction does not look at the enabled flag, so whoever passes on mouse messages has
    // to hold them back from disabled controls.
    c.SetEnabled(false);
    c.OnMouseUp(UI_BUTTON_RIGHT, 10, 20);
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].name, u"b");
    EXPECT_EQ(g_fired[0].args.context, 42u);
    EXPECT_EQ(g_fired[0].args.reserved, 0);
    EXPECT_EQ(g_fired[0].args.value, 0);
    EXPECT_EQ(g_fired[0].args.character, 0);
    // The release came with UI_BUTTON_RIGHT, but the click record does not carry the button, so a
    // click handler cannot tell the two apart.
    EXPECT_EQ(g_fired[0].args.mouseButton, 0);
    // The other default reactions fire nothing.
    c.OnMouseDown(0, 1, 1);
    c.OnDoubleClick(0, 1, 1);
    c.OnChar(u'a');
    c.OnKeyDown(VK_RETURN);
    c.OnGetFocus();
    c.OnLoseFocus();
    c.OnMouseEnter();
    c.OnMouseMove(1, 1);
    c.OnMouseLeave();
    c.Update();
    // The click handler is still in place, so an unchanged count shows that none of these calls
    // raises a second click.
    EXPECT_EQ(g_fired.size(), 1u);
}

TEST_F(UIControlTest, PositionKeepsAbsoluteSizeAndSizeMovesRightAndBottom) {
    struct Case {
        Rect start;
        int x, y;
        Rect expected;
    };
    // The size is taken as an absolute difference: 10 - 110 = -100 becomes a width of 100, and the
    // moved rectangle is the right way round. An empty rectangle stays empty and simply moves.
    const Case cases[] = {
        {{10, 20, 110, 70}, 5, 6, {5, 6, 105, 56}},
        {{110, 70, 10, 20}, 0, 0, {0, 0, 100, 50}},  // right left of left: width stays positive
        {{0, 0, 0, 0}, -3, 4, {-3, 4, -3, 4}},
    };
    for (const Case& c : cases) {
        UIControl control(u"p");
        // Written directly, because the start values include a rectangle whose edges are swapped.
        control.m_Rect = c.start;
        control.SetPosition(c.x, c.y);
        EXPECT_EQ(control.m_Rect.left, c.expected.left);
        EXPECT_EQ(control.m_Rect.top, c.expected.top);
        EXPECT_EQ(control.m_Rect.right, c.expected.right);
        EXPECT_EQ(control.m_Rect.bottom, c.expected.bottom);
    }
    UIControl control(u"s");
    control.SetPosition(30, 40);
    control.SetSize(15, 25);
    // Left and top stay fixed and the far edges follow: 30 + 15 = 45 and 40 + 25 = 65.
    EXPECT_EQ(control.m_Rect.right, 45);
    EXPECT_EQ(control.m_Rect.bottom, 65);
    EXPECT_EQ(control.GetWidth(), 15);
    EXPECT_EQ(control.GetHeight(), 25);
}

TEST_F(UIControlTest, PlainSettersStoreTheirValues) {
    UIControl c(u"s");
    c.SetCursor(3);
    EXPECT_EQ(c.GetCursor(0, 0), 3);
    c.SetUserData(5, 6);
    EXPECT_EQ(c.m_nUserData[0], 5);
    EXPECT_EQ(c.m_nUserData[1], 6);
    c.SetFont(1);
    EXPECT_EQ(c.m_nFont, 1);
    c.SetTextColor(0x80112233u);
    EXPECT_EQ(c.m_nTextColor, 0x80112233u);
    c.SetVisible(false);
    EXPECT_FALSE(c.m_bVisible);
    c.SetEnabled(false);
    EXPECT_FALSE(c.m_bEnabled);
}

TEST_F(UIControlTest, SoundSlotsOutsideZeroToSevenAreRefused) {
    UIControl c(u"s");
    // Every slot gets its own value, 10 to 17, so a write that went astray would show in the
    // comparison below.
    for (int slot = 0; slot < UIControl::kSoundCount; ++slot) c.SetSound(slot, 10 + slot);
    // Bad sound slots are dropped silently, while bad event types raise an assertion. The values
    // -1 and 8 are the direct neighbours of the table.
    for (int slot : {-1, 8, 9, 1000, -1000}) c.SetSound(slot, 99);
    for (int slot = 0; slot < UIControl::kSoundCount; ++slot) EXPECT_EQ(c.m_nSounds[slot], 10 + slot);
    EXPECT_EQ(c.m_nTransparency, 0);  // the fields after the table are untouched
    EXPECT_EQ(c.m_nDefaultKey, 0);
    // Without a sound manager, and for slots out of range, playing is silent.
    for (int slot : {-1, 0, 3, 8, 100}) c.PlaySound(slot);
}

// A 16-bit mono PCM WAV of the given length in seconds.
std::vector<std::uint8_t> Wave(double seconds) {
    const std::uint32_t rate = 22050;
    // Five seconds give 110250 samples, or 220500 bytes of data.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> data(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A square wave that flips every 25 samples; a period of 50 samples at 22050 Hz is a tone
        // of 441 Hz.
        const std::int16_t v = static_cast<std::int16_t>((i / 25) % 2 ? 8000 : -8000);
        // WAV data is little-endian, so the bytes are split by hand, low byte first, whatever the
        // byte order of the machine.
        data[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        data[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    std::vector<std::uint8_t> out;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the start of
    // the data chunk.
    out.reserve(44 + data.size());
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    // The format chunk is 16 bytes long: format 1 for PCM, one channel, the sample rate, 44100
    // bytes per second, 2 bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST_F(UIControlTest, DefaultReactionsPlayTheirSlotsInTheEffectsCategory) {
    bvtest::TempDir dir;
    bvtest::TestWindow window(64, 64);
    // The sound has to last longer than a test step, or IsPlaying could report false merely
    // because it had already ended.
    bvtest::WriteBytes(dir.file("long.wav"), Wave(5.0));
    // Built after the window whose handle it takes, and so destroyed before it.
    SoundManager sounds(window.handle());
    // One sound per reaction, all in the effects category (2).
    struct Case {
        const char* name;
        int slot;
        void (*react)(UIControl&);
    };
    const Case cases[] = {
        {"press", UIControl::kSoundPress, [](UIControl& c) { c.OnMouseDown(0, 1, 1); }},
        {"typing", UIControl::kSoundTyping, [](UIControl& c) { c.OnChar(u'a'); }},
        {"focus", UIControl::kSoundFocus, [](UIControl& c) { c.OnGetFocus(); }},
        {"unfocus", UIControl::kSoundUnfocus, [](UIControl& c) { c.OnLoseFocus(); }},
        {"hover", UIControl::kSoundHover, [](UIControl& c) { c.OnMouseEnter(); }},
        {"leave", UIControl::kSoundLeave, [](UIControl& c) { c.OnMouseLeave(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound of the previous case would still be running and would spoil the check for
        // silence below.
        sounds.StopAll();
        const int id = sounds.LoadSound(u"long.wav", 2);
        ASSERT_GE(id, 0);
        UIControl control(u"c");
        // Reactions without their own slot set stay silent.
        c.react(control);
        // Checked before the slot is filled, so the later result can only come from the slot set
        // in between.
        EXPECT_FALSE(sounds.IsPlaying(id, 2));
        control.SetSound(c.slot, id);
        c.react(control);
        EXPECT_TRUE(sounds.IsPlaying(id, 2));
    }
    // Slot 0 is never played by any reaction; slot 3 only by list boxes.
    sounds.StopAll();
    const int id = sounds.LoadSound(u"long.wav", 2);
    UIControl control(u"c");
    control.SetSound(UIControl::kSoundNone, id);
    control.SetSound(UIControl::kSoundListSelect, id);
    // All reactions run on one control whose own slots are empty; a reaction that picked slot 0 or
    // 3 would be heard.
    for (const Case& c : cases) c.react(control);
    control.OnMouseUp(0, 1, 1);
    control.OnDoubleClick(0, 1, 1);
    control.OnKeyDown(VK_DOWN);
    EXPECT_FALSE(sounds.IsPlaying(id, 2));
    // Played directly, the same slot works, so the silence above is not due to a sound that could
    // not play.
    control.PlaySound(UIControl::kSoundListSelect);
    EXPECT_TRUE(sounds.IsPlaying(id, 2));
}

// These tests need a renderer and a recording device, which the plain fixture above does without.
class UIControlDrawTest : public uitest::UIFixture {};

TEST_F(UIControlDrawTest, ImageSizesTheControlAndMinusOneKeepsTheSize) {
    CRenderer& renderer = InitRenderer();
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("pic.png"), 40, 30, 0xFFFFFFFFu));
    const int img = renderer.LoadImage(u"pic.png", true);
    UIControl c(u"img");
    c.SetPosition(5, 7);
    c.SetImage(img);
    EXPECT_EQ(c.m_nImage, img);
    // The far edges follow from the picture: 5 + 40 = 45 and 7 + 30 = 37.
    EXPECT_EQ(c.m_Rect.right, 45);
    EXPECT_EQ(c.m_Rect.bottom, 37);
    // Taking the image away is allowed and leaves the rectangle alone; a control without an image
    // then issues no draw call.
    c.SetImage(-1);
    EXPECT_EQ(c.m_nImage, -1);
    EXPECT_EQ(c.m_Rect.right, 45);
    EXPECT_EQ(c.m_Rect.bottom, 37);
    Device()->ClearCalls();
    c.Render(0, 0, 0);
    EXPECT_TRUE(Device()->CallsNamed("DrawPrimitiveUP").empty());

    // Only -1 stands for no image. Any other number must belong to a loaded picture, and just one
    // was loaded here.
    EXPECT_EQ(AssertedCondition([&] { c.SetImage(img + 5); }), u"lpImgInfo != NULL");
}

TEST_F(UIControlDrawTest, DrawnAlphaIsClampedToTheByteRange) {
    CRenderer& renderer = InitRenderer();
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("pic.png"), 16, 16, 0xFFFFFFFFu));
    const int img = renderer.LoadImage(u"pic.png", true);
    struct Case {
        int transparency, fade;
        std::uint32_t alpha;
    };
    // The alpha is 255 - transparency - fade, held between 0 and 255: 55 and 100 give 100. Without
    // the limits, 200 and 200 would give -145, which wraps to 111 in a byte, and -100 would give
    // 355, which wraps to 99.
    const Case cases[] = {
        {0, 0, 255}, {55, 0, 200}, {0, 100, 155}, {55, 100, 100}, {255, 0, 0},
        {200, 200, 0},   // below zero: 0
        {-100, 0, 255},  // above 255: 255
        {0, -50, 255},
        {0, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transparency << " " << c.fade);
        UIControl control(u"a");
        control.SetImage(img);
        control.SetPosition(100, 50);
        // Must follow SetImage, which would set the size back to the picture's 16 by 16.
        control.SetSize(64, 32);  // stretched over the rectangle
        control.m_nTransparency = c.transparency;
        Device()->ClearCalls();
        control.Render(10, 20, c.fade);
        const auto draws = Device()->CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(draws.size(), 1u);
        std::vector<QuadVertex> v(draws[0].vertices.size() / sizeof(QuadVertex));
        // One quad is sent as two separate triangles, so six vertices and not four.
        ASSERT_EQ(v.size(), 6u);
        // The device records raw bytes, so they are copied into real vertices instead of being
        // read through a cast pointer.
        std::memcpy(v.data(), draws[0].vertices.data(), v.size() * sizeof(QuadVertex));
        EXPECT_EQ(v[0].diffuse >> 24, c.alpha);
        // Only the alpha byte varies; the colour stays white, so the picture is faded and not
        // darkened.
        EXPECT_EQ(v[0].diffuse & 0x00FFFFFFu, 0x00FFFFFFu);
        // The rectangle moved by the page origin (10, 20), 64 by 32.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const QuadVertex& q : v) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        // Control position and page origin add up to (110, 70). The corners sit half a pixel up
        // and left, the usual Direct3D 9 shift that puts texels on pixel centres: 109.5 + 64 =
        // 173.5 and 69.5 + 32 = 101.5.
        EXPECT_FLOAT_EQ(minX, 109.5f);
        EXPECT_FLOAT_EQ(maxX, 173.5f);
        EXPECT_FLOAT_EQ(minY, 69.5f);
        EXPECT_FLOAT_EQ(maxY, 101.5f);
    }
}

}  // namespace
