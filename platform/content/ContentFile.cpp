/*
 * Finds the node a written path names by matching one '/'-separated part per round against sibling
 * names, starting from the scene's top objects or from the template's single top. Names need to be
 * unique only among the siblings a path passes through.
 */
#include "platform/content/ContentFile.h"

#include "platform/content/JsonInput.h"

namespace tt {

int ContentFile::FindPath(std::string_view path, std::string& fault) const {
    const std::string quoted = "\"" + Excerpt(path) + "\"";
    if (path.empty()) {
        if (!isScene && !roots.empty()) {
            return roots.front();
        }
        fault = quoted + " names no object (a scene path starts with a top-level object's name)";
        return -1;
    }
    // Null means "search the children of `current`"; a scene's first round has no current node yet
    // and searches the roots instead.
    const std::vector<int>* candidates = isScene ? &roots : nullptr;
    std::string walked;  // the part of the path already matched, for messages
    int current = isScene ? -1 : (roots.empty() ? -1 : roots.front());
    if (!isScene && current < 0) {
        fault = quoted + " names no object";
        return -1;
    }
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (candidates == nullptr) {
            candidates = &nodes[static_cast<std::size_t>(current)].children;
        }
        // Counting goes on past the first match, since a second sibling of the same name makes the
        // path ambiguous.
        int found = -1;
        int count = 0;
        for (int candidate : *candidates) {
            if (nodes[static_cast<std::size_t>(candidate)].name == part) {
                found = found < 0 ? candidate : found;
                ++count;
            }
        }
        const std::string place = walked.empty() ? (isScene ? "at the top of the scene" : "under the top object")
                                                 : "under \"" + Excerpt(walked) + "\"";
        if (count == 0) {
            fault = quoted + " names no object (no \"" + Excerpt(part) + "\" " + place + ")";
            return -1;
        }
        if (count > 1) {
            fault = quoted + " is ambiguous (" + std::to_string(count) + " objects named \"" + Excerpt(part) + "\" " +
                    place + ")";
            return -1;
        }
        current = found;
        walked += walked.empty() ? std::string(part) : "/" + std::string(part);
        if (slash == std::string_view::npos) {
            return current;
        }
        // For "Ball/Shadow" the first round matched "Ball", and the next looks for "Shadow" among
        // its children. A trailing '/' leaves an empty part, which must then match a name too.
        path = path.substr(slash + 1);
        candidates = nullptr;
    }
}

}  // namespace tt
