// The play scene's screens laid out on the real content at the sizes of common phones,
// tablets and desktop windows: every widget a player reads or taps lies inside the safe area
// and none covers another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "game/levels/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace tt::test {
namespace {

struct Size {
    int width;
    int height;
    SafeAreaInset inset;
};

const Size sizes[] = {
    {360, 640, {}},  {390, 844, {0, 0, 47, 34}},  // a notch and a home bar
    {412, 915, {}},  {768, 1024, {}},
    {1280, 720, {}}, {1920, 1080, {}},
    {400, 900, {}},
};

/// Widgets of one screen that stand side by side: none may cover another.
struct ScreenCase {
    const char* what;
    bool isStarted;  // after the start of play
    std::vector<std::string> widgets;
};

const ScreenCase screens[] = {
    {"start screen",
     false,
     {"UI/StartScreen/Title", "UI/StartScreen/Subtitle", "UI/StartScreen/NicknameTitle", "UI/StartScreen/NicknameField",
      "UI/StartScreen/FlagTitle", "UI/StartScreen/FlagDropdown", "UI/StartScreen/PlayButton", "UI/StartScreen/OptionsButton",
      "UI/StartScreen/ShopButton"}},
    {"game screen",
     true,
     {"UI/GameScreen/OptionsButton", "UI/GameScreen/LevelText", "UI/GameScreen/DiamondObject", "UI/GameScreen/Race"}},
    // The panels stand alone over the view; each must fit.
    {"options", false, {"UI/OptionsScreen/Panel"}},
    {"fail screen", false, {"UI/FailScreen/Panel"}},
    {"ranking", false, {"UI/RankingPanel/Panel"}},
    {"won screen", false, {"UI/WonScreen/Panel"}},
    {"prize wheel", false, {"UI/Popups/WheelPanel"}},
    {"pause", false, {"UI/PauseScreen/Frame/Title", "UI/PauseScreen/Frame/Hint"}},
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(ScreenLayout, EveryScreenFitsTheSafeAreaWithNothingCoveredAtEverySize) {
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        for (const ScreenCase& screen : screens) {
            SCOPED_TRACE(screen.what);
            SessionConfig config;
            config.level = 1;
            config.isNoStart = !screen.isStarted;
            config.screenWidth = size.width;
            config.screenHeight = size.height;
            config.safeArea = size.inset;
            config.contentDir = TT_CONTENT_DIR;
            GameSession session(config);
            session.Step();
            const Scene& scene = *session.GetEngine().ActiveScene();
            const std::vector<LaidOutCanvas> canvases = LayOutCanvases(scene, session.Screen());
            ASSERT_FALSE(canvases.empty());
            const CanvasFrame& frame = canvases.front().frame;
            // The canvas is the safe area (or the portrait column inside it).
            const Rect bounds = frame.Bounds();
            std::vector<Rect> placed;
            for (const std::string& path : screen.widgets) {
                const SceneObject* object = scene.Root().FindByPath(path);
                ASSERT_NE(object, nullptr) << path;
                const RectTransform* transform = object->GetComponent<RectTransform>();
                ASSERT_NE(transform, nullptr) << path;
                const Rect r = transform->rect;
                EXPECT_GE(r.min.x, bounds.min.x - 0.5f) << path << " is cut at the left: " << r;
                EXPECT_LE(r.max.x, bounds.max.x + 0.5f) << path << " is cut at the right: " << r;
                EXPECT_GE(r.min.y, bounds.min.y - 0.5f) << path << " is cut at the bottom: " << r;
                EXPECT_LE(r.max.y, bounds.max.y + 0.5f) << path << " is cut at the top: " << r;
                for (std::size_t i = 0; i < placed.size(); ++i) {
                    EXPECT_FALSE(Overlap(r, placed[i])) << path << " covers " << screen.widgets[i];
                }
                placed.push_back(r);
            }
            if (size.width > size.height) {
                EXPECT_GT(frame.scale, static_cast<float>(size.height) / 1920.0f * 1.2f)
                    << "a landscape screen draws larger than the portrait column would";
            }
        }
    }
}

}  // namespace
}  // namespace tt::test
