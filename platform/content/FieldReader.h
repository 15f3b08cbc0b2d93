// Reads a component's fields (or a record's) from its JSON object while the component
// declares them, checking each value against the field's kind. Internal to the loader.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/ContentFile.h"
#include "platform/content/JsonInput.h"
#include "platform/core/Fields.h"

namespace tt {

/// Finds the templates that template references name, and the files that asset paths name,
/// while a file is read.
class TemplateResolver {
public:
    virtual ~TemplateResolver() = default;
    /// The loaded template, or null after adding a fault at (`file`, `jsonPath`), followed by the
    /// template's own faults when it has some.
    virtual std::shared_ptr<const ObjectTemplate> Resolve(const std::string& name, const std::string& file,
                                                          const std::string& jsonPath,
                                                          std::vector<ContentFault>& faults) = 0;
    /// The file on disk for `path` (relative to the content folder, or absolute), or "" with
    /// the reason in `fault` when there is no such file.
    virtual std::string ResolveFile(const std::string& path, std::string& fault) = 0;
};

/// What reading values needs: the file (for its object paths), templates, and where faults go.
struct ReadContext {
    ContentFile& file;
    TemplateResolver& templates;
    std::vector<ContentFault>& faults;

    void Fault(std::string jsonPath, std::string message) {
        faults.push_back({file.file, std::move(jsonPath), std::move(message)});
    }
};

// Single values; each adds a fault at `pointer` and returns false when the value does not fit.
bool ReadBool(const Json& value, const std::string& pointer, ReadContext& context, bool& out);
bool ReadInt(const Json& value, const std::string& pointer, ReadContext& context, int& out);
bool ReadFloat(const Json& value, const std::string& pointer, ReadContext& context, float& out);
bool ReadString(const Json& value, const std::string& pointer, ReadContext& context, std::string& out);
bool ReadVec3(const Json& value, const std::string& pointer, ReadContext& context, Vec3& out);
bool ReadColor(const Json& value, const std::string& pointer, ReadContext& context, ColorRgba& out);
bool ReadPath(const Json& value, const std::string& pointer, ReadContext& context, PathRef& out);
bool ReadTemplate(const Json& value, const std::string& pointer, ReadContext& context, TemplateRef& out);
bool ReadVec2(const Json& value, const std::string& pointer, ReadContext& context, Vec2& out);
bool ReadAsset(const Json& value, const std::string& pointer, ReadContext& context, AssetPath& out);

class FieldReader final : public FieldVisitor {
public:
    /// Reads from `object` (a JSON object found at `pointer`); `owner` names the component type
    /// ("Ball") or the record list ("Ball.boxes[]") in messages.
    FieldReader(const Json& object, std::string pointer, ReadContext& context, std::string owner);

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

    /// Adds a fault for every key of the object that no field declared, except `reserved`.
    void ReportUnknownKeys(const char* reserved);
    std::vector<FieldValue> TakeValues() { return std::move(values); }

private:
    /// Notes the field as declared and returns its value in the file, or null when not given.
    const Json* Given(const char* name);
    template <class T, class Read>
    void ReadOne(const char* name, Read read);
    template <class T, class Read>
    void ReadList(const char* name, Read read);

    const Json& object;
    std::string pointer;
    ReadContext& context;
    std::string owner;
    std::set<std::string, std::less<>> declared;
    std::vector<FieldValue> values;
};

}  // namespace tt
