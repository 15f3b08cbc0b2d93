// The prize wheel: the sector under the pointer for the angle it stops at (bounds included
// below, excluded above; two bounds off 90 and 180), the angle read back in [0, 360), a spin of
// 5 seconds on its curve, one spin at a time, and what applying the multiplier writes.
#include <algorithm>
#include <cmath>

#include "game/screens/RewardsFixture.h"

namespace tt::test {
namespace {

// Adds an opened wheel and a way to run a spin to its end.
struct SpinWheelTest : RewardsFixture {
    /// The won screen with the wheel opened over its backdrop, `earned` diamonds earned in the
    /// level on a balance of `balance` read at start-up.
    void OpenWheel(int earned, int balance) {
        // The order matters: the balance goes into the store before `Load`, because the score
        // reads it at start-up, and the earned count is set after it, because `Load` builds a new
        // score.
        store.SetInt("DiamondCount", balance);
        Load();
        score().currentDiamondCounter = earned;
        ui().wonScreen->SetActive(true);
        Find("UI/PopupBackground").SetActive(true);
        Find("UI/WheelPanel").SetActive(true);
        // The wheel's panel is active by now, so this also runs the start-up of the wheel and its
        // pointer.
        scene().StartPending();
    }
    /// Frames until the spin is over; how many it took.
    int RunSpin() {
        int frames = 0;
        // The cap is 20 s of frames, four times a normal spin, so a spin that never ends fails a
        // test instead of hanging it.
        while (wheel().m_spinning && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

// Angles on both sides of the bounds are tried. 700 becomes 340 and gives 2; -1 becomes 359 and
// gives 2 as well; 360 becomes 0 and gives 3.
TEST_F(SpinWheelTest, SectorsByStopAngle) {
    struct Case {
        float angle;
        int multiplier;
    } cases[] = {
        {0, 3},   {44, 3},  {44.9f, 3},  {45, 4},  {86, 4},  {86.9f, 4},   // the bound is 87, not 90
        {87, 5},  {90, 5},  {134, 5},    {135, 5}, {176, 5}, {176.9f, 5},  // and 177, not 180
        {177, 2}, {180, 2}, {224, 2},    {225, 3}, {269, 3}, {270, 4},    {314, 4},
        {315, 2}, {359, 2}, {359.9f, 2}, {360, 3}, {700, 2}, {-1, 2},  // reduced into [0, 360) first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpinWheel::MultiplierAt(c.angle), c.multiplier) << c.angle;
    }
}

// Checks the way from a set angle to the angle read back and on to the sector. 1035 is two full
// turns plus 315, so it reads 315.
TEST_F(SpinWheelTest, AngleIsReadBackInZeroTo360AndLandsOnExactBounds) {
    OpenWheel(0, 0);
    struct Case {
        float set;
        float read;
        int multiplier;
    } cases[] = {
        {700, 340, 2},  // start 300 + turn 400
        {45, 45, 4},   {87, 87, 5}, {177, 177, 2}, {225, 225, 3}, {270, 270, 4}, {315, 315, 2}, {360, 0, 3}, {1035, 315, 2},
    };
    for (const Case& c : cases) {
        wheel().SetAngle(c.set);
        EXPECT_FLOAT_EQ(wheel().Angle(), c.read) << c.set;
        // The read-back angle is used, not the table's: 45 coming back as 44.99 would fall into
        // the sector below and give 3 instead of 4.
        EXPECT_EQ(SpinWheel::MultiplierAt(wheel().Angle()), c.multiplier) << c.set;
        // The wheel may turn about z alone; a tilt about x or y would distort the flat picture.
        const Vec3 euler = wheel().Object().localRotation.EulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
    }
}

TEST_F(SpinWheelTest, ASpinTurnsForFiveSecondsEasingOutThenAppliesItsSector) {
    OpenWheel(60, 100);
    wheel().SetAngle(300.0f);
    wheel().Spin();
    EXPECT_TRUE(wheel().m_spinning);
    std::vector<float> steps;
    float previous = 300.0f;
    float travelled = 0.0f;
    // Steps by hand instead of through `RunSpin`, because the turn of each frame is needed.
    while (wheel().m_spinning && steps.size() < 1000) {
        Frame();
        float step = wheel().Angle() - previous;
        // A negative difference means the angle passed 360 in this frame: from 359 to 2 gives
        // -357, and adding 360 gives the true step of 3. This holds as long as one frame turns the
        // wheel by less than a full turn.
        if (step < 0.0f) {
            step += 360.0f;
        }
        steps.push_back(step);
        travelled += step;
        previous = wheel().Angle();
    }
    // 5 s of 0.02 s frames, give or take the frame the summed frame times need to reach 5.
    EXPECT_NEAR(static_cast<float>(steps.size()) * frameTime, 5.0f, 2.5f * frameTime);
    // Rounded because some 250 float steps are summed. The turn is at least 270 degrees and stays
    // below 720.
    EXPECT_GE(std::round(travelled), 270.0f);
    EXPECT_LT(std::round(travelled), 720.0f);
    // The samples lie near the start, at about 2.5 s and at about 4.8 s of the five seconds.
    EXPECT_GT(steps[1], steps[125]) << "fast at first";
    EXPECT_GT(steps[125], steps[240]) << "slowing to a stop";

    // The reward is derived from the angle at rest, so the test holds for whatever turn was drawn.
    // With a sector of 3 the counter becomes 180 and the balance 100 + 180 = 280.
    const int multiplier = SpinWheel::MultiplierAt(wheel().Angle());
    EXPECT_EQ(ui().AdRewardMultiplier(), multiplier);
    EXPECT_EQ(score().currentDiamondCounter, 60 * multiplier);
    EXPECT_EQ(store.GetInt("DiamondCount"), 100 + 60 * multiplier);
    EXPECT_EQ(Text("UI/WonScreen/DiamondContent/Earned"), std::to_string(60 * multiplier));
    EXPECT_TRUE(IsShown("UI/WonScreen/Multiplier"));
    EXPECT_EQ(Text("UI/WonScreen/Multiplier"), "X" + std::to_string(multiplier));
    EXPECT_FALSE(IsShown("UI/WheelPanel/SpinButton"));
    EXPECT_TRUE(IsShown("UI/WheelPanel/CloseButton"));
}

TEST_F(SpinWheelTest, ThePointerTicksOncePerPegThatPassesAndSpringsBackToRest) {
    struct Case {
        const char* what;
        std::uint64_t seed;
        float start;
    } cases[] = {
        {"from the top", 1, 0.0f},
        {"from just past a peg", 7, 45.5f},
        {"from just before a peg", 11, 86.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWheel(10, 0);
        // Seeded after `OpenWheel`, since `Load` inside it seeds the generator too.
        engine.random.Seed(c.seed);
        // A copy, so that drawing here foretells the spin's turn without using up the number the
        // spin itself will draw.
        Random draws = engine.random;  // the spin's turn is its first draw
        const float turn = static_cast<float>(draws.Range(SpinWheel::minTurn, SpinWheel::maxTurn));
        wheel().SetAngle(c.start);
        wheel().Spin();
        float mostKnocked = 0.0f;
        while (wheel().m_spinning) {
            Frame();
            const float turned = pointer().Object().localRotation.EulerAngles().z;
            // Euler angles come back from 0 to 360, so a knock of -10 degrees reads 350. Angles
            // above 180 are turned back into negative ones, and the minimum keeps the strongest
            // knock.
            mostKnocked = std::min(mostKnocked, turned > 180.0f ? turned - 360.0f : turned);
        }
        // A peg stands at every sector's edge: each passes under the pointer once.
        const int pegs = SpinWheel::SectorEdgesBetween(c.start, c.start + turn);
        EXPECT_GE(pegs, 5) << "three quarters of a turn pass at least five of the eight";
        EXPECT_EQ(pointer().TickCount(), pegs);
        // The tip is sampled once a frame and its peak may fall between two samples, so four
        // fifths of the full kick is enough.
        EXPECT_LT(mostKnocked, -0.8f * pointer().kickDegrees) << "a peg knocks the tip aside (clockwise)";
        // One second for the spring to settle.
        Frames(50);
        EXPECT_FLOAT_EQ(pointer().Deflection(), 0.0f) << "back at rest after the stop";
    }
}

TEST_F(SpinWheelTest, SpinDuringASpinStartsNoSecond) {
    OpenWheel(60, 100);
    wheel().Spin();
    Frames(100);
    const float at = wheel().Angle();
    wheel().Spin();
    // `RunSpin` counts the frames left after the first 100, so the sum is the whole length. A
    // second call that restarted the spin would bring it to about 7 s.
    EXPECT_NEAR(static_cast<float>(100 + RunSpin()) * frameTime, 5.0f, 2.5f * frameTime)
        << "the first spin ends when it would have alone";
    EXPECT_NE(wheel().Angle(), at);
    const int multiplier = ui().AdRewardMultiplier();
    EXPECT_EQ(score().currentDiamondCounter, 60 * multiplier) << "multiplied once";
    // Six seconds, longer than a full spin: a second one that had been queued would have ended by
    // now and multiplied again.
    Frames(300);
    EXPECT_EQ(score().currentDiamondCounter, 60 * multiplier);
}

TEST_F(SpinWheelTest, SetSpinWheelFuncMultipliesTheEarnedDiamondsAndRewritesTheBalance) {
    struct Case {
        int earned;
        int balance;
        int multiplier;
        int counter;
        int stored;
    } cases[] = {
        {60, 100, 3, 180, 280},  // the balance stored at the win (160) is overwritten, not added to
        {0, 100, 5, 0, 100},     // nothing earned: the balance stays
        {25, 0, 2, 50, 50},
        {1500000000, 0, 2, 2147483647, 2147483647},  // held at the top of int, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned);
        OpenWheel(c.earned, c.balance);
        // Stores 100 + 60 = 160 in the first case. The multiplier must then lead to 100 + 180 =
        // 280; adding to the stored value would give 340.
        score().SetTotalDiamondCount();  // as at the victory
        // In the last case 1500000000 x 2 is 3000000000, above the 2147483647 an int can hold,
        // hence the expected limit.
        ui().SetSpinWheelFunc(c.multiplier, &Find("UI/WheelPanel/CloseButton"));
        EXPECT_EQ(score().currentDiamondCounter, c.counter);
        EXPECT_EQ(store.GetInt("DiamondCount"), c.stored);
        EXPECT_EQ(Text("UI/WonScreen/DiamondContent/Earned"), std::to_string(c.counter));
        EXPECT_EQ(Text("UI/WonScreen/Multiplier"), "X" + std::to_string(c.multiplier));
        EXPECT_TRUE(IsShown("UI/WonScreen/Multiplier"));
        EXPECT_TRUE(IsShown("UI/WheelPanel/CloseButton"));
    }
}

TEST_F(SpinWheelTest, CloseHidesThePanelAndItsBackdropAndShowsTheEarnedDiamonds) {
    OpenWheel(40, 10);
    ui().SetSpinWheelFunc(2, &Find("UI/WheelPanel/CloseButton"));
    // Planted so that the "80" below can only come from closing the panel, not from the call
    // before it.
    Find("UI/WonScreen/DiamondContent/Earned").GetComponent<TextLabel>()->SetText("stale");
    wheel().DisableSpinPanel();
    EXPECT_FALSE(IsShown("UI/WheelPanel"));
    EXPECT_FALSE(IsShown("UI/PopupBackground"));
    EXPECT_TRUE(ui().wonScreen->IsActiveSelf());
    EXPECT_EQ(Text("UI/WonScreen/DiamondContent/Earned"), "80");
    EXPECT_EQ(store.GetInt("DiamondCount"), 90) << "closing keeps what was stored";
}

TEST_F(SpinWheelTest, TheWheelButtonOnlyHidesItself) {
    OpenWheel(40, 10);
    SceneObject& button = Find("UI/WonScreen/WheelButton");
    button.SetActive(true);
    ui().GiveRewardWithAd(button);
    EXPECT_FALSE(button.IsActiveSelf());
    EXPECT_EQ(score().currentDiamondCounter, 40);
    // Fails only if a balance is stored and differs from the 10 that `OpenWheel` put there.
    EXPECT_FALSE(store.HasKey("DiamondCount") && store.GetInt("DiamondCount") != 10);
    // No spin has been applied yet, so the multiplier is still 0.
    EXPECT_EQ(ui().AdRewardMultiplier(), 0);
}

TEST_F(SpinWheelTest, ButtonsReachTheWheelAndTheScreensByName) {
    OpenWheel(0, 0);
    OperationList wheelOperations;
    wheel().DescribeOperations(wheelOperations);
    // Names and order are both compared, so an operation added to the wheel has to be added here
    // too.
    EXPECT_EQ(wheelOperations.Names(), "Spin, DisableSpinPanel");
    OperationList uiOperations;
    ui().DescribeOperations(uiOperations);
    SceneObject& button = Find("UI/WonScreen/WheelButton");
    button.SetActive(true);
    const OperationList::Call* call = uiOperations.Find("GiveRewardWithAd");
    // Fatal, because the next line calls through the pointer.
    ASSERT_NE(call, nullptr);
    (*call)(button);
    EXPECT_FALSE(button.IsActiveSelf()) << "the pressed button is the one hidden";
}

}  // namespace
}  // namespace tt::test
