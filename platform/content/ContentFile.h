// The checked form of one content file, ready to build any number of times: its objects in
// depth-first order with their transforms, components and field values. References by path are
// already resolved to object indices. Internal to the loader.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Fields.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace tt {

class ComponentRegistry;

/// A reference to an object of the same file, by path.
struct PathRef {
    int node = -1;         ///< index into ContentFile::nodes; -1 for none (null in the file)
    std::string path;      ///< as written, for messages
    std::string jsonPath;  ///< where it was written
};

struct FieldValue;

struct RecordListValue {
    std::vector<std::vector<FieldValue>> records;
};

/// One authored value; object and component references (single and lists) share PathRef.
using FieldData =
    std::variant<bool, int, float, std::string, Vec2, Vec3, ColorRgba, PathRef, TemplateRef, AssetPath, std::vector<int>,
                 std::vector<float>, std::vector<std::string>, std::vector<Vec3>, std::vector<ColorRgba>,
                 std::vector<PathRef>, std::vector<TemplateRef>, std::vector<AssetPath>, RecordListValue>;

struct FieldValue {
    std::string name;
    FieldData data;
};

struct ContentComponent {
    std::string type;
    std::string jsonPath;
    std::vector<FieldValue> fields;  ///< only the fields the file gives
};

struct ContentNode {
    std::string name;
    std::string tag;
    bool isActive = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    std::vector<ContentComponent> components;
    int parent = -1;  ///< -1 for a top object
    int end = 0;      ///< one past the last node of this object's subtree
    std::vector<int> children;
    std::string jsonPath;
    std::string templateName;  ///< the name of the template that rebuilds this subtree
};

struct ContentFile {
    std::string name;  ///< the template's name ("templates/ball") or the scene's ("MainLevel")
    std::string file;  ///< the file as faults name it ("content/templates/ball.json")
    bool isScene = false;
    std::vector<ContentNode> nodes;          ///< depth first; a subtree is a contiguous range
    std::vector<int> roots;                  ///< the top objects (one for a template)
    std::vector<std::string> templateNames;  ///< every template its fields name, once each
    const ComponentRegistry* registry = nullptr;

    /// The node an object path names, or -1 with the reason in `fault`: in a template relative
    /// to its top object ("" is the top itself), in a scene starting with a top-level object.
    int FindPath(std::string_view path, std::string& fault) const;
};

}  // namespace tt
