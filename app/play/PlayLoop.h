// The game in a window: the same session and frame as `sim`, fed by SDL's mouse and touch
// events and drawn with the GL renderer. Game time pauses while the window is minimised or
// unfocused, or the player paused it with Escape.
#pragma once

#include <memory>
#include <string>

#include "app/session/GameSession.h"
#include "platform/input/InputEvents.h"
#include "platform/input/PlatformInput.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/LookGovernor.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Window.h"

namespace tt {

class UIManager;

struct PlayConfig {
    /// The session: store, content, level, seed, script and autoplay. Its screen size is
    /// replaced with the window's drawable size, and `isNoStart` leaves the start of play to
    /// the start screen's play button.
    SessionConfig session;
    long long frames = -1;       ///< stop after this many frames; -1 runs until quit
    std::string screenshotFile;  ///< write the last frame here (needs `frames`)
    bool isFixedClock = false;   ///< frames of session.frameTime instead of the real clock
    float maxFrameTime = 0.1f;   ///< a longer real frame (a stall, a breakpoint) counts as this
    LookChoice look = LookChoice::Full;  ///< Auto lets the look follow the frame rate
};

class PlayLoop : private InputSource {
public:
    /// Builds the session (from `content` when given, see GameSession) and the renderer in
    /// `window`'s GL context; throws with a clear message.
    PlayLoop(PlayConfig config, Window& window, std::shared_ptr<GameContent> content = nullptr);
    ~PlayLoop() override;
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    /// Drains SDL's events into the pointer and handles keys and the window's life (Escape
    /// closes an open list or the options screen, else shows the pause screen, and on it quits;
    /// losing focus shows the pause screen too; F5 reloads the
    /// content; F11 fullscreen; M switches sound off and on, unless a text field has the
    /// keyboard). False once the player asked to quit.
    bool HandleEvents();
    /// One frame of `frameTime` seconds of game time, unless paused.
    void Advance(float frameTime);
    /// Draws the scene as it stands into the window's drawable.
    void Draw();
    /// The frame drawn last is on the screen at `seconds` (any steady clock): the look follows
    /// the intervals of frames while the game runs.
    void FramePresented(double seconds);
    /// Drops the renderer; the next Draw makes a new one, which looks for its font afresh (the
    /// browser's whole font came after a first part of it).
    void RemakeRenderer();
    /// The pixels of the last Draw, top row first.
    RgbaImage ReadPixels() const;
    /// The whole run: events, frames on the real clock (or the fixed one), drawing, the
    /// screenshot. Returns the exit code.
    int Run();

    /// F5: checks the content folder afresh as `validate` does. Sound content restarts the level
    /// on it; a fault keeps the running content and shows the first fault on screen and every
    /// fault in the terminal. Whether it reloaded.
    bool ReloadContent();
    /// The fault shown over the game since the last reload failed; empty when none.
    const std::string& ReloadMessage() const { return reloadMessage; }

    /// Also while a scene load waits for its files: nothing moves until they are in.
    bool IsPaused() const {
        return isUserPaused || isMinimized || !hasFocus || window.IsContextLost() || session->IsWaitingForContent();
    }
    GameSession& Session() { return *session; }
    const RenderFrame& LastFrame() const { return frame; }
    LookLevel Look() const { return look.Level(); }

private:
    /// The tap that ends a pause is taken out of the frame's pointer before anything reads it.
    void ReadInput(Engine& engine) override;
    /// The active scene's screen manager, or null (the shop).
    UIManager* ScreenManager() const;
    /// M: the options' sound switch, flipped and stored as its button would.
    void ToggleSound();
    void UpdateTitle();
    /// A session on `sessionConfig`, fed by this window.
    void OpenSession(const SessionConfig& sessionConfig, std::shared_ptr<GameContent> content = nullptr);
    /// The reload message as lines of text just in front of the camera.
    void AddReloadMessage(RenderFrame& into) const;

    PlayConfig config;
    Window& window;
    std::unique_ptr<PlatformInput> input;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GlRenderer> renderer;
    LookGovernor look;
    const Scene* lookScene = nullptr;  // a new scene's first frames are no measure of the look
    double lastPresentedAt = -1.0;
    InputEvents events;
    RenderFrame frame;
    LayoutPlan uiPlan;
    bool isUserPaused = false;
    bool isMinimized = false;
    bool hasFocus = true;  // offscreen windows never hear of focus: assume it
    bool isSwallowingTap = false;
    bool wasPaused = false;
    std::string reloadMessage;
};

}  // namespace tt
