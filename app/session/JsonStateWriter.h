// The dump's side of StateWriter: what a component writes of its state becomes JSON, objects
// keeping their keys in the order written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Json.h"
#include "platform/core/StateWriter.h"

namespace tt {

class JsonStateWriter final : public StateWriter {
public:
    /// Writes into `root` (an object, or a list the values are appended to).
    explicit JsonStateWriter(Json& root) { open.push_back(&root); }

    void Write(std::string_view key, bool value) override { Put(key, Json(value)); }
    void Write(std::string_view key, int value) override { Put(key, Json(value)); }
    void Write(std::string_view key, std::size_t value) override { Put(key, Json(value)); }
    void Write(std::string_view key, float value) override { Put(key, Json(value)); }
    void Write(std::string_view key, const std::string& value) override { Put(key, Json(value)); }
    void Write(std::string_view key, Vec3 value) override { Put(key, Json::array({value.x, value.y, value.z})); }
    void WriteNull(std::string_view key) override { Put(key, Json(nullptr)); }
    using StateWriter::Write;

    void BeginObject(std::string_view key) override { open.push_back(&Put(key, Json::object())); }
    void BeginList(std::string_view key) override { open.push_back(&Put(key, Json::array())); }
    void End() override { open.pop_back(); }

private:
    // Only the innermost open value grows, so the pointers to those around it stay good.
    Json& Put(std::string_view key, Json value) {
        Json& into = *open.back();
        if (into.is_array()) {
            into.push_back(std::move(value));
            return into.back();
        }
        return into[std::string(key)] = std::move(value);
    }

    std::vector<Json*> open;
};

/// What `component` writes of its state, as a JSON object.
template <class T>
Json StateOf(const T& component) {
    Json out = Json::object();
    JsonStateWriter writer(out);
    component.DescribeState(writer);
    return out;
}

}  // namespace tt
