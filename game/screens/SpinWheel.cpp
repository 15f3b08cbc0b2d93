/*
 * Turns the wheel over many frames, ticks at the sector edges it crosses and pays out the sector
 * it stops on. Spin starts the DoSpin routine, which eases from the current angle to a random one,
 * hands each step to TickFor and ends in SetRewardMultiplier; that reads the final angle and
 * passes the multiplier to UIManager. Angles within a spin run on past 360 so that crossed edges
 * can be counted, while Angle and MultiplierAt work with the reduced value.
 */
#include "game/screens/SpinWheel.h"

#include <array>
#include <cmath>

#include "game/audio/AudioManager.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"

namespace tt {

namespace {

// The artwork's sectors as they stand under the pointer; two bounds sit at 87 and 177, not
// 90 and 180, and each sector runs up to the next one's start.
constexpr std::array<WheelSector, 8> sectors{{
    {0.0f, 3},
    {45.0f, 4},
    {87.0f, 5},
    {135.0f, 5},
    {177.0f, 2},
    {225.0f, 3},
    {270.0f, 4},
    {315.0f, 2},
}};

/// Into [0, 360). The rotation's round trip through a quaternion is off by a few millionths of
/// a degree: a stop right on a bound is read as that bound.
float Reduced(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 is still negative here and becomes 330.
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    angle = std::round(angle * 1000.0f) / 1000.0f;
    // Rounding can reach the full circle: 359.9996 becomes 360, which has to read as 0 to stay in
    // range.
    return angle >= 360.0f ? angle - 360.0f : angle;
}

}  // namespace

void SpinWheel::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("easingCurve", easingCurve.keys);
    visitor.Field("spinBtn", spinBtn);
    visitor.Field("closeBtn", closeBtn);
    FieldComponent(visitor, "pointer", pointer);
}

void SpinWheel::DescribeOperations(OperationList& operations) {
    operations.Add("Spin", [this] { Spin(); });
    operations.Add("DisableSpinPanel", [this] { DisableSpinPanel(); });
}

void SpinWheel::ValidateContent(ContentFaultReport& report) const {
    if (easingCurve.keys.empty() || !easingCurve.IsOrdered()) {
        report.Fault("easingCurve", "needs keys [time, value, slope] in increasing time");
    }
    if (!spinBtn || !closeBtn) {
        report.Fault(!spinBtn ? "spinBtn" : "closeBtn", "names no object");
    }
    if (Object().Parent() == nullptr) {
        report.Fault("", "the wheel must stand in its panel (the panel is what closes)");
    }
}

void SpinWheel::Spin() {
    if (m_spinning) {
        return;
    }
    StartRoutine(DoSpin());
}

Routine SpinWheel::DoSpin() {
    m_spinning = true;
    float elapsedTime = 0.0f;
    const float startAngle = Angle();
    const int duration = spinDuration;
    // The stopping angle is settled here, before the wheel moves; the curve only shapes the way
    // there. From 0, a turn of 450 stops at 90, in the sector that starts at 87, and gives 5.
    const int turn = GetEngine().random.Range(minTurn, maxTurn);
    float shownAngle = startAngle;
    while (elapsedTime < static_cast<float>(duration)) {
        const float angle =
            startAngle + easingCurve.Evaluate(elapsedTime / static_cast<float>(duration)) * static_cast<float>(turn);
        SetAngle(angle);
        TickFor(shownAngle, angle);
        shownAngle = angle;
        elapsedTime += GetScene().DeltaTime();
        co_await WaitEndOfFrame{};
    }
    // The loop ends once the time is up, without a step at exactly the full duration, so the whole
    // turn is set here. Edges crossed in this last step still tick.
    SetAngle(startAngle + static_cast<float>(turn));
    TickFor(shownAngle, startAngle + static_cast<float>(turn));
    SetRewardMultiplier();
    m_spinning = false;
}

// Each call multiplies the earned diamonds once more through SetSpinWheelFunc, so a spin must make
// exactly one. The close button is passed along because it appears only after the reward is in.
void SpinWheel::SetRewardMultiplier() {
    if (SceneObject* button = spinBtn.Get()) {
        button->SetActive(false);
    }
    const int multiplier = MultiplierAt(Angle());
    if (UIManager* ui = GetScene().FindObjectOfType<UIManager>()) {
        ui->SetSpinWheelFunc(multiplier, closeBtn.Get());
    }
}

void SpinWheel::DisableSpinPanel() {
    if (SceneObject* panel = Object().Parent()) {
        panel->SetActive(false);
    }
    if (SceneObject* backdrop = GetScene().FindObject("PopupBackground")) {
        backdrop->SetActive(false);
    }
    if (UIManager* ui = GetScene().FindObjectOfType<UIManager>()) {
        ui->ShowEarnedDiamond();
    }
}

void SpinWheel::TickFor(float fromAngle, float toAngle) {
    const int edges = SectorEdgesBetween(fromAngle, toAngle);
    if (edges == 0) {
        return;
    }
    // The pointer is told how many edges passed, while the sound plays once however many there
    // were in the step.
    if (WheelPointer* shown = pointer.Get()) {
        shown->Tick(edges);
    }
    if (AudioManager* audio = AudioManager::Find(GetScene())) {
        audio->Play("Tick");
    }
}

int SpinWheel::SectorEdgesBetween(float fromAngle, float toAngle) {
    const float low = std::min(fromAngle, toAngle);
    const float high = std::max(fromAngle, toAngle);
    int edges = 0;
    for (const WheelSector& sector : sectors) {
        // Edges at from + 360 k in (low, high].
        edges += static_cast<int>(std::floor((high - sector.from) / 360.0f) - std::floor((low - sector.from) / 360.0f));
    }
    return edges;
}

float SpinWheel::Angle() const { return Reduced(Object().localRotation.EulerAngles().z); }

// Whole turns are dropped first; a rotation could not hold them anyway.
void SpinWheel::SetAngle(float degrees) { Object().localRotation = Quat::Euler(0.0f, 0.0f, std::fmod(degrees, 360.0f)); }

std::span<const WheelSector> SpinWheel::Sectors() { return sectors; }

int SpinWheel::MultiplierAt(float angle) {
    const float at = Reduced(angle);
    int multiplier = sectors.front().multiplier;
    for (const WheelSector& sector : sectors) {
        // Later matches overwrite earlier ones, so the last start at or below the angle wins,
        // which relies on the table's rising order. At 200 the starts up to 177 match and 225 does
        // not, giving 2.
        if (at >= sector.from) {
            multiplier = sector.multiplier;
        }
    }
    return multiplier;
}

void SpinWheel::DescribeState(StateWriter& out) const {
    // An object whose own flag is on still counts as hidden while its panel is off.
    const auto isShown = [](const SceneObject* object) { return object != nullptr && object->IsActiveInHierarchy(); };
    out.Write("isShown", isShown(&Object()));
    out.Write("angle", Angle());
    out.Write("m_spinning", m_spinning);
    out.Write("spinBtn", isShown(spinBtn.Get()));
    out.Write("closeBtn", isShown(closeBtn.Get()));
}

}  // namespace tt
