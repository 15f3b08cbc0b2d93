// The page the browser build runs in (web/index.html): its address, its fault and notice lines,
// its frame figures and the browser's frame loop. Only the browser build has these.
#pragma once

#include <string>
#include <vector>

namespace tt {

/// The page address's query, without the '?' ("level=3&seed=2").
std::string PageQuery();
/// The files of the page's later content package while it has not come in (see ArrivingFiles).
std::vector<std::string> PageLaterFiles();
/// Tells the page whether the game waits for a file of that package (it says "Loading…").
void ReportWaiting(bool isWaiting);
/// Shows a fault over the page, in place of the game.
void ShowPageFault(const std::string& message);
/// A warning in the browser's console.
void PageNotice(const std::string& message);
/// Counts a drawn frame and its CPU time for the page's figures; the first one ends the loading.
void ReportPageFrame(double cpuMs, bool isFirst);
/// Tells the page whether a race runs (it keeps the screen awake meanwhile).
void ReportRaceChanged(bool isRacing);
/// The browser's clock, milliseconds.
double PageNowMs();
/// Runs `frame` at each of the browser's animation frames, from now on; returns at once.
void RunPageFrames(void (*frame)(void*));

}  // namespace tt
