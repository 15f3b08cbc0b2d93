// What validation says of a button's operation: the form "Type.Operation", a target that has
// the type, an operation the type offers.
#include "UiFixture.h"

#include "platform/ui/Button.h"

namespace tt::test {
namespace {

// Each test sets a button's operation strings and targets, hands a fresh ContentFaultReport to
// ValidateContent, and compares the field name and message of the fault that comes back.
// Validation is called directly, with no press or frame routed. The second test also calls
// OnClick, to show that a pair of operations that passes the check reaches both targets.
class ButtonCheckTest : public UiFixture {};

TEST_F(ButtonCheckTest, UnknownOperationsAndMissingTargetsAreFaults) {
    // The rows below with a null target resolve to this Recorder, the only one in the scene.
    scene.CreateObject("Recorders").AddComponent<Recorder>();
    SceneObject& plain = scene.CreateObject("Plain");
    Button& button = Widget("Play", {540, 960}, {300, 120}).AddComponent<Button>();
    struct Case {
        const char* onClick;
        SceneObject* target;
        const char* fault;  // "" for none
    };
    // "Button.Press" finds its type, since the button under test is itself a Button, so its fault
    // concerns the operation and not a missing object.
    const Case cases[] = {
        {"Recorder.Hit", nullptr, ""},
        {"Recorder.HitBy", scene.FindObject("Recorders"), ""},
        {"Recorder.Miss", nullptr, "Recorder has no operation \"Miss\" (it has Hit, HitBy)"},
        {"Score.Add", nullptr, "no Score to call \"Score.Add\" on (name its object with \"target\")"},
        {"Recorder.Hit", &plain, "the target \"Plain\" has no Recorder"},
        {"OpenAgain", nullptr, "must name an operation as \"Type.Operation\""},
        {"", nullptr, "must name an operation as \"Type.Operation\""},
        {"A.B.C", nullptr, "must name an operation as \"Type.Operation\""},
        {"Button.Press", nullptr, "Button has no operation \"Press\" (it offers none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onClick);
        button.onClick = c.onClick;
        // Set on every pass, null included, because the rows share one button: "Plain" would
        // otherwise still be the target when "OpenAgain" is checked.
        button.target = ObjectRef(c.target);
        ContentFaultReport report;
        button.ValidateContent(report);
        if (std::string(c.fault).empty()) {
            // The streamed front() is evaluated only on failure, when the list has an element.
            EXPECT_TRUE(report.faults.empty()) << report.faults.front().second;
            continue;
        }
        ASSERT_EQ(report.faults.size(), 1u);
        EXPECT_EQ(report.faults[0].first, "onClick");
        EXPECT_NE(report.faults[0].second.find(c.fault), std::string::npos) << report.faults[0].second;
    }

    // A widget needs its rectangle.
    Button& loose = scene.CreateObject("Loose").AddComponent<Button>();
    // A valid operation, so the missing rectangle is the only fault to report.
    loose.onClick = "Recorder.Hit";
    ContentFaultReport report;
    loose.ValidateContent(report);
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].second, "a Button needs a RectTransform on its object");
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(ButtonCheckTest, ASecondOperationRunsAfterTheFirstAndIsCheckedAlike) {
    SceneObject& first = scene.CreateObject("First");
    Recorder& one = first.AddComponent<Recorder>();
    SceneObject& second = scene.CreateObject("Second");
    Recorder& two = second.AddComponent<Recorder>();
    Button& button = Widget("Open", {540, 960}, {300, 120}).AddComponent<Button>();
    button.onClick = "Recorder.Hit";
    button.target = first;
    button.alsoOnClick = "Recorder.HitBy";
    button.alsoTarget = second;
    ContentFaultReport report;
    button.ValidateContent(report);
    EXPECT_TRUE(report.faults.empty());
    button.OnClick();
    EXPECT_EQ(one.hits, 1);
    EXPECT_TRUE(one.callers.empty());
    EXPECT_EQ(two.callers, std::vector<std::string>{"Open"}) << "the second call gets the pressed button too";

    // The first operation stays valid, so the single fault must come from the second.
    button.alsoOnClick = "Recorder.Miss";
    ContentFaultReport bad;
    button.ValidateContent(bad);
    ASSERT_EQ(bad.faults.size(), 1u);
    EXPECT_EQ(bad.faults[0].first, "alsoOnClick");
}

}  // namespace
}  // namespace tt::test
