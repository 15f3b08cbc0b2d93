// The text field: focus by a click, typing of UTF-8 with its limit and without control
// characters, backspace by characters, the placeholder while empty.
#include "UiFixture.h"

#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

// Routes typed edits through the fixture's input router and reads the outcome from the field's
// text, its label and whether the placeholder object is active. A tap at (540, 1000), the field's
// centre, has to come before typing, because edits routed without focus change nothing. The text
// stays when focus goes, so a later tap continues from it.
class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        SceneObject& object = Widget("Nickname", {540, 1000}, {700, 140});
        field = &object.AddComponent<InputField>();
        // Child positions count from the field's bottom-left corner, so (350, 70) is the middle of
        // its 700 x 140.
        text = &Widget("Text", {350, 70}, {660, 120}, &object).AddComponent<TextLabel>();
        hint = &Widget("Placeholder", {350, 70}, {660, 120}, &object).AddComponent<TextLabel>();
        field->textComponent = ComponentRef<TextLabel>(text);
        field->placeholder = ComponentRef<TextLabel>(hint);
        Idle();  // start-ups
    }

    static TextEdit Insert(std::string typed) { return {TextEdit::Kind::Insert, std::move(typed)}; }

    InputField* field = nullptr;
    TextLabel* text = nullptr;
    TextLabel* hint = nullptr;
};

TEST_F(InputFieldTest, TypingKeepsCleanUtf8WithinTheLimit) {
    const TextEdit backspace{TextEdit::Kind::Backspace, ""};
    struct Case {
        const char* what;
        std::vector<TextEdit> edits;
        std::string text;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x7fd"
    // would be one escape, not DEL and a "d". In the malformed row \xc3 lacks its continuation
    // byte, yet the "b" after it is kept.
    const Case cases[] = {
        {"plain", {Insert("Ann")}, "Ann"},
        {"16 characters at most", {Insert("abcdefghijklmnopqrstuvwxyz")}, "abcdefghijklmnop"},
        {"the limit counts characters, not bytes", {Insert("ÄÖÜäöüßéèêëïîôûç!!")}, "ÄÖÜäöüßéèêëïîôûç"},
        {"control characters are dropped", {Insert("a\tb\nc\x7f" "d\x1b"), Insert("\xc2\x85" "e")}, "abcde"},
        {"malformed UTF-8 is dropped", {Insert("a\xff\xc3" "b\xe2\x82")}, "ab"},
        {"the replacement character itself may be typed", {Insert("\xEF\xBF\xBD")}, "\xEF\xBF\xBD"},
        {"backspace takes a whole character", {Insert("Zoë"), backspace}, "Zo"},
        {"and a four-byte one", {Insert("a😀"), backspace}, "a"},
        {"backspace on nothing", {backspace, backspace, Insert("x")}, "x"},
        {"in order within a frame", {Insert("ab"), backspace, Insert("c")}, "ac"},
        {"the zero-width space is text", {Insert("Kim\u200b")}, "Kim\u200b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one field, so the text of the row before has to go first.
        field->SetText("");
        Tap({540, 1000});
        ASSERT_TRUE(field->IsFocused());
        Typing(c.edits);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(text->text, c.text) << "the label shows the text as typed";
    }
}

TEST_F(InputFieldTest, AClickGivesTheKeyboardAndPressesElsewhereOrReturnTakeItBack) {
    EXPECT_FALSE(router.WantsTextInput());
    Typing({Insert("lost")});
    EXPECT_EQ(field->Text(), "") << "nothing is typed without focus";

    Tap({540, 1000});
    EXPECT_TRUE(router.WantsTextInput());
    Idle();
    ASSERT_TRUE(router.TextInputRect().has_value());
    // The field spans (190, 930) to (890, 1070) in reference pixels, and the screen is half of
    // that.
    EXPECT_EQ(*router.TextInputRect(), (Rect{{95, 465}, {445, 535}})) << "screen pixels";
    Typing({Insert("Bo")});
    Tap({540, 1500});  // the open view
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(router.WantsTextInput());
    Typing({Insert("b")});
    EXPECT_EQ(field->Text(), "Bo");

    Tap({540, 1000});
    // Submit takes the focus in the middle of the frame, so the "!" behind it is dropped while the
    // "b" before it counts.
    Typing({Insert("b"), {TextEdit::Kind::Submit, ""}, Insert("!")});
    EXPECT_EQ(field->Text(), "Bob");
    EXPECT_FALSE(router.WantsTextInput());

    // A field that goes away takes the keyboard with it.
    Tap({540, 1000});
    field->Object().SetActive(false);
    // Focus is checked after a routed frame, which lets the router see that the field is hidden.
    Idle();
    EXPECT_FALSE(router.WantsTextInput());
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    EXPECT_TRUE(hint->Object().IsActiveSelf());
    Tap({540, 1000});
    Typing({Insert("J")});
    EXPECT_FALSE(hint->Object().IsActiveSelf());
    Typing({{TextEdit::Kind::Backspace, ""}});
    EXPECT_TRUE(hint->Object().IsActiveSelf());
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace tt::test
