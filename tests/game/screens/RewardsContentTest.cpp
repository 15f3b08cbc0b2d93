// What validation says of the won sequence's authored parts: the ranking's rows, markers, flags
// and speed; the wheel's curve, buttons and panel; the praise texts; a pop-up's life.
#include <functional>

#include "game/levels/GameManager.h"
#include "game/score/ComboPopup.h"
#include "game/screens/RewardsFixture.h"

namespace tt::test {
namespace {

using RewardsContentTest = RewardsFixture;

// Runs one component's check into a fresh report and hands back its faults by value. In each pair
// the tests read `first` as the field at fault and `second` as the message for the author of the
// scene.
std::vector<std::pair<std::string, std::string>> FaultsOf(const Component& component) {
    ContentFaultReport report;
    component.ValidateContent(report);
    return report.faults;
}

// Each case spoils one thing and must yield exactly one fault, so a check that names the same lack
// twice fails here as much as one that misses it.
TEST_F(RewardsContentTest, TheRankingNamesWhatItsRowsAndMarkersLack) {
    struct Case {
        const char* what;
        std::function<void(PlayerRanker&, RewardsFixture&)> spoil;
        const char* field;
        const char* fragment;
    };
    const Case cases[] = {
        {"as built", [](PlayerRanker&, RewardsFixture&) {}, "", ""},
        {"no speed", [](PlayerRanker& r, RewardsFixture&) { r.movingSpeed = 0.0f; }, "movingSpeed", "must be above 0"},
        {"no flags", [](PlayerRanker& r, RewardsFixture&) { r.countryFlags = {}; }, "countryFlags", "names no Countries"},
        {"no marker", [](PlayerRanker& r, RewardsFixture&) { r.upBorder = {}; }, "upBorder", "names no RectTransform"},
        {"short row",
         [](PlayerRanker&, RewardsFixture& f) {
             // Child 3 is the nickname: the fixture builds a row as Back, Rank, Flag, Nickname. A
             // frame runs after the destruction, before the row is checked.
             f.container().Child(2).Child(3).Destroy();
             f.Frame();
         },
         "rowsParent", "row \"Row2\" needs a rank label, a flag image and a nickname label"},
        {"short player row",
         [](PlayerRanker&, RewardsFixture& f) {
             // The player's row has no Back picture, so its label, flag and nickname are children
             // 0, 1 and 2, one lower than in the anonymous rows.
             f.Find("UI/RankingPanel/PlayerRow/Nickname").Destroy();
             f.Frame();
         },
         "rowsPlayer", "children 0 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps one case's damage out of the next.
        Load();
        c.spoil(ranker(), *this);
        const auto faults = FaultsOf(ranker());
        if (std::string(c.field).empty()) {
            // The streamed message is evaluated only when the expectation fails, that is when
            // there is at least one fault, so `front()` has an element to read.
            EXPECT_TRUE(faults.empty()) << faults.front().second;
            continue;
        }
        // Fatal on purpose: the lines below index the first fault, which an empty list does not
        // have.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].first, c.field);
        EXPECT_NE(faults[0].second.find(c.fragment), std::string::npos) << faults[0].second;
    }
}

TEST_F(RewardsContentTest, TheWheelTheFlagsThePraiseAndThePopupsAreChecked) {
    Load();
    EXPECT_TRUE(FaultsOf(wheel()).empty());
    // The first number of the keys falls from 0.5 to 0.2, so the keys are out of order.
    wheel().easingCurve.keys = {{0.5f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f}};
    auto faults = FaultsOf(wheel());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].first, "easingCurve");
    // The curve is put right before the button is taken away; otherwise two faults would come back
    // and the count of one would fail.
    wheel().easingCurve = EasingCurve::CubicEaseOut();
    wheel().closeBtn = {};
    faults = FaultsOf(wheel());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].first, "closeBtn");

    Countries& countries = *scene().FindObjectOfType<Countries>();
    countries.flags.clear();
    faults = FaultsOf(countries);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].first, "flags");

    GameManager& manager = scene().CreateObject("Manager").AddComponent<GameManager>();
    manager.feedbacks = {"Nice!", "Great!"};
    bool isNamed = false;
    // A manager added to a bare object may lack other things too, so the test searches for the
    // praise fault instead of counting.
    for (const auto& [field, message] : FaultsOf(manager)) {
        isNamed = isNamed || (field == "feedbacks" && message.find("ten praise texts") != std::string::npos);
    }
    EXPECT_TRUE(isNamed);

    ComboPopup& popup = scene().CreateObject("Popup").AddComponent<ComboPopup>();
    popup.lifetime = 0.0f;
    faults = FaultsOf(popup);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].first, "lifetime");
}

}  // namespace
}  // namespace tt::test
