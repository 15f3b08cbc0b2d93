// What a frame sent to the GPU, counted by every pass as it draws.
#pragma once

namespace tt {

/// What the last Draw sent to the GPU, for tests and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int uiDrawCalls = 0;    ///< draw calls of the interface (counted in drawCalls too)
    int shadowDrawCalls = 0;  ///< draw calls into the sun's shadow map (counted in drawCalls too)
    int labelsLaidOut = 0;  ///< interface labels laid out afresh (the rest kept their layout)

    /// One draw call of `drawn` triangles.
    void Count(long long drawn) {
        ++drawCalls;
        triangles += drawn;
    }
};

}  // namespace tt
