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

    /// An operation that acts on the object that asked for it.
    void Add(std::string name, Call call) { entries.push_back({std::move(name), std::move(call), true}); }
    void Add(std::string name, std::function<void()> call) {
        entries.push_back({std::move(name), Call([call = std::move(call)](SceneObject&) { call(); }), false});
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
    /// Whether the operation of that name acts on the object that asked for it (false when
    /// there is none of that name).
    bool UsesCaller(const std::string& name) const {
        for (const Entry& entry : entries) {
            if (entry.name == name) {
                return entry.isUsingCaller;
            }
        }
        return false;
    }
    /// The names, in the order they were added.
    std::vector<std::string> NameList() const {
        std::vector<std::string> names;
        for (const Entry& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }
    /// The same, separated by ", ".
    std::string Names() const {
        std::string names;
        for (const std::string& name : NameList()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        return names;
    }

private:
    struct Entry {
        std::string name;
        Call call;
        bool isUsingCaller = false;
    };
    std::vector<Entry> entries;
};

}  // namespace tt
