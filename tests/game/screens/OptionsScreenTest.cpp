// The options dialog: the controls loaded from the settings (volumes from 0
// up to the stored value), the restart-note rule, accept storing and saving
// every control (a width other than 1024 as 800 by 600) and applying the
// volumes and the filtering, back (or Escape) discarding every change, and
// the stored settings applied when the screens are built.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/UICheckBox.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRadioButton.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/OptionsScreen.h"
#include "platform/system/Registry.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

// Drives the options dialog with scripted clicks and keys. Run queues the steps and shows the
// dialog, whose modal loop runs one step per frame and keeps Show from returning until a step
// closes it. What the controls show is therefore copied into locals inside a step, while the
// options, the renderer and the settings file are checked after Run. A test sets m_options before
// Run to choose the stored settings; the controls hold pending values that reach m_options only
// through accept.
class OptionsTest : public ScreensFixture {
protected:
    OptionsScreen* Options() const { return Screen<OptionsScreen>(SCREEN_OPTIONS); }
    // A control without text may give null, from which a string must not be built.
    std::u16string Text(const UIControl* c) const { return c->GetText() ? c->GetText() : u""; }
    bool NoteShown() const { return Options()->m_lpRestartNote->m_bVisible; }
    // Whether this file exists tells if anything has been saved.
    std::string StoreFile() const { return platform::RegistryFileFor(SystemOptions::kRegistryKey); }
    // Runs the dialog with the steps, one per frame; the last must end it.
    int Run(std::vector<std::function<void()>> steps) {
        for (auto& step : steps) m_app->Then(step);
        // If no step ends the dialog, the loop gives up after 2000 idle frames and reports a
        // failure instead of hanging.
        Options()->Show(true);
        return m_manager->GetModalResult();
    }
};

TEST_F(OptionsTest, CreateAppliesTheStoredSettingsAndTheControlsShowThem) {
    // The dialog is not shown here, so these values were set while the screens were built.
    OptionsScreen* o = Options();
    EXPECT_FALSE(m_renderer->GetPointFiltering()) << "smoothing on means no point filtering";
    EXPECT_EQ(o->m_lpSoundVolume->GetPos(), 70);
    EXPECT_EQ(o->m_lpMusicVolume->GetPos(), 40);
    EXPECT_EQ(Text(o->m_lpResolution), u"1024 x 768");
    EXPECT_TRUE(o->m_lp32Bits->IsChecked());
    EXPECT_FALSE(o->m_lp16Bits->IsChecked());
    EXPECT_TRUE(o->m_lpSmooth->IsChecked());
    EXPECT_FALSE(o->m_lpVerbose->IsChecked());
    EXPECT_EQ(o->m_lpPage->m_Rect.left, (1024 - 530) / 2);
    EXPECT_EQ(o->m_lpPage->m_Rect.top, (768 - 500) / 2);
    // This default key is what lets a typed Escape act as back in the discard test.
    EXPECT_EQ(o->m_lpBack->m_nDefaultKey, UIControl::kDefaultKeyEscape);
}

TEST_F(OptionsTest, TheRestartNoteShowsExactlyWhileSizeOrDepthDiffersFromTheStoredOnes) {
    struct Case {
        int width;
        int depth;
        const char* actions;  // s: a size arrow, 6: the 16-bit button, 3: the 32-bit button
        bool note;
        const char16_t* label;
    };
    // A stored width of 640 counts as 800 by 600, so it shows no note until an arrow moves to
    // 1024. In "s6s" the size is back where it began but the depth still differs, so the note
    // stays.
    const Case cases[] = {
        {1024, 32, "", false, u"1024 x 768"},   {1024, 32, "s", true, u"800 x 600"},
        {1024, 32, "ss", false, u"1024 x 768"}, {800, 32, "", false, u"800 x 600"},
        {800, 32, "s", true, u"1024 x 768"},    {1024, 32, "6", true, u"1024 x 768"},
        {1024, 32, "63", false, u"1024 x 768"}, {1024, 16, "3", true, u"1024 x 768"},
        {1024, 16, "6", false, u"1024 x 768"},  {1024, 32, "s6s", true, u"1024 x 768"},
        {640, 32, "", false, u"800 x 600"},     {640, 32, "s", true, u"1024 x 768"},
    };
    for (const Case& c : cases) {
        m_options->m_nScrWidth = c.width;
        m_options->m_nBitDepth = c.depth;
        bool note = false;
        std::u16string label;
        Run({[&] {
                 for (const char* a = c.actions; *a; ++a) {
                     OptionsScreen* o = Options();
                     // The second action uses the right arrow and the others the left, so "ss"
                     // goes left then right and "s6s" left twice; both must return to the first
                     // size. The cast gives the branches one pointer type.
                     ClickOn(*a == 's' ? static_cast<UIControl*>(a - c.actions == 1 ? o->m_lpRightArrow
                                                                                   : o->m_lpLeftArrow)
                                       : *a == '6' ? o->m_lp16Bits : o->m_lp32Bits);
                 }
                 // Read while the dialog is open, as the next step closes it.
                 note = NoteShown();
                 label = Text(Options()->m_lpResolution);
             },
             [&] { ClickOn(Options()->m_lpBack); }});
        EXPECT_EQ(note, c.note) << c.width << " " << c.depth << " " << c.actions;
        EXPECT_EQ(label, c.label) << c.width << " " << c.depth << " " << c.actions;
    }
    EXPECT_FALSE(bvtest::Exists(StoreFile())) << "back stores nothing";
}

TEST_F(OptionsTest, BackDiscardsEveryChangeAndTheNextShowReloads) {
    const int result = Run({[&] {
                                OptionsScreen* o = Options();
                                ClickOn(o->m_lpLeftArrow);
                                ClickOn(o->m_lp16Bits);
                                ClickOn(o->m_lpSmooth);
                                o->m_lpSoundVolume->Scroll(-30);
                            },
                            [&] { Type(27); }});
    EXPECT_EQ(result, -1);
    EXPECT_EQ(m_options->m_nScrWidth, 1024);
    EXPECT_EQ(m_options->m_nBitDepth, 32);
    EXPECT_TRUE(m_options->m_bSmoothImage);
    EXPECT_EQ(m_options->m_nSoundVolumn, 70);
    EXPECT_FALSE(bvtest::Exists(StoreFile()));
    bool reloaded = false;
    Run({[&] {
        OptionsScreen* o = Options();
        // The first run left 16 bits, no smoothing and a volume of 40 in the controls, so these
        // values can only come from a reload.
        reloaded = o->m_lpSoundVolume->GetPos() == 70 && o->m_lp32Bits->IsChecked() && o->m_lpSmooth->IsChecked() &&
                   o->m_nChosenWidth == 1024 && !NoteShown();
        ClickOn(o->m_lpBack);
    }});
    EXPECT_TRUE(reloaded);
}

TEST_F(OptionsTest, AcceptStoresSavesAndAppliesEverything) {
    // No size arrow is clicked below, so accept has to turn the stored 640 itself into 800 by 600.
    m_options->m_nScrWidth = 640;
    const int result = Run({[&] {
                                OptionsScreen* o = Options();
                                ClickOn(o->m_lp16Bits);
                                ClickOn(o->m_lpSmooth);
                                ClickOn(o->m_lpVerbose);
                                // From 70 this would reach -30; the position stops at 0, which is
                                // what gets stored. The music goes from 40 to 45.
                                o->m_lpSoundVolume->Scroll(-100);
                                o->m_lpMusicVolume->Scroll(5);
                            },
                            [&] { ClickOn(Options()->m_lpAccept); }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_options->m_nScrWidth, 800) << "a width other than 1024 is stored as 800 by 600";
    EXPECT_EQ(m_options->m_nScrHeight, 600);
    EXPECT_EQ(m_options->m_nBitDepth, 16);
    EXPECT_FALSE(m_options->m_bSmoothImage);
    EXPECT_TRUE(m_options->m_bVerbose);
    EXPECT_EQ(m_options->m_nSoundVolumn, 0);
    EXPECT_EQ(m_options->m_nMusicVolumn, 45);
    // Smoothing was switched off, and the renderer follows at accept, without a restart.
    EXPECT_TRUE(m_renderer->GetPointFiltering());
    // The settings store holds what was accepted.
    platform::KeyHandle key{};
    ASSERT_EQ(platform::RegOpenKey(SystemOptions::kRegistryKey, false, key), 0);
    for (const auto& [name, expected] : std::vector<std::pair<const char16_t*, std::uint32_t>>{
             {u"ScrWidth", 800}, {u"ScrHeight", 600}, {u"BitDepth", 16}, {u"SmoothImage", 0}, {u"Verbose", 1},
             {u"SoundVolumn", 0}, {u"MusicVolumn", 45}}) {
        // 12345 matches none of the expected values, so a query that wrote nothing would show up.
        // The size is set afresh for each query because it is passed by address.
        std::uint32_t value = 12345, type = 0, size = sizeof(value);
        EXPECT_EQ(platform::RegQueryValue(key, name, &type, &value, &size), 0) << platform::ToUtf8(name);
        EXPECT_EQ(value, expected) << platform::ToUtf8(name);
    }
    platform::RegCloseKey(key);
}

}  // namespace
