// The game screen's race display: a row per racer (the player first, then the opponents in
// the level's order) with its name and a bar filled as far as it is along its route. The names
// over the characters are hidden on the start screen (they would cross its widgets) and show
// with it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tt {

class CharacterCore;

class RaceProgress : public Component {
public:
    static constexpr const char* typeName = "RaceProgress";
    const char* TypeName() const override { return typeName; }

    /// Each child is a row: child 0 the name label, child 1 the bar's track whose child 0 is
    /// the fill (a RectTransform whose right anchor follows the progress). Rows beyond the
    /// racers are hidden.
    ObjectRef rows;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("rows", rows); }
    void ValidateContent(ContentFaultReport& report) const override;
    /// The race has begun: the names over the characters show from now on.
    void Start() override;
    void Update() override { ShowProgress(); }

    /// How far `racer` is along its route, 0 at the start to 1 at its last ball; `isStack` for
    /// a water level, where the stack's height is the way.
    static float RouteShare(const CharacterCore& racer, bool isStack);
    /// The name over a character (its nickname label), or empty.
    static std::string NameOver(const CharacterCore& racer);

private:
    void ShowProgress();
    /// The racers in the display's order: the player, then the opponents still in the race.
    std::vector<const CharacterCore*> Racers() const;
};

}  // namespace tt
