/*
 * Reads templates and scenes from a folder of JSON files, keeps one entry per file and builds
 * scenes from the entries. Load gives the text to the parser together with a Resolver, which loads
 * each named template through Load again, so reading one file can recurse through the templates it
 * names. The `loading` stack follows that recursion, and `deferredNames` records the templates a
 * scene has left for later. Checks that need live objects come after reading, and a template's run
 * once in a scratch scene. Faults collect in lists until a public call throws or returns them.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <functional>

#include "platform/content/ContentBuilder.h"
#include "platform/content/ContentParser.h"
#include "platform/content/JsonInput.h"
#include "platform/core/ArrivingFiles.h"
#include "platform/core/Scene.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

// Templates naming templates naming templates...: deep enough for any real content, shallow
// enough that reading them cannot exhaust the stack.
constexpr std::size_t maxTemplateChain = 32;
// Also the key prefix of scenes in `entries`: scene "MainLevel" is kept as "scenes/MainLevel".
// Template names with this prefix are refused, so the two kinds cannot share a key.
const std::string sceneFolder = "scenes/";

/// A relative name stays inside the folder: '/'-separated names without "." or "..";
/// `example` shows a good one in the reason.
bool IsInsideFolder(std::string_view name, std::string_view example, std::string& why) {
    if (name.empty()) {
        why = "it is empty";
        return false;
    }
    // On Windows a backslash separates folders too, so "..\x" would otherwise pass the test below
    // as one harmless-looking part.
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        why = "use '/' between folder names";
        return false;
    }
    // Each round tests one part: "a//b" gives "a" and then an empty part, which is refused. A
    // leading or trailing '/' fails the same way.
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") {
            why = "it must be a path inside the content folder, like \"" + std::string(example) + "\"";
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

/// A template or scene name: inside the folder, without ".json".
bool IsGoodName(std::string_view name, std::string& why) {
    // Load appends the extension itself, so "templates/ball.json" would end up as
    // "templates/ball.json.json".
    if (name.ends_with(".json")) {
        why = "name it without \".json\"";
        return false;
    }
    return IsInsideFolder(name, "templates/ball", why);
}

void Append(std::vector<ContentFault>& to, const std::vector<ContentFault>& faults) {
    to.insert(to.end(), faults.begin(), faults.end());
}

std::size_t HashOf(const std::string& text) { return std::hash<std::string_view>{}(text); }

}  // namespace

// The kept result of reading one file, good or bad. A file with faults keeps its entry too, so
// later requests get the same faults without reading it again.
struct ContentLibrary::Entry {
    std::string relative;      ///< the file, relative to the folder
    bool isRead = false;       ///< false when the file did not read
    std::size_t textSize = 0;  ///< what it held, to see whether it changed
    std::size_t textHash = 0;
    std::shared_ptr<const ContentFile> file;    ///< null when the file has faults
    std::shared_ptr<const ObjectTemplate> top;  ///< templates only
    std::vector<ContentFault> faults;
    bool isMissing = false;
    bool isChecked = false;  ///< built once with its checks (templates only)
    std::vector<ContentFault> checkFaults;
};

// A template a scene names, read at its first build (or CheckOnFirstUse) and checked then.
class ContentLibrary::Deferred final : public ObjectTemplate {
public:
    Deferred(ContentLibrary& library_, std::string name_, std::string scene_, ContentFault namedAt_)
        : library(library_), name(std::move(name_)), scene(std::move(scene_)), namedAt(std::move(namedAt_)) {}

    SceneObject& Build(Scene& into, SceneObject* parent) const override {
        // Throws when the template has faults, including when it could not be read, so `target` is
        // set by the time the next line uses it.
        library.CheckOnFirstUse(into.GetEngine(), *this);
        return target->Build(into, parent);
    }
    const std::string& Name() const override { return name; }
    bool HasTopComponent(std::string_view typeName) const override {
        // Until the template is read the answer is yes for every type, because a no would be
        // reported as a fault that nobody has established.
        return target == nullptr || target->HasTopComponent(typeName);
    }
    bool IsRead() const override { return target != nullptr; }

private:
    friend class ContentLibrary;
    ContentLibrary& library;
    std::string name;
    std::string scene;     ///< the scene naming it, whose checks look into it
    ContentFault namedAt;  ///< where the scene names it (file and JSON path)
    // The three mutable members are filled by CheckOnFirstUse, which is reached from the const
    // Build and through const pointers.
    mutable bool isChecked = false;
    mutable std::shared_ptr<const ObjectTemplate> target;
    mutable std::vector<ContentFault> faults;
};

class ContentLibrary::Resolver final : public TemplateResolver {
public:
    /// `scene_`: the scene whose file is read; empty for a template's.
    Resolver(ContentLibrary& library_, std::string scene_) : library(library_), scene(std::move(scene_)) {}

    std::shared_ptr<const ObjectTemplate> Resolve(const std::string& name, const std::string& file,
                                                  const std::string& jsonPath, std::vector<ContentFault>& faults) override {
        auto fault = [&](std::string message) { faults.push_back({file, jsonPath, std::move(message)}); };
        std::string why;
        if (!IsGoodName(name, why)) {
            fault("\"" + Excerpt(name) + "\" is not a template name (" + why + ")");
            return nullptr;
        }
        if (name.starts_with(sceneFolder)) {
            fault("\"" + Excerpt(name) + "\" names a scene, not a template");
            return nullptr;
        }
        const auto& loading = library.loading;
        // This has to come before loading: Load stores the entry before parsing it, so a cycle
        // would find its own half-read entry and be reported as a template with faults. If a names
        // b and b names a, `loading` holds a, b and the message reads "a -> b -> a".
        if (const auto first = std::find(loading.begin(), loading.end(), name); first != loading.end()) {
            std::string chain;
            for (auto it = first; it != loading.end(); ++it) {
                chain += *it + " -> ";
            }
            fault("template cycle: " + chain + name);
            return nullptr;
        }
        // The template being read is itself on the stack, so at 32 entries the innermost one may
        // not name another, even one that is already loaded.
        if (loading.size() >= maxTemplateChain) {
            fault("templates name each other more than " + std::to_string(maxTemplateChain) + " deep");
            return nullptr;
        }
        // For a template's own file `scene` is empty, which turns deferral off: whatever a
        // template names is read along with it.
        if (auto later = library.LeftForFirstUse(name, scene, {file, jsonPath, ""})) {
            return later;
        }
        const Entry& entry = library.LoadTemplate(name);
        // Adds nothing for a good template. For a bad one the faults go to the caller's list and
        // the returned pointer is null.
        library.AddReferenceFaults(entry, name, {file, jsonPath, ""}, faults);
        return entry.top;
    }

    std::string ResolveFile(const std::string& path, std::string& fault) override {
        const fs::path given(path);
        std::string why;
        // An absolute path is taken as it stands; the folder rules apply to relative ones.
        if (!given.is_absolute() && !IsInsideFolder(path, "images/diamond.png", why)) {
            fault = "\"" + Excerpt(path) + "\" is not a file name (" + why + ")";
            return {};
        }
        const fs::path file = given.is_absolute() ? given : library.directory / given;
        std::error_code error;
        // A file still on its way is there for the content; its user waits for it.
        const bool isThere = fs::is_regular_file(file, error) || IsFileArriving(file);
        // Misses are recorded as well as finds, so that IsUnchanged notices a missing file that
        // has since turned up.
        library.assetsFound[file.string()] = isThere;
        if (!isThere) {
            fault = "no file \"" + Excerpt(path) + "\"" + (given.is_absolute() ? "" : " in " + library.displayRoot);
            return {};
        }
        return file.lexically_normal().string();
    }

private:
    ContentLibrary& library;
    std::string scene;
};

ContentLibrary::ContentLibrary(fs::path contentDir, const ComponentRegistry& registry_)
    : directory(std::move(contentDir)), registry(registry_) {
    std::error_code error;
    fs::path absolute = fs::absolute(directory, error).lexically_normal();
    if (error) {
        absolute = directory.lexically_normal();
    }
    if (!absolute.has_filename()) {
        absolute = absolute.parent_path();  // "content/" ends with a separator
    }
    displayRoot = absolute.filename().generic_string();
    // A file system root such as "/" has no last name, so the whole path is shown instead.
    // DisplayName then sees the final '/' and does not add a second one.
    if (displayRoot.empty()) {
        displayRoot = absolute.generic_string();
    }
}

// Defined here because destroying `entries` needs the complete Entry, which the header only
// declares.
ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayName(const std::string& relative) const {
    return displayRoot.ends_with('/') ? displayRoot + relative : displayRoot + "/" + relative;
}

ContentLibrary::Entry& ContentLibrary::LoadTemplate(const std::string& name) { return Load(name, name, false); }

ContentLibrary::Entry& ContentLibrary::LoadScene(const std::string& name) { return Load(sceneFolder + name, name, true); }

// Returns the kept entry, or reads the file and keeps the result. The reference stays valid while
// nested loads add entries, because the map holds each Entry through its own pointer; it ends only
// if that entry is erased after a throw.
ContentLibrary::Entry& ContentLibrary::Load(const std::string& key, const std::string& name, bool isScene) {
    if (const auto found = entries.find(key); found != entries.end()) {
        return *found->second;
    }
    // Thrown before an entry exists, so a later call tries the file again. When a nested load
    // throws this, the files naming it drop their entries on the way out and are read again as
    // well.
    if (const fs::path file = directory / (key + ".json"); IsFileArriving(file)) {
        throw FileArriving(file);  // read when it has come
    }
    Entry& entry = *entries.emplace(key, std::make_unique<Entry>()).first->second;
    const std::string relative = key + ".json";
    const std::string shown = DisplayName(relative);
    const fs::path path = directory / relative;
    std::error_code error;
    std::string text;
    entry.relative = relative;
    if (std::string why; !ReadJsonFile(path, text, why)) {
        // Tells an absent file from one that is there but does not read; AddReferenceFaults words
        // the two differently.
        entry.isMissing = !fs::is_regular_file(path, error);
        entry.faults.push_back({shown, "", why});
        return entry;
    }
    entry.isRead = true;
    entry.textSize = text.size();
    entry.textHash = HashOf(text);
    // Scenes stay off the stack: no file can name a scene as a template, so a scene cannot be part
    // of a cycle.
    if (!isScene) {
        loading.push_back(name);
    }
    try {
        Resolver resolver(*this, isScene ? name : std::string());
        entry.file = ReadContentFile(text, {name, shown, isScene}, registry, resolver, entry.faults);
    } catch (...) {
        // A component that throws while declaring its fields: forget the half-read entry.
        if (!isScene) {
            // Nested loads have already removed their own names, so the last one is this file's.
            loading.pop_back();
        }
        entries.erase(key);
        throw;
    }
    if (!isScene) {
        loading.pop_back();
        if (entry.file) {
            // Nodes are stored depth first and a template has one top object, so node 0 stands for
            // the whole template. Nothing lies outside it, hence the null.
            entry.top = std::make_shared<ContentTemplate>(entry.file, 0, nullptr);
        }
    }
    return entry;
}

// Puts a fault at the place that names the template, followed by the template's own faults. A
// missing file gets the first alone, as its read fault would only say the same again.
void ContentLibrary::AddReferenceFaults(const Entry& entry, const std::string& name, const ContentFault& namedAt,
                                        std::vector<ContentFault>& faults) const {
    auto fault = [&](std::string message) { faults.push_back({namedAt.file, namedAt.jsonPath, std::move(message)}); };
    if (entry.isMissing) {
        fault("no template \"" + Excerpt(name) + "\" (" + DisplayName(Excerpt(name) + ".json") + " does not exist)");
    } else if (!entry.top) {
        fault("template \"" + Excerpt(name) + "\" has faults");
        Append(faults, entry.faults);
    }
}

std::shared_ptr<const ObjectTemplate> ContentLibrary::LeftForFirstUse(const std::string& name, const std::string& scene,
                                                                      ContentFault namedAt) {
    // An empty folder must be ruled out first, since every name starts with an empty prefix. A
    // template that already has an entry gains nothing from waiting and is used directly.
    if (deferredFolder.empty() || scene.empty() || !name.starts_with(deferredFolder) || entries.contains(name)) {
        return nullptr;
    }
    std::error_code error;
    if (const fs::path file = directory / (name + ".json"); !fs::is_regular_file(file, error) && !IsFileArriving(file)) {
        return nullptr;  // a missing file is reported with the scene, as ever
    }
    deferredNames.emplace(name, false);
    return std::make_shared<Deferred>(*this, name, scene, std::move(namedAt));
}

void ContentLibrary::ReadOnFirstUse(std::string folder) { deferredFolder = std::move(folder); }

void ContentLibrary::CheckOnFirstUse(Engine& engine, const ObjectTemplate& object) {
    const auto* later = dynamic_cast<const Deferred*>(&object);
    if (later == nullptr) {
        return;
    }
    // `isChecked` is set last, so if reading or building throws part way, the next call starts
    // over. Once it is set the outcome is fixed, and any faults are thrown again at each call.
    if (!later->isChecked) {
        const Entry& entry = LoadTemplate(later->name);
        std::vector<ContentFault> faults;
        AddReferenceFaults(entry, later->name, later->namedAt, faults);
        if (entry.top) {
            later->target = entry.top;
            // From now on BuildCheckedScene includes this template in the checks of scenes that
            // name it.
            deferredNames[later->name] = true;
            std::vector<std::string> visited;
            CheckTemplate(later->name, engine, faults, visited);
        }
        later->faults = WithoutRepeats(std::move(faults));
        later->isChecked = true;
    }
    if (!later->faults.empty()) {
        throw ContentError(later->faults);
    }
}

std::shared_ptr<const ObjectTemplate> ContentLibrary::Template(std::string_view name) {
    const std::string key(name);
    std::string why;
    if (!IsGoodName(key, why) || key.starts_with(sceneFolder)) {
        // IsGoodName leaves `why` empty when it accepts a name, so an empty reason here means the
        // scene prefix was the problem.
        if (why.empty()) {
            why = "it names a scene";
        }
        throw ContentError({{DisplayName(key + ".json"), "", "\"" + key + "\" is not a template name (" + why + ")"}});
    }
    const Entry& entry = LoadTemplate(key);
    if (!entry.top) {
        throw ContentError(entry.faults);
    }
    return entry.top;
}

void ContentLibrary::ReadScene(std::string_view name) {
    const std::string key(name);
    if (std::string why; !IsGoodName(key, why)) {
        return;  // BuildScene says why
    }
    try {
        // Faults in the content do not throw here but stay in the entry for BuildScene to report.
        // The catch is for reads that break off, such as a file still arriving.
        LoadScene(key);
    } catch (...) {
        // Load forgot the half-read files; BuildScene reads them again and throws this there.
    }
}

std::unique_ptr<Scene> ContentLibrary::BuildScene(Engine& engine, std::string_view name) {
    std::vector<ContentFault> faults;
    std::unique_ptr<Scene> scene = BuildCheckedScene(engine, std::string(name), faults);
    // The scene exists even when faults were found; throwing here destroys it, so callers never
    // receive a faulty one.
    if (!faults.empty()) {
        throw ContentError(WithoutRepeats(std::move(faults)));
    }
    return scene;
}

// Collects faults instead of throwing them, which lets ValidateAll carry on with the next file.
std::unique_ptr<Scene> ContentLibrary::BuildCheckedScene(Engine& engine, const std::string& name,
                                                         std::vector<ContentFault>& faults) {
    std::string why;
    if (!IsGoodName(name, why)) {
        faults.push_back(
            {DisplayName(sceneFolder + name + ".json"), "", "\"" + name + "\" is not a scene name (" + why + ")"});
        return nullptr;
    }
    const Entry& entry = LoadScene(name);
    if (!entry.file) {
        Append(faults, entry.faults);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(engine, name);
    BuiltContent built = BuildContent(entry.file, entry.file->roots, *scene, nullptr, nullptr, true);
    Append(faults, built.faults);
    // Shared by all the templates below, so one that several of them name adds its faults once.
    std::vector<std::string> visited;
    for (const std::string& templateName : entry.file->templateNames) {
        // A template still waiting for its first use is skipped, because CheckTemplate would read
        // it now and undo the deferral. Names that were never deferred, or have been read since,
        // are checked.
        if (const auto left = deferredNames.find(templateName); left == deferredNames.end() || left->second) {
            CheckTemplate(templateName, engine, faults, visited);
        }
    }
    return scene;
}

// Works on two levels: `visited` keeps one walk from reporting a template twice, while the entry's
// `isChecked` keeps the library from building it twice. Later walks reuse the stored faults.
void ContentLibrary::CheckTemplate(const std::string& name, Engine& engine, std::vector<ContentFault>& faults,
                                   std::vector<std::string>& visited) {
    if (std::find(visited.begin(), visited.end(), name) != visited.end()) {
        return;
    }
    visited.push_back(name);
    Entry& entry = LoadTemplate(name);
    if (!entry.top) {
        Append(faults, entry.faults);
        return;
    }
    if (!entry.isChecked) {
        Scene scratch(engine, "content check: " + name);
        BuiltContent built = BuildContent(entry.file, entry.file->roots, scratch, nullptr, nullptr, true);
        entry.checkFaults = std::move(built.faults);
        // Set after the build, so a build that throws is tried again next time.
        entry.isChecked = true;
    }
    Append(faults, entry.checkFaults);
    // Names form no cycle (reading refuses them), so this ends.
    const std::vector<std::string> named = entry.file->templateNames;
    for (const std::string& templateName : named) {
        CheckTemplate(templateName, engine, faults, visited);
    }
}

bool ContentLibrary::IsUnchanged() const {
    for (const auto& [key, entry] : entries) {
        std::string text;
        std::string why;
        const bool isRead = ReadJsonFile(directory / entry->relative, text, why);
        // Files that read are compared by size and hash. One that did not must still fail for the
        // same reason, which Load stored as its first fault.
        const bool isSame = isRead ? entry->isRead && text.size() == entry->textSize && HashOf(text) == entry->textHash
                                   : !entry->isRead && why == entry->faults.front().message;
        if (!isSame) {
            return false;
        }
    }
    for (const auto& [file, wasThere] : assetsFound) {
        std::error_code error;
        // A file on its way counts as present, just as in ResolveFile; otherwise its arrival would
        // look like a change.
        if ((fs::is_regular_file(file, error) || IsFileArriving(file)) != wasThere) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> ContentLibrary::Files() const {
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    // An error ends the walk and keeps what was found so far; a folder that cannot be opened gives
    // an empty list.
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() == ".json" && it->is_regular_file(typeError)) {
            // The generic form uses '/' on every platform, which the "scenes/" prefix test in
            // ValidateAll relies on.
            files.push_back(it->path().lexically_relative(directory).generic_string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of reported faults the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<ContentFault> ContentLibrary::ValidateAll(Engine& engine) {
    std::vector<ContentFault> faults;
    std::error_code error;
    // Without this test a missing folder would list no files and pass as having no faults.
    if (!fs::is_directory(directory, error)) {
        return {{directory.generic_string(), "", "no such content folder"}};
    }
    for (const std::string& relative : Files()) {
        const std::string key = relative.substr(0, relative.size() - std::string_view(".json").size());
        try {
            if (key.starts_with(sceneFolder)) {
                // The returned scene is dropped at once, as only its faults matter here. The key
                // "scenes/MainLevel" is passed on as "MainLevel".
                BuildCheckedScene(engine, key.substr(sceneFolder.size()), faults);
                continue;
            }
            std::string why;
            // A file called "a.json.json" gets this far with the key "a.json", which no template
            // may be named.
            if (!IsGoodName(key, why)) {
                faults.push_back({DisplayName(relative), "", "the file's name makes no template name (" + why + ")"});
                continue;
            }
            // Starts afresh for each file, so a template used by several files adds its faults
            // several times; WithoutRepeats removes the copies at the end.
            std::vector<std::string> visited;
            CheckTemplate(key, engine, faults, visited);
        } catch (const std::exception& thrown) {
            // An exception from one file becomes a fault of that file, and the remaining files are
            // still checked.
            faults.push_back({DisplayName(relative), "", std::string("the check stopped: ") + thrown.what()});
        }
    }
    return WithoutRepeats(std::move(faults));
}

}  // namespace tt
