/*
 * Checks a content folder and prints one line per fault, then a count. The faults come from two
 * passes over the same library and engine: ValidateAll, then CheckCharactersAgree. The exit code
 * is 0 without faults, 1 with faults or an exception, and 2 for a bad command line.
 */
#include "app/validate/ValidateMode.h"

#include <cstdio>
#include <exception>

#include "app/Options.h"
#include "game/shop/CharacterCheck.h"
#include "platform/audio/SilentAudio.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace tt {

int RunValidate(int argc, char** argv, const ComponentRegistry& registry) {
    Options options("validate");
    options.Add("content", "DIR", "content folder (default: the one built in)");
    options.Add("help", "", "show this help");
    try {
        options.Parse(argc, argv, 2);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "tosstide validate: %s\n%s", error.what(), options.Usage().c_str());
        return 2;
    }
    if (options.Has("help")) {
        std::fputs(options.Usage().c_str(), stdout);
        return 0;
    }
    try {
        const std::string contentDir = options.String("content", TT_CONTENT_DIR);
        ContentLibrary library(contentDir, registry);
        // Building a scene needs an engine; nothing it builds is kept or stored. The silent
        // device decodes every clip the sound list names, as a real one would.
        MemoryStore store;
        SilentAudio audio(contentDir);
        // Declared after the store and the audio device, so it is destroyed before them; keep that
        // order, as it is set up with both.
        Engine engine(store, nullptr);
        engine.Services().Provide<AudioDevice>(audio);
        std::vector<ContentFault> faults = library.ValidateAll(engine);
        // Joined to the first list so that the printed lines, the count and the exit code cover
        // both passes.
        for (ContentFault& fault : CheckCharactersAgree(library, engine)) {
            faults.push_back(std::move(fault));
        }
        for (const ContentFault& fault : faults) {
            std::printf("%s\n", fault.ToString().c_str());
        }
        std::printf("content: %zu files, %zu faults\n", library.Files().size(), faults.size());
        return faults.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide validate: %s\n", error.what());
        return 1;
    }
}

}  // namespace tt
