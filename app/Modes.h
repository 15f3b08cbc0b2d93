// The executable's entry: picks the mode from the first argument.
#pragma once

namespace tt {

/// Runs `tosstide <mode> [options]`; returns the process exit status.
int RunMain(int argc, char** argv);

}  // namespace tt
