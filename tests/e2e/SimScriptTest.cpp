// Button events of the input script: what a malformed one says, and a press of a button that is
// not shown stopping the run with the frame and the name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SimRunner.h"
#include "app/SimScript.h"

namespace tt::test {
namespace {

TEST(SimScript, ButtonEventsNameTheButtonsObject) {
    const auto events = ParseScript(R"([{"frame": 3, "type": "button", "name": "SpinButton"},
                                        {"frame": 1, "type": "call", "name": "Spin"}])",
                                    "script.json");
    ASSERT_EQ(events.size(), 2u);
    // The events come back in frame order, not as written: the call at frame 1 stands second in
    // the text and first in the list.
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Call);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Button);
    EXPECT_EQ(events[1].name, "SpinButton");
    struct Case {
        const char* script;
        const char* fault;
    } cases[] = {
        {R"([{"frame": 0, "type": "button"}])", "script.json: /0/name: a button event needs the name of the button's object"},
        {R"([{"frame": 0, "type": "button", "name": ""}])", "script.json: /0/name: a button event needs the name"},
        {R"([{"frame": 0, "type": "tap"}])", "(press, move, release, call or button)"},
        {R"([{"frame": 0, "type": "call", "name": "SpinTwice"}])", "known: StartGame"},
    };
    // Each script has to throw, and getting past ParseScript is itself a failure. The fault is
    // matched as a part of the message, and an exception that is not a runtime_error leaves the
    // loop and fails the test.
    for (const Case& c : cases) {
        try {
            ParseScript(c.script, "script.json");
            ADD_FAILURE() << c.script;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
}

TEST(SimScript, PressingAButtonThatIsNotShownStopsTheRun) {
    const auto dir = TempDir("script-hidden-button");
    WriteFile(dir / "script.json", R"([{"frame": 5, "type": "button", "name": "SpinButton"}])");
    // The script is well formed, so it is refused only when frame 5 comes and the button is not on
    // show. No dump is asked for, so the reason is read from the printed output.
    const SimRun run = RunTosstide({"sim", "--level", "1", "--frames", "20", "--script", (dir / "script.json").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("frame 5: no shown button \"SpinButton\" to press"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tt::test
