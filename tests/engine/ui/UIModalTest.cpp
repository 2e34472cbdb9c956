// Modal runs: the page's buttons end the nested main loop with a result that
// the pending DoModal returns after the handler; nesting is refused; EndModal
// without a modal page posts nothing; a quit inside a modal run ends both
// loops and reports -1 (never the previous result); the message right after
// a run is swallowed; the shown pages lose focus and hover; messages reach the
// modal page only; the modal page is updated and drawn over its layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/ui/UITestApp.h"

using namespace platform;
using uitest::ProbeControl;

namespace {

// What the handlers of one test reach through their context.
struct Scene {
    UIManager* manager = nullptr;
    UIPage* modal = nullptr;
    UIPage* second = nullptr;
    int endResult = 3;
    std::vector<std::string> events;
    std::vector<int> results;
};

// Runs the scene's modal page and notes the result.
void OpenModal(const char16_t*, UIEventArgs* args) {
    auto* scene = reinterpret_cast<Scene*>(args->context);
    scene->events.push_back("open");
    const int result = scene->manager->DoModal(scene->modal);
    scene->results.push_back(result);
    scene->events.push_back("returned " + std::to_string(result));
}

// Ends the modal run with the scene's result.
void EndHandler(const char16_t*, UIEventArgs* args) {
    auto* scene = reinterpret_cast<Scene*>(args->context);
    scene->manager->EndModal(scene->endResult);
    scene->events.push_back("ended");
}

// Tries to run a second modal page, then ends the first.
void NestedHandler(const char16_t*, UIEventArgs* args) {
    auto* scene = reinterpret_cast<Scene*>(args->context);
    const int nested = scene->manager->DoModal(scene->second);
    scene->events.push_back("nested " + std::to_string(nested));
    scene->manager->EndModal(scene->endResult);
}

// Notes a click.
void NoteHandler(const char16_t* name, UIEventArgs* args) {
    reinterpret_cast<Scene*>(args->context)->events.push_back("click " + ToUtf8(name));
}

int g_quitRequests = 0;
void CountingQuit() {
    ++g_quitRequests;
    PostQuitMessage(0);
}

class UIModalTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitRenderer();
        g_quitRequests = 0;
        SetQuitHandler(&CountingQuit);
        m_scene.manager = m_manager.get();
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("bg.png"), 50, 50, 0xFF0000FFu));
        m_background = m_renderer->LoadImage(u"bg.png", true);
        // A shown menu page with an "open" button, and a modal box of layer 2
        // with an "ok" button; the box is never put into the z-order.
        m_menu = ShowPage(u"menu", {0, 0, 1024, 768});
        m_menu->m_nBackground = m_background;
        m_open = Button(m_menu, u"open", {100, 100, 200, 150}, &OpenModal);
        m_scene.modal = m_manager->CreatePage(u"box", 300, 200, 400, 300, 2);
        m_scene.modal->m_nBackground = m_background;
        m_ok = Button(m_scene.modal, u"ok", {50, 200, 150, 250}, &EndHandler);  // device 350..450, 400..450
    }

    ProbeControl* Button(UIPage* page, const std::u16string& name, Rect rect, UIEventHandler handler) {
        ProbeControl* b = AddProbe(page, name, rect);
        b->SetEventHandler(EVENT_CLICK, handler, reinterpret_cast<std::uintptr_t>(&m_scene));
        return b;
    }

    /// A step that moves the mouse to (x, y) and clicks the left button there.
    static std::function<void()> ClickStep(int x, int y) {
        return [x, y] {
            synthetic::MouseMove(x, y);
            synthetic::MouseButton(1, true, x, y);
            synthetic::MouseButton(1, false, x, y);
        };
    }
    /// A step that ends the outer loop the way EndModal ends an inner one.
    static std::function<void()> EndOuterStep() {
        return [] { PostThreadMessage(UIManager::kModalEndMessage, 0, 0); };
    }

    Scene m_scene;
    int m_background = -1;
    UIPage* m_menu = nullptr;
    ProbeControl* m_open = nullptr;
    ProbeControl* m_ok = nullptr;
};

TEST_F(UIModalTest, AButtonThatEndsTheRunMakesDoModalReturnItsResultAfterTheHandler) {
    m_app->Then(ClickStep(150, 120));  // outer loop: opens the box
    m_app->Then(ClickStep(400, 420));  // inner loop: OK
    m_app->Then(EndOuterStep());
    EXPECT_TRUE(m_app->MainLoop());
    EXPECT_EQ(m_scene.events, (std::vector<std::string>{"open", "ended", "returned 3"}));
    EXPECT_EQ(m_app->m_nMaxDepth, 2);
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_EQ(m_manager->GetModalResult(), 3);
    // The box lost its focus and hover when it ended.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "ok leave"), m_log.end());
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "ok lose"), m_log.end());
}

TEST_F(UIModalTest, ANestedDoModalIsRefusedAndTheBoxCanBeOpenedAgain) {
    m_scene.second = m_manager->CreatePage(u"second", 0, 0, 100, 100, 2);
    m_ok->SetEventHandler(EVENT_CLICK, &NestedHandler, reinterpret_cast<std::uintptr_t>(&m_scene));
    m_scene.endResult = 5;
    m_app->Then(ClickStep(150, 120));
    m_app->Then(ClickStep(400, 420));
    m_app->Then(ClickStep(150, 120));  // the same box again, after it ended
    m_app->Then(ClickStep(400, 420));
    m_app->Then(EndOuterStep());
    EXPECT_TRUE(m_app->MainLoop());
    EXPECT_EQ(m_scene.events, (std::vector<std::string>{"open", "nested -1", "returned 5", "open", "nested -1",
                                                        "returned 5"}));
    EXPECT_EQ(m_app->m_nMaxDepth, 2);  // the refused run never entered the loop
}

TEST_F(UIModalTest, EndModalWithoutAModalPagePostsNothing) {
    m_manager->EndModal(4);
    EXPECT_EQ(m_manager->GetModalResult(), -1);
    Message msg;
    while (PeekMessage(msg)) EXPECT_NE(msg.message, UIManager::kModalEndMessage);
}

TEST_F(UIModalTest, AQuitInsideAModalRunEndsBothLoopsAndReportsMinusOne) {
    m_scene.endResult = IDOK;
    m_app->Then(ClickStep(150, 120));
    m_app->Then(ClickStep(400, 420));  // the first run ends with OK
    m_app->Then(ClickStep(150, 120));
    m_app->Then([] { PostQuitMessage(0); });  // the window is closed during the second run
    EXPECT_FALSE(m_app->MainLoop());
    EXPECT_EQ(m_scene.results, (std::vector<int>{IDOK, -1}));
    EXPECT_EQ(m_manager->GetModalResult(), -1);
    EXPECT_EQ(g_quitRequests, 1);       // the manager asked for the quit again
    EXPECT_EQ(m_app->m_nQuitsTaken, 2);  // the inner loop, then the outer one
    EXPECT_EQ(m_manager->GetModalPage(), m_scene.modal);
    // A modal page left by the quit refuses further runs.
    EXPECT_EQ(m_manager->DoModal(m_scene.modal), -1);
}

TEST_F(UIModalTest, TheMessageAfterARunStartedByAClickIsSwallowed) {
    // The menu's focus control notes its characters.
    m_app->Then(ClickStep(150, 120));
    m_app->Then(ClickStep(400, 420));
    m_app->Then([] { synthetic::Text(u"a"); });
    m_app->Then([] { synthetic::Text(u"b"); });
    m_app->Then(EndOuterStep());
    EXPECT_TRUE(m_app->MainLoop());
    std::vector<std::string> chars;
    for (const std::string& e : m_log)
        if (e.find(" char ") != std::string::npos) chars.push_back(e);
    EXPECT_EQ(chars, (std::vector<std::string>{"open char 98"}));
}

TEST_F(UIModalTest, ARunStartedByAKeyEndsTheWalkButSwallowsNothingMore) {
    // Enter on the top page opens the box; the page below does not see that
    // Enter, and the next key reaches both pages.
    UIPage* below = m_menu;
    UIPage* top = ShowPage(u"top", {0, 0, 50, 50});
    ProbeControl* opener = Button(top, u"opener", {0, 0, 10, 10}, &OpenModal);
    opener->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    ProbeControl* belowOk = Button(below, u"below-ok", {500, 500, 600, 600}, &NoteHandler);
    belowOk->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    m_app->Then([] { synthetic::Text(u"\r"); });
    m_app->Then(ClickStep(400, 420));
    m_app->Then([] { synthetic::Text(u"z"); });
    m_app->Then(EndOuterStep());
    EXPECT_TRUE(m_app->MainLoop());
    EXPECT_EQ(m_scene.events, (std::vector<std::string>{"open", "ended", "returned 3"}));
    std::vector<std::string> chars;
    for (const std::string& e : m_log)
        if (e.find(" char ") != std::string::npos) chars.push_back(e);
    EXPECT_EQ(chars, (std::vector<std::string>{"opener char 13", "opener char 122", "open char 122"}));
}

TEST_F(UIModalTest, ARunFromAFrameUpdateTakesFocusAndHoverAndFeedsOnlyTheBox) {
    // The menu's "open" control has the focus and the mouse over it.
    m_app->Then(ClickStep(150, 120));  // opens a first box run...
    m_app->Then(ClickStep(400, 420));  // ...closed at once
    m_app->Then([this] {
        m_log.clear();
        m_scene.events.push_back("frame open");
        m_scene.results.push_back(m_manager->DoModal(m_scene.modal));
    });
    m_app->Then([this] {
        // Inside the run: the menu lost focus and hover but keeps the pointers.
        m_scene.events.push_back("inside");
        EXPECT_EQ(m_log, (std::vector<std::string>{"open lose", "open leave"}));
        EXPECT_EQ(m_menu->m_lpFocus, m_open);
        EXPECT_EQ(m_menu->m_lpHover, m_open);
        synthetic::MouseMove(150, 120);
        synthetic::MouseButton(1, true, 150, 120);  // on the menu's button: the box gets it
        synthetic::MouseButton(1, false, 150, 120);
        synthetic::Text(u"q");
    });
    m_app->Then(ClickStep(400, 420));
    m_app->Then([] { synthetic::Text(u"a"); });  // swallowed
    m_app->Then([] { synthetic::Text(u"b"); });
    m_app->Then(EndOuterStep());
    EXPECT_TRUE(m_app->MainLoop());
    EXPECT_EQ(m_scene.events, (std::vector<std::string>{"open", "ended", "returned 3", "frame open", "inside",
                                                        "ended"}));
    EXPECT_EQ(m_scene.results, (std::vector<int>{3, 3}));
    std::vector<std::string> menuInput;
    for (const std::string& e : m_log)
        if (e.rfind("open ", 0) == 0 && e != "open lose" && e != "open leave") menuInput.push_back(e);
    EXPECT_EQ(menuInput, (std::vector<std::string>{"open char 98"}));
    // The box's focus control received the typed character.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "ok char 113"), m_log.end());
}

using uitest::DrawnLefts;

TEST_F(UIModalTest, TheBoxIsUpdatedAndDrawnOverTheShownPagesOfItsLayer) {
    // Layer-2 pages shown at x 800 and 900, a layer-0 page at x 700; the menu
    // (layer 0, at 0) is under them all.
    for (int x : {800, 700, 900}) {
        UIPage* page = m_manager->CreatePage(u"p", x, 0, 50, 50, x == 700 ? 0 : 2);
        page->SetBackground(m_background, false);
        m_manager->AddToZOrder(page);
    }
    std::vector<int> layer0, layer2, all;
    int boxUpdates = 0;
    m_app->Then(ClickStep(150, 120));
    m_app->Then([&] {
        Device()->ClearCalls();
        m_manager->Render(0);
        layer0 = DrawnLefts(Device());
        Device()->ClearCalls();
        m_manager->Render(2);
        layer2 = DrawnLefts(Device());
        Device()->ClearCalls();
        m_manager->Render(-1);
        all = DrawnLefts(Device());
    });
    m_app->Then([&] { boxUpdates = m_ok->m_nUpdates; });
    m_app->Then(ClickStep(400, 420));
    m_app->Then(EndOuterStep());
    EXPECT_TRUE(m_app->MainLoop());
    EXPECT_EQ(layer0, (std::vector<int>{0, 700}));
    EXPECT_EQ(layer2, (std::vector<int>{800, 900, 300}));
    EXPECT_EQ(all, (std::vector<int>{0, 800, 700, 900, 300}));
    EXPECT_GT(boxUpdates, 0);  // the box's controls are updated in the run's frames
}

}  // namespace
