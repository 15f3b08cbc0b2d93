// The parts of the play scene that the won sequence uses, built in code: the score, the screens
// with the earned-diamond label, the multiplier label and the ranking panel's next button, a
// ranking panel with N anonymous rows in a moving container, and the prize wheel with its
// pointer in its pop-up panel over "PopupBackground". Real store, real routines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/score/Score.h"
#include "game/screens/Countries.h"
#include "game/screens/PlayerRanker.h"
#include "game/screens/SpinWheel.h"
#include "game/screens/UIManager.h"
#include "game/screens/WheelPointer.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {

struct RewardsFixture : ::testing::Test {
    static constexpr float frameTime = 0.02f;
    static constexpr float rowHeight = 100.0f;

    MemoryStore store;
    Engine engine{store, [this](Engine& e, const std::string& name) { return Build(e, name); }};
    /// Rows of the ranking's container; set before Load.
    int rowTotal = 9;
    /// Reference pixels per second; a pass of 200 pixels takes 0.25 s.
    float movingSpeed = 800.0f;
    std::vector<std::string> flagNames{"flags/aa.png", "flags/bb.png", "flags/cc.png"};

    void Load(std::uint64_t seed = 1) {
        engine.random.Seed(seed);
        engine.LoadScene("MainLevel");
        engine.ActiveScene()->StartPending();
    }
    Scene& scene() const { return *engine.ActiveScene(); }
    void Frame() { engine.RunFrame(frameTime); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    SceneObject& Find(const std::string& path) const {
        SceneObject* object = scene().Root().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    std::string Text(const std::string& path) const { return Find(path).GetComponent<TextLabel>()->text; }

    Score& score() const { return *scene().FindObjectOfType<Score>(); }
    UIManager& ui() const { return *scene().FindObjectOfType<UIManager>(); }
    PlayerRanker& ranker() const { return *Find("UI/RankingPanel").GetComponent<PlayerRanker>(); }
    SpinWheel& wheel() const { return *Find("UI/WheelPanel/Wheel").GetComponent<SpinWheel>(); }
    WheelPointer& pointer() const { return *Find("UI/WheelPanel/Pointer").GetComponent<WheelPointer>(); }
    SceneObject& container() const { return Find("UI/RankingPanel/Rows/Container"); }
    float ContainerY() const { return container().GetComponent<RectTransform>()->anchoredPosition.y; }
    std::string RowRank(int row) const {
        return container().Child(static_cast<std::size_t>(row)).Child(1).GetComponent<TextLabel>()->text;
    }
    std::string PlayerRank() const { return Text("UI/RankingPanel/PlayerRow/Rank"); }
    bool IsShown(const std::string& path) const { return Find(path).IsActiveSelf(); }

    /// Shows the ranking panel as the won sequence does and runs its start-up.
    void ShowRanking() {
        Find("UI/RankingPanel").SetActive(true);
        scene().StartPending();
    }
    /// Frames until the container starts over once more; false after `maxFrames`.
    bool RunToNextStartOver(int maxFrames = 200) {
        const int before = ranker().ScrollCount();
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (ranker().ScrollCount() != before) {
                return true;
            }
        }
        return false;
    }

private:
    std::unique_ptr<Scene> Build(Engine& e, const std::string& name);
};

}  // namespace tt::test
