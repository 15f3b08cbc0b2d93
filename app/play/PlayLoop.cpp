#include "app/play/PlayLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "app/session/ComponentTypes.h"
#include "app/session/GameContent.h"
#include "game/audio/OptionsManager.h"
#include "game/screens/UIManager.h"
#include "platform/content/ContentFault.h"
#include "platform/content/ContentLibrary.h"
#include "platform/store/MemoryStore.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SceneView.h"
#include "platform/render/UiView.h"

namespace tt {

PlayLoop::PlayLoop(PlayConfig config_, Window& window_, std::shared_ptr<GameContent> content)
    : config(std::move(config_)), window(window_), look(config.look) {
    window.MakeCurrent();
    // Pointer positions are drawable pixels, so the bot and scripts count in them too.
    const PixelSize drawable = window.DrawableSize();
    config.session.screenWidth = std::max(drawable.width, 1);
    config.session.screenHeight = std::max(drawable.height, 1);
    input = std::make_unique<PlatformInput>();
    std::string error;
    renderer = GlRenderer::Create({}, &error);
    if (renderer == nullptr) {
        throw std::runtime_error("cannot draw: " + error);
    }
    // A lost context pauses the game (IsPaused); its renderer goes with it, and the next
    // frame on the context given back makes a new one.
    window.SetContextLostAction([this] { renderer.reset(); });
    try {
        OpenSession(config.session, std::move(content));
    } catch (...) {
        window.SetContextLostAction({});  // no destructor runs for a loop that was never made
        throw;
    }
    UpdateTitle();
}

void PlayLoop::OpenSession(const SessionConfig& sessionConfig, std::shared_ptr<GameContent> content) {
    session = std::make_unique<GameSession>(sessionConfig, std::move(content));
    session->SetLiveInput(this);
    // The game's diagnostic lines (a button with nothing to call, the shop not there yet).
    session->GetEngine().events.logSink = [](std::string_view line) {
        std::fprintf(stderr, "tosstide play: %.*s\n", static_cast<int>(line.size()), line.data());
    };
}

PlayLoop::~PlayLoop() {
    window.SetContextLostAction({});
    window.MakeCurrent();  // the renderer frees its GL objects in this context
    renderer.reset();
}

bool PlayLoop::HandleEvents() {
    PointerState& pointer = session->ScreenPointer();
    input->PollEvents(events, pointer);
    session->AddInput(events);
    if (events.isResized && events.drawableWidth > 0 && events.drawableHeight > 0) {
        session->SetScreenSize(events.drawableWidth, events.drawableHeight);
        look.Restart();
    }
    if (const std::optional<SafeAreaInset> inset = window.SafeArea()) {
        session->SetSafeArea(*inset);
    }
    if (events.isQuitRequested) {
        return false;
    }
    if (events.isMinimized) {
        isMinimized = true;
    }
    if (events.isRestored) {
        isMinimized = false;
    }
    if (events.isFocusLost) {
        hasFocus = false;
    }
    // Coming back to the window or the browser's tab, the player finds the race held under the
    // pause screen, and taps to go on.
    if (events.isFocusLost || events.isMinimized) {
        if (ScreenManager() != nullptr) {
            session->Call("PauseGame");  // through the session, so a recording replays it
        }
    }
    if (events.isFocusGained) {
        hasFocus = true;
    }
    // Back first closes the top panel (recorded, as a script's "Back" key); with none, it pauses,
    // and on the pause screen it quits.
    if (events.WasPressed(Key::Escape) && (isUserPaused || !session->PressBack())) {
        UIManager* ui = ScreenManager();
        if (isUserPaused || (ui != nullptr && ui->IsGamePaused())) {
            return false;
        }
        if (ui != nullptr && ui->pauseScreen) {
            session->Call("PauseGame");  // through the session, so a recording replays it
        } else {
            isUserPaused = true;  // a scene without a pause screen stops as a whole
        }
    }
    if (events.WasPressed(Key::F5)) {
        ReloadContent();
    }
    if (events.WasPressed(Key::F11)) {
        window.ToggleFullscreen();
    }
    // An M typed into a text field is a letter of it, not the sound switch.
    if (events.WasPressed(Key::M) && !session->Interface().WantsTextInput()) {
        ToggleSound();
    }
    if (isUserPaused && pointer.isPressedThisFrame) {
        // The tap that resumes is not a throw.
        isUserPaused = false;
        isSwallowingTap = true;
    }
    if (IsPaused() != wasPaused) {
        wasPaused = IsPaused();
        session->Audio().SetPaused(wasPaused);
        UpdateTitle();
    }
    return true;
}

void PlayLoop::ReadInput(Engine& engine) {
    (void)engine;
    PointerState& pointer = session->ScreenPointer();
    if (isSwallowingTap) {
        const bool isOver = pointer.isReleasedThisFrame || (!pointer.isHeld && !pointer.isPressedThisFrame);
        pointer.isPressedThisFrame = false;
        pointer.isReleasedThisFrame = false;
        pointer.isHeld = false;
        isSwallowingTap = !isOver;
    }
}

UIManager* PlayLoop::ScreenManager() const {
    Scene* scene = session->GetEngine().ActiveScene();
    return scene != nullptr ? scene->FindObjectOfType<UIManager>() : nullptr;
}

void PlayLoop::ToggleSound() {
    Scene* scene = session->GetEngine().ActiveScene();
    if (OptionsManager* options = scene != nullptr ? scene->FindObjectOfType<OptionsManager>() : nullptr) {
        options->ChangeStatusOfSoundEffects();
        UpdateTitle();
    }
}

void PlayLoop::Advance(float frameTime) {
    if (HapticsDevice* haptics = session->Haptics()) {
        haptics->Pump();
    }
    if (IsPaused()) {
        session->GetEngine().SkipFrame();
        session->ScreenPointer().EndFrame();
        return;
    }
    session->Step(frameTime);
    // A focused text field raises the keyboard; SDL then sends typing as text input.
    input->SetTextInput(session->Interface().WantsTextInput(), session->Interface().TextInputRect(),
                        window.DrawableSize().height);
    input->FollowText(session->Interface().TextInputText());
}

void PlayLoop::Draw() {
    window.MakeCurrent();
    if (window.IsContextLost()) {
        return;
    }
    if (window.TakeContextRestored() || renderer == nullptr) {
        std::string error;
        renderer = GlRenderer::Create({}, &error);
        if (renderer == nullptr) {
            std::fprintf(stderr, "tosstide play: the renderer cannot be made again: %s\n", error.c_str());
            return;
        }
        look.Restart();
    }
    const PixelSize size = window.DrawableSize();
    renderer->ApplyLook(LookOptions(look.Level(), size.width, size.height));
    SceneViewOptions options;
    options.aspect = size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
    BuildSceneFrame(*session->GetEngine().ActiveScene(), options, frame);
    // The interface is laid out on the drawable as it is now (it may have been resized).
    UiScreen screen = session->Screen();
    screen.width = size.width;
    screen.height = size.height;
    BuildUiFrame(*session->GetEngine().ActiveScene(), screen, frame, uiPlan);
    AddReloadMessage(frame);
    renderer->Draw(frame, size.width, size.height);
    if (const std::string unreadable = renderer->TakeSpriteErrors(); !unreadable.empty()) {
        std::fprintf(stderr, "tosstide play: %s\n", unreadable.c_str());
    }
}

void PlayLoop::FramePresented(double seconds) {
    const double interval = lastPresentedAt >= 0.0 ? seconds - lastPresentedAt : -1.0;
    lastPresentedAt = seconds;
    const Scene* scene = session->GetEngine().ActiveScene();
    if (IsPaused() || scene != lookScene) {
        lookScene = scene;
        look.Restart();
        return;
    }
    const LookLevel before = look.Level();
    if (look.OnFrame(interval)) {
        std::printf("tosstide play: frames come %s; the look is now %s\n",
                    look.Level() > before ? "slow" : "at the display's rate again", LookLevelName(look.Level()));
        std::fflush(stdout);
    }
}

void PlayLoop::RemakeRenderer() {
    window.MakeCurrent();  // the renderer frees its GL objects in this context
    renderer.reset();
}

bool PlayLoop::ReloadContent() {
    std::vector<ContentFault> faults;
    try {
        ComponentRegistry registry;
        RegisterAllComponents(registry);
        ContentLibrary library(config.session.contentDir, registry);
        MemoryStore scratch;  // building a scene to check it needs an engine; nothing is kept
        Engine checker(scratch, nullptr);
        faults = library.ValidateAll(checker);
    } catch (const std::exception& failure) {
        faults.push_back({config.session.contentDir.string(), "", failure.what()});
    }
    if (!faults.empty()) {
        reloadMessage = "Content not reloaded: " + faults.front().ToString() +
                        (faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : "");
        std::fprintf(stderr, "tosstide play: content not reloaded, the game goes on with what it had:\n");
        for (const ContentFault& fault : faults) {
            std::fprintf(stderr, "%s\n", fault.ToString().c_str());
        }
        return false;
    }
    // The level being played starts again, from what the store says now.
    SessionConfig restart = config.session;
    restart.level = session->GetEngine().Store().GetInt("LevelCount");
    restart.screenWidth = session->Screen().width;
    restart.screenHeight = session->Screen().height;
    OpenSession(restart);
    reloadMessage.clear();
    isSwallowingTap = false;
    std::fprintf(stderr, "tosstide play: content reloaded from %s\n", config.session.contentDir.string().c_str());
    UpdateTitle();
    return true;
}

void PlayLoop::AddReloadMessage(RenderFrame& into) const {
    if (reloadMessage.empty()) {
        return;
    }
    constexpr std::size_t lineLength = 44;
    constexpr float distance = 2.0f;
    constexpr float letterHeight = 0.035f;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < reloadMessage.size()) {
        // Break at the last space (or slash) that keeps the line short.
        std::size_t end = std::min(reloadMessage.size(), start + lineLength);
        if (end < reloadMessage.size()) {
            const std::size_t breakAt = reloadMessage.find_last_of(" /", end);
            if (breakAt != std::string::npos && breakAt > start) {
                end = breakAt + 1;
            }
        }
        lines.push_back(reloadMessage.substr(start, end - start));
        start = end;
    }
    const RenderCamera& camera = into.camera;
    const Vec3 forward = camera.rotation * Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 up = camera.rotation * Vec3{0.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RenderLabel label;
        label.text = lines[i];
        label.rotation = camera.rotation;
        label.height = letterHeight;
        label.color = {1.0f, 0.35f, 0.3f, 1.0f};
        label.position = camera.position + forward * distance + up * (0.4f - static_cast<float>(i) * letterHeight * 2.0f);
        into.labels.push_back(label);
    }
}

RgbaImage PlayLoop::ReadPixels() const { return renderer->ReadPixels(); }

void PlayLoop::UpdateTitle() {
    const bool isSoundOff = session->GetEngine().Store().GetInt("SoundEffectsStatusCount") == 1;
    window.SetTitle(std::string(isUserPaused ? "Tosstide (paused: tap to go on, Esc to quit)"
                                : IsPaused() ? "Tosstide (paused)"
                                             : "Tosstide") +
                    (isSoundOff ? " - sound off (M)" : ""));
}

int PlayLoop::Run() {
    using Clock = std::chrono::steady_clock;
    const bool isScreenshot = !config.screenshotFile.empty();
    const bool hasVsync = window.SwapInterval() != 0;
    auto last = Clock::now();
    while (HandleEvents()) {
        const auto now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        if (IsPaused()) {
            // Nothing moves: keep showing the last picture without spinning the CPU.
            Advance(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(isMinimized ? 100 : 16));
            if (!isMinimized) {
                Draw();
                window.Swap();
            }
            continue;
        }
        const float frameTime =
            config.isFixedClock ? config.session.frameTime : std::clamp(elapsed, 0.0f, config.maxFrameTime);
        Advance(frameTime);
        const bool isLast = config.frames >= 0 && session->FrameCount() >= config.frames;
        if (!isScreenshot || isLast) {
            Draw();
        }
        if (isLast) {
            if (isScreenshot) {
                std::string error;
                if (!WritePng(config.screenshotFile, ReadPixels(), &error)) {
                    std::fprintf(stderr, "tosstide play: %s\n", error.c_str());
                    return 1;
                }
                if (const std::string glErrors = renderer->TakeGlErrors(); !glErrors.empty()) {
                    std::fprintf(stderr, "tosstide play: %s\n", glErrors.c_str());
                }
            }
            return 0;
        }
        if (!isScreenshot) {
            window.Swap();
            FramePresented(std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
            if (!hasVsync) {
                // Without vsync, about 60 frames a second is plenty.
                std::this_thread::sleep_until(now + std::chrono::milliseconds(16));
            }
        }
    }
    return 0;
}

}  // namespace tt
