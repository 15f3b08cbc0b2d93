// Every component type that content files may name.
#pragma once

#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"

namespace tt {

void RegisterAllComponents(ComponentRegistry& registry);

/// Every operation those types offer a button, as "Type.Operation" (a script calls the same).
const std::vector<std::string>& GameOperations();

}  // namespace tt
