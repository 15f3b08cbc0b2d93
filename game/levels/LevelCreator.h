// Instantiates the level template chosen by the stored level counter.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tt {

class LevelCreator : public Component {
public:
    static constexpr const char* typeName = "LevelCreator";
    const char* TypeName() const override { return typeName; }

    std::vector<TemplateRef> levels;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("levels", levels); }
    void ValidateContent(ContentFaultReport& report) const override {
        if (levels.empty()) {
            report.Fault("levels", "the level list needs at least one level template");
        }
    }

    /// Instantiates the template for the stored "LevelCount" at the origin.
    void CreateLevel();
    SceneObject* CreatedLevel() const { return createdLevel.Get(); }

private:
    ObjectRef createdLevel;
    int materialCount = 0;
};

}  // namespace tt
