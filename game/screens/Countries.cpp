/*
 * Reports an empty flag list, because PlayerRanker draws a random index from it.
 */
#include "game/screens/Countries.h"

namespace tt {

void Countries::ValidateContent(ContentFaultReport& report) const {
    if (flags.empty()) {
        report.Fault("flags", "the ranking table needs at least one flag to draw from");
    }
}

}  // namespace tt
