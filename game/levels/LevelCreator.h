// Instantiates the level template chosen by the stored level counter.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace tt {

/// The index in a list of `levelTotal` level templates that "LevelCount" = `levelCount` plays:
/// the first one for 0 and for counts beyond the list.
std::size_t LevelTemplateIndex(int levelCount, std::size_t levelTotal);

class LevelCreator : public Component {
public:
    static constexpr const char* typeName = "LevelCreator";
    const char* TypeName() const override { return typeName; }

    std::vector<TemplateRef> levels;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("levels", levels); }
    void ValidateContent(ContentFaultReport& report) const override;

    /// Instantiates the template for the stored "LevelCount" at the origin; a count beyond the
    /// list (left by a version with more levels) plays the first template and logs a line.
    void CreateLevel();
    /// Whether "LevelCount" = `levelCount` names a template here (0 and 1..size).
    bool IsKnownLevelCount(int levelCount) const;
    /// The template "LevelCount" = `levelCount` plays: the first one for 0 and for unknown counts.
    std::size_t TemplateIndexFor(int levelCount) const;
    SceneObject* CreatedLevel() const { return createdLevel.Get(); }
    /// The level number the created level was made for: the stored "LevelCount", 1 for 0.
    int CreatedLevelNumber() const { return createdLevelNumber; }

private:
    ObjectRef createdLevel;
    int createdLevelNumber = 1;
};

}  // namespace tt
