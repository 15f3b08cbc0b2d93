/*
 * Gives content faults their printed form, joins them into the message of a ContentError and
 * filters out repeats by that same printed form.
 */
#include "platform/content/ContentFault.h"

#include <set>
#include <utility>

namespace tt {

namespace {

std::string JoinLines(const std::vector<ContentFault>& faults) {
    std::string text;
    for (const ContentFault& fault : faults) {
        if (!text.empty()) {
            text += '\n';
        }
        text += fault.ToString();
    }
    return text.empty() ? "content error" : text;
}

}  // namespace

std::string ContentFault::ToString() const {
    if (jsonPath.empty()) {
        return file + ": " + message;
    }
    return file + ": " + jsonPath + ": " + message;
}

// The base class is initialized before the member, so JoinLines reads the list before it is moved
// away.
ContentError::ContentError(std::vector<ContentFault> faults_)
    : std::runtime_error(JoinLines(faults_)), faults(std::move(faults_)) {}

std::vector<ContentFault> WithoutRepeats(std::vector<ContentFault> faults) {
    std::set<std::string> seen;
    std::vector<ContentFault> kept;
    for (ContentFault& fault : faults) {
        // Two faults count as the same when their whole text matches, so equal messages at
        // different places are both kept.
        if (seen.insert(fault.ToString()).second) {
            kept.push_back(std::move(fault));
        }
    }
    return kept;
}

}  // namespace tt
