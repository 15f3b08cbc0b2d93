// The content folder: templates and scenes from JSON files, each read and checked once, then
// built any number of times. Every fault names the file, the JSON path and what is wrong.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentFault.h"
#include "platform/core/Fields.h"

namespace tt {

class ComponentRegistry;
class Engine;
class Scene;
struct ContentFile;

class ContentLibrary {
public:
    /// Reads from `contentDir`; component types come from `registry`, which must outlive the
    /// library and every template it hands out.
    ContentLibrary(std::filesystem::path contentDir, const ComponentRegistry& registry);
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;
    ~ContentLibrary();

    /// The template content/<name>.json ("templates/ball"), read once and kept; throws
    /// ContentError when it (or a template it names) has faults. Checks that need a built copy
    /// (component references' types, the components' own checks) run in BuildScene and
    /// ValidateAll, or fail its Build.
    std::shared_ptr<const ObjectTemplate> Template(std::string_view name);

    /// Builds content/scenes/<name>.json into a new scene (without physics; the caller attaches
    /// it). The first build also builds every template the scene names, directly or not, into a
    /// throw-away scene to run their checks. Throws ContentError with every fault found.
    std::unique_ptr<Scene> BuildScene(Engine& engine, std::string_view name);

    /// Reads content/scenes/<name>.json and every template it names, directly or not, as the
    /// first BuildScene would, and keeps them: that build then only builds and checks, and
    /// reports the faults found here. A file whose reading throws is left for that build to
    /// read again. Another thread may do this while nothing else uses the library.
    void ReadScene(std::string_view name);

    /// Templates under `folder` ("levels/") that a scene names are read at their first use
    /// (CheckOnFirstUse, or their first build) instead of with the scene. The scene's own checks
    /// that look into them take them on trust until they are read, and run at the scene's
    /// next build: read one before the build that plays it. Set before the first read, and not
    /// for ValidateAll.
    void ReadOnFirstUse(std::string folder);
    bool IsReadingOnFirstUse() const { return !deferredFolder.empty(); }

    /// Reads and checks `object` now, as the scene's first build would have, when it is a
    /// template left for its first use (see ReadOnFirstUse); throws ContentError with its
    /// faults, again at every call. Nothing for any other template.
    void CheckOnFirstUse(Engine& engine, const ObjectTemplate& object);

    /// Checks every .json file of the folder (scenes/ holds scenes, the rest are templates) by
    /// building it into a throw-away scene; every fault found, each once.
    std::vector<ContentFault> ValidateAll(Engine& engine);

    /// True while every file the library has read holds what it held then (a file that did
    /// not read still does not) and every picture or sound file it found is still there and
    /// the missing ones still missing: then a fresh library would read the same content.
    bool IsUnchanged() const;

    /// Every .json file of the folder, relative to it ("templates/ball.json"), sorted.
    std::vector<std::string> Files() const;
    const std::filesystem::path& Directory() const { return directory; }
    /// The file as faults name it: "content/templates/ball.json".
    std::string DisplayName(const std::string& relative) const;

private:
    struct Entry;
    class Resolver;
    class Deferred;

    Entry& LoadTemplate(const std::string& name);
    Entry& LoadScene(const std::string& name);
    Entry& Load(const std::string& key, const std::string& name, bool isScene);
    /// The faults of naming the template `name` (read into `entry`) at `namedAt`'s place.
    void AddReferenceFaults(const Entry& entry, const std::string& name, const ContentFault& namedAt,
                            std::vector<ContentFault>& faults) const;
    /// A stand-in for `name`, named by `scene` at `namedAt`, when it is left for its first
    /// build (see ReadOnFirstUse); null when it is read now.
    std::shared_ptr<const ObjectTemplate> LeftForFirstUse(const std::string& name, const std::string& scene,
                                                          ContentFault namedAt);
    /// Adds the faults of building the template (and those it names) for the first time.
    void CheckTemplate(const std::string& name, Engine& engine, std::vector<ContentFault>& faults,
                       std::vector<std::string>& visited);
    /// The scene built with its checks and those of its templates; null when it does not read.
    std::unique_ptr<Scene> BuildCheckedScene(Engine& engine, const std::string& name, std::vector<ContentFault>& faults);

    std::filesystem::path directory;
    std::string displayRoot;
    const ComponentRegistry& registry;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
    std::map<std::string, bool> assetsFound;    ///< asset files looked for, and whether they were there
    std::vector<std::string> loading;           ///< templates being read, outermost first, to find cycles
    std::string deferredFolder;                 ///< empty: every template is read with the file naming it
    std::map<std::string, bool> deferredNames;  ///< templates left for their first build, and whether read since
};

}  // namespace tt
