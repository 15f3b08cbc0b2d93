// Operations a component offers to the user interface by name ("OpenAgain"): a button in
// content names one as "Type.Operation", and the component lists its own.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tt {

class SceneObject;

class OperationList {
public:
    /// The call gets the object that asked for it (the pressed button).
    using Call = std::function<void(SceneObject& caller)>;

    void Add(std::string name, Call call) { entries.push_back({std::move(name), std::move(call)}); }
    void Add(std::string name, std::function<void()> call) {
        Add(std::move(name), Call([call = std::move(call)](SceneObject&) { call(); }));
    }

    /// The call of that name, or null.
    const Call* Find(const std::string& name) const {
        for (const Entry& entry : entries) {
            if (entry.name == name) {
                return &entry.call;
            }
        }
        return nullptr;
    }
    /// The names, in the order they were added, separated by ", ".
    std::string Names() const {
        std::string names;
        for (const Entry& entry : entries) {
            names += (names.empty() ? "" : ", ") + entry.name;
        }
        return names;
    }

private:
    struct Entry {
        std::string name;
        Call call;
    };
    std::vector<Entry> entries;
};

}  // namespace tt
