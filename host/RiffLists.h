#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// The walk below reads the file this many bytes at a time.
constexpr size_t kRiffWalkStepBytes = 16 * 1024;

// Where the LIST and INFO chunks of a WAVE file (RIFF, its big-endian form RIFX, or RF64) begin, in
// file order; empty for any other file. The chunks are followed by their sizes from the first one,
// as libsndfile's parser follows them, up to the end of the file or to the first header that names
// no chunk (four printable characters), where that parser stops. file is an open descriptor of a file
// of fileSize bytes.
std::vector<uint64_t> riffListOffsets(int file, uint64_t fileSize);

}  // namespace host
