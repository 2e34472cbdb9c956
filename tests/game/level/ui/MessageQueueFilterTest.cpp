// The tutorial's event queue (first in, first out, searched from the front,
// stamped) and its input filter (strict insides, button messages only).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "platform/window/Messages.h"

namespace {

// Lists the queued ids from front to back, so one comparison checks both which messages survive a
// search and their order.
std::vector<int> Ids(const CMessageQueue& queue) {
    std::vector<int> ids;
    for (const QueuedMessage& m : queue.GetMessages()) ids.push_back(m.m_nId);
    return ids;
}

TEST(MessageQueueTest, PostCopiesTheMessageWithItsIdAndTheCurrentStamp) {
    CMessageQueue queue;
    // Constructing a queue makes it the one Instance() returns; its stamp starts at 0.
    EXPECT_EQ(CMessageQueue::Instance(), &queue);
    EXPECT_EQ(queue.GetStamp(), 0);
    // The 77 and 99 differ from the posted id 4 and the stamp 2, so a Post that kept the caller's
    // own id or stamp would show.
    QueuedMessage message;
    message.m_nId = 77;  // replaced by the posted id
    message.m_fX = 12.5f;
    message.m_fY = -3.0f;
    message.m_nStamp = 99;  // replaced by the queue's stamp
    queue.AdvanceStamp();
    queue.AdvanceStamp();
    queue.Post(4, &message);
    // Advancing between the posts shows that the stamp is taken when a message is posted: the
    // first keeps 2 while the second gets 3.
    queue.AdvanceStamp();
    queue.Post(6);  // no message: x 0, y 0, value -1, no sender
    ASSERT_EQ(queue.GetCount(), 2u);
    const QueuedMessage& first = queue.GetMessages()[0];
    EXPECT_EQ(first.m_nId, 4);
    EXPECT_FLOAT_EQ(first.m_fX, 12.5f);
    EXPECT_FLOAT_EQ(first.m_fY, -3.0f);
    // The value was not set above, so 0 is the record's own default; a post without a message
    // gives -1 instead.
    EXPECT_EQ(first.m_nValue, 0);
    EXPECT_EQ(first.m_nStamp, 2);
    const QueuedMessage& second = queue.GetMessages()[1];
    EXPECT_EQ(second.m_nId, 6);
    EXPECT_EQ(second.m_fX, 0.0f);
    EXPECT_EQ(second.m_nValue, -1);
    EXPECT_EQ(second.m_lpSender, nullptr);
    EXPECT_EQ(second.m_nStamp, 3);
}

TEST(MessageQueueTest, FindDiscardsFromTheFrontAndLeavesTheMatchQueued) {
    CMessageQueue queue;
    QueuedMessage at;
    for (int id : {1, 3, 2, 3, 5}) {
        // x holds the id and the position in one number, ten times the id plus the count before
        // the post: ids 1, 3, 2, 3, 5 get 10, 31, 22, 33, 54. The two messages of id 3 can thus be
        // told apart.
        at.m_fX = static_cast<float>(id * 10 + static_cast<int>(queue.GetCount()));
        queue.Post(id, &at);
    }
    QueuedMessage out;
    ASSERT_TRUE(queue.Find(3, &out));
    EXPECT_FLOAT_EQ(out.m_fX, 31.0f) << "the first message of the id";
    EXPECT_EQ(Ids(queue), (std::vector<int>{3, 2, 3, 5}));
    // Found again at the front without discarding anything.
    ASSERT_TRUE(queue.Find(3, nullptr));
    // A null out pointer is allowed and asks just whether the id is queued.
    EXPECT_EQ(Ids(queue), (std::vector<int>{3, 2, 3, 5}));
    // A later message of another id: everything before it goes.
    ASSERT_TRUE(queue.Find(5, &out));
    EXPECT_EQ(Ids(queue), (std::vector<int>{5}));
    // No match: the queue runs empty.
    EXPECT_FALSE(queue.Find(9, &out));
    EXPECT_EQ(queue.GetCount(), 0u);
    // 5 was still queued before the search for 9; a failed search has used it up, so it cannot be
    // found afterwards.
    EXPECT_FALSE(queue.Find(5, &out));
}

TEST(MessageQueueTest, ClearEmptiesTheQueueAndKeepsTheStamp) {
    CMessageQueue queue;
    queue.AdvanceStamp();
    queue.Post(1);
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(queue.GetStamp(), 1);
}

TEST(InputFilterTest, StartsDisabledWithoutRectanglesAndPassesEverything) {
    InputFilter filter;
    EXPECT_EQ(InputFilter::Instance(), &filter);
    EXPECT_FALSE(filter.IsEnabled());
    EXPECT_FALSE(filter.GetSpareFlag());
    EXPECT_TRUE(filter.GetRects().empty());
    // The range runs from WM_MOUSEMOVE to WM_MOUSEWHEEL with the button messages between. With no
    // rectangle (5, 5) counts as outside, so the disabled state alone lets them pass.
    for (std::uint32_t message = 0x200; message <= 0x20A; ++message)
        EXPECT_FALSE(filter.FilterMessage(message, 0, platform::MakeLParam(5, 5))) << message;
}

TEST(InputFilterTest, InsideIsStrictForEveryRectangle) {
    InputFilter filter;
    EXPECT_TRUE(filter.IsOutsideAll({0, 0})) << "no rectangle: everything is outside";
    filter.AddRect({10, 20, 50, 60});
    filter.AddRect({100, 100, 120, 110});
    struct Case {
        int x, y;
        bool outside;
    };
    // A point must lie past all four borders of one rectangle to be inside: the first covers x 11
    // to 49 and y 21 to 59. (80, 80) lies between the two rectangles and so outside both.
    const Case cases[] = {
        {11, 21, false}, {49, 59, false}, {30, 40, false}, {110, 105, false},
        {10, 40, true},  {50, 40, true},  {30, 20, true},  {30, 60, true},  // the borders
        {100, 105, true}, {110, 110, true}, {0, 0, true}, {80, 80, true},
    };
    for (const Case& c : cases) EXPECT_EQ(filter.IsOutsideAll({c.x, c.y}), c.outside) << c.x << "," << c.y;
    filter.ClearRects();
    EXPECT_TRUE(filter.GetRects().empty());
    // (30, 40) was inside the first rectangle until the list was cleared.
    EXPECT_TRUE(filter.IsOutsideAll({30, 40}));
}

TEST(InputFilterTest, SwallowsOnlyButtonMessagesOutsideTheRectangles) {
    InputFilter filter;
    filter.SetEnabled(true);
    filter.AddRect({10, 10, 50, 50});
    const std::intptr_t inside = platform::MakeLParam(20, 30);
    // Differs from the inside point in x alone: 60 is past the right border at 50.
    const std::intptr_t outside = platform::MakeLParam(60, 30);
    // These are the down, up and double-click messages of the left, right and middle buttons.
    for (std::uint32_t message = 0x201; message <= 0x209; ++message) {
        EXPECT_TRUE(filter.FilterMessage(message, 0, outside)) << message;
        EXPECT_FALSE(filter.FilterMessage(message, 0, inside)) << message;
    }
    // Moves, the wheel and every other message pass, wherever they point.
    for (std::uint32_t message : {platform::WM_MOUSEMOVE, platform::WM_MOUSEWHEEL, platform::WM_KEYDOWN,
                                  platform::WM_CHAR, platform::WM_ACTIVATE})
        EXPECT_FALSE(filter.FilterMessage(message, 0, outside)) << message;
    // Switched off, it swallows nothing.
    filter.SetEnabled(false);
    EXPECT_FALSE(filter.FilterMessage(platform::WM_LBUTTONDOWN, 0, outside));
}

// An empty list does not mean free clicking: every point is outside it, so an enabled filter takes
// all the buttons. Code that wants to lift a restriction has to disable the filter as well as
// clear its rectangles.
TEST(InputFilterTest, EnabledWithoutRectanglesSwallowsEveryButton) {
    InputFilter filter;
    filter.SetEnabled(true);
    EXPECT_TRUE(filter.FilterMessage(platform::WM_LBUTTONUP, 0, platform::MakeLParam(512, 384)));
    EXPECT_TRUE(filter.FilterMessage(platform::WM_RBUTTONDOWN, 0, platform::MakeLParam(0, 0)));
    EXPECT_FALSE(filter.FilterMessage(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(0, 0)));
}

// Has the signature the converter hook takes and changes the point in place.
void HalveDevicePoint(float& x, float& y) {
    x *= 0.5f;
    y *= 0.5f;
}

TEST(InputFilterTest, TheMessagePointIsTakenInVirtualScreenPixels) {
    InputFilter filter;
    filter.SetEnabled(true);
    filter.AddRect({10, 10, 50, 50});
    // A device twice the virtual size: client (60, 60) is virtual (30, 30).
    SetDeviceToVirtualConverter(&HalveDevicePoint);
    // Compared unscaled, (60, 60) would be outside the rectangle and swallowed. The second point
    // becomes (60, 30), still outside. Both results are kept until the converter is reset, because
    // the hook is set by a free function and does not belong to the filter.
    const bool swallowed = filter.FilterMessage(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(60, 60));
    const bool farSwallowed = filter.FilterMessage(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(120, 60));
    SetDeviceToVirtualConverter(nullptr);
    EXPECT_FALSE(swallowed);
    EXPECT_TRUE(farSwallowed);
}

}  // namespace
