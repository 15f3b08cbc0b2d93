// A fresh content folder under a new temporary directory per test, an engine to build scenes
// with, and the test components registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace tt::testing {

// Gives each test its own content folder on disk and removes it afterwards. A test writes files
// first, then loads them through the shared library or one it builds itself, and can turn the
// thrown faults into a list to compare. The store is declared before the engine because the engine
// is constructed from it.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tt-content-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the pattern holds the real folder
        // name only after this call.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        root = pattern;
        contentDir = root / "content";
        std::filesystem::create_directories(contentDir);
        RegisterTestComponents(registry);
    }
    ~ContentFixture() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    /// Writes content/<relative> (folders made as needed).
    void Write(const std::string& relative, const std::string& text) {
        const auto path = contentDir / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a load follows.
        std::ofstream(path, std::ios::binary) << text;
    }

    ContentLibrary& Library() {
        // Built on first use and then kept, so later calls in the same test share one library.
        if (!library) {
            library = std::make_unique<ContentLibrary>(contentDir, registry);
        }
        return *library;
    }

    /// The faults `load` throws, or none when it loads.
    static std::vector<ContentFault> FaultsOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const ContentError& error) {
            return error.Faults();
        }
        return {};
    }

    static std::string Joined(const std::vector<ContentFault>& faults) {
        std::string text;
        for (const auto& fault : faults) {
            text += fault.ToString() + "\n";
        }
        return text;
    }

    std::filesystem::path root;
    std::filesystem::path contentDir;
    ComponentRegistry registry;
    MemoryStore store;
    Engine engine{store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); }};
    std::unique_ptr<ContentLibrary> library;
};

}  // namespace tt::testing
