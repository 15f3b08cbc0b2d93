// Operations called without a button (a script's call): the names they may go by, the list the
// registered types offer, and which shown component and which button a call reaches.
#include "UiFixture.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popup.h"
#include "platform/ui/UiOperation.h"

namespace tt::test {
namespace {

class UiOperationTest : public UiFixture {};

TEST_F(UiOperationTest, TheRegisteredTypesOfferTheirOperationsByTypeAndName) {
    ComponentRegistry registry;
    // Recorder is registered ahead of Popup while the expected list starts with Popup, so a list
    // in registration order would fail here. Within Popup, Open stays before Close, which an
    // alphabetical sort of the operations would swap.
    registry.Register<Recorder>();
    registry.Register<Popup>();
    registry.Register<Button>();
    // The registry's order of types (by name), each type's own order; a type offering none adds none.
    EXPECT_EQ(OfferedOperations(registry),
              (std::vector<std::string>{"Popup.Open", "Popup.Close", "Recorder.Hit", "Recorder.HitBy"}));
}

TEST_F(UiOperationTest, ANameResolvesToTheOneOfferedOperationItMeans) {
    // The refusal texts below quote these names in this order, so reordering the list changes the
    // expected messages too.
    const std::vector<std::string> offered = {"Recorder.Hit", "Recorder.HitBy", "Popup.Open", "Popup.Close", "Door.Close"};
    struct Case {
        const char* name;
        const char* resolved;  // "" when refused
        const char* fault;     // part of the reason when refused
    };
    const Case cases[] = {
        {"Recorder.Hit", "Recorder.Hit", ""},
        {"Hit", "Recorder.Hit", ""},      // a bare name one type offers
        {"HitBy", "Recorder.HitBy", ""},  // not taken for a prefix of another
        {"Open", "Popup.Open", ""},
        {"Close", "", "\"Close\" is offered by more than one type: name one of Popup.Close, Door.Close"},
        {"Door.Close", "Door.Close", ""},
        {"Recorder.Miss", "", "unknown operation \"Recorder.Miss\" (known: Recorder.Hit, Recorder.HitBy, Popup.Open"},
        {"Miss", "", "unknown operation \"Miss\" (known: Recorder.Hit,"},
        {"it", "", "unknown operation \"it\""},  // the tail of a name is no name
        {"", "", "unknown operation \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so a reason left by an earlier refusal cannot satisfy a later one.
        std::string error;
        EXPECT_EQ(ResolveOperation(c.name, offered, &error), c.resolved);
        // An empty fault is found at position 0 of any string, so the rows that resolve are judged
        // by the returned name alone.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(UiOperationTest, ACallReachesTheShownComponentOrItsTargetAndNothingHidden) {
    SceneObject& hidden = scene.CreateObject("Hidden");
    Recorder& hiddenRecorder = hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    SceneObject& shown = scene.CreateObject("Shown");
    Recorder& shownRecorder = shown.AddComponent<Recorder>();
    std::string error;

    // The empty third argument means no target, which leaves the call to search the scene for a
    // shown component of the named type.
    ASSERT_TRUE(InvokeShownOperation("Recorder.Hit", {}, scene, &error)) << error;
    EXPECT_EQ(shownRecorder.hits, 1) << "the shown one, though a hidden one comes first";
    EXPECT_EQ(hiddenRecorder.hits, 0);

    ASSERT_TRUE(InvokeShownOperation("Recorder.Hit", hidden, scene, &error)) << error;
    EXPECT_EQ(hiddenRecorder.hits, 1) << "a target is called shown or not, as a button's is";

    shown.SetActive(false);
    EXPECT_FALSE(InvokeShownOperation("Recorder.Hit", {}, scene, &error));
    EXPECT_EQ(error, "no Recorder is shown");
    EXPECT_EQ(shownRecorder.hits, 1);

    // With a target given, the search stays on that object: the canvas has no Recorder, and the
    // message names the target instead of saying that none is shown. The next call finds its
    // Recorder on the hidden target and is refused only for the operation's name.
    EXPECT_FALSE(InvokeShownOperation("Recorder.Hit", *canvas, scene, &error));
    EXPECT_EQ(error, "the target \"UI\" has no Recorder");
    EXPECT_FALSE(InvokeShownOperation("Recorder.Miss", hidden, scene, &error));
    EXPECT_EQ(error, "Recorder has no operation \"Miss\"");
}

TEST_F(UiOperationTest, AnOperationOnItsButtonActsOnTheShownButtonThatCallsIt) {
    // HitBy takes the calling object as its argument, so a shown Recorder is not enough: the call
    // also needs a button to stand as the caller.
    Recorder& recorder = scene.CreateObject("Recorders").AddComponent<Recorder>();
    SceneObject& hiddenButton = Widget("Hidden", {200, 200}, {100, 100});
    hiddenButton.AddComponent<Button>().onClick = "Recorder.HitBy";
    hiddenButton.SetActive(false);
    // The shown button calls Recorder.Hit, which is a prefix of Recorder.HitBy, so matching by the
    // start of the name would wrongly choose it.
    SceneObject& other = Widget("Other", {400, 200}, {100, 100});
    other.AddComponent<Button>().onClick = "Recorder.Hit";
    std::string error;

    EXPECT_FALSE(InvokeShownOperation("Recorder.HitBy", {}, scene, &error));
    EXPECT_EQ(error, "no shown button calls \"Recorder.HitBy\"");

    Button& second = Widget("Second", {600, 200}, {100, 100}).AddComponent<Button>();
    second.onClick = "Popup.Open";
    second.alsoOnClick = "Recorder.HitBy";
    ASSERT_TRUE(InvokeShownOperation("Recorder.HitBy", {}, scene, &error)) << error;
    // Exactly one entry also proves that the refused call above recorded nothing.
    EXPECT_EQ(recorder.callers, (std::vector<std::string>{"Second"})) << "its second operation counts too";
}

}  // namespace
}  // namespace tt::test
