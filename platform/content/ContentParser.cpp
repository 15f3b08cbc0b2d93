/*
 * Turns the JSON text of a template or scene into a ContentFile in steps whose order matters.
 * ReadObject walks the object tree depth first, appends a node to file.nodes for each object and
 * queues the component values it meets. ReadComponents then reads that queue, when object paths
 * can be looked up among the finished nodes, and NameSubtrees derives a name for each node.
 * Problems are collected in the shared fault list while reading goes on, so one run can report
 * many of them. ReadContentFile drives this and hands the file out only if that list did not grow.
 */
#include "platform/content/ContentParser.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"

namespace tt {

namespace {

// Quoted in the unknown key fault; it has to stay in step with the keys that ReadObject accepts.
const char* const objectKeys = "name, tag, active, position, rotation, scale, components, children";

// Serves one file and one read. Nodes refer to each other by index into file.nodes, and the queued
// components point into the parsed JSON, so that JSON has to outlive the reader.
class FileReader {
public:
    FileReader(ContentFile& file_, const ComponentRegistry& registry_, TemplateResolver& templates,
               std::vector<ContentFault>& faults)
        : file(file_), registry(registry_), context{file_, templates, faults} {}

    void ReadTemplate(const Json& root) {
        // The empty pointer stands for the whole document, parent -1 makes the object a root, and
        // depth counts from 1.
        ReadObject(root, "", -1, 1, true);
        ReadComponents();
        NameSubtrees();
    }

    // Only a root that is not an object ends the read early. A missing or wrong scene name is
    // noted and the objects are still read, so their faults show up in the same run.
    void ReadScene(const Json& root) {
        if (!root.is_object()) {
            context.Fault("",
                          "a scene file must be an object {\"scene\": ..., \"objects\": [...]}, not " + DescribeJson(root));
            return;
        }
        const auto scene = root.find("scene");
        if (scene == root.end()) {
            context.Fault("", "missing \"scene\" (the scene's name, \"" + file.name + "\")");
        } else if (std::string name; ReadString(*scene, "/scene", context, name) && name != file.name) {
            context.Fault("/scene",
                          "the scene is named \"" + Excerpt(name) + "\" but its file is named \"" + file.name + "\"");
        }
        // A scene without "objects" passes this loop with no fault and ends up with no nodes.
        for (const auto& [key, value] : root.items()) {
            if (key == "scene") {
                continue;
            }
            const std::string place = PointerTo("", key);
            if (key != "objects") {
                context.Fault(place, "unknown key \"" + Excerpt(key) + "\" (a scene file has scene and objects)");
            } else if (!value.is_array()) {
                context.Fault(place, "must be an array of objects, not " + DescribeJson(value));
            } else {
                for (std::size_t i = 0; i < value.size(); ++i) {
                    ReadObject(value[i], PointerTo(place, i), -1, 1, false);
                }
            }
        }
        ReadComponents();
        NameSubtrees();
    }

private:
    // Holds the node as an index because file.nodes may still grow and move after the entry is
    // queued.
    struct PendingComponent {
        int node;
        const Json* value;
        std::string pointer;
    };

    // The reference lasts only until the next object is appended to file.nodes, so callers ask
    // again by index instead of keeping it.
    ContentNode& Node(int index) { return file.nodes[static_cast<std::size_t>(index)]; }

    // Physics and drawing need a scale well away from zero and from the float's limits.
    void CheckScale(const Vec3& scale, const std::string& pointer) {
        const float axes[] = {scale.x, scale.y, scale.z};
        for (std::size_t i = 0; i < 3; ++i) {
            // The sign is dropped first, so -2 passes as 2 while 0 and -0.0005 fail. Written as a
            // negated range test, it also turns down a NaN, for which both comparisons are false.
            if (const double size = std::abs(static_cast<double>(axes[i]));
                !(size >= minObjectScale && size <= maxObjectScale)) {
                context.Fault(PointerTo(pointer, i), "a scale must be between " + Json(minObjectScale).dump() + " and " +
                                                         Json(maxObjectScale).dump() + " (either sign), not " +
                                                         Json(axes[i]).dump());
            }
        }
    }

    /// `isFileTop`: the top object of a template file, which may also say what made it.
    void ReadObject(const Json& value, const std::string& pointer, int parent, int depth, bool isFileTop) {
        if (!value.is_object()) {
            context.Fault(pointer, "must be an object, not " + DescribeJson(value));
            return;
        }
        // An object takes its index before its children are read, so a parent's index is smaller
        // than those of its descendants. NameSubtrees relies on this.
        const int index = static_cast<int>(file.nodes.size());
        file.nodes.emplace_back();
        Node(index).parent = parent;
        Node(index).jsonPath = pointer;
        (parent < 0 ? file.roots : Node(parent).children).push_back(index);

        if (!value.contains("name")) {
            context.Fault(pointer, "missing \"name\" (every object needs one)");
        }
        for (const auto& [key, item] : value.items()) {
            const std::string place = PointerTo(pointer, key);
            if (key == "name") {
                ReadString(item, place, context, Node(index).name);
            } else if (key == "tag") {
                ReadString(item, place, context, Node(index).tag);
            } else if (key == "active") {
                ReadBool(item, place, context, Node(index).isActive);
            } else if (key == "position") {
                ReadVec3(item, place, context, Node(index).position);
            } else if (key == "rotation") {
                // The file gives Euler angles in degrees and the node stores a quaternion. After a
                // fault the node keeps the rotation it was created with.
                if (Vec3 degrees; ReadVec3(item, place, context, degrees)) {
                    Node(index).rotation = Quat::Euler(degrees);
                }
            } else if (key == "scale") {
                if (ReadVec3(item, place, context, Node(index).scale)) {
                    CheckScale(Node(index).scale, place);
                }
            } else if (key == "components") {
                if (!item.is_array()) {
                    context.Fault(place, "must be an array of components, not " + DescribeJson(item));
                    continue;
                }
                for (std::size_t i = 0; i < item.size(); ++i) {
                    pending.push_back({index, &item[i], PointerTo(place, i)});
                }
            } else if (key == "children") {
                if (!item.is_array()) {
                    context.Fault(place, "must be an array of objects, not " + DescribeJson(item));
                } else if (depth >= maxObjectDepth && !item.empty()) {
                    // An empty "children" array is still fine on level 64. A filled one gets a
                    // single fault and its objects are not read, which also bounds the recursion.
                    context.Fault(place, "objects nest deeper than " + std::to_string(maxObjectDepth) + " levels");
                } else {
                    // These calls append to file.nodes and may move it, which is why the code
                    // around them goes through Node(index).
                    for (std::size_t i = 0; i < item.size(); ++i) {
                        ReadObject(item[i], PointerTo(place, i), index, depth + 1, false);
                    }
                }
            } else if (key == "generator" && isFileTop) {
                // Notes of the tool that wrote the file; the game has no use for them.
                if (!item.is_object()) {
                    context.Fault(place, "must be an object (the settings that made the file), not " + DescribeJson(item));
                }
            } else {
                context.Fault(place, "unknown key \"" + Excerpt(key) + "\" (an object has " + objectKeys +
                                         (isFileTop ? "; a template's top object also generator" : "") + ")");
            }
        }
        // Set once the children are in, so that index up to but not including end covers the
        // object and its whole subtree. If A has children B and C, and B has child D, the order is
        // A 0, B 1, D 2, C 3, and the ends are 4, 3, 3 and 4.
        Node(index).end = static_cast<int>(file.nodes.size());
    }

    // Components are read once every object exists, so that their paths can name any of them.
    void ReadComponents() {
        // A component that cannot be read is skipped with its fault and the loop goes on to the
        // next.
        for (const PendingComponent& entry : pending) {
            const Json& value = *entry.value;
            if (!value.is_object()) {
                context.Fault(entry.pointer, "must be an object (a component), not " + DescribeJson(value));
                continue;
            }
            const auto type = value.find("type");
            if (type == value.end()) {
                context.Fault(entry.pointer, "missing \"type\" (the component's type name)");
                continue;
            }
            std::string typeName;
            if (!ReadString(*type, PointerTo(entry.pointer, "type"), context, typeName)) {
                continue;
            }
            // This instance exists to declare its fields to the reader and is dropped at the end
            // of the turn. What stays in the node is the type name, the place and the values read.
            std::unique_ptr<Component> probe = registry.Create(typeName);
            if (!probe) {
                context.Fault(PointerTo(entry.pointer, "type"), "unknown component type \"" + Excerpt(typeName) + "\"");
                continue;
            }
            FieldReader reader(value, entry.pointer, context, typeName);
            probe->DescribeFields(reader);
            // Has to follow DescribeFields, which fills the reader's set of declared names. "type"
            // is exempt because it was consumed above and no field declares it here.
            reader.ReportUnknownKeys("type");
            Node(entry.node).components.push_back({typeName, entry.pointer, reader.TakeValues()});
        }
    }

    // "levels/01:Players/Char0" for a subtree; the template's own name for its top object.
    void NameSubtrees() {
        // One forward loop is enough because the path of a parent is already in place when its
        // children are reached.
        std::vector<std::string> paths(file.nodes.size());
        for (std::size_t i = 0; i < file.nodes.size(); ++i) {
            ContentNode& node = file.nodes[i];
            if (node.parent < 0) {
                // The top object of a template adds nothing to the path, so its children start
                // without a slash. In "templates/ball", a child Trail with a child Tip gives
                // "templates/ball:Trail" and "templates/ball:Trail/Tip". A root Players in scene
                // MainLevel gives "scenes/MainLevel:Players".
                paths[i] = file.isScene ? node.name : "";
            } else {
                const std::string& above = paths[static_cast<std::size_t>(node.parent)];
                paths[i] = above.empty() ? node.name : above + "/" + node.name;
            }
            const std::string fileName = file.isScene ? "scenes/" + file.name : file.name;
            node.templateName = paths[i].empty() ? fileName : fileName + ":" + paths[i];
        }
    }

    ContentFile& file;
    const ComponentRegistry& registry;
    // Refers to the same ContentFile as `file`, so object paths in fields are looked up among the
    // nodes appended here.
    ReadContext context;
    std::vector<PendingComponent> pending;
};

}  // namespace

std::shared_ptr<const ContentFile> ReadContentFile(std::string_view text, const ContentFileIdentity& identity,
                                                   const ComponentRegistry& registry, TemplateResolver& templates,
                                                   std::vector<ContentFault>& faults) {
    // The list may arrive with faults of other files in it, so success is judged by growth and not
    // by emptiness.
    const std::size_t faultsBefore = faults.size();
    Json root;
    if (!ParseJson(text, identity.file, maxContentJsonDepth, root, faults)) {
        return nullptr;
    }
    auto file = std::make_shared<ContentFile>();
    file->name = identity.name;
    file->file = identity.file;
    file->isScene = identity.isScene;
    // The file keeps this address, so the registry has to outlive it.
    file->registry = &registry;
    FileReader reader(*file, registry, templates, faults);
    if (identity.isScene) {
        reader.ReadScene(root);
    } else {
        reader.ReadTemplate(root);
    }
    // Faults of templates named by this file land in the same list, so a broken template fails
    // this file too. The partly filled file is dropped here.
    if (faults.size() != faultsBefore) {
        return nullptr;
    }
    // Kept for the whole run: the room the lists grew into while reading goes back.
    for (ContentNode& node : file->nodes) {
        for (ContentComponent& component : node.components) {
            component.fields.shrink_to_fit();
        }
        node.components.shrink_to_fit();
        node.children.shrink_to_fit();
    }
    file->nodes.shrink_to_fit();
    return file;
}

}  // namespace tt
