// What a component writes of its state becomes JSON: keys in the order written, lists and
// objects nested, floats kept as floats.
#include <gtest/gtest.h>

#include "app/session/JsonStateWriter.h"

namespace tt {
namespace {

TEST(JsonStateWriter, NestsObjectsAndListsInTheOrderWritten) {
    Json out = Json::object();
    JsonStateWriter writer(out);
    writer.Write("zeta", 1);
    writer.Write("alpha", true);
    writer.BeginList("rows");
    writer.BeginList("");
    writer.Write("ignored", "#1");
    writer.Write("", std::string("Anonymous"));
    writer.End();
    writer.BeginObject("");
    writer.Write("at", Vec3{1.0f, 2.0f, 3.0f});
    writer.WriteNull("none");
    writer.End();
    writer.End();
    writer.Write("count", std::size_t{3});
    writer.Write("gain", 0.1f);
    EXPECT_EQ(out.dump(), R"({"zeta":1,"alpha":true,"rows":[["#1","Anonymous"],{"at":[1.0,2.0,3.0],"none":null}],)"
                          R"("count":3,"gain":0.10000000149011612})");
}

TEST(JsonStateWriter, AppendsToAListItWritesInto) {
    Json list = Json::array();
    JsonStateWriter writer(list);
    writer.Write("", "startScreen");
    writer.BeginObject("");
    writer.Write("name", "Throw");
    writer.End();
    EXPECT_EQ(list.dump(), R"(["startScreen",{"name":"Throw"}])");
}

}  // namespace
}  // namespace tt
