// A scene with one canvas on a 540 x 960 screen (half the reference), widgets made in code,
// and the input router fed frame by frame like the platform feeds it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace tt::test {

/// Counts the calls of its operations.
class Recorder final : public Component {
public:
    static constexpr const char* typeName = "Recorder";
    const char* TypeName() const override { return typeName; }
    void DescribeOperations(OperationList& operations) override {
        operations.Add("Hit", [this] { ++hits; });
        operations.Add("HitBy", [this](SceneObject& caller) { callers.push_back(caller.name); });
    }
    int hits = 0;
    std::vector<std::string> callers;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        canvas = &scene.CreateObject("UI");
        canvas->AddComponent<Canvas>();
    }

    /// A widget centred at `centre` (reference pixels from the canvas's bottom-left) of `size`.
    SceneObject& Widget(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name, parent != nullptr ? parent : canvas);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return object;
    }

    /// One frame of pointer input at `at` (reference pixels; the screen is half of that).
    PointerState Frame(bool isPressed, bool isHeld, bool isReleased, Vec2 at, std::vector<TextEdit> edits = {},
                       float wheel = 0.0f) {
        UiInputFrame input;
        input.pointer.isPressedThisFrame = isPressed;
        input.pointer.isHeld = isHeld;
        input.pointer.isReleasedThisFrame = isReleased;
        input.pointer.position = {at.x * 0.5f, at.y * 0.5f, 0.0f};
        input.textEdits = std::move(edits);
        input.wheel = wheel;
        scene.StartPending();
        return router.Route(scene, screen, input);
    }
    PointerState Press(Vec2 at) { return Frame(true, true, false, at); }
    PointerState Move(Vec2 at) { return Frame(false, true, false, at); }
    PointerState Release(Vec2 at) { return Frame(false, false, true, at); }
    PointerState Idle() { return Frame(false, false, false, {}); }
    /// A press and its release in one frame.
    PointerState Tap(Vec2 at) { return Frame(true, false, true, at); }
    PointerState Typing(std::vector<TextEdit> edits) { return Frame(false, false, false, {}, std::move(edits)); }

    MemoryStore store;
    Engine engine{store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); }};
    Scene scene{engine, "Ui"};
    SceneObject* canvas = nullptr;
    UiScreen screen{540, 960, {}};
    UiInput router;
};

}  // namespace tt::test
