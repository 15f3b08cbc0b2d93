// The web page's options, from its address's query: `?autoplay&seed=3&level=2&solo&look=fast`,
// the same meanings as `play`'s options of those names.
#pragma once

#include <string>

#include "app/session/GameSession.h"
#include "platform/render/LookGovernor.h"

namespace tt {

/// Reads `query` (without the '?') into `session`, and its look into `look` when given. Throws OptionError naming the fault: an
/// unknown name, a value where none goes, a missing or malformed number.
void ReadPageOptions(const std::string& query, SessionConfig& session, LookChoice* look = nullptr);

}  // namespace tt
