// Cost of a character new to the label atlas, as a typed nickname meets it: its layout (the
// glyph rasterised, or an emoji drawn by the fallback and scaled) and the atlas's upload with its
// mipmaps, on the offscreen window's GL. Arg 0: a letter of the label font; 1: a colour emoji.
// The atlas starts afresh every 40 characters, so it stays at the size a few names give it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenWindow.h"
#include "platform/core/Utf8.h"
#include "platform/render/GlGlyphTexture.h"
#include "platform/render/GlyphAtlas.h"

namespace {

constexpr int charactersPerAtlas = 40;

void BM_NewCharacter(benchmark::State& state) {
    if (tt::bench::SharedWindow("bench_glyphs") == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    std::string error;
    const std::string font = tt::FindDefaultFont(&error);
    const bool isEmoji = state.range(0) == 1;
    std::unique_ptr<tt::GlGlyphTexture> glyphs;
    int used = charactersPerAtlas;
    for (auto _ : state) {
        if (used == charactersPerAtlas) {
            state.PauseTiming();
            glyphs = std::make_unique<tt::GlGlyphTexture>();
            if (!glyphs->Create(font, 64, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            glyphs->Bind();
            glFinish();
            used = 0;
            state.ResumeTiming();
        }
        std::string text;
        // Cyrillic letters, or emoji from the faces and animals.
        tt::AppendCodePoint(text, (isEmoji ? 0x1F600 : 0x0410) + static_cast<char32_t>(used));
        benchmark::DoNotOptimize(glyphs->Atlas().Layout(text));
        glyphs->Bind();
        glFinish();
        ++used;
    }
    state.counters["atlasRows"] = glyphs != nullptr ? glyphs->Atlas().Rows() : 0;
}

}  // namespace

BENCHMARK(BM_NewCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
