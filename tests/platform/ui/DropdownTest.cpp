// The dropdown: its index stays within the options, a tap opens the list, a tap on an option
// picks it, a drag scrolls, a press elsewhere closes; the caption shows the choice.
#include "UiFixture.h"

#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

class DropdownTest : public UiFixture {
protected:
    DropdownTest() {
        // 700 wide and 140 high, centred at (540, 1100); 20 options of 100 each, 500 shown.
        SceneObject& object = Widget("Flags", {540, 1100}, {700, 140});
        dropdown = &object.AddComponent<Dropdown>();
        for (int i = 0; i < 20; ++i) {
            dropdown->options.push_back(
                {"Country " + std::to_string(i), AssetPath{"f.png", "/flags/" + std::to_string(i) + ".png"}});
        }
        dropdown->itemHeight = 100.0f;
        dropdown->listHeight = 500.0f;
        caption = &Widget("Label", {400, 70}, {500, 120}, &object).AddComponent<TextLabel>();
        flag = &Widget("Flag", {80, 70}, {120, 90}, &object).AddComponent<Image>();
        dropdown->captionText = ComponentRef<TextLabel>(caption);
        dropdown->captionImage = ComponentRef<Image>(flag);
        Idle();
    }

    /// The centre of option `index`'s row while the list is open.
    Vec2 Row(int index) const { return dropdown->ItemRect({{0, 0}, {1080, 1920}}, index).Center(); }

    Dropdown* dropdown = nullptr;
    TextLabel* caption = nullptr;
    Image* flag = nullptr;
};

TEST_F(DropdownTest, TheSelectedIndexStaysWithinTheOptions) {
    const int cases[][2] = {{2, 2}, {0, 0}, {19, 19}, {20, 19}, {-1, 0}, {1000, 19}, {-1000, 0}};
    for (const auto& c : cases) {
        dropdown->SetValue(c[0]);
        EXPECT_EQ(dropdown->Value(), c[1]) << "asked for " << c[0];
        EXPECT_EQ(caption->text, "Country " + std::to_string(c[1]));
        EXPECT_EQ(flag->sprite.resolved, "/flags/" + std::to_string(c[1]) + ".png");
    }
}

TEST_F(DropdownTest, TapsOpenTheListAndPickAnOption) {
    Tap({540, 1100});
    ASSERT_TRUE(dropdown->IsOpen());
    // Below the dropdown, 12 apart, as wide, five rows high.
    EXPECT_EQ(dropdown->ListRect({{0, 0}, {1080, 1920}}), (Rect{{190, 518}, {890, 1018}}));
    EXPECT_FALSE(Tap(Row(2)).isPressedThisFrame) << "the list is the interface's";
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "Country 2");

    // A tap may wobble a little and still pick.
    Tap({540, 1100});
    Press(Row(3));
    Move({Row(3).x + 5, Row(3).y + 10});
    Release({Row(3).x + 5, Row(3).y + 10});
    EXPECT_EQ(dropdown->Value(), 3);

    // A press outside the open list only closes it.
    Tap({540, 1100});
    ASSERT_TRUE(dropdown->IsOpen());
    EXPECT_FALSE(Tap({540, 1700}).isPressedThisFrame);
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->Value(), 3);
    EXPECT_TRUE(Tap({540, 1700}).isPressedThisFrame) << "closed, the view is the game's again";
}

TEST_F(DropdownTest, TheOpenListScrollsByDragAndWheelAndShowsTheSelectedOption) {
    dropdown->SetValue(15);
    Tap({540, 1100});
    // Opened around the selected option: rows 13 to 17 show.
    EXPECT_FLOAT_EQ(dropdown->ScrollOffset(), 1300.0f);
    const Vec2 middle = Row(15);
    EXPECT_NEAR(middle.y, 768.0f, 1e-3f);

    // Drag the rows down by 300: three rows earlier now stand where 15 stood.
    Press(middle);
    Move({middle.x, middle.y - 150});
    Move({middle.x, middle.y - 300});
    Release({middle.x, middle.y - 300});
    EXPECT_TRUE(dropdown->IsOpen()) << "a drag picks nothing";
    EXPECT_FLOAT_EQ(dropdown->ScrollOffset(), 1000.0f);

    // The wheel scrolls a row a step, kept within the rows.
    Frame(false, false, false, middle, {}, -1.0f);
    EXPECT_FLOAT_EQ(dropdown->ScrollOffset(), 1100.0f);
    Frame(false, false, false, middle, {}, -50.0f);
    EXPECT_FLOAT_EQ(dropdown->ScrollOffset(), 1500.0f) << "the last row at the list's bottom";
    Frame(false, false, false, middle, {}, 50.0f);
    EXPECT_FLOAT_EQ(dropdown->ScrollOffset(), 0.0f);

    Tap(Row(1));
    EXPECT_EQ(dropdown->Value(), 1);
}

TEST_F(DropdownTest, TheListOpensAboveWhenThereIsNoRoomBelow) {
    dropdown->Object().GetComponent<RectTransform>()->anchoredPosition = {540, 300};
    Tap({540, 300});
    ASSERT_TRUE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->ListRect({{0, 0}, {1080, 1920}}), (Rect{{190, 382}, {890, 882}}));
    Tap(Row(0));
    EXPECT_EQ(dropdown->Value(), 0);
}

}  // namespace
}  // namespace tt::test
