// Checking a whole content folder, and loading that never crashes whatever a file holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/Scene.h"

namespace tt::testing {
namespace {

using nlohmann::json;

class ContentValidateTest : public ContentFixture {};

// user.json names broken.json, so one bad component is met twice: when broken.json is checked
// itself and when user.json refers to it. The test expects one fault at each place, the bad type
// in broken.json and the spawn field in user.json, with the type fault not repeated.
TEST_F(ContentValidateTest, ReportsEveryFaultOfEveryFileOnce) {
    Write("templates/ball.json", R"({"name": "Ball", "components": [{"type": "Marker", "id": 1}]})");
    Write("templates/broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    Write("templates/user.json", R"({"name": "User", "components": [{"type": "Everything", "spawn": "templates/broken"}]})");
    // The text stops after a comma, so it does not parse and there is no value to point at. Its
    // fault therefore has an empty jsonPath, which is why the expected key below is
    // "content/levels/01.json " with nothing after the space.
    Write("levels/01.json", "{\"name\": \"Level\",\n");
    Write("scenes/Main.json", R"({"scene": "Main", "objects": [{"name": "A", "components": [
                                  {"type": "Everything", "spawn": "templates/ball"}]}]})");
    Write("scenes/Bad.json", R"({"scene": "Bad", "objects": [{"name": "A", "components": [
                                  {"type": "Marker", "id": -1}]}]})");
    Write("sounds/readme.txt", "not content");

    // The list is in sorted order, relative to the content folder and without readme.txt. Faults,
    // in contrast, put the folder's own name in front of the file, as in "content/levels/01.json".
    EXPECT_EQ(Library().Files(),
              (std::vector<std::string>{"levels/01.json", "scenes/Bad.json", "scenes/Main.json", "templates/ball.json",
                                        "templates/broken.json", "templates/user.json"}));
    const std::vector<ContentFault> faults = Library().ValidateAll(engine);
    // Counting by file and path, instead of collecting a set, makes a fault reported twice show up
    // as 2 and fail the comparison.
    std::map<std::string, int> seen;
    for (const ContentFault& fault : faults) {
        ++seen[fault.file + " " + fault.jsonPath];
    }
    EXPECT_EQ(seen, (std::map<std::string, int>{{"content/levels/01.json ", 1},
                                                {"content/scenes/Bad.json /objects/0/components/0/id", 1},
                                                {"content/templates/broken.json /components/0/type", 1},
                                                {"content/templates/user.json /components/0/spawn", 1}}))
        << Joined(faults);

    // Good files still load from the same library.
    EXPECT_NO_THROW(Library().BuildScene(engine, "Main"));
}

TEST_F(ContentValidateTest, CleanFolderHasNoFault) {
    Write("templates/ball.json", R"({"name": "Ball"})");
    Write("scenes/Main.json", R"({"scene": "Main", "objects": []})");
    EXPECT_TRUE(Library().ValidateAll(engine).empty());
}

// The folder is missing when the library is constructed, and that alone must not throw.
// ValidateAll reports it as one fault and Files gives an empty list.
TEST_F(ContentValidateTest, MissingFolderIsAFault) {
    ContentLibrary missing(root / "nowhere", registry);
    const auto faults = missing.ValidateAll(engine);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].message.find("no such content folder"), std::string::npos);
    EXPECT_TRUE(missing.Files().empty());
}

TEST_F(ContentValidateTest, FileNamesAreRelativeToTheContentFoldersParent) {
    Write("templates/t.json", R"({"name": 1})");
    // With a trailing slash, the last component of a std::filesystem path is empty, so taking the
    // folder's name straight from it would lose "content". The expected text below still starts
    // with "content/".
    ContentLibrary withSlash(contentDir.string() + "/", registry);
    const auto faults = FaultsOf([&] { withSlash.Template("templates/t"); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].ToString(), "content/templates/t.json: /name: must be a string, not 1");
}

// Every place of a good template and a good scene gets every wrong kind of value, or loses its
// key: each load either succeeds or throws ContentError with faults that name the file.
class ContentRobustnessTest : public ContentFixture {
protected:
    // Walks the value depth first and adds a pointer for each container before those of its items.
    // For {"a": [1]} the result is the empty root pointer, then /a, then /a/0. Containers are
    // listed as well as plain values, so whole objects and arrays get replaced too.
    static void Places(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
        out.push_back(at);
        if (value.is_object()) {
            for (const auto& [key, item] : value.items()) {
                Places(item, at / key, out);
            }
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                Places(value[i], at / i, out);
            }
        }
    }

    // Passes if the load works or throws ContentError with usable faults. Any other exception type
    // is not caught here and fails the test. The ASSERT inside returns only from this helper, so
    // Mutate goes on with its next text.
    void ExpectLoadsOrFaults(const std::string& relative, const std::string& text, bool isScene) {
        Write(relative, text);
        // A new library for each text, so nothing read for an earlier variant can answer for this
        // one.
        ContentLibrary fresh(contentDir, registry);
        try {
            if (isScene) {
                std::unique_ptr<Scene> built = fresh.BuildScene(engine, "Main");
                // Copies join the top level, so gather the originals first.
                std::vector<SceneObject*> tops;
                // Instantiate adds to the scene, so the loop over its objects only collects
                // pointers and the copying waits until the loop has ended.
                built->ForEachObject([&](SceneObject& object) {
                    if (object.source && object.Parent() == nullptr) {
                        tops.push_back(&object);
                    }
                });
                for (SceneObject* top : tops) {
                    built->Instantiate(*top, {1, 0, 0});
                }
            } else {
                Scene scene(engine, "Fuzz");
                const auto t = fresh.Template("templates/t");
                t->Build(scene, nullptr);
                // The second build uses the template already read, so a first build that spoiled
                // the template's own state would show here.
                t->Build(scene, nullptr);
            }
        } catch (const ContentError& error) {
            ASSERT_FALSE(error.Faults().empty()) << text;
            for (const ContentFault& fault : error.Faults()) {
                // rfind with position 0 can match only at the start, so this is a prefix test that
                // does not search the rest of the name.
                EXPECT_EQ(fault.file.rfind("content/", 0), 0u) << fault.ToString();
                EXPECT_FALSE(fault.message.empty()) << text;
            }
        }
    }

    // Tries 13 wrong values at each place, removes each place except the root, and then cuts the
    // text short. For {"name":"T"}, with 2 places and 12 bytes, that is 13 + 14 changed documents
    // and 2 cut texts (0 and 7 bytes), 29 loads in all.
    void Mutate(const std::string& relative, const std::string& goodText, bool isScene) {
        const json good = json::parse(goodText);
        std::vector<json::json_pointer> places;
        Places(good, json::json_pointer(), places);
        // Besides wrong types, the list holds values of the right type that may still not fit:
        // 3000000000 is past a signed 32-bit int, 1e300 is past a float, and "Kids/A" is a path
        // that exists in both good documents, so it can name an object where a different one is
        // wanted.
        const std::vector<json> wrongs = {nullptr,
                                          true,
                                          -1,
                                          1.5,
                                          3000000000LL,
                                          1e300,
                                          "x",
                                          "",
                                          "Kids/A",
                                          json::array(),
                                          json::array({1, 2, 3}),
                                          json::object(),
                                          json::object({{"name", "Z"}, {"type", "Marker"}})};
        for (const auto& place : places) {
            for (const json& wrong : wrongs) {
                // Each variant starts from a fresh copy, so a document holds exactly one change
                // and a failure points to one place.
                json changed = good;
                changed[place] = wrong;
                ExpectLoadsOrFaults(relative, changed.dump(), isScene);
            }
            // The root has no parent to be removed from, and back() throws on an empty pointer.
            if (!place.empty()) {
                json changed = good;
                json& parent = changed[place.parent_pointer()];
                if (parent.is_object()) {
                    parent.erase(place.back());
                } else {
                    // A pointer keeps its parts as strings, so an array index has to become a
                    // number before erase can use it: /components/1 gives "1", then 1. The items
                    // after it move down by one.
                    parent.erase(static_cast<std::size_t>(std::stoul(place.back())));
                }
                ExpectLoadsOrFaults(relative, changed.dump(), isScene);
            }
        }
        // Starts with the empty text and goes up in steps of 7 bytes, which lands inside keys,
        // strings and numbers while keeping the number of loads down. The complete text is not
        // among the cuts.
        for (std::size_t cut = 0; cut < goodText.size(); cut += 7) {
            ExpectLoadsOrFaults(relative, goodText.substr(0, cut), isScene);
        }
    }
};

TEST_F(ContentRobustnessTest, WrongValuesAnywhereInATemplate) {
    Write("templates/other.json", R"({"name": "Other"})");
    // The template fills in plain values, references, lists and a nested slot, because Mutate can
    // only spoil places that the good text has. Mutate rewrites t.json alone, so templates/other
    // stays good throughout.
    Mutate("templates/t.json", R"({
      "name": "Top", "tag": "Thing", "active": true, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        {"type": "Everything", "isOn": true, "count": 3, "speed": 2.5, "label": "x", "offset": [4, 5, 6],
         "tint": [0.25, 0.5, 0.75, 1], "target": "Kids/B", "spawn": "templates/other", "marker": "Kids/A",
         "numbers": [1], "weights": [0.5], "words": ["a"], "points": [[1, 1, 1]], "colors": [[1, 0, 0]],
         "targets": ["Kids"], "spawns": ["templates/other"], "markers": ["Kids/A"],
         "slots": [{"box": "Kids/B", "capacity": 3, "marker": "Kids/A", "extras": ["Kids"]}], "mode": 1},
        {"type": "Marker", "id": 4}
      ],
      "children": [{"name": "Kids", "children": [
        {"name": "A", "components": [{"type": "Marker", "id": 1}]}, {"name": "B"}]}]
    })",
           false);
}

TEST_F(ContentRobustnessTest, WrongValuesAnywhereInAScene) {
    Write("templates/other.json", R"({"name": "Other", "components": [{"type": "Marker"}]})");
    // Here the references go from one top-level object to a child of another, "Kids/A", so
    // spoiling Kids or its child also tests references from B that no longer find their target.
    Mutate("scenes/Main.json", R"({"scene": "Main", "objects": [
      {"name": "Kids", "children": [{"name": "A", "components": [{"type": "Marker", "id": 1}]}]},
      {"name": "B", "components": [{"type": "Everything", "target": "Kids/A", "marker": "Kids/A",
        "spawn": "templates/other", "markers": ["Kids/A"], "slots": [{"marker": "Kids/A", "capacity": 2}]}]}
    ]})",
           true);
}

TEST_F(ContentRobustnessTest, DeepJsonInsideAFieldIsAFaultNotACrash) {
    const int depth = 100000;
    // The text is joined from strings, so the test itself never holds a JSON value 100000 levels
    // deep.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    Write("templates/t.json", R"({"name": "T", "components": [{"type": "Everything", "numbers": )" + nested + "}]}");
    const auto faults = FaultsOf([&] { Library().Template("templates/t"); });
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    // Only the start of the path is compared, so the test does not depend on the exact depth at
    // which the library stops.
    EXPECT_TRUE(faults[0].jsonPath.starts_with("/components/0/numbers/0/0/0")) << faults[0].jsonPath;
    EXPECT_NE(faults[0].message.find("arrays and objects nest deeper than"), std::string::npos);
}

}  // namespace
}  // namespace tt::testing
