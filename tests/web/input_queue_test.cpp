#include "platform/web/input_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::web {
namespace {

using Kind = InputEvent::Kind;

InputEvent ev(Kind k, float x = 0, float y = 0) { return {k, {x, y}}; }

// One frame's events as text: "m10,20 d10,20 u30,40 e".
std::string show(const std::vector<InputEvent>& events) {
    std::string s;
    for (const auto& e : events) {
        if (!s.empty()) s += ' ';
        const char c = e.kind == Kind::Move ? 'm' : e.kind == Kind::Down ? 'd' : e.kind == Kind::Up ? 'u' : 'e';
        s += c;
        if (e.kind != Kind::Escape) s += std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y));
    }
    return s;
}

TEST(InputQueue, AClickBetweenTwoFramesIsSpreadOverTwoFrames) {
    InputQueue q;
    q.push(ev(Kind::Move, 10, 20));
    q.push(ev(Kind::Down, 10, 20));
    q.push(ev(Kind::Up, 10, 20));
    EXPECT_EQ(show(q.takeFrame()), "m10,20 d10,20");
    EXPECT_EQ(show(q.takeFrame()), "u10,20");
    EXPECT_EQ(show(q.takeFrame()), "");
}

TEST(InputQueue, DragKeepsTheReleasePositionAndCollapsesMoves) {
    InputQueue q;
    q.push(ev(Kind::Down, 1, 1));
    q.push(ev(Kind::Move, 2, 2));
    q.push(ev(Kind::Move, 3, 3));
    q.push(ev(Kind::Up, 4, 4));
    q.push(ev(Kind::Move, 5, 5));
    EXPECT_EQ(show(q.takeFrame()), "d1,1");
    EXPECT_EQ(show(q.takeFrame()), "m3,3 u4,4");
    EXPECT_EQ(show(q.takeFrame()), "m5,5");
}

TEST(InputQueue, ASecondFingerOrButtonIsIgnoredUntilTheFirstIsUp) {
    InputQueue q;
    q.push(ev(Kind::Down, 1, 1));
    q.push(ev(Kind::Down, 9, 9));
    q.push(ev(Kind::Up, 1, 1));
    q.push(ev(Kind::Up, 9, 9));
    EXPECT_EQ(show(q.takeFrame()), "d1,1");
    EXPECT_EQ(show(q.takeFrame()), "u1,1");
    EXPECT_EQ(show(q.takeFrame()), "");
}

TEST(InputQueue, EscapeWaitsInLineWithThePointer) {
    InputQueue q;
    q.push(ev(Kind::Down, 1, 1));
    q.push(ev(Kind::Escape));
    EXPECT_EQ(show(q.takeFrame()), "d1,1");
    EXPECT_EQ(show(q.takeFrame()), "e");
}

TEST(InputQueue, WhileBlockedOnlyAPressFromBeforeCanEnd) {
    InputQueue q;
    q.push(ev(Kind::Down, 1, 1));
    q.setBlocked(true);
    q.push(ev(Kind::Move, 2, 2));   // the held press may still be dragged to its end
    q.push(ev(Kind::Up, 2, 2));
    q.push(ev(Kind::Down, 3, 3));   // new presses, moves and keys are dropped
    q.push(ev(Kind::Move, 4, 4));
    q.push(ev(Kind::Up, 4, 4));
    q.push(ev(Kind::Escape));
    EXPECT_EQ(show(q.takeFrame()), "d1,1");
    EXPECT_EQ(show(q.takeFrame()), "m2,2 u2,2");
    EXPECT_EQ(show(q.takeFrame()), "");
    q.setBlocked(false);
    q.push(ev(Kind::Down, 5, 5));
    EXPECT_EQ(show(q.takeFrame()), "d5,5");
    EXPECT_TRUE(q.pointerHeld());
}

}  // namespace
}  // namespace eng::web
