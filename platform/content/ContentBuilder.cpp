/*
 * Turns the nodes of a content file into scene objects, in passes over the chosen subtrees. The
 * first pass creates the objects and components, the second writes the component fields, an
 * optional third lets the components validate themselves, and the last gives each object a
 * ContentTemplate as its `source`. Such a template remembers its node and the table of built
 * objects, so its Build can run BuildContent again for that one subtree. Content faults are
 * collected in the result, while an exception takes the new objects down again.
 */
#include "platform/content/ContentBuilder.h"

#include <algorithm>

#include "platform/content/JsonInput.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

}  // namespace

// Returns even when there are faults, with the objects still in the scene, so the caller has to
// look at `faults` and destroy `tops` if it does not want them.
BuiltContent BuildContent(const std::shared_ptr<const ContentFile>& file, const std::vector<int>& roots, Scene& scene,
                          SceneObject* parent, const std::shared_ptr<const BuiltObjects>& outside, bool isChecking) {
    const ContentFile& checked = *file;
    const std::size_t count = checked.nodes.size();
    // Starts from a copy of the earlier build's table, so that references to nodes outside these
    // subtrees still find the objects made then. Nodes inside get their entries replaced by the
    // new objects, and the caller's table is left as it was.
    auto objects = std::make_shared<BuiltObjects>(outside ? *outside : BuiltObjects(count));
    objects->resize(count);
    std::vector<SceneObject*> created(count, nullptr);
    std::vector<std::vector<Component*>> components(count);
    BuiltContent result;

    // Visits every node of the built subtrees.
    auto forEachNode = [&](auto&& visit) {
        for (int root : roots) {
            // A subtree is a contiguous run of nodes, with `end` one past its last: a root at 3
            // whose `end` is 6 covers 3, 4 and 5.
            for (int i = root; i < checked.nodes[At(root)].end; ++i) {
                visit(i);
            }
        }
    };

    try {
        // Every object and component first, so that references can find any of them.
        for (int root : roots) {
            for (int i = root; i < checked.nodes[At(root)].end; ++i) {
                const ContentNode& node = checked.nodes[At(i)];
                // A root hangs under the caller's `parent`, whatever the file says. For the others
                // the parent must come earlier in the run, or its `created` entry would still be
                // null.
                SceneObject* above = i == root ? parent : created[At(node.parent)];
                SceneObject& object = scene.CreateObject(node.name, above);
                if (i == root) {
                    result.tops.push_back(&object);
                }
                object.tag = node.tag;
                object.SetActive(node.isActive);
                object.localPosition = node.position;
                object.localRotation = node.rotation;
                object.localScale = node.scale;
                created[At(i)] = &object;
                (*objects)[At(i)] = ObjectRef(object);
                for (const ContentComponent& authored : node.components) {
                    std::unique_ptr<Component> component = checked.registry->Create(authored.type);
                    if (!component) {
                        result.faults.push_back({checked.file, authored.jsonPath + "/type",
                                                 "unknown component type \"" + Excerpt(authored.type) + "\""});
                        // The empty entry keeps this list in step with `node.components`, which
                        // the later passes index with the same `k`. They skip the null.
                        components[At(i)].push_back(nullptr);
                        continue;
                    }
                    components[At(i)].push_back(&object.AddComponent(std::move(component)));
                }
            }
        }

        forEachNode([&](int i) {
            const ContentNode& node = checked.nodes[At(i)];
            for (std::size_t k = 0; k < node.components.size(); ++k) {
                if (Component* component = components[At(i)][k]) {
                    // The writer gets the complete object table, so a field may refer to a node
                    // that comes later in the file.
                    FieldWriter writer(node.components[k].fields, *objects, checked.file, result.faults);
                    component->DescribeFields(writer);
                }
            }
        });

        // Runs once the fields of all components are written, so a check can also look at other
        // objects' components.
        if (isChecking) {
            forEachNode([&](int i) {
                const ContentNode& node = checked.nodes[At(i)];
                for (std::size_t k = 0; k < node.components.size(); ++k) {
                    const Component* component = components[At(i)][k];
                    if (component == nullptr) {
                        continue;
                    }
                    ContentFaultReport report;
                    component->ValidateContent(report);
                    const std::string& place = node.components[k].jsonPath;
                    for (auto& [fieldPath, message] : report.faults) {
                        // A fault about a field gets the component's path plus its own, such as
                        // place + "/speed"; one without a field path points at the component
                        // itself.
                        result.faults.push_back(
                            {checked.file, fieldPath.empty() ? place : place + "/" + fieldPath, std::move(message)});
                    }
                }
            });
        }

        // All templates of this build share one table and keep it and the file alive through their
        // shared pointers.
        forEachNode([&](int i) { created[At(i)]->source = std::make_shared<ContentTemplate>(file, i, objects); });
    } catch (...) {
        // Only the tops are destroyed by hand, since the other new objects were created beneath
        // them. The exception then goes on to the caller.
        for (SceneObject* top : result.tops) {
            top->Destroy();
        }
        throw;
    }
    return result;
}

ContentTemplate::ContentTemplate(std::shared_ptr<const ContentFile> file_, int node_,
                                 std::shared_ptr<const BuiltObjects> outside_)
    : file(std::move(file_)), node(node_), outside(std::move(outside_)) {}

// Gives back a complete object or throws: if there is any fault, the half-built object is
// destroyed and the faults travel in the ContentError. Validation is left out here.
SceneObject& ContentTemplate::Build(Scene& scene, SceneObject* parent) const {
    BuiltContent built = BuildContent(file, {node}, scene, parent, outside, false);
    if (!built.faults.empty()) {
        for (SceneObject* top : built.tops) {
            top->Destroy();
        }
        throw ContentError(std::move(built.faults));
    }
    // One root was passed in, so `tops` has exactly one entry.
    return *built.tops.front();
}

const std::string& ContentTemplate::Name() const { return file->nodes[At(node)].templateName; }

// Compares the type names written in the file, without building anything, and looks at the top
// node only, not at its children.
bool ContentTemplate::HasTopComponent(std::string_view typeName) const {
    const auto& components = file->nodes[At(node)].components;
    return std::any_of(components.begin(), components.end(),
                       [&](const ContentComponent& component) { return component.type == typeName; });
}

}  // namespace tt
