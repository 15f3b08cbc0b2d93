// Small components for the loader's tests: one with a field of every kind (with a record list
// and component references), and a marker to refer to.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

namespace tt::testing {

// Provides the components that loader tests name in their JSON. Each one lists its fields by key
// through DescribeFields, and ValidateContent adds faults for values that have the right kind but
// a bad range. RegisterTestComponents must run on a registry before content using these types is
// loaded with it.
class Marker final : public Component {
public:
    static constexpr const char* typeName = "Marker";
    const char* TypeName() const override { return typeName; }
    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("id", id); }
    void ValidateContent(ContentFaultReport& report) const override {
        if (id < 0) {
            report.Fault("id", "must not be negative");
        }
    }
    int id = 0;
};

// The values number from 0 in this order, so Swim is 1; inserting or reordering names changes what
// a number in content means.
enum class Mode { Walk, Swim, Fly };

// One record of the slots list. It is not a component itself, so its range check sits in
// Everything::ValidateContent, which knows the record's index.
struct Slot {
    ObjectRef box;
    int capacity = 1;
    ComponentRef<Marker> marker;
    std::vector<ObjectRef> extras;
    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("box", box);
        visitor.Field("capacity", capacity);
        FieldComponent(visitor, "marker", marker);
        visitor.Field("extras", extras);
    }
};

// Holds single values, lists, references and records side by side. Several defaults are
// distinctive, such as 7 for count and 9 in numbers, so a test can tell an untouched field from
// one set to zero or emptied.
class Everything final : public Component {
public:
    static constexpr const char* typeName = "Everything";
    const char* TypeName() const override { return typeName; }
    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("isOn", isOn);
        visitor.Field("count", count);
        visitor.Field("speed", speed);
        visitor.Field("label", label);
        visitor.Field("offset", offset);
        visitor.Field("anchor", anchor);
        visitor.Field("picture", picture);
        visitor.Field("pictures", pictures);
        visitor.Field("tint", tint);
        visitor.Field("target", target);
        visitor.Field("spawn", spawn);
        FieldComponent(visitor, "marker", marker);
        visitor.Field("numbers", numbers);
        visitor.Field("weights", weights);
        visitor.Field("words", words);
        visitor.Field("points", points);
        visitor.Field("colors", colors);
        visitor.Field("targets", targets);
        visitor.Field("spawns", spawns);
        FieldComponents(visitor, "markers", markers);
        FieldRecords(visitor, "slots", slots);
        FieldEnum(visitor, "mode", mode);
    }
    void ValidateContent(ContentFaultReport& report) const override {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].capacity < 1) {
                // The path is relative to the component and includes the index: a second slot with
                // capacity 0 is reported at slots/1/capacity.
                report.Fault("slots/" + std::to_string(i) + "/capacity", "must be at least 1");
            }
        }
    }
    // Keeps the count as it was at this moment, which lets a test see whether the field had been
    // filled in before attaching.
    void OnAttached() override { countWhenAttached = count; }

    bool isOn = false;
    int count = 7;
    float speed = 1.5f;
    std::string label = "default";
    Vec3 offset{1.0f, 2.0f, 3.0f};
    Vec2 anchor{0.5f, 0.25f};
    AssetPath picture;
    std::vector<AssetPath> pictures;
    ColorRgba tint = ColorRgba::White();
    ObjectRef target;
    TemplateRef spawn;
    ComponentRef<Marker> marker;
    std::vector<int> numbers{9};
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Vec3> points;
    std::vector<ColorRgba> colors;
    std::vector<ObjectRef> targets;
    std::vector<TemplateRef> spawns;
    std::vector<ComponentRef<Marker>> markers;
    // The initializer follows the member order of Slot: box, capacity, marker, extras. Capacity 5
    // passes the range check, so the default list causes no fault.
    std::vector<Slot> slots{Slot{{}, 5, {}, {}}};
    Mode mode = Mode::Walk;
    // Stays -1 until OnAttached runs.
    int countWhenAttached = -1;
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Register<Marker>();
    registry.Register<Everything>();
}

}  // namespace tt::testing
