// The event pump of the platform being built for: SDL's on the desktop, the page's events
// (emscripten/html5.h) in the browser. Both fill the same pointer and InputEvents.
#pragma once

#ifdef __EMSCRIPTEN__
#include "platform/input/WebInput.h"
namespace tt {
using PlatformInput = WebInput;
}
#else
#include "platform/input/SdlInput.h"
namespace tt {
using PlatformInput = SdlInput;
}
#endif
