// `tosstide validate`: checks every content file and lists its faults.
#pragma once

namespace tt {

class ComponentRegistry;

int RunValidate(int argc, char** argv, const ComponentRegistry& registry);

}  // namespace tt
