// Builds objects from the checked form of a content file: objects, components, fields, then
// references (per built instance), and a `source` on every object so that it can be copied.
// Internal to the loader, apart from ContentTemplate, which game code sees as an ObjectTemplate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentFault.h"
#include "platform/content/ContentFile.h"
#include "platform/content/FieldWriter.h"
#include "platform/core/Fields.h"

namespace tt {

class Scene;
class SceneObject;

struct BuiltContent {
    std::vector<SceneObject*> tops;  ///< one per root, in order
    std::vector<ContentFault> faults;
};

/// Builds the subtrees of `file` whose top nodes are `roots` under `parent` (the scene's top
/// when null). References to nodes outside those subtrees go to the objects in `outside` (the
/// original's, when an object is copied; null when the whole file is built). With `isChecking`
/// every built component's ValidateContent runs too. Objects are built even when faults are
/// found; the caller decides what to do with them.
BuiltContent BuildContent(const std::shared_ptr<const ContentFile>& file, const std::vector<int>& roots, Scene& scene,
                          SceneObject* parent, const std::shared_ptr<const BuiltObjects>& outside, bool isChecking);

/// Rebuilds one object of a content file with its subtree: a whole template (its top object),
/// or the object a live one was built from.
class ContentTemplate final : public ObjectTemplate {
public:
    ContentTemplate(std::shared_ptr<const ContentFile> file, int node, std::shared_ptr<const BuiltObjects> outside);
    /// Throws ContentError (and destroys what it built) when a component reference finds no
    /// component of its type.
    SceneObject& Build(Scene& scene, SceneObject* parent) const override;
    const std::string& Name() const override;
    bool HasTopComponent(std::string_view typeName) const override;

private:
    std::shared_ptr<const ContentFile> file;
    int node;
    std::shared_ptr<const BuiltObjects> outside;
};

}  // namespace tt
