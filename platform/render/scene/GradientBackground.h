// A two-dimensional colour gradient drawn over the whole view behind the scene, on top of the
// camera's clear colour (or sky): position 0 at the top edge, 1 at the bottom. Transparent
// parts show the clear colour through. Without colour keys nothing is drawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"

namespace tt {

class GradientBackground : public Component {
public:
    static constexpr const char* typeName = "GradientBackground";
    const char* TypeName() const override { return typeName; }

    Gradient gradient;

    void DescribeFields(FieldVisitor& visitor) override {
        FieldRecords(visitor, "colorKeys", gradient.colorKeys);
        FieldRecords(visitor, "alphaKeys", gradient.alphaKeys);
    }
    /// Its colour keys ([r, g, b, a] and time) and alpha keys.
    void DescribeState(StateWriter& out) const override {
        out.BeginList("colorKeys");
        for (const GradientColorKey& key : gradient.colorKeys) {
            out.BeginObject("");
            out.BeginList("color");
            for (const float channel : {key.color.r, key.color.g, key.color.b, key.color.a}) {
                out.Write("", channel);
            }
            out.End();
            out.Write("time", key.time);
            out.End();
        }
        out.End();
        out.BeginList("alphaKeys");
        for (const GradientAlphaKey& key : gradient.alphaKeys) {
            out.BeginObject("");
            out.Write("alpha", key.alpha);
            out.Write("time", key.time);
            out.End();
        }
        out.End();
    }
    void ValidateContent(ContentFaultReport& report) const override {
        for (std::size_t i = 0; i < gradient.colorKeys.size(); ++i) {
            if (gradient.colorKeys[i].time < 0.0f || gradient.colorKeys[i].time > 1.0f) {
                report.Fault("colorKeys/" + std::to_string(i) + "/time", "must lie in 0..1");
            }
        }
        for (std::size_t i = 0; i < gradient.alphaKeys.size(); ++i) {
            const GradientAlphaKey& key = gradient.alphaKeys[i];
            if (key.time < 0.0f || key.time > 1.0f) {
                report.Fault("alphaKeys/" + std::to_string(i) + "/time", "must lie in 0..1");
            }
            if (key.alpha < 0.0f || key.alpha > 1.0f) {
                report.Fault("alphaKeys/" + std::to_string(i) + "/alpha", "must lie in 0..1");
            }
        }
    }

    /// Replaces the gradient's colour and opacity keys.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        gradient.SetKeys(std::move(colors), std::move(alphas));
    }
};

}  // namespace tt
