/*
 * Registers the component types inside the library's initializer, so the library receives a
 * registry that is already filled.
 */
#include "app/GameContent.h"

#include "app/ComponentTypes.h"

namespace tt {

namespace {

const ComponentRegistry& Registered(ComponentRegistry& registry) {
    RegisterAllComponents(registry);
    return registry;
}

}  // namespace

GameContent::GameContent(const std::filesystem::path& contentDir) : library(contentDir, Registered(registry)) {}

}  // namespace tt
