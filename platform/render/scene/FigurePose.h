// A figure drawn in a pose: extra placements of the whole object and of its named parts (the
// children "Body" and "Head", the limbs "LeftArm", "RightArm", "LeftLeg" and "RightLeg" wherever
// they hang below it) on top of their authored transforms, a squash of the whole, and eyes opened
// or shut. Only the drawing moves: the objects' own transforms stay as the logic sets them. What
// pose to take is the owner's business (a subclass sets it).
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

/// An extra placement of one part, on top of its authored local transform.
struct PartPose {
    Vec3 offset;  ///< local units of the part's parent
    Vec3 euler;   ///< degrees, applied after the authored rotation
};

/// The parts a pose places, by the names of the objects they move.
enum class FigurePart { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg };
inline constexpr std::size_t figurePartCount = 6;
inline constexpr std::array<std::string_view, figurePartCount> figurePartNames{"Body",     "Head",    "LeftArm",
                                                                               "RightArm", "LeftLeg", "RightLeg"};

/// Where the posed object and its parts are drawn this frame.
struct PoseState {
    PartPose root;  ///< the whole figure, about the object's origin
    /// A limb hangs along its object's -y from its object's origin (the shoulder or the hip),
    /// so its euler angles swing it about that joint.
    std::array<PartPose, figurePartCount> parts{};
    /// Squash (positive: flatter and wider) or stretch (negative) of the whole figure about
    /// its origin, keeping its volume roughly.
    float squash = 0.0f;
    /// 0..1: how open the eyes (descendants "LeftEye" and "RightEye") are drawn; 0 shut.
    float eyeOpen = 1.0f;

    PartPose& Part(FigurePart part) { return parts[static_cast<std::size_t>(part)]; }
    const PartPose& Part(FigurePart part) const { return parts[static_cast<std::size_t>(part)]; }
    /// The part an object of this name is, or null.
    const PartPose* PartNamed(std::string_view name) const {
        for (std::size_t i = 0; i < figurePartCount; ++i) {
            if (figurePartNames[i] == name) {
                return &parts[i];
            }
        }
        return nullptr;
    }
};

class FigurePose : public Component {
public:
    /// The placement of the figure for drawing this frame.
    const PoseState& State() const { return state; }

protected:
    PoseState state;
};

}  // namespace tt
