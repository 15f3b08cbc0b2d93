/*
 * Checks JSON values and converts them into typed field values. The free functions handle one kind
 * each; on a mismatch they report a fault, return false and leave `out` as it was. FieldReader is
 * the visitor a component or record declares its fields to: each Field call looks up the key,
 * picks the matching function and stores the result under the field's name, without writing to the
 * declared variable. After the declarations, ReportUnknownKeys compares the object's keys with the
 * declared names, and TakeValues moves the results out, so it comes last.
 */
#include "platform/content/FieldReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tt {

namespace {

// Takes whole numbers as well as fractions and checks no range; the callers do that.
bool ReadNumber(const Json& value, const std::string& pointer, ReadContext& context, double& out) {
    if (!value.is_number()) {
        context.Fault(pointer, "must be a number, not " + DescribeJson(value));
        return false;
    }
    out = value.get<double>();
    return true;
}

// Fills a separate list and hands it over only when all elements fit, so a bad element never
// leaves `out` half replaced. T cannot be bool, since an element of std::vector<bool> is not a
// bool&.
template <class T, class Read>
bool ReadArray(const Json& value, const std::string& pointer, ReadContext& context, std::vector<T>& out, Read read) {
    if (!value.is_array()) {
        context.Fault(pointer, "must be an array, not " + DescribeJson(value));
        return false;
    }
    std::vector<T> list(value.size());
    bool isGood = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The read stands left of && so that it still runs after an earlier failure. In [1, "a",
        // 2, "b"] read as integers, both elements 1 and 3 get a fault.
        isGood = read(value[i], PointerTo(pointer, i), context, list[i]) && isGood;
    }
    if (isGood) {
        out = std::move(list);
    }
    return isGood;
}

// Most elements are good: their places are spelled out only for a fault.
bool ReadFloatAt(const Json& array, std::size_t index, const std::string& pointer, ReadContext& context, float& out) {
    const Json& value = array[index];
    if (value.is_number()) {
        // The range is tested before the cast because converting a double beyond the float range
        // is undefined.
        if (const double number = value.get<double>(); std::fabs(number) <= static_cast<double>(FLT_MAX)) {
            out = static_cast<float>(number);
            return true;
        }
    }
    // Reached only by values that failed the quick test. ReadFloat repeats the check, now with the
    // element's place spelled out, and words the fault.
    return ReadFloat(value, PointerTo(pointer, index), context, out);
}

}  // namespace

// Takes JSON true and false alone; 0, 1 and "true" are faults.
bool ReadBool(const Json& value, const std::string& pointer, ReadContext& context, bool& out) {
    if (!value.is_boolean()) {
        context.Fault(pointer, "must be true or false, not " + DescribeJson(value));
        return false;
    }
    out = value.get<bool>();
    return true;
}

// Takes any number with a whole value that fits an int, however it is written: 3 and 3.0 both give
// 3, while 3.5 is a fault.
bool ReadInt(const Json& value, const std::string& pointer, ReadContext& context, int& out) {
    if (!value.is_number()) {
        context.Fault(pointer, "must be an integer, not " + DescribeJson(value));
        return false;
    }
    bool isInRange = false;
    // Unsigned values come first because is_number_integer is true for them as well. Read as a
    // signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range test.
    if (value.is_number_unsigned()) {
        isInRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        isInRange = number >= INT_MIN && number <= INT_MAX;
    } else {
        const double number = value.get<double>();
        // Separates a fraction from a number that is merely too large: 2.5 truncates to 2 and is
        // no integer, while 3e9 is whole and goes on to fail the range test against 2147483647.
        if (std::trunc(number) != number) {
            context.Fault(pointer, "must be an integer, not " + DescribeJson(value));
            return false;
        }
        isInRange = number >= static_cast<double>(INT_MIN) && number <= static_cast<double>(INT_MAX);
    }
    if (!isInRange) {
        context.Fault(pointer, DescribeJson(value) + " is out of the int range (" + std::to_string(INT_MIN) + ".." +
                                   std::to_string(INT_MAX) + ")");
        return false;
    }
    // The range test has passed, so neither narrowing can overflow and an unsigned value fits the
    // signed read.
    out = value.is_number_float() ? static_cast<int>(value.get<double>()) : static_cast<int>(value.get<std::int64_t>());
    return true;
}

bool ReadFloat(const Json& value, const std::string& pointer, ReadContext& context, float& out) {
    double number = 0.0;
    if (!ReadNumber(value, pointer, context, number)) {
        return false;
    }
    // The negated comparison also catches NaN. A value such as 1e39 is refused here instead of
    // turning into infinity.
    if (!(std::fabs(number) <= static_cast<double>(FLT_MAX))) {
        context.Fault(pointer, DescribeJson(value) + " is out of the float range");
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// An empty string is accepted; callers that need more check it themselves.
bool ReadString(const Json& value, const std::string& pointer, ReadContext& context, std::string& out) {
    if (!value.is_string()) {
        context.Fault(pointer, "must be a string, not " + DescribeJson(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadVec3(const Json& value, const std::string& pointer, ReadContext& context, Vec3& out) {
    if (!value.is_array() || value.size() != 3) {
        context.Fault(pointer, "must be [x, y, z] (3 numbers), not " + DescribeJson(value));
        return false;
    }
    Vec3 result;
    // Each axis is read before its result is combined, so one pass reports all the bad axes, and
    // `out` changes only if the three are good.
    bool isGood = ReadFloatAt(value, 0, pointer, context, result.x);
    isGood = ReadFloatAt(value, 1, pointer, context, result.y) && isGood;
    isGood = ReadFloatAt(value, 2, pointer, context, result.z) && isGood;
    if (isGood) {
        out = result;
    }
    return isGood;
}

bool ReadColor(const Json& value, const std::string& pointer, ReadContext& context, ColorRgba& out) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        context.Fault(pointer, "must be [r, g, b, a] or [r, g, b] (numbers 0..1), not " + DescribeJson(value));
        return false;
    }
    // Alpha starts at 1, so [1, 0.5, 0] becomes the opaque color (1, 0.5, 0, 1).
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool isGood = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The quick test for good channels, which saves building the place string.
        if (value[i].is_number()) {
            if (const double number = value[i].get<double>(); number >= 0.0 && number <= 1.0) {
                channels[i] = static_cast<float>(number);
                continue;
            }
        }
        const std::string place = PointerTo(pointer, i);
        // A channel that failed the quick test is sorted here into its fault: not a number, or a
        // number outside 0..1. The loop then goes on to the remaining channels.
        double number = 0.0;
        if (!ReadNumber(value[i], place, context, number)) {
            isGood = false;
        } else if (!(number >= 0.0 && number <= 1.0)) {
            context.Fault(place, "must be in 0..1, not " + DescribeJson(value[i]));
            isGood = false;
        } else {
            channels[i] = static_cast<float>(number);
        }
    }
    if (isGood) {
        out = {channels[0], channels[1], channels[2], channels[3]};
    }
    return isGood;
}

// Resolves the path to a node index, so the file's nodes have to exist before this is called. Null
// is a valid value meaning no object and is stored as node -1. The JSON pointer travels along so
// that a fault found later, when references are bound, can still name its place.
bool ReadPath(const Json& value, const std::string& pointer, ReadContext& context, PathRef& out) {
    if (value.is_null()) {
        out = PathRef{-1, "", pointer};
        return true;
    }
    if (!value.is_string()) {
        context.Fault(pointer, "must be an object path (a string) or null, not " + DescribeJson(value));
        return false;
    }
    PathRef ref{-1, value.get<std::string>(), pointer};
    std::string fault;
    ref.node = context.file.FindPath(ref.path, fault);
    if (ref.node < 0) {
        context.Fault(pointer, fault);
        return false;
    }
    out = std::move(ref);
    return true;
}

bool ReadTemplate(const Json& value, const std::string& pointer, ReadContext& context, TemplateRef& out) {
    if (value.is_null()) {
        out = TemplateRef{};
        return true;
    }
    if (!value.is_string()) {
        context.Fault(pointer, "must be a template name (a string) or null, not " + DescribeJson(value));
        return false;
    }
    TemplateRef ref{value.get<std::string>(), nullptr};
    // Resolve adds the faults itself, so a null result just returns false; another fault here
    // would report the problem twice.
    ref.resolved = context.templates.Resolve(ref.name, context.file.file, pointer, context.faults);
    if (!ref.resolved) {
        return false;
    }
    auto& names = context.file.templateNames;
    // Keeps templateNames free of duplicates, in order of first use, however many fields name the
    // same template.
    if (std::find(names.begin(), names.end(), ref.name) == names.end()) {
        names.push_back(ref.name);
    }
    out = std::move(ref);
    return true;
}

bool ReadVec2(const Json& value, const std::string& pointer, ReadContext& context, Vec2& out) {
    if (!value.is_array() || value.size() != 2) {
        context.Fault(pointer, "must be [x, y] (2 numbers), not " + DescribeJson(value));
        return false;
    }
    Vec2 result;
    bool isGood = ReadFloatAt(value, 0, pointer, context, result.x);
    isGood = ReadFloatAt(value, 1, pointer, context, result.y) && isGood;
    if (isGood) {
        out = result;
    }
    return isGood;
}

bool ReadAsset(const Json& value, const std::string& pointer, ReadContext& context, AssetPath& out) {
    if (value.is_null()) {
        out = AssetPath{};
        return true;
    }
    if (!value.is_string()) {
        context.Fault(pointer, "must be a file name (a string) or null, not " + DescribeJson(value));
        return false;
    }
    // Keeps the path as written next to the file it resolved to.
    AssetPath asset{value.get<std::string>(), {}};
    std::string fault;
    asset.resolved = context.templates.ResolveFile(asset.path, fault);
    // An empty result means that no such file was found. ResolveFile only hands back the reason,
    // unlike Resolve for templates, so the fault is added here.
    if (asset.resolved.empty()) {
        context.Fault(pointer, fault);
        return false;
    }
    out = std::move(asset);
    return true;
}

// Keeps references to the JSON object and the context, which have to outlive the reader; the
// pointer and the owner are its own strings.
FieldReader::FieldReader(const Json& object_, std::string pointer_, ReadContext& context_, std::string owner_)
    : object(object_), pointer(std::move(pointer_)), context(context_), owner(std::move(owner_)) {}

const Json* FieldReader::Given(const char* name) {
    // Noted before the lookup and whatever the value turns out to be, so a field with a bad value
    // is not also reported as unknown.
    declared.insert(name);
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Stores nothing when the key is absent or its value is bad; FieldWriter then finds no entry and
// leaves the field alone. Naming T in the construction fixes the kind held by the FieldData, with
// no conversion to a similar one, because FieldWriter asks for exactly that kind.
template <class T, class Read>
void FieldReader::ReadOne(const char* name, Read read) {
    if (const Json* given = Given(name)) {
        T value{};
        if (read(*given, PointerTo(pointer, name), context, value)) {
            values.push_back({name, FieldData(std::in_place_type<T>, std::move(value))});
        }
    }
}

// Stores the whole list or nothing. An empty array counts as given and is stored as an empty list,
// which later replaces the field's default.
template <class T, class Read>
void FieldReader::ReadList(const char* name, Read read) {
    if (const Json* given = Given(name)) {
        std::vector<T> list;
        if (ReadArray(*given, PointerTo(pointer, name), context, list, read)) {
            values.push_back({name, FieldData(std::in_place_type<std::vector<T>>, std::move(list))});
        }
    }
}

// In these overloads the type of the second parameter selects the reader; its value is not used.
void FieldReader::Field(const char* name, bool&) { ReadOne<bool>(name, ReadBool); }
void FieldReader::Field(const char* name, int&) { ReadOne<int>(name, ReadInt); }
void FieldReader::Field(const char* name, float&) { ReadOne<float>(name, ReadFloat); }
void FieldReader::Field(const char* name, std::string&) { ReadOne<std::string>(name, ReadString); }
void FieldReader::Field(const char* name, Vec2&) { ReadOne<Vec2>(name, ReadVec2); }
void FieldReader::Field(const char* name, Vec3&) { ReadOne<Vec3>(name, ReadVec3); }
void FieldReader::Field(const char* name, ColorRgba&) { ReadOne<ColorRgba>(name, ReadColor); }
// Stored as a PathRef because it names a node of the file and not a live object. FieldWriter asks
// for the same kind and does the conversion.
void FieldReader::Field(const char* name, ObjectRef&) { ReadOne<PathRef>(name, ReadPath); }
void FieldReader::Field(const char* name, TemplateRef&) { ReadOne<TemplateRef>(name, ReadTemplate); }
void FieldReader::Field(const char* name, AssetPath&) { ReadOne<AssetPath>(name, ReadAsset); }
// Checks that the object exists, but not that it has the component; FieldWriter reports that when
// it binds the reference.
void FieldReader::Field(const char* name, ComponentRefField&) { ReadOne<PathRef>(name, ReadPath); }
void FieldReader::Field(const char* name, std::vector<int>&) { ReadList<int>(name, ReadInt); }
void FieldReader::Field(const char* name, std::vector<float>&) { ReadList<float>(name, ReadFloat); }
void FieldReader::Field(const char* name, std::vector<std::string>&) { ReadList<std::string>(name, ReadString); }
void FieldReader::Field(const char* name, std::vector<Vec3>&) { ReadList<Vec3>(name, ReadVec3); }
void FieldReader::Field(const char* name, std::vector<ColorRgba>&) { ReadList<ColorRgba>(name, ReadColor); }
void FieldReader::Field(const char* name, std::vector<ObjectRef>&) { ReadList<PathRef>(name, ReadPath); }
void FieldReader::Field(const char* name, std::vector<TemplateRef>&) { ReadList<TemplateRef>(name, ReadTemplate); }
void FieldReader::Field(const char* name, std::vector<AssetPath>&) { ReadList<AssetPath>(name, ReadAsset); }
void FieldReader::Field(const char* name, ComponentRefListField&) { ReadList<PathRef>(name, ReadPath); }

// Reads each record with a FieldReader of its own, so a record can hold lists of records in turn.
// The list is stored only if all its records are good.
void FieldReader::Field(const char* name, RecordListField& list) {
    const Json* given = Given(name);
    if (given == nullptr) {
        return;
    }
    const std::string place = PointerTo(pointer, name);
    if (!given->is_array()) {
        context.Fault(place, "must be an array of objects (records), not " + DescribeJson(*given));
        return;
    }
    // The records' own declarations tell their fields, so the probe list grows to the file's size.
    list.Resize(given->size());
    RecordListValue records;
    bool isGood = true;
    for (std::size_t i = 0; i < given->size(); ++i) {
        const Json& element = (*given)[i];
        const std::string recordPlace = PointerTo(place, i);
        if (!element.is_object()) {
            context.Fault(recordPlace, "must be an object (a record), not " + DescribeJson(element));
            isGood = false;
            continue;
        }
        // DescribeRecord returns no result, so a bad record is recognized by the growth of the
        // shared fault list.
        const std::size_t faultsBefore = context.faults.size();
        // The owner grows with each level: a list boxes in Ball is reported as "Ball.boxes[]".
        FieldReader reader(element, recordPlace, context, owner + "." + name + "[]");
        list.DescribeRecord(i, reader);
        // No key is reserved in a record, so "type" is an unknown field unless the record declares
        // it.
        reader.ReportUnknownKeys(nullptr);
        isGood = isGood && context.faults.size() == faultsBefore;
        records.records.push_back(reader.TakeValues());
    }
    // The probe's records were needed just for their declarations; the values read are in
    // `records`.
    list.Resize(0);
    if (isGood) {
        values.push_back({name, FieldData(std::in_place_type<RecordListValue>, std::move(records))});
    }
}

// Call it after the fields are declared; before that, every key except the reserved one would
// count as unknown.
void FieldReader::ReportUnknownKeys(const char* reserved) {
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if ((reserved != nullptr && key == reserved) || declared.count(key) != 0) {
            continue;
        }
        context.Fault(PointerTo(pointer, key), "unknown field \"" + Excerpt(key) + "\" of " + owner);
    }
}

}  // namespace tt
