// A fault quotes a content file's own text (a type name, a key, a path) only as a short
// excerpt: a fault repeats in every file that uses a broken template, and a copy of a large
// document in each would cost many times the document in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"

namespace tt::testing {
namespace {

// Far larger than any fault should be, far smaller than the text each case puts in.
constexpr std::size_t bigTextBytes = 1 << 20;
constexpr std::size_t faultBound = 1024;

const std::string big(bigTextBytes, 'X');

struct LargeTextCase {
    const char* where;
    std::string templateText;  ///< content/templates/t.json
    const char* expected;      ///< a piece of the fault's message
};

TEST_F(ContentFixture, AFaultQuotesLargeTextOnlyAsAShortExcerpt) {
    const std::string object = R"({"name": "T", "components": [)";
    const LargeTextCase cases[] = {
        {"a component type", object + R"({"type": ")" + big + R"("}]})", "unknown component type"},
        {"an object's key", R"({"name": "T", ")" + big + R"(": 1})", "unknown key"},
        {"a component's field", object + R"({"type": "Everything", ")" + big + R"(": 1}]})", "unknown field"},
        {"a key given twice", R"({"name": "T", ")" + big + R"(": 1, ")" + big + R"(": 2})", "given twice"},
        {"a template's name", object + R"({"type": "Everything", "spawn": "templates/)" + big + R"("}]})", "template"},
        {"an object's path", object + R"({"type": "Everything", "target": ")" + big + R"("}]})", "names no object"},
        {"a string left open", R"({"name": ")" + big, "bad JSON"},
    };
    for (const LargeTextCase& c : cases) {
        SCOPED_TRACE(c.where);
        Write("templates/t.json", c.templateText);
        // A scene that uses the template many times, as levels use the ball's.
        std::string objects;
        for (int i = 0; i < 20; ++i) {
            objects += std::string(i == 0 ? "" : ", ") + R"({"name": "O)" + std::to_string(i) +
                       R"(", "components": [{"type": "Everything", "spawn": "templates/t"}]})";
        }
        Write("scenes/Main.json", R"({"scene": "Main", "objects": [)" + objects + "]}");

        ContentLibrary library(contentDir, registry);
        const std::vector<ContentFault> faults = library.ValidateAll(engine);
        ASSERT_FALSE(faults.empty());
        bool isNamed = false;
        for (const ContentFault& fault : faults) {
            EXPECT_LE(fault.message.size() + fault.jsonPath.size(), faultBound) << fault.ToString().substr(0, 200);
            isNamed = isNamed || fault.message.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(isNamed) << Joined(faults).substr(0, 2000);
        const std::vector<ContentFault> loading = FaultsOf([&] { library.Template("templates/t"); });
        ASSERT_FALSE(loading.empty());
        EXPECT_LE(std::string(ContentError(loading).what()).size(), faultBound * loading.size());
        std::filesystem::remove_all(contentDir);
        std::filesystem::create_directories(contentDir);
    }
}

}  // namespace
}  // namespace tt::testing
