// A quick swell and settle of how an object is drawn, about its centre: a caught ball, a
// number as it appears. Only the picture grows; the object keeps its scale.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class ScalePop : public Component {
public:
    static constexpr const char* typeName = "ScalePop";
    const char* TypeName() const override { return typeName; }

    float amount = 0.4f;    ///< how much larger it is drawn at the peak
    float seconds = 0.35f;  ///< from the start to rest
    /// Pops at its start-up (an interface panel's child: when the panel is first shown).
    bool isPlayedOnStart = false;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;

    /// Starts the pop (again, from the beginning, when one is running).
    void Play();
    /// The factor it is drawn at `time` seconds of game time: 1 before and after a pop.
    float Scale(double time) const;

private:
    double startTime = -1e9;
};

}  // namespace tt
