// One run of the game, behind sim, play and the browser alike: real content, physics and store
// code, a frame time and a seed, input from a script, the autoplay bot or a window, and the dump.
#pragma once

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/session/Autoplay.h"
#include "app/session/GameContent.h"
#include "app/session/SimDump.h"
#include "app/session/SceneLookup.h"
#include "app/session/ScriptRecorder.h"
#include "app/session/SimScript.h"
#include "app/session/PersonPlayer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsDevice.h"
#include "platform/ui/UiInput.h"

namespace tt {

class GameManager;

/// Where the run's sound goes.
enum class AudioOutput {
    Silent,    ///< sources keep their state, nothing is rendered
    Loopback,  ///< OpenAL renders the mix into memory, frame by frame
    Device,    ///< the system's output device; silent, with a warning, when there is none
};

struct SessionConfig {
    float frameTime = 1.0f / 60.0f;
    unsigned long long seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    SafeAreaInset safeArea;                                 ///< pixels the screens keep clear of
    std::string storeFile;                                  ///< empty: a fresh in-memory store
    std::vector<std::pair<std::string, std::string>> sets;  ///< KEY=VALUE written before loading
    std::optional<int> level;                               ///< "LevelCount" before loading
    long long frames = -1;                                  ///< stop after this many frames
    bool isUntilFinished = false;
    double maxSeconds = 300.0;  ///< game-time limit with isUntilFinished
    std::string scriptFile;
    std::vector<ScriptEvent> script;                              ///< used when scriptFile is empty
    std::vector<float> frameTimes;                                ///< frame i's time step; then frameTime
    std::vector<std::pair<std::string, std::string>> stringSets;  ///< string keys, even "12"
    std::string recordFile;                                       ///< write the run's input here as a script
    /// The level file and its content hash a replayed script was recorded on (empty: no check).
    std::string expectedLevelFile;
    std::string expectedContentHash;
    bool isNoStart = false;
    std::string dumpFile;
    int every = 1;
    bool isDumpingObjects = false;  ///< every scene object in each frame line
    bool isAutoplay = false;
    bool isPersonPlay = false;  ///< the person model plays the player's side
    bool isSolo = false;
    std::optional<int> onlyOpponent;  ///< the other opponents stand still
    std::filesystem::path contentDir;
    AudioOutput audio = AudioOutput::Silent;
    /// With loopback audio: the whole mix is kept and written here as a WAV file at the end.
    std::filesystem::path mixWavFile;
    /// Haptic presets on a game controller's rumble; otherwise they are recorded.
    bool isRumble = false;
};

struct SimResult {
    std::string outcome;  ///< "won", "failed" or "unfinished"
    long long frames = 0;
    double seconds = 0.0;
    /// Who won the race: 0 the player, k + 1 opponent k, -1 nobody (yet).
    int winner = -1;
};

/// The winner as the outcome line names it: "player", "opponent K", or null when nobody won.
Json WinnerName(const SimResult& result);

/// Wires a run to the engine: the store, the content and the play scene; the script, the bot
/// and a live pointer as the frame's input; the dump as its output; the level's rules (solo,
/// held opponents) on every fresh play scene.
class GameSession : private InputSource, private FrameOutput {
public:
    /// Opens the store, loads the content and the play scene; throws with a clear message, or
    /// FileArriving when the level it starts on is still on its way. `content` may come with its files already read (start-up reads them while the window
    /// opens); null: GameContent::Shared of `config.contentDir`.
    explicit GameSession(SessionConfig config, std::shared_ptr<GameContent> content = nullptr);
    ~GameSession() override;

    /// One frame of the engine at the configured frame time (a recording's, when it has them).
    void Step() { Step(FrameTimeOf(FrameCount())); }
    /// The same with another frame time (the window's real clock).
    void Step(float frameTime) { engine->RunFrame(frameTime); }
    bool IsDone() const;
    /// Steps until done and writes the summary line.
    SimResult Run();
    /// Writes the summary line (the last of the dump) and returns the result.
    SimResult Finish();
    /// Writes the mix kept so far to the configured WAV file, if there is one; throws
    /// std::runtime_error when the file cannot be written.
    void WriteMix() const;
    SimResult Result() const;

    /// Input read in each frame before the script's and the bot's (a window's pointer and taps).
    void SetLiveInput(InputSource* source) { liveInput = source; }

    Engine& GetEngine() { return *engine; }
    long long FrameCount() const { return engine->FrameCount(); }
    /// Messages about the store (a bad file kept aside), for the caller to show.
    const std::string& StoreWarning() const { return storeWarning; }
    /// A message when sound was asked for and the game goes on without it.
    const std::string& AudioWarning() const { return audioWarning; }
    AudioDevice& Audio() { return *audio; }
    HapticsDevice* Haptics() { return haptics.get(); }
    /// What the dump's run line says of `scene`: level, template, type, screen, seed.
    RunDescription RunOf(const Scene& scene) const;
    /// Says when a replayed script was recorded on other content than this; empty otherwise.
    const std::string& ContentWarning() const { return contentWarning; }
    /// The level template the run began on, like "levels/04".
    const std::string& LevelFile() const { return levelFile; }

    /// Runs an operation as a button would (a script's "call": "Type.Operation", or a name only
    /// one type offers), on the object at `targetPath` or the shown component of its type;
    /// nothing when none is shown. Recorded with `recordFile`. Throws on a name no type offers
    /// or a path that names no object.
    void Call(const std::string& operation, const std::string& targetPath = {});
    /// The back key (Escape, a phone's back): closes the top panel; whether there was one.
    /// Recorded with `recordFile`, as a script's "Back" key.
    bool PressBack();
    /// Writes the recording (with `recordFile`); throws with a clear message when it cannot.
    void WriteRecording() const;

    /// The pointer as the screen reports it (pixels from the bottom-left), before the interface
    /// takes what lands on it; the game's own pointer is in reference pixels.
    PointerState& ScreenPointer() { return screenPointer; }
    /// The next frame's typing and wheel, from the window.
    void AddInput(const InputEvents& events);
    /// The screen the interface is laid out on.
    UiScreen Screen() const { return {config.screenWidth, config.screenHeight, config.safeArea}; }
    /// Resizes the screen (the window's drawable changed).
    void SetScreenSize(int width, int height);
    /// The pixels at the screen's edges the interface keeps clear of (a notch came or went).
    void SetSafeArea(const SafeAreaInset& inset) { config.safeArea = inset; }
    const UiInput& Interface() const { return ui; }
    /// A scene load waits for its files (a browser build's later package): the game holds
    /// still and says it is loading.
    bool IsWaitingForContent() const { return engine->IsSceneLoadWaiting(); }

private:
    void ReadInput(Engine& engine) override;
    void FrameDone(const Engine& engine) override;
    void Tap(const ScriptEvent& event, long long frame);
    void SetUpScene(Scene& scene);
    void WriteRunLine(const Scene& scene);
    float FrameTimeOf(long long index) const;
    /// Reads the level the run starts on, before the scene's first build; throws ContentError
    /// when it has faults.
    void CheckStartingLevel();
    /// Reads the level "LevelCount" = `levelCount` plays when it is not read yet (throws
    /// ContentError when it has faults, FileArriving when its file is still on its way).
    void ReadLevel(int levelCount);
    /// The scene's file, or for the play scene the level it would play now, is still on its
    /// way: its load waits (see Engine::SetSceneReadiness).
    bool IsSceneArriving(const std::string& name) const;
    /// The values the options put into the store (--set, --set-string, --level).
    void WriteStartValues(KeyValueStore& to) const;
    void CheckRecordedContent();
    void WriteLine(const Json& line);
    /// Throws naming the dump file once a write to it failed (a full disk).
    void CheckDumpWritten();
    void OpenDevices();

    SessionConfig config;
    std::unique_ptr<KeyValueStore> store;
    std::function<void()> retryPendingWrites;  // the store file's, when it has one
    static constexpr long long pendingRetryFrames = 60;
    std::string storeWarning;
    std::string audioWarning;
    std::string contentWarning;
    std::string levelFile;
    std::vector<TemplateRef> levels;  ///< the play scene's level list
    bool isStarted = false;           ///< the run's start values are in the store
    std::optional<ScriptRecorder> recorder;
    std::unique_ptr<AudioDevice> audio;  // declared before the engine: it outlives every source
    std::unique_ptr<HapticsDevice> haptics;
    std::shared_ptr<GameContent> content;
    std::unique_ptr<Engine> engine;
    std::optional<AutoplayBot> bot;
    std::optional<PersonPlayer> person;
    InputSource* liveInput = nullptr;
    std::vector<ScriptEvent> script;
    std::size_t nextEvent = 0;
    PointerState screenPointer;
    UiInputFrame pendingInput;
    UiInput ui;
    std::ofstream dump;
    DumpState dumpState;
    bool hasWrittenRunLine = false;
    double elapsed = 0.0;          ///< game time stepped, frame by frame
    bool isVariableClock = false;  ///< some frame took another time than frameTime
    int levelNumber = 1;
    // Asked for every frame.
    mutable SceneLookup<GameManager> managerLookup;
};

}  // namespace tt
