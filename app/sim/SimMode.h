// `tosstide sim`: the play scene without a window.
#pragma once

namespace tt {

int RunSim(int argc, char** argv);

}  // namespace tt
