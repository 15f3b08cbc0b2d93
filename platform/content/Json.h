// The one JSON type of the project, for what we read (content, scripts) and what we write (the
// dump): objects keep their keys in the order written, so output reads in a fixed, chosen order.
#pragma once

#include <nlohmann/json.hpp>

namespace tt {

using Json = nlohmann::ordered_json;

}  // namespace tt
