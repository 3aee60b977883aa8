#pragma once

#include <string>

namespace host {

// Whether every LIST chunk of a RIFF WAVE file names its sub-chunks with four printable characters,
// as RIFF requires. libsndfile (1.2.0) loops for ever on some damaged names there, so such a file
// is refused before it reaches the library. True for a file that is not RIFF WAVE.
bool riffListsAreWellFormed(const std::string& path);

}  // namespace host
