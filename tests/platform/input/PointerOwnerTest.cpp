/*
 * Feeds sequences of press, move and release events to a PointerOwner and compares the
 * PointerState it fills after each one. The first press while the pointer is free takes it, and
 * until that same mouse or finger goes up, the events of others must change nothing. One test
 * replays a table of cases, carrying owner and state from event to event within a case. The other
 * sends a press and a release without a position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/PointerOwner.h"

namespace tt::test {
namespace {

constexpr auto Down = PointerPhase::Down;
constexpr auto Move = PointerPhase::Move;
constexpr auto Up = PointerPhase::Up;
constexpr auto Mouse = PointerSource::Mouse;
constexpr auto Finger = PointerSource::Finger;

struct Step {
    PointerPhase phase;
    PointerSource source;
    // Two numbers, both compared: {1, 7} and {2, 7} are different fingers. Mouse steps leave it
    // empty.
    FingerId finger;
    // Differs from step to step within a case, so an event wrongly let through shows up as a
    // changed x.
    float x;
    bool isApplied;  ///< the event moved, pressed or released the pointer
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool isHeldAfter;
};

// Each case is a sequence of events; x marks which events reached the pointer.
const Case cases[] = {
    {"a mouse drag presses, moves and releases",
     {{Down, Mouse, {}, 1, true}, {Move, Mouse, {}, 2, true}, {Up, Mouse, {}, 3, true}},
     false},
    {"a free mouse hovers; a free finger's move is nothing",
     {{Move, Mouse, {}, 1, true}, {Move, Finger, {0, 4}, 2, false}},
     false},
    {"a second finger neither presses, moves nor releases",
     {{Down, Finger, {0, 1}, 1, true},
      {Down, Finger, {0, 2}, 2, false},
      {Move, Finger, {0, 2}, 3, false},
      {Up, Finger, {0, 2}, 4, false},
      {Move, Finger, {0, 1}, 5, true}},
     true},
    {"the same finger number on another device is another finger",
     {{Down, Finger, {1, 7}, 1, true}, {Up, Finger, {2, 7}, 2, false}, {Up, Finger, {1, 7}, 3, true}},
     false},
    {"the mouse is ignored while a finger holds the pointer",
     {{Down, Finger, {0, 1}, 1, true}, {Down, Mouse, {}, 2, false}, {Move, Mouse, {}, 3, false}, {Up, Mouse, {}, 4, false}},
     true},
    {"a finger is ignored while the mouse holds it, and may press once it is free",
     {{Down, Mouse, {}, 1, true},
      {Down, Finger, {0, 1}, 2, false},
      {Up, Mouse, {}, 3, true},
      {Down, Finger, {0, 1}, 4, true}},
     true},
    {"a release without a press is nothing", {{Up, Finger, {0, 1}, 1, false}, {Up, Mouse, {}, 2, false}}, false},
};

TEST(PointerOwnerTest, OnlyTheFirstPressWhileFreeOwnsThePointerUntilItGoesUp) {
    for (const Case& c : cases) {
        PointerOwner owner;
        PointerState pointer;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const Vec3 position{step.x, 0.0f, 0.0f};
            // Taken before Apply, so that an ignored event can be shown to leave x alone. In the
            // second-finger case x stays 1 through events 1 to 3 and becomes 5 at event 4.
            const PointerState before = pointer;
            const bool isApplied = owner.Apply(step.phase, step.source, step.finger, &position, pointer);
            EXPECT_EQ(isApplied, step.isApplied) << c.name << ", event " << i;
            EXPECT_EQ(pointer.position.x, step.isApplied ? step.x : before.position.x) << c.name << ", event " << i;
            // Moves are left out because they say nothing about holding: a hovering mouse moves a
            // free pointer, a drag moves a held one.
            if (step.isApplied && step.phase != Move) {
                EXPECT_EQ(pointer.isHeld, step.phase == Down) << c.name << ", event " << i;
            }
            EXPECT_EQ(owner.IsHeld(), pointer.isHeld) << c.name << ", event " << i;
        }
        EXPECT_EQ(owner.IsHeld(), c.isHeldAfter) << c.name;
    }
}

TEST(PointerOwnerTest, EdgesAccumulateWithinAFrameAndAnUnknownPositionIsKept) {
    PointerOwner owner;
    PointerState pointer;
    pointer.position = {5.0f, 6.0f, 0.0f};
    EXPECT_TRUE(owner.Apply(Down, Finger, {0, 3}, nullptr, pointer));
    EXPECT_TRUE(owner.Apply(Up, Finger, {0, 3}, nullptr, pointer));
    // A tap that begins and ends between two frames leaves both edges set although isHeld is
    // already false again, so a reader that looks once per frame still sees it.
    EXPECT_TRUE(pointer.isPressedThisFrame);
    EXPECT_TRUE(pointer.isReleasedThisFrame);
    EXPECT_FALSE(pointer.isHeld);
    EXPECT_EQ(pointer.position.x, 5.0f);
    EXPECT_TRUE(owner.IsHeldBy(Mouse) == false && owner.IsHeldBy(Finger) == false);
}

}  // namespace
}  // namespace tt::test
