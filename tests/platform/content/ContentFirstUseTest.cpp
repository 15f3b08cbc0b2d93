// Templates a scene names, read at their first build: the scene builds without them, and the
// first use refuses a broken one with the faults a library reading everything gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tt::testing {
namespace {

class ContentFirstUseTest : public ContentFixture {
protected:
    void WriteLevels() {
        Write("levels/01.json", R"({"name": "One", "components": [{"type": "Marker", "id": 1}]})");
        Write("levels/02.json", R"({"name": "Two", "components": [{"type": "Marker", "id": 2}]})");
        Write("templates/ball.json", R"({"name": "Ball"})");
        Write("scenes/Main.json", R"({"scene": "Main", "objects": [{"name": "Levels", "components": [
                  {"type": "Everything", "spawn": "templates/ball", "spawns": ["levels/01", "levels/02"]}]}]})");
    }

    /// The level list of a built Main scene.
    static const std::vector<TemplateRef>& Levels(Scene& scene) { return scene.FindObjectOfType<Everything>()->spawns; }
};

TEST_F(ContentFirstUseTest, PlayedLevelIsReadAndCheckedAsAFullReadWould) {
    struct Case {
        const char* name;
        std::function<void()> breakLevelTwo;  // after the scene was built
    };
    const Case cases[] = {
        {"unreadable JSON", [this] { Write("levels/02.json", "{\"name\": \"Two\",\n"); }},
        {"a component's check fails",
         [this] { Write("levels/02.json", R"({"name": "Two", "components": [{"type": "Marker", "id": -2}]})"); }},
        {"an unknown component",
         [this] { Write("levels/02.json", R"({"name": "Two", "components": [{"type": "Nope"}]})"); }},
        {"the file deleted", [this] { std::filesystem::remove(contentDir / "levels/02.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevels();
        library.reset();
        Library().ReadOnFirstUse("levels/");
        std::unique_ptr<Scene> scene = Library().BuildScene(engine, "Main");
        const std::vector<TemplateRef>& levels = Levels(*scene);
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_FALSE(levels[0].resolved->IsRead());
        EXPECT_FALSE(levels[1].resolved->IsRead());

        c.breakLevelTwo();
        // Level one plays: its build reads it, and the broken level two is not looked at.
        EXPECT_NO_THROW(Library().CheckOnFirstUse(engine, *levels[0].resolved));
        EXPECT_TRUE(levels[0].resolved->IsRead());
        EXPECT_EQ(levels[0].resolved->Build(*scene, nullptr).GetComponent<Marker>()->id, 1);

        // Level two is refused at its check and at its build, as reading everything refuses Main.
        ContentLibrary everything(contentDir, registry);
        const std::vector<ContentFault> expected = FaultsOf([&] { everything.BuildScene(engine, "Main"); });
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Joined(FaultsOf([&] { Library().CheckOnFirstUse(engine, *levels[1].resolved); })), Joined(expected));
        EXPECT_EQ(Joined(FaultsOf([&] { levels[1].resolved->Build(*scene, nullptr); })), Joined(expected));
    }
}

TEST_F(ContentFirstUseTest, MissingLevelAndOtherTemplatesAreStillReadWithTheScene) {
    WriteLevels();
    Write("templates/ball.json", R"({"name": "Ball", "components": [{"type": "Nope"}]})");
    std::filesystem::remove(contentDir / "levels/02.json");
    Library().ReadOnFirstUse("levels/");
    ContentLibrary everything(contentDir, registry);
    const std::vector<ContentFault> faults = FaultsOf([&] { Library().BuildScene(engine, "Main"); });
    EXPECT_EQ(Joined(faults), Joined(FaultsOf([&] { everything.BuildScene(engine, "Main"); })));
    EXPECT_NE(Joined(faults).find("content/templates/ball.json: /components/0/type"), std::string::npos) << Joined(faults);
    EXPECT_NE(Joined(faults).find("no template \"levels/02\""), std::string::npos) << Joined(faults);
}

}  // namespace
}  // namespace tt::testing
