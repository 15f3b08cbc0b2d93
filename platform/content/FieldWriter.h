// Writes a file's values into a built component while it declares its fields, resolving
// references to the objects of the instance being built. Internal to the loader.
#pragma once

#include <string>
#include <vector>

#include "platform/content/ContentFault.h"
#include "platform/content/ContentFile.h"
#include "platform/core/Fields.h"

namespace tt {

/// The objects of one built instance, indexed like the file's nodes; objects outside the built
/// subtree (when an object is copied) are the original's.
using BuiltObjects = std::vector<ObjectRef>;

class FieldWriter final : public FieldVisitor {
public:
    /// `faults` gets a fault (naming `file`) for a component reference whose object lacks the type.
    FieldWriter(const std::vector<FieldValue>& values, const BuiltObjects& objects, const std::string& file,
                std::vector<ContentFault>& faults);

    void Field(const char* name, bool& value) override;
    void Field(const char* name, int& value) override;
    void Field(const char* name, float& value) override;
    void Field(const char* name, std::string& value) override;
    void Field(const char* name, Vec2& value) override;
    void Field(const char* name, Vec3& value) override;
    void Field(const char* name, ColorRgba& value) override;
    void Field(const char* name, ObjectRef& value) override;
    void Field(const char* name, TemplateRef& value) override;
    void Field(const char* name, AssetPath& value) override;
    void Field(const char* name, ComponentRefField& value) override;
    void Field(const char* name, std::vector<int>& value) override;
    void Field(const char* name, std::vector<float>& value) override;
    void Field(const char* name, std::vector<std::string>& value) override;
    void Field(const char* name, std::vector<Vec3>& value) override;
    void Field(const char* name, std::vector<ColorRgba>& value) override;
    void Field(const char* name, std::vector<ObjectRef>& value) override;
    void Field(const char* name, std::vector<TemplateRef>& value) override;
    void Field(const char* name, std::vector<AssetPath>& value) override;
    void Field(const char* name, ComponentRefListField& value) override;
    void Field(const char* name, RecordListField& value) override;

private:
    /// The file's value of this field, or null when the file does not give it.
    template <class T>
    const T* Given(const char* name) const;
    template <class T>
    void Copy(const char* name, T& value) const;
    SceneObject* Target(const PathRef& ref) const;
    void Bind(const PathRef& ref, const char* typeName, bool isBound);

    const std::vector<FieldValue>& values;
    const BuiltObjects& objects;
    const std::string& file;
    std::vector<ContentFault>& faults;
};

}  // namespace tt
