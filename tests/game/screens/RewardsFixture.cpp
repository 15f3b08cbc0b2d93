/*
 * Builds the scene behind the won sequence's tests and wires its components to each other. Small
 * helpers make rectangles, labels and pictures; `Build` hangs them under one UI object, then fills
 * in the references that the ranking, the wheel and the screen manager work through. The engine
 * calls `Build` at a scene load, so the fixture's row count, flag names and speed take effect at
 * the next `Load`, not in a scene already standing. Tests reach the parts by path or child index,
 * which makes names and order of creation part of the contract.
 */
#include "game/screens/RewardsFixture.h"

namespace tt::test {

namespace {

RectTransform& Rect(SceneObject& object, Vec2 position, Vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

TextLabel& Label(Scene& scene, SceneObject& parent, const char* name, std::string text = "") {
    SceneObject& object = scene.CreateObject(name, &parent);
    Rect(object, {}, {200.0f, 80.0f});
    auto& label = object.AddComponent<TextLabel>();
    label.text = std::move(text);
    return label;
}

Image& Picture(Scene& scene, SceneObject& parent, const char* name) {
    SceneObject& object = scene.CreateObject(name, &parent);
    Rect(object, {}, {120.0f, 80.0f});
    return object.AddComponent<Image>();
}

// Returns the object it hides, so creating and hiding fit in one expression. Children keep their
// own active flag and show once the parent is shown.
SceneObject& Hidden(SceneObject& object) {
    object.SetActive(false);
    return object;
}

}  // namespace

std::unique_ptr<Scene> RewardsFixture::Build(Engine& e, const std::string& name) {
    auto built = std::make_unique<Scene>(e, name);
    Scene& s = *built;
    s.CreateObject("GameManager").AddComponent<Score>();
    SceneObject& flagsObject = s.CreateObject("Countries");
    auto& countries = flagsObject.AddComponent<Countries>();
    for (const std::string& flag : flagNames) {
        countries.flags.push_back({flag, "/content/" + flag});
    }

    SceneObject& uiObject = s.CreateObject("UI");
    SceneObject& won = Hidden(s.CreateObject("WonScreen", &uiObject));
    SceneObject& diamonds = s.CreateObject("DiamondContent", &won);
    // Created before the label, which puts "Earned" at child 1.
    s.CreateObject("Icon", &diamonds);
    Label(s, diamonds, "Earned", "0");
    TextLabel& multiplier = Label(s, won, "Multiplier", "X1");
    Hidden(multiplier.Object());
    Hidden(s.CreateObject("WheelButton", &won));

    SceneObject& panel = Hidden(s.CreateObject("RankingPanel", &uiObject));
    SceneObject& next = Hidden(s.CreateObject("NextButton", &panel));
    SceneObject& rows = s.CreateObject("Rows", &panel);
    SceneObject& containerObject = s.CreateObject("Container", &rows);
    Rect(containerObject, {0.0f, 0.0f}, {900.0f, rowHeight * static_cast<float>(rowTotal)});
    for (int i = 0; i < rowTotal; ++i) {
        SceneObject& row = s.CreateObject("Row" + std::to_string(i), &containerObject);
        // The order is read by index: Back 0, Rank 1, Flag 2, Nickname 3. `RowRank` in the fixture
        // takes child 1, so a part added in front would break it.
        Picture(s, row, "Back");
        Label(s, row, "Rank");
        Picture(s, row, "Flag");
        Label(s, row, "Nickname");
    }
    // The container travels 200 pixels down from the upper marker before it starts over.
    SceneObject& up = s.CreateObject("UpBorder", &rows);
    RectTransform& upRect = Rect(up, {0.0f, 0.0f}, {10.0f, 10.0f});
    SceneObject& down = s.CreateObject("DownBorder", &rows);
    // Half the container's height is added so that the travel does not depend on the row count: 9
    // rows give -200 - 450 = -650, 4 rows give -200 - 200 = -400.
    RectTransform& downRect = Rect(down, {0.0f, -200.0f - 0.5f * rowHeight * static_cast<float>(rowTotal)}, {10.0f, 10.0f});
    SceneObject& playerRow = s.CreateObject("PlayerRow", &panel);
    Label(s, playerRow, "Rank");
    Picture(s, playerRow, "Flag");
    Label(s, playerRow, "Nickname");
    // The panel is already hidden, so the ranker's start-up waits until `ShowRanking` activates
    // it.
    auto& ranker = panel.AddComponent<PlayerRanker>();
    ranker.countryFlags = &countries;
    ranker.rowsPlayer = playerRow;
    ranker.rowsParent = rows;
    ranker.upBorder = &upRect;
    ranker.downBorder = &downRect;
    ranker.movingSpeed = movingSpeed;

    Hidden(s.CreateObject("PopupBackground", &uiObject));
    SceneObject& wheelPanel = Hidden(s.CreateObject("WheelPanel", &uiObject));
    SceneObject& wheelObject = s.CreateObject("Wheel", &wheelPanel);
    Rect(wheelObject, {}, {800.0f, 800.0f});
    SceneObject& spin = s.CreateObject("SpinButton", &wheelPanel);
    SceneObject& close = Hidden(s.CreateObject("CloseButton", &wheelPanel));
    SceneObject& pointerObject = s.CreateObject("Pointer", &wheelPanel);
    // The pivot at the top edge makes the pointer hang from y 480 and turn about that point. It
    // reaches down to 360, which is 40 inside the rim of a wheel with radius 400.
    Rect(pointerObject, {0.0f, 480.0f}, {96.0f, 120.0f}).pivot = {0.5f, 1.0f};
    auto& wheelComponent = wheelObject.AddComponent<SpinWheel>();
    wheelComponent.spinBtn = spin;
    wheelComponent.closeBtn = close;
    wheelComponent.pointer = &pointerObject.AddComponent<WheelPointer>();

    // The start, game, options, instruction and fail screens stay unset here; tests that open
    // those need another fixture.
    auto& screens = uiObject.AddComponent<UIManager>();
    screens.wonScreen = won;
    screens.diamondContent = diamonds;
    screens.multiplierText = &multiplier;
    screens.rankingTablePanel = panel;
    screens.rankingNextBtn = next;
    return built;
}

}  // namespace tt::test
