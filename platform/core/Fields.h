// Named fields of a component, declared once next to the component with their defaults.
// The content loader writes them from files and checks them, tools read them: all through a
// FieldVisitor. Enumerations, component references and record lists have adapters below.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace tt {

class Scene;
class SceneObject;

/// Something that builds a tree of scene objects: a template file, or an object to copy.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    /// Builds the tree under `parent` (the scene's root when null) and returns its top object.
    virtual SceneObject& Build(Scene& scene, SceneObject* parent) const = 0;
    virtual const std::string& Name() const = 0;
    /// Whether the top object it builds carries a component of this type, for content checks;
    /// a template made by code (not read from a file) is taken on trust.
    virtual bool HasTopComponent(std::string_view typeName) const {
        (void)typeName;
        return true;
    }
    /// False for a template left to be read at its first build: content checks that look
    /// into it wait for that build, which runs them.
    virtual bool IsRead() const { return true; }
};

/// A reference to a template by its name in the content folder ("templates/ball").
struct TemplateRef {
    std::string name;
    std::shared_ptr<const ObjectTemplate> resolved;
    explicit operator bool() const { return resolved != nullptr; }
};

/// A file that content names (an image, a sound): the name as written (relative to the content
/// folder, or absolute) and the file on disk that the loader found for it.
struct AssetPath {
    std::string path;
    std::string resolved;  ///< empty for none
    explicit operator bool() const { return !resolved.empty(); }
    bool operator==(const AssetPath& other) const { return resolved == other.resolved; }
};

/// A reference to a component of one type, bound from an object.
class ComponentRefField {
public:
    virtual ~ComponentRefField() = default;
    /// Binds to the object's component of the field's type; false (and empty) when it has none.
    virtual bool Bind(SceneObject* object) = 0;
    virtual SceneObject* BoundObject() const = 0;
    virtual const char* TypeName() const = 0;
};

/// A list of references to components of one type.
class ComponentRefListField {
public:
    virtual ~ComponentRefListField() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual bool Bind(std::size_t index, SceneObject* object) = 0;
    virtual SceneObject* BoundObject(std::size_t index) const = 0;
    virtual const char* TypeName() const = 0;
};

/// A list of plain records, each with fields of its own.
class RecordListField {
public:
    virtual ~RecordListField() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void DescribeRecord(std::size_t index, class FieldVisitor& visitor) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, Vec2& value) = 0;
    virtual void Field(const char* name, Vec3& value) = 0;
    virtual void Field(const char* name, ColorRgba& value) = 0;
    virtual void Field(const char* name, ObjectRef& value) = 0;
    virtual void Field(const char* name, TemplateRef& value) = 0;
    virtual void Field(const char* name, AssetPath& value) = 0;
    virtual void Field(const char* name, ComponentRefField& value) = 0;
    virtual void Field(const char* name, std::vector<int>& value) = 0;
    virtual void Field(const char* name, std::vector<float>& value) = 0;
    virtual void Field(const char* name, std::vector<std::string>& value) = 0;
    virtual void Field(const char* name, std::vector<Vec3>& value) = 0;
    virtual void Field(const char* name, std::vector<ColorRgba>& value) = 0;
    virtual void Field(const char* name, std::vector<ObjectRef>& value) = 0;
    virtual void Field(const char* name, std::vector<TemplateRef>& value) = 0;
    virtual void Field(const char* name, std::vector<AssetPath>& value) = 0;
    virtual void Field(const char* name, ComponentRefListField& value) = 0;
    virtual void Field(const char* name, RecordListField& value) = 0;
};

// Adapters used from a component's DescribeFields.

/// An enumeration stored as an integer.
template <class E>
void FieldEnum(FieldVisitor& visitor, const char* name, E& value) {
    int number = static_cast<int>(value);
    visitor.Field(name, number);
    value = static_cast<E>(number);
}

template <class T>
class TypedComponentRefField final : public ComponentRefField {
public:
    explicit TypedComponentRefField(ComponentRef<T>& ref_) : ref(ref_) {}
    bool Bind(SceneObject* object) override;
    SceneObject* BoundObject() const override;
    const char* TypeName() const override { return T::typeName; }

private:
    ComponentRef<T>& ref;
};

template <class T>
void FieldComponent(FieldVisitor& visitor, const char* name, ComponentRef<T>& ref) {
    TypedComponentRefField<T> field(ref);
    visitor.Field(name, field);
}

template <class T>
class TypedComponentRefListField final : public ComponentRefListField {
public:
    explicit TypedComponentRefListField(std::vector<ComponentRef<T>>& list_) : list(list_) {}
    std::size_t Size() const override { return list.size(); }
    void Resize(std::size_t size) override { list.resize(size); }
    bool Bind(std::size_t index, SceneObject* object) override {
        return TypedComponentRefField<T>(list[index]).Bind(object);
    }
    SceneObject* BoundObject(std::size_t index) const override {
        return TypedComponentRefField<T>(list[index]).BoundObject();
    }
    const char* TypeName() const override { return T::typeName; }

private:
    std::vector<ComponentRef<T>>& list;
};

template <class T>
void FieldComponents(FieldVisitor& visitor, const char* name, std::vector<ComponentRef<T>>& list) {
    TypedComponentRefListField<T> field(list);
    visitor.Field(name, field);
}

/// Records with a `void DescribeFields(FieldVisitor&)` of their own.
template <class R>
class TypedRecordListField final : public RecordListField {
public:
    explicit TypedRecordListField(std::vector<R>& list_) : list(list_) {}
    std::size_t Size() const override { return list.size(); }
    void Resize(std::size_t size) override { list.resize(size); }
    void DescribeRecord(std::size_t index, FieldVisitor& visitor) override { list[index].DescribeFields(visitor); }

private:
    std::vector<R>& list;
};

template <class R>
void FieldRecords(FieldVisitor& visitor, const char* name, std::vector<R>& list) {
    TypedRecordListField<R> field(list);
    visitor.Field(name, field);
}

}  // namespace tt
