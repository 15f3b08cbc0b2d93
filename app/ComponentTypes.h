// Every component type that content files may name.
#pragma once

#include "platform/core/ComponentRegistry.h"

namespace tt {

void RegisterAllComponents(ComponentRegistry& registry);

}  // namespace tt
