// The five characters as content builds them: each told apart from the others at a glance, raced
// as the shop shows it, and drawn with parts that nothing in a race reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "SimRunner.h"
#include "app/session/GameContent.h"
#include "game/shop/ShopManager.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/FigurePose.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/store/MemoryStore.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

/// What a figure is drawn with: a line per mesh (its part, kind and colour), and its parts' names.
struct Look {
    // A multiset keeps repeats, so two equal meshes under the same part name count as two and a
    // lost or added copy shows in a comparison.
    std::multiset<std::string> meshes;
    std::set<std::string> parts;
};

// Walks the object and its children depth first. Every object adds its name to the parts, even one
// without a mesh, while only mesh renderers add a line to the meshes.
void Collect(const SceneObject& object, Look& look) {
    look.parts.insert(object.name);
    for (const auto& component : object.Components()) {
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
            char colour[64];
            // Two decimals per channel: 0.501 and 0.502 both print as 0.50 and count as the same
            // colour.
            std::snprintf(colour, sizeof colour, " %.2f %.2f %.2f", mesh->color.r, mesh->color.g, mesh->color.b);
            look.meshes.insert(object.name + " " + mesh->mesh + colour);
        }
    }
    for (const auto& child : object.Children()) {
        Collect(*child, look);
    }
}

/// The looks of the shop's models and of level `level`'s characters, in the shop's order.
struct Characters {
    // Members are initialised in the order declared, so the store must stay above the engine that
    // is built from it.
    MemoryStore store;
    SilentAudio audio{TT_CONTENT_DIR};
    Engine engine{store, nullptr};
    GameContent content{TT_CONTENT_DIR};
    std::vector<Look> shop;
    std::vector<Look> raced;

    // Fills both lists up front. Looks hold copies of the names, so they stay valid after the two
    // local scenes are gone.
    explicit Characters(const char* level) {
        engine.Services().Provide<AudioDevice>(audio);
        const std::unique_ptr<Scene> shopScene = content.library.BuildScene(engine, "ShopScene");
        const ShopManager* manager = shopScene->FindObjectOfType<ShopManager>();
        for (const Character& character : manager->characters) {
            // Collecting starts at the figure itself, so "Figure" is among the parts of every shop
            // look.
            const SceneObject& model = *character.charGO.Get()->FindChild("Figure");
            Look look;
            Collect(model, look);
            shop.push_back(look);
        }
        Scene scratch(engine, "Characters");
        const SceneObject& top = scratch.Instantiate(TemplateRef{level, content.library.Template(level)}, Vec3::Zero());
        const SceneObject& players = *top.FindChild("Players");
        for (std::size_t i = 0; i < players.ChildCount(); ++i) {
            Look look;
            // Starts below the racer, so its own name and any mesh directly on it stay out of the
            // look. Part names can therefore differ from the shop's, and the race test compares
            // meshes only.
            for (const auto& child : players.Child(i).Children()) {
                // The name over a racer is no part of its figure.
                if (child->name != "NickCanvas") {
                    Collect(*child, look);
                }
            }
            raced.push_back(look);
        }
    }
};

// Counts the lines found in one look but not the other, copies included: {x, x, y} against {x, z}
// leaves x, y and z, so 3. One recoloured mesh counts twice, once for its old line and once for
// its new one. The inputs must be sorted, as multisets are.
std::size_t Unshared(const std::multiset<std::string>& a, const std::multiset<std::string>& b) {
    std::vector<std::string> apart;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(apart));
    return apart.size();
}

TEST(Characters, EachShopCharacterHasAShapeOfItsOwnLimbsAndAFace) {
    Characters characters("levels/01");
    ASSERT_EQ(characters.shop.size(), 5u);
    for (std::size_t i = 0; i < characters.shop.size(); ++i) {
        SCOPED_TRACE("character " + std::to_string(i));
        const Look& look = characters.shop[i];
        for (const std::string_view part : figurePartNames) {
            // The parts are a set, so the count is 0 or 1: this checks that the name is there, not
            // that it is used once.
            EXPECT_EQ(look.parts.count(std::string(part)), 1u) << part << ": the pose moves it";
        }
        EXPECT_EQ(look.parts.count("LeftEye") + look.parts.count("RightEye"), 2u) << "eyes that blink";
        // Starts with every part and loses each name that another character also has; what is left
        // belongs to this one alone.
        std::set<std::string> own = look.parts;
        for (std::size_t j = 0; j < characters.shop.size(); ++j) {
            if (j == i) {
                continue;
            }
            // More than a hat and a colour apart: a body, head or limbs of its own.
            EXPECT_GE(Unshared(look.meshes, characters.shop[j].meshes), 12u) << "against character " << j;
            for (const std::string& part : characters.shop[j].parts) {
                own.erase(part);
            }
        }
        EXPECT_GE(own.size(), 2u) << "parts no other character has: what it is known by";
    }
}

TEST(Characters, EveryLevelRacesTheFigureTheShopShows) {
    for (const char* level : {"levels/01", "levels/02", "levels/03", "levels/15"}) {
        SCOPED_TRACE(level);
        Characters characters(level);
        // Stops here on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(characters.raced.size(), characters.shop.size());
        for (std::size_t i = 0; i < characters.shop.size(); ++i) {
            // Equal means the same part names, mesh kinds, rounded colours and number of copies;
            // positions and sizes are not compared.
            EXPECT_EQ(characters.raced[i].meshes, characters.shop[i].meshes) << "character " << i;
        }
    }
}

/// Takes every character's looks away: its pose and every child but the hand and the name.
void StripLooks(json& object) {
    // On an object without this key, the lookup adds it as null; the end of the function takes it
    // out again.
    json& components = object["components"];
    const auto isPose = [](const json& c) {
        // A pose that names no style counts as a character's; one with another style stays.
        return c.value("type", "") == "CharacterPose" && c.value("style", "character") == "character";
    };
    const bool isCharacter = components.is_array() && std::any_of(components.begin(), components.end(), isPose);
    if (isCharacter) {
        components.erase(std::remove_if(components.begin(), components.end(), isPose), components.end());
        json kept = json::array();
        for (json& child : object["children"]) {
            if (child["name"] == "Hand" || child["name"] == "NickCanvas") {
                kept.push_back(child);
            }
        }
        object["children"] = kept;
        // What was kept is not searched further, so the hand and the name stay whole.
        return;
    }
    // Asking first keeps a childless object from gaining a null "children" key.
    if (object.contains("children")) {
        for (json& child : object["children"]) {
            StripLooks(child);
        }
    }
    if (components.is_null()) {
        object.erase("components");
    }
}

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Characters, TheirLooksChangeNothingInARace) {
    const auto dir = TempDir("characters-looks");
    // The levels are rewritten in place below, so this works on a copy.
    fs::copy(TT_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(dir / "content" / "levels")) {
        json level = json::parse(ReadText(entry.path()));
        // Found before and gone after: without both checks, a renamed part could leave the levels
        // unstripped and the races would match for nothing.
        ASSERT_NE(level.dump().find("\"LeftArm\""), std::string::npos) << entry.path();
        StripLooks(level);
        ASSERT_EQ(level.dump().find("\"LeftArm\""), std::string::npos) << entry.path();
        WriteFile(entry.path(), level.dump());
    }
    struct Race {
        const char* what;
        std::vector<std::string> arguments;
    };
    // The index counts from 0, so 3 is the fourth character and 4 the fifth; each is also marked
    // as bought.
    const Race races[] = {
        {"a plain level with throws, swims and a win, raced by the fourth character",
         {"--level", "4", "--seed", "1", "--set", "SelectedCharIndex=3", "--set", "isCharBought3=1", "--autoplay",
          "--until-finished"}},
        {"a water level with stacks, the rising water and the shark, raced by the fifth",
         {"--level", "8", "--seed", "3", "--set", "SelectedCharIndex=4", "--set", "isCharBought4=1", "--autoplay",
          "--frames", "900"}},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        std::vector<std::string> arguments = {"sim"};
        arguments.insert(arguments.end(), race.arguments.begin(), race.arguments.end());
        const SimRun dressed = RunTosstide(arguments, dir / "dressed.jsonl");
        // Added after the first run, so the two runs share every other game option and the seed.
        arguments.insert(arguments.end(), {"--content", (dir / "content").string()});
        const SimRun bare = RunTosstide(arguments, dir / "bare.jsonl");
        ASSERT_EQ(dressed.exitCode, 0) << dressed.output;
        ASSERT_EQ(bare.exitCode, 0) << bare.output;
        EXPECT_GT(dressed.Frames().size(), 800u);
        // Compares the dumps byte for byte, so a single differing digit in any frame fails.
        EXPECT_EQ(ReadText(dir / "dressed.jsonl"), ReadText(dir / "bare.jsonl"));
    }
}

}  // namespace
}  // namespace tt::test
