#pragma once

namespace kite::audio::ios {

// Notices the audio layer posts through the host's default notification centre.
// The audio manager exists (posted by its first sharedManager call).
constexpr const char* kKAN_AudioManagerInitialised = "kKAN_AudioManagerInitialised";
// An effect failed to start and no OpenAL context is current: the session may need recovering.
constexpr const char* kKAN_BadAlContext = "kKAN_BadAlContext";
// An asynchronous buffer load has finished (posted on the main thread).
constexpr const char* kKAN_AsynchLoadComplete = "kKAN_AsynchLoadComplete";

}  // namespace kite::audio::ios
