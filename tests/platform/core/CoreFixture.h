// A scene with no content, an engine around it and a recorder of what ran.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tt::test {

// Keeps values in memory, with ints and strings in separate maps. Setting a key as one kind leaves
// the other kind alone, so a key can be in both maps; HasKey therefore looks in both and DeleteKey
// clears both.
class MapStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key) const override {
        // The map compares std::string keys, so the view is copied for the lookup. find, unlike
        // [], works in a const method and adds no entry for a missing key.
        auto found = ints.find(std::string(key));
        return found == ints.end() ? 0 : found->second;
    }
    std::string GetString(std::string_view key) const override {
        auto found = strings.find(std::string(key));
        return found == strings.end() ? "" : found->second;
    }
    bool HasKey(std::string_view key) const override {
        return ints.count(std::string(key)) || strings.count(std::string(key));
    }
    void SetInt(std::string_view key, int value) override { ints[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override { strings[std::string(key)] = std::string(value); }
    void DeleteKey(std::string_view key) override {
        ints.erase(std::string(key));
        strings.erase(std::string(key));
    }
    std::vector<StoreEntry> Entries() const override {
        // Ints come first, then strings, each in key order. A key held in both maps gives two
        // entries.
        std::vector<StoreEntry> entries;
        for (const auto& [key, value] : ints) {
            entries.push_back({key, value});
        }
        for (const auto& [key, value] : strings) {
            entries.push_back({key, value});
        }
        return entries;
    }

private:
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

struct CoreFixture : ::testing::Test {
    // Must stay above the engine, which is constructed with it: members are built in the order
    // they are declared and destroyed in reverse.
    MapStore store;
    Engine engine{store, [](Engine& e, const std::string& name) { return std::make_unique<Scene>(e, name); }};
    // Loads a scene before any test body or derived constructor runs, so scene() has an active
    // scene to dereference.
    CoreFixture() { engine.LoadScene("Test"); }
    Scene& scene() { return *engine.ActiveScene(); }
};

/// Appends what happens to a shared list, with the object's name.
class Recorder : public Component {
public:
    static constexpr const char* typeName = "Recorder";
    const char* TypeName() const override { return typeName; }
    explicit Recorder(std::vector<std::string>& log_) : log(log_) {}
    void Start() override { log.push_back("start " + Object().name); }
    void Update() override { log.push_back("update " + Object().name); }
    void OnDestroy() override { log.push_back("destroy " + Object().name); }
    std::vector<std::string>& log;
};

}  // namespace tt::test
