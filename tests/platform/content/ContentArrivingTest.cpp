// Files on their way (a browser build's later package): a scene naming them builds, a level
// among them is read when it has come and refused with a FileArriving before, and a missing file
// nobody expects is the fault it always was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/ArrivingFiles.h"
#include "platform/core/Scene.h"

namespace tt::testing {
namespace {

// Builds a scene whose picture and second level are absent at first, and checks how the library
// treats files that are announced and files that are not. WriteScene supplies the scene and level
// one only; ExpectFiles then announces absent files, and a later Write makes one arrive. Both
// announcing and ReadOnFirstUse come before the build.
class ContentArrivingTest : public ContentFixture {
protected:
    // The expected files are kept outside the fixture, so without this they would still be
    // expected in the next test.
    ~ContentArrivingTest() override { ClearExpectedFiles(); }

    void WriteScene() {
        Write("levels/01.json", R"({"name": "One", "components": [{"type": "Marker", "id": 1}]})");
        Write("scenes/Main.json", R"({"scene": "Main", "objects": [{"name": "Levels", "components": [
                  {"type": "Everything", "picture": "images/flag.png", "spawns": ["levels/01", "levels/02"]}]}]})");
    }
};

TEST_F(ContentArrivingTest, ALevelOnItsWayIsReadOnceItHasCome) {
    WriteScene();
    ExpectFiles({(contentDir / "levels/02.json").string(), (contentDir / "images/flag.png").string()});
    Library().ReadOnFirstUse("levels/");
    std::unique_ptr<Scene> scene;
    ASSERT_NO_THROW(scene = Library().BuildScene(engine, "Main"));
    const Everything& list = *scene->FindObjectOfType<Everything>();
    ASSERT_EQ(list.spawns.size(), 2u);
    EXPECT_EQ(list.picture.resolved, (contentDir / "images/flag.png").lexically_normal().string())
        << "a picture on its way is named as it will be";
    EXPECT_TRUE(AreFilesArriving());

    // Level one is on disk, so its check passes while level two's throws; one late level does not
    // hold up the others.
    EXPECT_NO_THROW(Library().CheckOnFirstUse(engine, *list.spawns[0].resolved));
    EXPECT_THROW(Library().CheckOnFirstUse(engine, *list.spawns[1].resolved), FileArriving);
    EXPECT_THROW(Library().CheckOnFirstUse(engine, *list.spawns[1].resolved), FileArriving) << "and again until it comes";

    // Writing the file is all it takes to arrive: nothing is announced again, and the same
    // template object that threw before can now be checked and built.
    Write("levels/02.json", R"({"name": "Two", "components": [{"type": "Marker", "id": 2}]})");
    EXPECT_FALSE(IsFileArriving(contentDir / "levels/02.json"));
    ASSERT_NO_THROW(Library().CheckOnFirstUse(engine, *list.spawns[1].resolved));
    EXPECT_EQ(list.spawns[1].resolved->Build(*scene, nullptr).GetComponent<Marker>()->id, 2);
    EXPECT_TRUE(AreFilesArriving()) << "the picture is still on its way";
    // An empty file is enough, since arriving is about the file being there and not about its
    // content.
    Write("images/flag.png", "");
    EXPECT_FALSE(AreFilesArriving());
}

TEST_F(ContentArrivingTest, AMissingFileNobodyExpectsIsStillAFault) {
    WriteScene();
    // The picture is just as absent as level two but is announced, so only the level may show up
    // among the faults.
    ExpectFiles({(contentDir / "images/flag.png").string()});  // not level two
    Library().ReadOnFirstUse("levels/");
    const std::string faults = Joined(FaultsOf([&] { Library().BuildScene(engine, "Main"); }));
    EXPECT_NE(faults.find("levels/02"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("flag.png"), std::string::npos) << faults;
}

}  // namespace
}  // namespace tt::testing
