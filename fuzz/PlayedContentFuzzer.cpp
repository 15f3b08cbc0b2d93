// libFuzzer entry for the content loader with a few frames played (see FuzzTargets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tt::fuzz::FeedPlayedContent({data, size});
    return 0;
}
