// What a run plugs into the engine's frame: where its input comes from and what sees each frame
// once it is over. A window, a script, a bot, a dump: the frame is the same.
#pragma once

namespace tt {

class Engine;

/// Fills the engine's pointer (and may call the game's operations) once a frame, after the
/// start-ups and before the updates. The pointer's edges are cleared after every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void ReadInput(Engine& engine) = 0;
};

/// Sees each frame once it is over, with that frame's events, before they are cleared.
/// `engine.FrameCount()` is still the index of the frame just run.
class FrameOutput {
public:
    virtual ~FrameOutput() = default;
    virtual void FrameDone(const Engine& engine) = 0;
};

}  // namespace tt
