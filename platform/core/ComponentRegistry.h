// Component types by the names content files use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tt {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    /// Registers T under T::typeName.
    template <class T>
    void Register() {
        factories[T::typeName] = [] {
            auto component = std::make_unique<T>();
            component->hasUpdate = HasOwnUpdate<T>();
            return std::unique_ptr<Component>(std::move(component));
        };
    }
    /// A new component of the named type, or null when no such type is registered.
    std::unique_ptr<Component> Create(std::string_view typeName) const {
        const auto found = factories.find(std::string(typeName));
        return found == factories.end() ? nullptr : found->second();
    }
    bool Has(std::string_view typeName) const { return factories.count(std::string(typeName)) != 0; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : factories) {
            names.push_back(entry.first);
        }
        return names;
    }

private:
    std::map<std::string, Factory> factories;
};

}  // namespace tt
