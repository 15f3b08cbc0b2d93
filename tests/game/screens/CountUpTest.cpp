// The diamond total counting up in place: the label always holds the exact number (what the
// rest of the game and the dump read), and only what is drawn runs up to it, from where it
// stood, ending on exactly the total; the first number shows at once.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/CountUp.h"
#include "platform/core/CoreFixture.h"

namespace tt::test {
namespace {

struct CountUpTest : CoreFixture {
    TextLabel* label = nullptr;
    CountUp* count = nullptr;

    CountUpTest() {
        SceneObject& object = scene().CreateObject("Count");
        label = &object.AddComponent<TextLabel>();
        label->text = "40";
        count = &object.AddComponent<CountUp>();
        count->seconds = 0.6f;
        count->isFirstValueCounted = false;
        scene().StartPending();
    }
    void Frame() { engine.RunFrame(0.02f); }
    long long Drawn() const { return std::stoll(label->DrawnText()); }
};

TEST_F(CountUpTest, TheTotalShowsAtOnceThenEachChangeCountsUpToExactlyTheNewTotal) {
    Frame();
    EXPECT_EQ(label->DrawnText(), "40") << "the total at the start of a race shows at once";

    const struct {
        const char* what;
        const char* total;
        int framesBefore;  // of the count before the next change
    } changes[] = {
        {"a ball caught", "50", 40},
        {"a bigger combo, before the last count is over", "137", 10},
        {"and again", "1137", 40},
    };
    long long previous = Drawn();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        label->SetText(change.total);
        Frame();
        EXPECT_LT(Drawn(), std::stoll(change.total)) << "runs up, no jump";
        EXPECT_GE(Drawn(), previous) << "from where it stood";
        previous = Drawn();
        for (int i = 0; i < change.framesBefore; ++i) {
            Frame();
            EXPECT_EQ(label->text, change.total) << "the label itself stays exact";
            EXPECT_GE(Drawn(), previous) << "never back";
            EXPECT_LE(Drawn(), std::stoll(change.total)) << "never past";
            previous = Drawn();
        }
    }
    EXPECT_EQ(label->DrawnText(), "1137") << "ends on exactly the total";
}

TEST_F(CountUpTest, TextThatIsNoNumberIsDrawnAsItIs) {
    Frame();
    label->SetText("n/a");
    Frame();
    EXPECT_EQ(label->DrawnText(), "n/a");
}

}  // namespace
}  // namespace tt::test
