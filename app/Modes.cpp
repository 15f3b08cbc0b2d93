/*
 * Compares the first argument with the mode names and hands the whole command line to the match,
 * whose return value becomes the exit status. Modes get argv unshifted, so their own options begin
 * at index 2.
 */
#include "app/Modes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/balance/BalanceMode.h"
#include "app/session/ComponentTypes.h"
#include "app/play/PlayMode.h"
#include "app/sim/SimMode.h"
#include "app/validate/ValidateMode.h"
#include "platform/core/ComponentRegistry.h"

namespace tt {

namespace {

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: tosstide <mode> [options]\n"
        "modes:\n"
        "  play       the game in a window\n"
        "  sim        the play scene without a window, scripted and seeded\n"
        "  validate   checks every content file\n"
        "  balance    plays each level over many seeds and reports how the race goes\n"
        "Run `tosstide <mode> --help` for a mode's options.\n",
        out);
}

}  // namespace

int RunMain(int argc, char** argv) {
    // The count is tested first, so argv[1] is not read when it is absent. A missing mode is an
    // error (stderr, status 2); help that was asked for goes to stdout with status 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string mode = argv[1];
    if (mode == "play") {
        return RunPlay(argc, argv);
    }
    if (mode == "sim") {
        return RunSim(argc, argv);
    }
    if (mode == "balance") {
        return RunBalance(argc, argv);
    }
    if (mode == "validate") {
        // The registry is local to this branch and must be filled before RunValidate receives it.
        ComponentRegistry registry;
        RegisterAllComponents(registry);
        return RunValidate(argc, argv, registry);
    }
    std::fprintf(stderr, "tosstide: unknown mode '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}

}  // namespace tt
