// `tosstide play`: the game for a person.
#pragma once

namespace tt {

int RunPlay(int argc, char** argv);

}  // namespace tt
