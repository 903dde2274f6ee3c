// Whether the build has threads. The browser build has none (they would need a page served with
// cross-origin isolation, which plain static hosting does not give): the workers' jobs run on the
// one thread instead, at the points of the frame that hand them their turn.
#pragma once

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
