// The dump's view of the won sequence and the combo pop-ups: the ranking table's rows and
// container while its panel is shown, the prize wheel while the won screen is, and every live
// pop-up.
#pragma once

#include "app/SimDump.h"

namespace tt {

/// The ranking panel while it is shown, else null.
Json DescribeRanking(const Scene& scene);
/// The wheel, its buttons and the multiplier label while the won screen is shown, else null.
Json DescribeWheel(const Scene& scene);
/// The combo pop-ups alive at the end of the frame.
Json DescribePopups(const Scene& scene);

}  // namespace tt
