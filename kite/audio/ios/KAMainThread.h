#pragma once

#include <functional>

namespace kite::audio::ios {

// Hands a function to the main thread: it runs at the end of a coming frame of the director.
using KAMainThreadPoster = std::function<void(std::function<void()>)>;

// A poster bound to the director's scheduler of this moment, which it keeps alive. Make and drop
// posters on the main thread; calling one is safe from any thread.
KAMainThreadPoster mainThreadPoster();

}  // namespace kite::audio::ios
