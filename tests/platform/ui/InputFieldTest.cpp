// The text field: focus by a click, typing of UTF-8 with its limit and without control
// characters, backspace by characters, the placeholder while empty.
#include "UiFixture.h"

#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

// Drives a text field through simulated taps and typed edits, then checks its text, the label
// showing it, the placeholder and whether the router wants the keyboard. The fixture places the
// field at (540, 1000) on the canvas, so a tap there gives it focus, and edits sent without focus
// are lost. Tests therefore tap first and type second. The field's character limit is left at its
// default, which the expected texts show to be 16.
class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        SceneObject& object = Widget("Nickname", {540, 1000}, {700, 140});
        field = &object.AddComponent<InputField>();
        // Children are placed from the field's lower-left corner, so (350, 70) is the middle of
        // its 700 by 140; the 660 by 120 label leaves margins of 20 and 10.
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

// The limit counts characters as a reader sees them, not bytes or code points. Fourteen letters
// and two flags make 16, so a third flag is dropped. Once 16 are in, a combining mark is still
// accepted because it joins the last letter, even when it arrives in a later edit, while the x
// after it is refused.
TEST_F(InputFieldTest, TypingKeepsCleanUtf8WithinTheLimit) {
    const TextEdit backspace{TextEdit::Kind::Backspace, ""};
    struct Case {
        const char* what;
        std::vector<TextEdit> edits;
        std::string text;
    };
    // Some literals are split because a hex escape swallows following hex digits: "\x7f" directly
    // before d would read as one escape. The bytes c2 85 encode U+0085, a control character
    // outside ASCII. In the malformed row, ff is never valid in UTF-8, c3 lacks its second byte
    // and e2 82 lacks its third.
    const Case cases[] = {
        {"plain", {Insert("Ann")}, "Ann"},
        {"16 characters at most", {Insert("abcdefghijklmnopqrstuvwxyz")}, "abcdefghijklmnop"},
        {"the limit counts characters, not bytes", {Insert("ÄÖÜäöüßéèêëïîôûç!!")}, "ÄÖÜäöüßéèêëïîôûç"},
        {"control characters are dropped",
         {Insert("a\tb\nc\x7f"
                 "d\x1b"),
          Insert("\xc2\x85"
                 "e")},
         "abcde"},
        {"malformed UTF-8 is dropped",
         {Insert("a\xff\xc3"
                 "b\xe2\x82")},
         "ab"},
        {"the replacement character itself may be typed", {Insert("\xEF\xBF\xBD")}, "\xEF\xBF\xBD"},
        {"backspace takes a whole character", {Insert("Zoë"), backspace}, "Zo"},
        {"and a four-byte one", {Insert("a😀"), backspace}, "a"},
        {"backspace on nothing", {backspace, backspace, Insert("x")}, "x"},
        {"in order within a frame", {Insert("ab"), backspace, Insert("c")}, "ac"},
        {"the zero-width space is text", {Insert("Kim\u200b")}, "Kim\u200b"},
        // Characters as a person counts them: 15 letters, then one that carries a mark.
        {"a combining mark stays with its letter at the limit",
         {Insert("abcdefghijklmno"), Insert("e\u0301"), Insert("\u0301x")},
         "abcdefghijklmnoe\u0301\u0301"},
        {"a skin tone stays with its emoji",
         {Insert("abcdefghijklmno\U0001F44D\U0001F3FDz")},
         "abcdefghijklmno\U0001F44D\U0001F3FD"},
        {"a joined family is one character",
         {Insert("abcdefghijklmno\U0001F468\u200D\U0001F469\u200D\U0001F467!")},
         "abcdefghijklmno\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"a flag is two regional letters, two flags are two",
         {Insert("abcdefghijklmn\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE\U0001F1F9")},
         "abcdefghijklmn\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"},
        {"a heart with its emoji selector", {Insert("abcdefghijklmno\u2764\uFE0F?")}, "abcdefghijklmno\u2764\uFE0F"},
        {"backspace takes an emoji with its skin tone", {Insert("a\U0001F44D\U0001F3FD"), backspace}, "a"},
        {"and a letter with its mark", {Insert("Zoe\u0308"), backspace}, "Zo"},
        {"and a whole joined family", {Insert("a\U0001F468\u200D\U0001F469\u200D\U0001F467"), backspace}, "a"},
        {"two letters joined by a zero-width joiner stay two",
         {Insert("abcdefghijklmnop\u200Dq")},
         "abcdefghijklmnop\u200D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one field, so it is emptied first; text left from a full row would use up
        // the limit for the next.
        field->SetText("");
        Tap({540, 1000});
        // Stops here without focus, since the edits would go nowhere and the text comparisons
        // would mislead.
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
    // Lets a frame pass after the tap before the rectangle is read.
    Idle();
    ASSERT_TRUE(router.TextInputRect().has_value());
    // The field covers 190 to 890 by 930 to 1070 on the 1080 by 1920 canvas; the screen is 540 by
    // 960, so each number is halved.
    EXPECT_EQ(*router.TextInputRect(), (Rect{{95, 465}, {445, 535}})) << "screen pixels";
    Typing({Insert("Bo")});
    Tap({540, 1500});  // the open view
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(router.WantsTextInput());
    Typing({Insert("b")});
    EXPECT_EQ(field->Text(), "Bo");

    Tap({540, 1000});
    // Edits apply in order: b completes "Bob", Submit gives up the focus, and the "!" behind it in
    // the same batch is lost.
    Typing({Insert("b"), {TextEdit::Kind::Submit, ""}, Insert("!")});
    EXPECT_EQ(field->Text(), "Bob");
    EXPECT_FALSE(router.WantsTextInput());

    // A field that goes away takes the keyboard with it.
    Tap({540, 1000});
    // Nothing is tapped or submitted here; the focus must go because the object was hidden, and
    // that is checked after a frame has run.
    field->Object().SetActive(false);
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
    // The field still has focus here, so the placeholder depends on the text being empty and not
    // on focus. It is a separate object that is switched on and off, so the text label itself
    // stays empty.
    EXPECT_TRUE(hint->Object().IsActiveSelf());
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace tt::test
