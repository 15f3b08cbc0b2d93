// Many independent sim runs, each in a child process of its own, a few at a time: every run
// starts from the same state of this process, so a result never depends on how many ran side
// by side or in which order they finished.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/session/GameSession.h"

namespace tt {

/// Runs every config (until finished, as configured) with at most `jobs` children at once and
/// returns their results in the configs' order; `onFinished(i, result)` hears of each run as it
/// ends, in the order they end. Throws std::runtime_error with the run's message when a run
/// fails, or when a child cannot be started or dies.
std::vector<SimResult> RunAll(const std::vector<SessionConfig>& configs, int jobs,
                              const std::function<void(std::size_t, const SimResult&)>& onFinished = {});

/// A sensible number of children for this machine.
int DefaultJobCount();

}  // namespace tt
