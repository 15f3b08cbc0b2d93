/*
 * Writes the values stored by FieldReader into a live component or record, which declares its
 * fields to this visitor just as it did to the reader. Each Field call looks up its value by name
 * and leaves the variable alone when there is none, so defaults survive. Plain kinds are copied,
 * while paths go through Target, which turns a node index into a built object; the objects
 * therefore have to be built first. Faults can still arise here, when a referenced object lacks
 * the wanted component.
 */
#include "platform/content/FieldWriter.h"

#include "platform/content/JsonInput.h"
#include "platform/core/SceneObject.h"

namespace tt {

// Keeps references to all four arguments, so they have to outlive the writer. `objects` is indexed
// by the node numbers held in the path references.
FieldWriter::FieldWriter(const std::vector<FieldValue>& values_, const BuiltObjects& objects_, const std::string& file_,
                         std::vector<ContentFault>& faults_)
    : values(values_), objects(objects_), file(file_), faults(faults_) {}

// Null means either that no value has this name or that its kind is not exactly T; callers treat
// both as not given.
template <class T>
const T* FieldWriter::Given(const char* name) const {
    for (const FieldValue& value : values) {
        if (value.name == name) {
            // A kind that differs from the one read can only come from a component whose
            // declarations change; its value stays the default.
            return std::get_if<T>(&value.data);
        }
    }
    return nullptr;
}

template <class T>
void FieldWriter::Copy(const char* name, T& value) const {
    if (const T* given = Given<T>(name)) {
        value = *given;
    }
}

// Gives null for a null path (node -1), for an index beyond the built objects and for an object
// that no longer exists.
SceneObject* FieldWriter::Target(const PathRef& ref) const {
    if (ref.node < 0 || static_cast<std::size_t>(ref.node) >= objects.size()) {
        return nullptr;
    }
    return objects[static_cast<std::size_t>(ref.node)].Get();
}

// Reports only an object that is there but lacks the component. A null path has no target, so it
// stays an empty reference without a fault.
void FieldWriter::Bind(const PathRef& ref, const char* typeName, bool isBound) {
    // An object that is gone (the original of a copy) leaves the reference empty; that is no fault.
    if (!isBound && Target(ref) != nullptr) {
        faults.push_back({file, ref.jsonPath, "\"" + Excerpt(ref.path) + "\" has no " + typeName});
    }
}

// For these kinds the type stored by the reader is the field's own type, so Copy can assign it
// directly.
void FieldWriter::Field(const char* name, bool& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, int& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, float& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::string& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, Vec2& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, Vec3& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, ColorRgba& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, TemplateRef& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, AssetPath& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<int>& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<float>& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<std::string>& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<Vec3>& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<ColorRgba>& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<TemplateRef>& value) { Copy(name, value); }
void FieldWriter::Field(const char* name, std::vector<AssetPath>& value) { Copy(name, value); }

void FieldWriter::Field(const char* name, ObjectRef& value) {
    if (const auto* given = Given<PathRef>(name)) {
        // A null in the file still counts as given and clears the reference, whereas an absent key
        // leaves it as it was.
        value = ObjectRef(Target(*given));
    }
}

void FieldWriter::Field(const char* name, ComponentRefField& value) {
    if (const auto* given = Given<PathRef>(name)) {
        // The inner Bind sets the reference while the arguments are evaluated; the outer one just
        // judges its result.
        Bind(*given, value.TypeName(), value.Bind(Target(*given)));
    }
}

void FieldWriter::Field(const char* name, std::vector<ObjectRef>& value) {
    if (const auto* given = Given<std::vector<PathRef>>(name)) {
        // Removes default entries first. References without a target are added as empty ones, so
        // positions match the file's list.
        value.clear();
        for (const PathRef& ref : *given) {
            value.emplace_back(Target(ref));
        }
    }
}

void FieldWriter::Field(const char* name, ComponentRefListField& value) {
    if (const auto* given = Given<std::vector<PathRef>>(name)) {
        // Going through zero drops the default entries; the list then has one slot for each path,
        // filled by the same index.
        value.Resize(0);
        value.Resize(given->size());
        for (std::size_t i = 0; i < given->size(); ++i) {
            const PathRef& ref = (*given)[i];
            Bind(ref, value.TypeName(), value.Bind(i, Target(ref)));
        }
    }
}

void FieldWriter::Field(const char* name, RecordListField& value) {
    if (const auto* given = Given<RecordListValue>(name)) {
        value.Resize(0);  // the file's records start from the record type's defaults
        value.Resize(given->records.size());
        for (std::size_t i = 0; i < given->records.size(); ++i) {
            // The nested writer sees only this record's values but shares the objects and the
            // fault list, so references inside records are bound and reported in the same way.
            FieldWriter writer(given->records[i], objects, file, faults);
            value.DescribeRecord(i, writer);
        }
    }
}

}  // namespace tt
