/*
 * Runs one session of the game from start to outcome line. The constructor opens the store,
 * content, devices and engine, checks the starting level and loads the first scene. After that,
 * each frame of the engine comes back here twice: ReadInput merges live, scripted and bot input
 * into one screen pointer and routes it through the interface, and FrameDone advances the audio,
 * the clocks, the recording and the dump. Run repeats frames until IsDone, then Finish writes the
 * outcome. Both the recorder and the dump see the run as it happens, so neither can be filled in
 * afterwards.
 */
#include "app/session/GameSession.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "app/session/ContentHash.h"
#include "app/session/ComponentTypes.h"
#include "app/session/ContentScenes.h"
#include "app/session/GameContent.h"
#include "app/session/DeviceBackends.h"
#include "app/Options.h"
#include "app/session/MixWav.h"
#include "game/audio/AudioManager.h"
#include "game/levels/GameManager.h"
#include "game/levels/LevelCreator.h"
#include "game/levels/RaceRules.h"
#include "game/screens/BackKey.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/ArrivingFiles.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiOperation.h"

namespace tt {

namespace {

constexpr int loopbackSampleRate = 44100;

}  // namespace

// The order of the steps matters. The engine holds a reference to the store, and its scene builder
// is made from the content library, so both come first. Devices, input, output and scene set-up
// are attached before LoadScene, so that the first scene finds them as later ones do. Any throw
// here ends the session before a frame has run.
GameSession::GameSession(SessionConfig config_, std::shared_ptr<GameContent> content_)
    : config(std::move(config_)), content(std::move(content_)) {
    if (config.storeFile.empty()) {
        store = std::make_unique<MemoryStore>();
    } else {
        OpenedStore opened = OpenPlayerStore(config.storeFile);
        storeWarning = opened.warning;
        retryPendingWrites = std::move(opened.retryPendingWrites);
        store = std::move(opened.store);
    }
    script = config.scriptFile.empty() ? config.script : LoadScript(config.scriptFile);
    // Opened before the content and the engine, so a path that cannot be written stops the run
    // early. Binary mode keeps line ends as a single '\n' on every platform.
    if (!config.dumpFile.empty()) {
        dump.open(config.dumpFile, std::ios::binary | std::ios::trunc);
        if (!dump) {
            throw std::runtime_error(config.dumpFile + ": cannot write the dump file");
        }
    }
    dumpState.isDescribingObjects = config.isDumpingObjects;
    dumpState.aspect = static_cast<float>(config.screenWidth) / static_cast<float>(config.screenHeight);
    // The two players exclude each other: with both options set, the autoplay bot is the one made.
    if (config.isAutoplay) {
        bot.emplace(static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight), config.seed);
    } else if (config.isPersonPlay) {
        person.emplace(static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight), config.seed);
    }

    if (content == nullptr) {
        content = GameContent::Shared(config.contentDir);
    }
    engine = std::make_unique<Engine>(
        *store, [this, build = MakeSceneBuilder(content->library)](Engine& on, const std::string& name) {
            // The first load skips this, since isStarted is still false and CheckStartingLevel has
            // already read that level. Later loads of the play scene may be on another level, so
            // they read the one the store holds by then.
            if (isStarted && name == firstSceneName) {
                ReadLevel(store->GetInt("LevelCount"));  // before the build whose checks look into it
            }
            return build(on, name);
        });
    engine->random.Seed(config.seed);
    // A scene counts as known when its file is there or still arriving; the readiness callback
    // below tells these two apart, so that an arriving scene waits rather than being reported as
    // missing. The error_code overload makes a failed file query count as "no file" instead of
    // throwing.
    engine->SetSceneCatalog([dir = config.contentDir](const std::string& name) {
        std::error_code error;
        const std::filesystem::path file = dir / "scenes" / (name + ".json");
        return std::filesystem::is_regular_file(file, error) || IsFileArriving(file);
    });
    engine->SetSceneReadiness([this](const std::string& name) { return !IsSceneArriving(name); });
    OpenDevices();
    ui.onClick = [](Scene& scene) {
        if (AudioManager* sounds = AudioManager::Find(scene)) {
            sounds->Play("Tap");
        }
    };
    engine->SetInput(this);
    engine->SetOutput(this);
    engine->SetSceneSetUp([this](Scene& scene) { SetUpScene(scene); });
    CheckStartingLevel();
    engine->LoadScene(firstSceneName);
    // Checked only after the load because the level list belongs to a component of the scene. A
    // scene without a LevelCreator has no list to compare with, so the option passes unchecked.
    if (const LevelCreator* creator = engine->ActiveScene()->FindObjectOfType<LevelCreator>();
        config.level && creator != nullptr && !creator->IsKnownLevelCount(*config.level)) {
        throw std::runtime_error("option '--level' " + std::to_string(*config.level) + " is beyond the level list (" +
                                 std::to_string(creator->levels.size()) + " levels)");
    }
    // Written only once every input has passed its check: a refused run leaves the store as it was.
    WriteStartValues(*store);
    isStarted = true;
    // The raw value is kept beside levelNumber: 0 means that no level is stored, which the run
    // plays as level 1 but the recording below has to tell apart from a stored 1.
    const int stored = store->GetInt("LevelCount");
    levelNumber = stored == 0 ? 1 : stored;
    if (const LevelCreator* creator = engine->ActiveScene()->FindObjectOfType<LevelCreator>();
        creator && !creator->levels.empty()) {
        levelFile = creator->levels[creator->TemplateIndexFor(levelNumber)].name;
    }
    CheckRecordedContent();
    if (!config.recordFile.empty()) {
        ScriptRun run;
        // A first launch (no level stored yet) is recorded as one: its replay must find the store
        // as it was, to show the instructions again, rather than level 1 already stored.
        if (stored != 0) {
            run.level = levelNumber;
        }
        run.seed = config.seed;
        run.screen = std::pair{config.screenWidth, config.screenHeight};
        run.isSolo = config.isSolo;
        // Taken after WriteStartValues, so values given by options are part of the recorded store
        // and a replay does not need those options again.
        run.store = SnapshotGameKeys(*store);
        run.levelFile = levelFile;
        run.contentHash = ContentFileHash(config.contentDir / (levelFile + ".json"));
        recorder.emplace(config.recordFile, std::move(run));
    }
}

// Finds the faults of the starting level before anything is written to the player's store. It also
// fills `levels`, which ReadLevel and IsSceneArriving index; when the library reads everything up
// front the list stays empty, and both then have nothing to do for a level.
void GameSession::CheckStartingLevel() {
    // Levels are read when first played: the scene's checks look into the one this run starts
    // on when it is read before the scene's build. A throw-away build finds the level list.
    if (!content->library.IsReadingOnFirstUse()) {
        return;  // all read with the scene (`play`)
    }
    const std::unique_ptr<Scene> levelList = content->library.BuildScene(*engine, firstSceneName);
    if (const LevelCreator* creator = levelList->FindObjectOfType<LevelCreator>()) {
        levels = creator->levels;
    }
    // The start values are tried on a scratch store to learn which level they lead to. With 3
    // stored and a `level` option of 7, the scratch store goes from 3 to 7 and level 7 is read,
    // while the real store still says 3.
    MemoryStore starting;
    starting.SetInt("LevelCount", store->GetInt("LevelCount"));
    WriteStartValues(starting);
    ReadLevel(starting.GetInt("LevelCount"));
}

bool GameSession::IsSceneArriving(const std::string& name) const {
    if (IsFileArriving(config.contentDir / "scenes" / (name + ".json"))) {
        return true;
    }
    // Only the first scene depends on a level file as well as its own; for others the scene file
    // decides alone.
    if (name != firstSceneName) {
        return false;
    }
    // The bound check also covers an empty level list, where no index is below the size and the
    // scene counts as ready.
    const std::size_t index = LevelTemplateIndex(store->GetInt("LevelCount"), levels.size());
    return index < levels.size() && IsFileArriving(config.contentDir / (levels[index].name + ".json"));
}

// An index outside the list or a reference that is not resolved is passed over silently, so a call
// before `levels` is filled does no harm. Faults in the level itself surface as exceptions from
// CheckOnFirstUse.
void GameSession::ReadLevel(int levelCount) {
    if (const std::size_t index = LevelTemplateIndex(levelCount, levels.size()); index < levels.size() && levels[index]) {
        content->library.CheckOnFirstUse(*engine, *levels[index].resolved);
    }
}

// Later writes win: string values first, then the plain ones, then the level option, which
// therefore overrides a "LevelCount" given among `sets`. The target is a parameter so that the
// same rules serve both the scratch store of CheckStartingLevel and the real one.
void GameSession::WriteStartValues(KeyValueStore& to) const {
    for (const auto& [key, value] : config.stringSets) {
        to.SetString(key, value);
    }
    for (const auto& [key, value] : config.sets) {
        // The value's form picks its type: "12" is stored as the integer 12, while "abc" and
        // "3000000000", which does not fit in 32 bits, are stored as text. A key that needs the
        // text "12" has to come through stringSets.
        if (const auto number = ParseInteger(value); number && *number >= INT32_MIN && *number <= INT32_MAX) {
            to.SetInt(key, static_cast<int>(*number));
        } else {
            to.SetString(key, value);
        }
    }
    if (config.level) {
        to.SetInt("LevelCount", *config.level);
        // The HUD numbers the levels played; with none stored yet, the level asked for is it.
        if (to.GetInt("UI_LevelCount") == 0) {
            to.SetInt("UI_LevelCount", *config.level);
        }
    }
}

// A mismatch only sets a warning, and the run goes on. The level name is compared first, because
// the hashes of two different level files would differ anyway and say nothing about changed
// content.
void GameSession::CheckRecordedContent() {
    if (config.expectedContentHash.empty() && config.expectedLevelFile.empty()) {
        return;
    }
    if (config.expectedLevelFile != levelFile) {
        contentWarning = "the script was recorded on " + config.expectedLevelFile + ", but this run plays " + levelFile +
                         ": the replay will not follow the recording";
        return;
    }
    const std::string hash = ContentFileHash(config.contentDir / (levelFile + ".json"));
    if (hash != config.expectedContentHash) {
        contentWarning = "the script was recorded on other content: " + levelFile + " was " + config.expectedContentHash +
                         " and is now " + (hash.empty() ? std::string("unreadable") : hash) +
                         "; the replay will not follow the recording";
    }
}

// The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
// With three recorded times, frames 0 to 2 use them and frame 3 onwards uses config.frameTime.
float GameSession::FrameTimeOf(long long index) const {
    return index >= 0 && static_cast<std::size_t>(index) < config.frameTimes.size()
               ? config.frameTimes[static_cast<std::size_t>(index)]
               : config.frameTime;
}

// Depends on OpenDevices having switched capturing on, which it does under the same condition on
// mixWavFile.
void GameSession::WriteMix() const {
    if (!config.mixWavFile.empty()) {
        WriteFloatWav(config.mixWavFile, audio->Captured(), audio->MixSampleRate());
    }
}

void GameSession::WriteRecording() const {
    if (recorder) {
        recorder->Write();
    }
}

GameSession::~GameSession() = default;

// Leaves `audio` non-null whenever it returns, which the rest of the class relies on without
// checking. The outputs treat failure differently: loopback throws, since its mix was asked for
// explicitly, while a missing output device becomes a warning and falls through to the silent
// device.
void GameSession::OpenDevices() {
    std::string error;
    switch (config.audio) {
        case AudioOutput::Loopback:
            audio = OpenLoopbackAudio(config.contentDir, loopbackSampleRate, &error);
            if (audio == nullptr) {
                throw std::runtime_error("--audio loopback: " + error);
            }
            break;
        case AudioOutput::Device:
            audio = OpenOutputAudio(config.contentDir, &error);
            if (audio == nullptr) {
                audioWarning = error + "; the game goes on without sound";
            }
            break;
        case AudioOutput::Silent:
            break;
    }
    if (audio == nullptr) {
        // Keeps time by the clips' lengths: those read before, of the same bytes, are looked up.
        audio = std::make_unique<SilentAudio>(config.contentDir);
        audio->UseLengthCache(ClipLengthCache::ForUser());
    }
    if (config.isRumble) {
        // Without SDL's controllers the presets go nowhere; the game is the same without them.
        haptics = OpenDeviceHaptics(&error);
    } else {
        haptics = std::make_unique<RecordingHaptics>();
    }
    if (!config.mixWavFile.empty()) {
        audio->SetCapturing(true);
    }
    engine->Services().Provide<AudioDevice>(*audio);
    // `haptics` can be null only when rumble was asked for and could not be opened. The service is
    // then not provided at all, so code that uses it has to cope with its absence.
    if (haptics != nullptr) {
        engine->Services().Provide<HapticsDevice>(*haptics);
    }
}

// Solo takes precedence: with the opponents removed there is nobody left to hold, so onlyOpponent
// is ignored. The run line follows the rules and is written once, however many scenes the run
// loads.
void GameSession::SetUpScene(Scene& scene) {
    // Every fresh play scene (the first, and each try after a result screen) gets the same rules.
    if (config.isSolo) {
        RemoveOpponents(scene);
    } else if (config.onlyOpponent) {
        HoldOpponentsBut(scene, *config.onlyOpponent);
    }
    if (!hasWrittenRunLine && dump.is_open()) {
        hasWrittenRunLine = true;
        WriteRunLine(scene);
    }
}

void GameSession::WriteRunLine(const Scene& scene) { WriteLine(DescribeRun(RunOf(scene))); }

// Starts from the level the run began on and replaces it only when the scene's LevelCreator has
// already created one. The template name and level type keep their defaults when the component
// that knows them is absent.
RunDescription GameSession::RunOf(const Scene& scene) const {
    RunDescription run;
    run.level = levelNumber;
    // After a result screen's button the scene is made again, on the level the store holds now.
    if (const LevelCreator* creator = scene.FindObjectOfType<LevelCreator>(); creator && creator->CreatedLevel()) {
        run.level = creator->CreatedLevelNumber();
        run.templateName = creator->levels[creator->TemplateIndexFor(run.level)].name;
    }
    if (const GameManager* manager = scene.FindObjectOfType<GameManager>(); manager && manager->levelController) {
        run.levelType = static_cast<int>(manager->levelController->levelType);
        run.hasProjectory = manager->levelController->hasProjectory;
    }
    run.screenWidth = config.screenWidth;
    run.screenHeight = config.screenHeight;
    run.frameTime = config.frameTime;
    run.fixedStep = scene.FixedStep();
    run.gravity = scene.Gravity();
    run.seed = config.seed;
    run.isSolo = config.isSolo;
    run.isAutoplay = config.isAutoplay;
    run.isPersonPlay = config.isPersonPlay;
    run.audio = audio->Kind();
    return run;
}

void GameSession::FrameDone(const Engine& e) {
    screenPointer.EndFrame();
    audio->Advance(e.FrameTime());
    elapsed += e.FrameTime();
    // Stays true once set, because a single odd frame is enough to make "frames times frameTime"
    // wrong. Result then reports the summed `elapsed` instead.
    isVariableClock = isVariableClock || e.FrameTime() != config.frameTime;
    if (recorder) {
        recorder->RecordFrameTime(e.FrameTime());
    }
    const long long frame = e.FrameCount();
    // Writes that found the file locked by another program try again now and then.
    if (retryPendingWrites && frame % pendingRetryFrames == 0) {
        retryPendingWrites();
    }
    // Describing a frame costs more than running it: only when someone reads the dump.
    if (dump.is_open() && config.every > 0 && frame % config.every == 0) {
        WriteLine(DescribeFrame(e, frame, dumpState));
    }
}

// Adds to what is already waiting, so several calls between two frames lose nothing: edits keep
// their order and wheel steps of 1 and 2 arrive as 3. ReadInput empties the buffer once per frame.
void GameSession::AddInput(const InputEvents& events) {
    pendingInput.textEdits.insert(pendingInput.textEdits.end(), events.textEdits.begin(), events.textEdits.end());
    pendingInput.wheel += events.wheel;
}

// Clamping to 1 keeps the aspect division defined when a window reports a zero size; 0 by 0 gives
// an aspect of 1.
void GameSession::SetScreenSize(int width, int height) {
    config.screenWidth = std::max(width, 1);
    config.screenHeight = std::max(height, 1);
    dumpState.aspect = static_cast<float>(config.screenWidth) / static_cast<float>(config.screenHeight);
}

void GameSession::Tap(const ScriptEvent& event, long long frame) {
    // This default is the message for the plain widget lookup, which takes no error argument; the
    // option lookup may replace it with its own.
    std::string error = "no widget of that name is shown";
    const auto centre = event.option >= 0
                            ? UiInput::FindOptionCentre(*engine->ActiveScene(), Screen(), event.name, event.option, &error)
                            : UiInput::FindWidgetCentre(*engine->ActiveScene(), Screen(), event.name);
    if (!centre) {
        const std::string what = event.option >= 0 ? " option " + std::to_string(event.option) : "";
        throw std::runtime_error("frame " + std::to_string(frame) + ": tap on \"" + event.name + "\"" + what + ": " + error);
    }
    // A press and its release in one frame, at the widget's centre.
    screenPointer.isPressedThisFrame = true;
    screenPointer.isReleasedThisFrame = true;
    screenPointer.isHeld = false;
    screenPointer.position = {centre->x, centre->y, 0.0f};
}

// The sources run in a fixed order on the same screenPointer: live input, script, bot, person. A
// later one can therefore overwrite what an earlier one set in the same frame.
void GameSession::ReadInput(Engine& e) {
    if (liveInput != nullptr) {
        liveInput->ReadInput(e);
    }
    PointerState& pointer = screenPointer;
    const long long frame = e.FrameCount();
    // Goes through Call, so the automatic start is recorded like any scripted call.
    if (frame == 0 && !config.isNoStart) {
        Call("StartGame");
    }
    // Needs the script sorted by frame, as it stops at the first event still ahead. With events at
    // frames 5, 5 and 9, frame 5 handles the first two and leaves nextEvent on the third. Events
    // whose frame has already passed are consumed without being carried out.
    for (; nextEvent < script.size() && script[nextEvent].frame <= frame; ++nextEvent) {
        const ScriptEvent& event = script[nextEvent];
        if (event.frame < frame) {
            continue;
        }
        switch (event.kind) {
            case ScriptEvent::Kind::Press:
                pointer.isPressedThisFrame = true;
                pointer.isHeld = true;
                pointer.position = {event.x, event.y, 0.0f};
                break;
            case ScriptEvent::Kind::Move:
                pointer.isHeld = true;
                pointer.position = {event.x, event.y, 0.0f};
                break;
            case ScriptEvent::Kind::Release:
                pointer.isReleasedThisFrame = true;
                pointer.isHeld = false;
                pointer.position = {event.x, event.y, 0.0f};
                break;
            case ScriptEvent::Kind::Call:
                Call(event.name, event.target);
                break;
            case ScriptEvent::Kind::Tap:
                Tap(event, frame);
                break;
            case ScriptEvent::Kind::Text:
                pendingInput.textEdits.push_back({TextEdit::Kind::Insert, event.text});
                break;
            case ScriptEvent::Kind::Key:
                if (event.name == "Back") {
                    PressBack();
                } else {
                    // Any key other than "Back" and "Backspace" counts as Submit.
                    pendingInput.textEdits.push_back(
                        {event.name == "Backspace" ? TextEdit::Kind::Backspace : TextEdit::Kind::Submit, {}});
                }
                break;
        }
    }
    if (bot) {
        bot->Step(e, screenPointer);
    }
    if (person) {
        person->Step(e, screenPointer);
    }
    if (recorder) {
        // What reached the screen, before the interface took its share: a replay routes it again.
        recorder->RecordPointer(frame, screenPointer);
        recorder->RecordTextEdits(frame, pendingInput.textEdits);
    }
    // The interface takes the presses that land on it (its clicks may load the next try); the
    // game hears the rest, in reference pixels.
    pendingInput.pointer = screenPointer;
    e.pointer = ui.Route(*e.ActiveScene(), Screen(), pendingInput);
    // Without this reset the same typing and wheel would be applied again in the next frame.
    pendingInput = {};
}

// Recorded before the name is resolved, in the form the caller gave, so even a call that then
// throws is in the recording. An empty targetPath leaves `target` null, and the shown component is
// chosen instead.
void GameSession::Call(const std::string& operation, const std::string& targetPath) {
    if (recorder) {
        recorder->RecordCall(engine->FrameCount(), operation, targetPath);
    }
    Scene& scene = *engine->ActiveScene();
    std::string error;
    const std::string name = ResolveOperation(operation, GameOperations(), &error);
    if (name.empty()) {
        throw std::runtime_error("frame " + std::to_string(engine->FrameCount()) + ": call: " + error);
    }
    ObjectRef target;
    if (!targetPath.empty()) {
        target = scene.Root().FindByPath(targetPath);
        if (!target) {
            throw std::runtime_error("frame " + std::to_string(engine->FrameCount()) + ": call \"" + operation +
                                     "\": no object at \"" + targetPath + "\"");
        }
    }
    // As a button would: the screen that offers it must be shown, else the call does nothing.
    InvokeShownOperation(name, target, scene, &error);
}

// The key press is recorded whether or not a panel was open to close.
bool GameSession::PressBack() {
    if (recorder) {
        recorder->RecordKey(engine->FrameCount(), "Back");
    }
    return CloseTopPanel(*engine->ActiveScene());
}

// The limits combine, and whichever is met first ends the run. A frame limit of 0 is met before
// any step; with neither a frame limit nor isUntilFinished, the run is a single frame.
bool GameSession::IsDone() const {
    const long long frame = engine->FrameCount();
    if (config.frames >= 0 && frame >= config.frames) {
        return true;
    }
    const Scene* scene = engine->ActiveScene();
    if (config.isUntilFinished) {
        const GameManager* manager = managerLookup.Get(scene);
        if (manager != nullptr && manager->isGameFinished) {
            return true;
        }
        if (scene->Time() >= config.maxSeconds) {
            return true;
        }
    }
    return config.frames < 0 && !config.isUntilFinished && frame >= 1;
}

// Can be asked at any time, as it only reads the current scene. Without a GameManager the outcome
// is "unfinished", and a win is tested before a failure.
SimResult GameSession::Result() const {
    SimResult result;
    const GameManager* manager = engine->ActiveScene()->FindObjectOfType<GameManager>();
    result.outcome = manager == nullptr        ? "unfinished"
                     : manager->isPlayerWon    ? "won"
                     : manager->isPlayerFailed ? "failed"
                                               : "unfinished";
    result.frames = engine->FrameCount();
    // A fixed clock keeps its exact count of frames; a real one its sum of frame times.
    result.seconds = isVariableClock ? elapsed : static_cast<double>(result.frames) * config.frameTime;
    result.winner = RaceWinner(*engine->ActiveScene());
    return result;
}

// Undoes the offset of `winner`: 0 is the player, 3 becomes "opponent 2", and -1 becomes null.
Json WinnerName(const SimResult& result) {
    return result.winner == 0  ? Json("player")
           : result.winner > 0 ? Json("opponent " + std::to_string(result.winner - 1))
                               : Json(nullptr);
}

// A failure is both written as the outcome line and rethrown, so the caller still sees it. Finish
// stands outside the try block, so a failure while writing its summary does not lead to a second
// outcome line.
SimResult GameSession::Run() {
    try {
        while (!IsDone()) {
            Step();
        }
    } catch (const std::exception& failure) {
        // The frames before are in the dump; the outcome line says what stopped the run.
        Json summary;
        summary["outcome"] = "error";
        summary["frames"] = engine->FrameCount();
        summary["seconds"] = static_cast<double>(engine->FrameCount()) * config.frameTime;
        summary["winner"] = nullptr;
        summary["error"] = failure.what();
        WriteLine(summary);
        throw;
    }
    return Finish();
}

SimResult GameSession::Finish() {
    const SimResult result = Result();
    Json summary;
    summary["outcome"] = result.outcome;
    summary["frames"] = result.frames;
    summary["seconds"] = result.seconds;
    summary["winner"] = WinnerName(result);
    WriteLine(summary);
    // A full disk may refuse only the last buffered lines.
    if (dump.is_open()) {
        dump.flush();
        CheckDumpWritten();
    }
    return result;
}

// Does nothing without an open dump, so callers need no check of their own. The indent of -1 keeps
// each JSON value on a single line, which lets a reader take the dump line by line.
void GameSession::WriteLine(const Json& line) {
    if (!dump.is_open()) {
        return;
    }
    // Stored text (a nickname) may be any bytes: bad UTF-8 is written as U+FFFD, not refused.
    dump << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    CheckDumpWritten();
}

void GameSession::CheckDumpWritten() {
    if (dump.is_open() && !dump) {
        // Saved first, because closing the file may change errno.
        const int error = errno;
        // Closed, so that the outcome line of the failure is not tried on it again.
        dump.close();
        throw std::runtime_error(config.dumpFile + ": the dump could not be written" +
                                 (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()) +
                                 "; the run stopped at frame " + std::to_string(engine->FrameCount()));
    }
}

}  // namespace tt
