// What validation says of a button's operation: the form "Type.Operation", a target that has
// the type, an operation the type offers.
#include "UiFixture.h"

#include "platform/ui/Button.h"

namespace tt::test {
namespace {

class ButtonCheckTest : public UiFixture {};

TEST_F(ButtonCheckTest, UnknownOperationsAndMissingTargetsAreFaults) {
    scene.CreateObject("Recorders").AddComponent<Recorder>();
    SceneObject& plain = scene.CreateObject("Plain");
    Button& button = Widget("Play", {540, 960}, {300, 120}).AddComponent<Button>();
    struct Case {
        const char* onClick;
        SceneObject* target;
        const char* fault;  // "" for none
    };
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
        button.target = ObjectRef(c.target);
        ContentFaultReport report;
        button.ValidateContent(report);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(report.faults.empty()) << report.faults.front().second;
            continue;
        }
        ASSERT_EQ(report.faults.size(), 1u);
        EXPECT_EQ(report.faults[0].first, "onClick");
        EXPECT_NE(report.faults[0].second.find(c.fault), std::string::npos) << report.faults[0].second;
    }

    // A widget needs its rectangle.
    Button& loose = scene.CreateObject("Loose").AddComponent<Button>();
    loose.onClick = "Recorder.Hit";
    ContentFaultReport report;
    loose.ValidateContent(report);
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].second, "a Button needs a RectTransform on its object");
}

}  // namespace
}  // namespace tt::test
