/*
 * Carries calls between the game and the page's JavaScript, through thin wrappers over EM_JS
 * functions that pass flags as ints and text as UTF-8 pointers. Text coming back takes two calls:
 * the length function stores it on Module and returns its size, then the copy function fills a
 * buffer from that stored text, so the length call must come first.
 */
#include "platform/core/WebPage.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace tt {

namespace {

// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(int, PageQueryLength, (), {
    Module.pageQuery = window.location.search.slice(1);
    return lengthBytesUTF8(Module.pageQuery) + 1;
});
EM_JS(void, PageQueryCopy, (char* buffer, int size), { stringToUTF8(Module.pageQuery, buffer, size); });
EM_JS(void, ShowFault, (const char* message), { Module.showFault(UTF8ToString(message)); });
EM_JS(void, Notice, (const char* message), { console.warn('tosstide: ' + UTF8ToString(message)); });
EM_JS(void, RaceChanged, (int isRacing), { Module.raceChanged(!!isRacing); });
EM_JS(void, Waiting, (int isWaiting), { Module.showWaiting(!!isWaiting); });
EM_JS(int, LaterFilesLength, (), {
    Module.laterFileText = Module.laterFiles();
    return lengthBytesUTF8(Module.laterFileText) + 1;
});
EM_JS(void, LaterFilesCopy, (char* buffer, int size), { stringToUTF8(Module.laterFileText, buffer, size); });
// Keeps the latest 600 CPU times, dropping the oldest, while framesDrawn goes on counting.
EM_JS(void, FrameDone, (double cpuMs, int isFirst), {
    Module.framesDrawn++;
    Module.frameCpuMs.push(cpuMs);
    if (Module.frameCpuMs.length > 600)
        Module.frameCpuMs.shift();
    if (isFirst)
        Module.firstFrameDrawn();
});

}  // namespace

std::string PageQuery() {
    // The length counts the terminator: "level=3" gives 8 bytes, cut back to 7 below. The search
    // for '\0' therefore finds one even for an empty query.
    std::string query(static_cast<std::size_t>(PageQueryLength()), '\0');
    PageQueryCopy(query.data(), static_cast<int>(query.size()));
    query.resize(query.find('\0'));
    return query;
}

std::vector<std::string> PageLaterFiles() {
    std::string text(static_cast<std::size_t>(LaterFilesLength()), '\0');
    LaterFilesCopy(text.data(), static_cast<int>(text.size()));
    text.resize(text.find('\0'));
    std::vector<std::string> files;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further newline, find gives npos and min turns it into the text's end, so the
        // last name is kept. "a\n\nb" gives "a" and "b", the empty line being skipped.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) {
            files.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return files;
}

void ReportWaiting(bool isWaiting) { Waiting(isWaiting ? 1 : 0); }

void ShowPageFault(const std::string& message) { ShowFault(message.c_str()); }

void PageNotice(const std::string& message) { Notice(message.c_str()); }

void ReportPageFrame(double cpuMs, bool isFirst) { FrameDone(cpuMs, isFirst ? 1 : 0); }

void ReportRaceChanged(bool isRacing) { RaceChanged(isRacing ? 1 : 0); }

double PageNowMs() { return emscripten_get_now(); }

// The first 0 asks for the browser's own frame rate, the second lets this call return, so whatever
// `frame` uses must outlive the caller's locals.
void RunPageFrames(void (*frame)(void*)) { emscripten_set_main_loop_arg(frame, nullptr, 0, 0); }

}  // namespace tt
// clang-format on
