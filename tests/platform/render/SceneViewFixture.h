// A small scene turned into a RenderFrame, for tests of what the scene view draws.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/CoreFixture.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SceneView.h"
#include "platform/render/scene/MeshRenderer.h"

namespace tt::test {

// Compares each axis separately, and each failure prints both whole vectors. A failure does not
// end the test.
inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// Holds one frame that each Build fills anew. A reference returned by an earlier Build therefore
// shows the latest result, and a test that needs old values has to copy them.
struct SceneViewTest : CoreFixture {
    RenderFrame frame;

    // Starts pending components first, so those added since the last call are ready when the frame
    // is built. The aspect is width over height; the default is a portrait view.
    RenderFrame& Build(float aspect = 0.5f) {
        scene().StartPending();
        SceneViewOptions options;
        options.aspect = aspect;
        BuildSceneFrame(scene(), options, frame);
        return frame;
    }

    // The position is local: relative to the parent if one is given.
    SceneObject& Object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& object = scene().CreateObject(name, parent);
        object.localPosition = position;
        return object;
    }

    MeshRenderer& Mesh(SceneObject& object, const std::string& kind, ColorRgba color = ColorRgba::White()) {
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = kind;
        mesh.color = color;
        return mesh;
    }
};

}  // namespace tt::test
