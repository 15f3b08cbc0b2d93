// libFuzzer entry for the input-script parser (see FuzzTargets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tt::fuzz::FeedScript({data, size});
    return 0;
}
