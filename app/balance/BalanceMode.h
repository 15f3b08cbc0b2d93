// `tosstide balance`: plays each level over many seeds and reports how the race goes.
#pragma once

namespace tt {

int RunBalance(int argc, char** argv);

}  // namespace tt
