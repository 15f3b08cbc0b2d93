// Good content: every field kind arrives, references resolve per built instance, live objects
// copy with their inside references, scenes build, and a template is read only once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "ContentFixture.h"
#include "platform/core/Scene.h"

namespace tt::testing {
namespace {

// Writes JSON content to a folder, has the library read it, builds objects or scenes from it and
// compares the result with what the text says. References are checked by pointer against objects
// found by path, which tells the right object from an equal one in another instance. Most tests
// start from this template, which names the other template and the picture, so one read follows
// references too. The change tests reuse these files, alter one after reading and ask the library
// whether it noticed.
const char* const everyKind = R"({
  "name": "Top", "tag": "Thing", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [
    {"type": "Everything", "isOn": true, "count": -42, "speed": 2.25, "label": "hello",
     "offset": [4, 5, 6], "anchor": [0, 1], "picture": "images/a.png", "pictures": [null, "images/a.png"],
     "tint": [0.25, 0.5, 0.75], "target": "Kids/B", "spawn": "templates/other",
     "marker": "Kids/A", "numbers": [1, 2, 3.0], "weights": [0.5, -1], "words": ["a", "b"],
     "points": [[1, 1, 1], [2, 2, 2]], "colors": [[1, 0, 0, 0.5]], "targets": ["", "Kids", null],
     "spawns": ["templates/other", null], "markers": ["Kids/A", "", null],
     "slots": [{"box": "Kids/B", "capacity": 3, "marker": "Kids/A", "extras": ["Kids", ""]}, {}],
     "mode": 2},
    {"type": "Everything"},
    {"type": "Marker", "id": 4}
  ],
  "children": [
    {"name": "Kids", "active": false, "children": [
      {"name": "A", "components": [{"type": "Marker", "id": 1}]},
      {"name": "B", "position": [0, 1, 0], "scale": [1, 3, 1]}
    ]}
  ]
})";

// The stream is a temporary, so the file is closed and complete when the function returns. Binary
// mode keeps the bytes exactly as given, which the change cases rely on.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Shared by the fixture and the change cases, so that writing it again yields the very same bytes.
const std::string otherTemplate = R"({"name": "Other", "components": [{"type": "Marker", "id": 8}]})";

// Gives each test the two templates and the picture they name. The picture's text is no image: the
// loader needs the file to exist but does not decode it.
class ContentBuildTest : public ContentFixture {
protected:
    ContentBuildTest() {
        Write("templates/every.json", everyKind);
        Write("templates/other.json", otherTemplate);
        Write("images/a.png", "not read by the loader");
    }

    // Takes the component at position 0, so content used with it must list an Everything first. An
    // object without components makes at() throw.
    static Everything& First(const SceneObject& object) {
        auto* component = dynamic_cast<Everything*>(object.Components().at(0).get());
        EXPECT_NE(component, nullptr);
        return *component;
    }

    Scene scene{engine, "Test"};
};

// The top object carries three components in file order: an Everything with its fields given, a
// bare Everything to show the defaults, and a Marker. The pointers the references should hold are
// looked up first, then each field is compared with the text.
TEST_F(ContentBuildTest, EveryFieldKindArrives) {
    const auto every = Library().Template("templates/every");
    SceneObject& top = every->Build(scene, nullptr);
    SceneObject* kids = top.FindChild("Kids");
    ASSERT_NE(kids, nullptr);
    SceneObject* a = top.FindByPath("Kids/A");
    SceneObject* b = top.FindByPath("Kids/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(top.Components().size(), 3u);
    // Taken by position, which also checks that components keep the file's order. The ids, 4 here
    // and 1 on Kids/A, tell the two markers apart.
    auto* topMarker = dynamic_cast<Marker*>(top.Components()[2].get());
    auto* aMarker = a->GetComponent<Marker>();
    ASSERT_NE(topMarker, nullptr);
    ASSERT_NE(aMarker, nullptr);

    const Everything& e = First(top);
    EXPECT_TRUE(e.isOn);
    EXPECT_EQ(e.count, -42);
    EXPECT_FLOAT_EQ(e.speed, 2.25f);
    EXPECT_EQ(e.label, "hello");
    EXPECT_TRUE(e.offset.IsIdentical({4, 5, 6}));
    EXPECT_EQ(e.anchor, (Vec2{0.0f, 1.0f}));
    EXPECT_EQ(e.picture.path, "images/a.png");
    EXPECT_EQ(e.picture.resolved, (contentDir / "images/a.png").lexically_normal().string());
    ASSERT_EQ(e.pictures.size(), 2u);
    // A null in a list is an empty entry that keeps its place, so the picture after it stays at
    // index 1.
    EXPECT_FALSE(e.pictures[0]);
    EXPECT_EQ(e.pictures[1], e.picture);
    // The file gives three numbers for this color, and alpha becomes 1; the color in the list
    // below gives its own alpha of 0.5.
    EXPECT_EQ(e.tint, (ColorRgba{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(e.target.Get(), b);
    EXPECT_EQ(e.spawn.name, "templates/other");
    ASSERT_TRUE(e.spawn);
    EXPECT_EQ(e.spawn.resolved->Name(), "templates/other");
    EXPECT_EQ(e.marker.Get(), aMarker);
    // The file writes the last one as 3.0, which is accepted as a whole number.
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.weights, (std::vector<float>{0.5f, -1.0f}));
    EXPECT_EQ(e.words, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(e.points.size(), 2u);
    EXPECT_TRUE(e.points[1].IsIdentical({2, 2, 2}));
    ASSERT_EQ(e.colors.size(), 1u);
    EXPECT_EQ(e.colors[0], (ColorRgba{1, 0, 0, 0.5f}));
    ASSERT_EQ(e.targets.size(), 3u);
    // An empty path means the top object itself, while null means no reference at all: "" gives
    // top, and the null at index 2 stays empty.
    EXPECT_EQ(e.targets[0].Get(), &top);
    EXPECT_EQ(e.targets[1].Get(), kids);
    EXPECT_FALSE(e.targets[2]);
    ASSERT_EQ(e.spawns.size(), 2u);
    EXPECT_EQ(e.spawns[0].resolved, e.spawn.resolved);  // one template, read once
    EXPECT_FALSE(e.spawns[1]);
    ASSERT_EQ(e.markers.size(), 3u);
    EXPECT_EQ(e.markers[0].Get(), aMarker);
    // For a component reference the path leads to an object and the field's type picks the
    // component there, so "" finds the top object's own Marker.
    EXPECT_EQ(e.markers[1].Get(), topMarker);
    EXPECT_FALSE(e.markers[2]);
    // A list in the file replaces the default list. By default there is one slot of capacity 5, as
    // the bare component shows below; here there are the file's two and nothing of the default.
    ASSERT_EQ(e.slots.size(), 2u);
    EXPECT_EQ(e.slots[0].box.Get(), b);
    EXPECT_EQ(e.slots[0].capacity, 3);
    EXPECT_EQ(e.slots[0].marker.Get(), aMarker);
    ASSERT_EQ(e.slots[0].extras.size(), 2u);
    EXPECT_EQ(e.slots[0].extras[0].Get(), kids);
    EXPECT_EQ(e.slots[0].extras[1].Get(), &top);
    EXPECT_EQ(e.slots[1].capacity, 1) << "a record the file gives starts from the record's defaults";
    EXPECT_FALSE(e.slots[1].box);
    EXPECT_EQ(e.mode, Mode::Fly);
    // Seven is the default count. The file's -42 arrives only after the component has been
    // attached, so code run on attaching must not rely on loaded fields.
    EXPECT_EQ(e.countWhenAttached, 7) << "attached before any field is loaded";

    // The second component of the same type is not given any field.
    auto* plain = dynamic_cast<Everything*>(top.Components()[1].get());
    ASSERT_NE(plain, nullptr);
    // These are the component's own defaults. They also show that the first component's values did
    // not spill over to its neighbor of the same type.
    EXPECT_EQ(plain->count, 7);
    EXPECT_EQ(plain->label, "default");
    EXPECT_EQ(plain->anchor, (Vec2{0.5f, 0.25f}));
    EXPECT_FALSE(plain->picture);
    EXPECT_EQ(plain->numbers, std::vector<int>{9});
    ASSERT_EQ(plain->slots.size(), 1u);
    EXPECT_EQ(plain->slots[0].capacity, 5);
    EXPECT_FALSE(plain->target);
    EXPECT_EQ(topMarker->id, 4);
    EXPECT_EQ(aMarker->id, 1);
}

// Covers what belongs to the object and not to its components, both when given and when left out:
// Kids gives no position or scale and gets zero and one.
TEST_F(ContentBuildTest, ObjectsGetNamesTagsActivityAndLocalTransforms) {
    SceneObject& top = Library().Template("templates/every")->Build(scene, nullptr);
    EXPECT_EQ(top.name, "Top");
    EXPECT_EQ(top.tag, "Thing");
    EXPECT_TRUE(top.localPosition.IsIdentical({1, 2, 3}));
    EXPECT_TRUE(top.localRotation.IsSameRotation(Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(top.localScale.IsIdentical({2, 2, 2}));
    SceneObject* kids = top.FindChild("Kids");
    ASSERT_NE(kids, nullptr);
    EXPECT_FALSE(kids->IsActiveSelf());
    EXPECT_TRUE(kids->localPosition.IsIdentical(Vec3::Zero()));
    EXPECT_TRUE(kids->localScale.IsIdentical(Vec3::One()));
    SceneObject* b = top.FindByPath("Kids/B");
    ASSERT_NE(b, nullptr);
    // The child keeps its own scale; the parent's factor of 2 shows only in the world position.
    // There the local height of 1 becomes 2 and is added to the parent's 2, giving 4, and the
    // parent's turn about the vertical axis does not move a point on that axis.
    EXPECT_TRUE(b->localScale.IsIdentical({1, 3, 1}));
    // Local to the parent: up 1 under a parent scaled by 2 at (1, 2, 3).
    EXPECT_EQ(b->Position(), (Vec3{1, 4, 3}));
    // An object built without a parent reports none, although it hangs under the scene's root.
    EXPECT_EQ(top.Parent(), nullptr);

    // Placing replaces the template's own position and rotation: (1, 2, 3) gives way to (10, 0,
    // 0), and the 90 degree turn to no rotation.
    SceneObject& placed = scene.Instantiate(*Library().Template("templates/every"), {10, 0, 0});
    EXPECT_EQ(placed.Position(), (Vec3{10, 0, 0}));
    EXPECT_TRUE(placed.localRotation.IsSameRotation(Quat::Identity()));
}

// Builds one template twice and checks that each instance refers to its own children. If resolved
// pointers were kept in the template, the second instance would point into the first.
TEST_F(ContentBuildTest, ReferencesResolvePerInstance) {
    const auto every = Library().Template("templates/every");
    SceneObject& first = scene.Instantiate(*every, {0, 0, 0});
    // Placed under the first instance, so that a path searched from the outer object would find
    // the wrong Kids/B.
    SceneObject& second = scene.Instantiate(*every, {5, 0, 0}, &first);
    for (SceneObject* top : {&first, &second}) {
        const Everything& e = First(*top);
        EXPECT_EQ(e.target.Get(), top->FindByPath("Kids/B"));
        EXPECT_EQ(e.marker.Get(), top->FindByPath("Kids/A")->GetComponent<Marker>());
        EXPECT_EQ(e.targets[0].Get(), top);
        EXPECT_EQ(e.markers[1].Get(), top->Components()[2].get());
        EXPECT_EQ(e.slots[0].box.Get(), top->FindByPath("Kids/B"));
        EXPECT_EQ(e.slots[0].marker.Get(), top->FindByPath("Kids/A")->GetComponent<Marker>());
    }
    // The loop compares each instance with itself; this makes sure the two really differ.
    EXPECT_NE(First(first).target.Get(), First(second).target.Get());
    EXPECT_EQ(second.Parent(), &first);
}

TEST_F(ContentBuildTest, TemplateIsReadOnce) {
    const auto every = Library().Template("templates/every");
    // With both files gone, any second read would fail, so what follows can only come from memory.
    std::filesystem::remove(contentDir / "templates/every.json");
    std::filesystem::remove(contentDir / "templates/other.json");
    // Compares the templates by identity: asking again returns the one already read, not an equal
    // copy.
    EXPECT_EQ(Library().Template("templates/every"), every);
    SceneObject& top = every->Build(scene, nullptr);
    // The spawned template was read along with the one that names it, so it can be built without
    // its file.
    SceneObject& other = scene.Instantiate(First(top).spawn, {0, 1, 0});
    EXPECT_EQ(other.name, "Other");
    ASSERT_NE(other.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(other.GetComponent<Marker>()->id, 8);
}

// An object remembers the template part it was built from. The top has the template's name, and an
// inner one adds a colon and its path from the top, as in templates/every:Kids/B.
TEST_F(ContentBuildTest, BuiltObjectsCarryTheirSource) {
    SceneObject& top = Library().Template("templates/every")->Build(scene, nullptr);
    ASSERT_TRUE(top.source);
    EXPECT_EQ(top.source->Name(), "templates/every");
    ASSERT_TRUE(top.FindByPath("Kids/B")->source);
    EXPECT_EQ(top.FindByPath("Kids/B")->source->Name(), "templates/every:Kids/B");

    // Copying a whole instance gives a second instance with its own references.
    SceneObject& copy = scene.Instantiate(top, {0, 0, 7});
    EXPECT_NE(&copy, &top);
    // The copied reference leads to the copy's own child and not back into the instance it was
    // copied from.
    EXPECT_EQ(First(copy).target.Get(), copy.FindByPath("Kids/B"));
    EXPECT_EQ(copy.Position(), (Vec3{0, 0, 7}));
}

// Paths in a scene file start at the scene's root, so Block names even its own child as
// Stack/Block/Tip. Seen from Block, the references are of both sorts: Tip and Block itself lie
// inside, Camera and Stack outside.
const char* const stackScene = R"({"scene": "Main", "objects": [
  {"name": "Camera", "components": [{"type": "Marker", "id": 9}]},
  {"name": "Stack", "children": [
    {"name": "Block", "position": [0, 1, 0], "components": [
      {"type": "Everything", "target": "Stack/Block/Tip", "marker": "Stack/Block/Tip",
       "targets": ["Camera", "Stack", "Stack/Block"], "markers": ["Camera", "Stack/Block/Tip"],
       "slots": [{"box": "Stack/Block", "marker": "Camera"}]}],
     "children": [{"name": "Tip", "components": [{"type": "Marker", "id": 2}]}]}
  ]}
]})";

// Copying Block must redirect the references that lead inside it and keep those that lead out. The
// copies are made from the live object, then from a copy, and at last after an outside object has
// gone.
TEST_F(ContentBuildTest, CopyOfALiveObjectReferencesItsOwnInsideAndTheOriginalOutside) {
    Write("scenes/Main.json", stackScene);
    std::unique_ptr<Scene> built = Library().BuildScene(engine, "Main");
    SceneObject* camera = built->Root().FindChild("Camera");
    SceneObject* stack = built->Root().FindChild("Stack");
    SceneObject* block = built->Root().FindByPath("Stack/Block");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->source);
    // A scene's objects have a source too, named after the scene file and the path within it.
    EXPECT_EQ(block->source->Name(), "scenes/Main:Stack/Block");

    // Holds for any copy of Block: Tip and Block are the copy's own, Camera and Stack are the
    // originals. The ASSERT inside leaves only this lambda, so the test goes on after it.
    auto checkCopy = [&](SceneObject& copy) {
        SceneObject* tip = copy.FindChild("Tip");
        ASSERT_NE(tip, nullptr);
        EXPECT_NE(tip, block->FindChild("Tip"));
        const Everything& e = First(copy);
        EXPECT_EQ(e.target.Get(), tip);
        EXPECT_EQ(e.marker.Get(), tip->GetComponent<Marker>());
        EXPECT_EQ(e.targets[0].Get(), camera);
        EXPECT_EQ(e.targets[1].Get(), stack);
        EXPECT_EQ(e.targets[2].Get(), &copy);
        EXPECT_EQ(e.markers[0].Get(), camera->GetComponent<Marker>());
        EXPECT_EQ(e.markers[1].Get(), tip->GetComponent<Marker>());
        EXPECT_EQ(e.slots[0].box.Get(), &copy);
        EXPECT_EQ(e.slots[0].marker.Get(), camera->GetComponent<Marker>());
        EXPECT_EQ(tip->GetComponent<Marker>()->id, 2);
    };
    SceneObject& copy = built->Instantiate(*block, {10, 0, 0});
    EXPECT_EQ(copy.name, "Block");
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_EQ(copy.Position(), (Vec3{10, 0, 0}));
    checkCopy(copy);
    // The references must be redirected again, from the first copy's Tip to the second's. This
    // copy is given Stack as its parent, which must not change what they resolve to.
    checkCopy(built->Instantiate(copy, {20, 0, 0}, stack));  // a copy of a copy
    EXPECT_EQ(First(*block).target.Get(), block->FindChild("Tip")) << "the original is untouched";

    // An outside object that is gone leaves the copy's reference empty.
    camera->Destroy();
    // Destroy only marks the object; it is removed here, as at the end of a frame. The copy is
    // made after that, so it has no Camera to refer to.
    built->FlushDestroyed();
    SceneObject& late = built->Instantiate(*block, {30, 0, 0});
    EXPECT_FALSE(First(late).targets[0]);
    EXPECT_FALSE(First(late).markers[0]);
    // Only the references to the lost object are empty; Stack still exists and is still found.
    EXPECT_EQ(First(late).targets[1].Get(), stack);
}

// GameManager comes first in the file but refers to UI/StartScreen and Level, which come after it.
// References therefore have to be resolved once all objects exist, and not while each one is read.
TEST_F(ContentBuildTest, SceneFileBuildsItsTopObjectsInOrder) {
    Write("scenes/MainLevel.json", R"({"scene": "MainLevel", "objects": [
      {"name": "GameManager", "components": [
        {"type": "Everything", "target": "UI/StartScreen", "spawn": "templates/other",
         "marker": "UI/StartScreen", "targets": ["Level"]}]},
      {"name": "UI", "position": [0, 5, 0], "children": [
        {"name": "StartScreen", "tag": "Screen", "active": false, "position": [1, 0, 0],
         "components": [{"type": "Marker", "id": 3}]}]},
      {"name": "Level"}
    ]})");
    std::unique_ptr<Scene> built = Library().BuildScene(engine, "MainLevel");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name(), "MainLevel");
    EXPECT_EQ(built->Physics(), nullptr) << "the caller attaches physics";
    const auto& top = built->Root().Children();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->name, "GameManager");
    EXPECT_EQ(top[1]->name, "UI");
    EXPECT_EQ(top[2]->name, "Level");
    SceneObject* start = built->Root().FindByPath("UI/StartScreen");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->tag, "Screen");
    EXPECT_FALSE(start->IsActiveSelf());
    // UI lifts its child by 5 and the child adds 1 sideways. The position holds for an inactive
    // object as well.
    EXPECT_EQ(start->Position(), (Vec3{1, 5, 0}));

    const Everything& manager = First(*top[0]);
    EXPECT_EQ(manager.target.Get(), start);
    // The reference reaches a component on an inactive object, so being inactive does not hide it
    // from resolving.
    EXPECT_EQ(manager.marker.Get(), start->GetComponent<Marker>());
    EXPECT_EQ(manager.targets[0].Get(), top[2].get());
    SceneObject& spawned = built->Instantiate(manager.spawn, {0, 0, 3});
    EXPECT_EQ(spawned.name, "Other");

    // Each build is a scene of its own.
    std::unique_ptr<Scene> again = Library().BuildScene(engine, "MainLevel");
    // The second scene's manager must point into the second scene, although both were built from
    // the same content.
    EXPECT_EQ(First(*again->Root().Children()[0]).target.Get(), again->Root().FindByPath("UI/StartScreen"));
}

// Reads a scene on another thread, deletes the content folder and then builds, which succeeds only
// if everything needed is already in memory.
TEST_F(ContentBuildTest, ASceneReadAheadOnAnotherThreadBuildsWithoutItsFiles) {
    Write("scenes/MainLevel.json", R"({"scene": "MainLevel", "objects": [
      {"name": "GameManager", "components": [{"type": "Everything", "spawn": "templates/every"}]}]})");
    std::thread reader([&] { Library().ReadScene("MainLevel"); });
    // The thread is joined before the library is used again, so the test covers handing the
    // content over and not using the library from two threads at once.
    reader.join();
    // Everything it names, directly or not, was read: the files are no longer needed.
    std::filesystem::remove_all(contentDir);
    std::unique_ptr<Scene> built = Library().BuildScene(engine, "MainLevel");
    ASSERT_NE(built, nullptr);
    // Follows the chain the scene starts: it names templates/every, which in turn names
    // templates/other. Both must have been read ahead, though the scene mentions only the first.
    SceneObject& every = built->Instantiate(First(*built->Root().Children()[0]).spawn, {0, 0, 0});
    SceneObject& other = built->Instantiate(First(every).spawn, {0, 0, 0});
    EXPECT_EQ(other.name, "Other");
}

// One change to the content folder and the answer IsUnchanged must give after it. The name becomes
// part of the test's name, so it has to be a valid identifier part.
struct ChangeCase {
    const char* name;
    std::function<void(const std::filesystem::path& contentDir)> change;
    bool isUnchanged;
};

// Adds the parameter through WithParamInterface because the fixture already derives from a test
// class; TestWithParam would bring in a second one.
class ContentChangeTest : public ContentBuildTest, public ::testing::WithParamInterface<ChangeCase> {};

// What a library read is what a fresh one would read, until a file it read or looked for changes.
TEST_P(ContentChangeTest, ALibrarySeesWhetherItsFilesChanged) {
    Write("templates/missing.json", "{}");
    Write("scenes/MainLevel.json", R"({"scene": "MainLevel", "objects": [
      {"name": "A", "components": [{"type": "Everything", "spawn": "templates/every", "pictures": ["images/b.png"]}]}]})");
    // Removed before the library first asks for it, so the library looks for the file and does not
    // find it. Such a failed lookup must be remembered as well, for the file may appear later.
    std::filesystem::remove(contentDir / "templates/missing.json");
    EXPECT_EQ(FaultsOf([&] { Library().Template("templates/missing"); }).size(), 1u);
    // The faults are not checked here: the build is only meant to make the library look at the
    // scene, its templates and both pictures, one of them missing.
    FaultsOf([&] { Library().BuildScene(engine, "MainLevel"); });  // images/b.png is not there
    EXPECT_TRUE(Library().IsUnchanged()) << "nothing changed yet";
    GetParam().change(contentDir);
    // The library is asked without reading anything again, so the answer rests on what it noted
    // while reading.
    EXPECT_EQ(Library().IsUnchanged(), GetParam().isUnchanged);
}

using Dir = const std::filesystem::path&;

// The cases fall into three groups: files that were read, files that were looked for and missing,
// and a file that nothing names. Only the last may change freely; for the others, the same bytes
// written again count as no change, while a single added space does, even though the JSON means
// the same.
INSTANTIATE_TEST_SUITE_P(
    Changes, ContentChangeTest,
    ::testing::Values(
        ChangeCase{"TheSameBytesWrittenAgain", [](Dir dir) { WriteFile(dir / "templates/other.json", otherTemplate); },
                   true},
        ChangeCase{"AFileNamedNowhereAppears", [](Dir dir) { WriteFile(dir / "templates/unnamed.json", "{}"); }, true},
        ChangeCase{"ANamedTemplateEdited",
                   [](Dir dir) {
                       // Only the id differs, 9 for 8, so the file keeps its length and a
                       // comparison of sizes alone would miss the change.
                       WriteFile(dir / "templates/other.json",
                                 R"({"name": "Other", "components": [{"type": "Marker", "id": 9}]})");
                   },
                   false},
        ChangeCase{"ANamedTemplateGrows", [](Dir dir) { WriteFile(dir / "templates/other.json", otherTemplate + " "); },
                   false},
        ChangeCase{"TheSceneRemoved", [](Dir dir) { std::filesystem::remove(dir / "scenes/MainLevel.json"); }, false},
        ChangeCase{"AMissingTemplateAppears", [](Dir dir) { WriteFile(dir / "templates/missing.json", R"({"name": "M"})"); },
                   false},
        ChangeCase{"AMissingTemplateBecomesAFolder",
                   [](Dir dir) { std::filesystem::create_directories(dir / "templates/missing.json"); }, false},
        ChangeCase{"APictureFoundIsGone", [](Dir dir) { std::filesystem::remove(dir / "images/a.png"); }, false},
        ChangeCase{"AMissingPictureAppears", [](Dir dir) { WriteFile(dir / "images/b.png", "now here"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a number fits an int field goes by its value and not by how it is written: 2.0 is 2, 1e3
// is 1000 and -0.0 is 0.
TEST_F(ContentBuildTest, IntegralFloatIsAnInt) {
    Write("templates/t.json",
          R"({"name": "T", "components": [{"type": "Everything", "count": 2.0, "numbers": [-0.0, 1e3]}]})");
    SceneObject& top = Library().Template("templates/t")->Build(scene, nullptr);
    EXPECT_EQ(First(top).count, 2);
    EXPECT_EQ(First(top).numbers, (std::vector<int>{0, 1000}));
}

// The path P does lead to an object, but that object has no Marker. The mismatch comes to light
// only when the template is built and the reference looks for its component.
TEST_F(ContentBuildTest, BuildOfAnUncheckedTemplateFailsOnAComponentOfTheWrongType) {
    Write("templates/t.json", R"({"name": "T", "children": [{"name": "P"}],
                                 "components": [{"type": "Everything", "marker": "P"}]})");
    const auto t = Library().Template("templates/t");  // reading alone cannot know the type
    const auto faults = FaultsOf([&] { t->Build(scene, nullptr); });
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    // The fault names the file and then the place in it, from the top down: the first component's
    // field marker.
    EXPECT_EQ(faults[0].ToString(), "content/templates/t.json: /components/0/marker: \"P\" has no Marker");
    // The objects are already in the scene when the reference fails, so the failed build leaves
    // its top object under the root, marked as destroyed.
    ASSERT_EQ(scene.Root().ChildCount(), 1u);
    EXPECT_TRUE(scene.Root().Child(0).IsDestroyed()) << "what was built goes at the end of the frame";
}

}  // namespace
}  // namespace tt::testing
