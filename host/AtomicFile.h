#pragma once

#include <cstddef>
#include <string>

namespace host {

// Replaces the file at path with the bytes so that a reader, a crash or a kill sees either the old
// file or the whole new one: the bytes go to a temporary file in the same folder, are flushed to
// the disk and the temporary file is renamed over the path. False (old file untouched, errno set)
// on failure. The temporary file is path + ".tmp." + the writer's process id + "." + six random
// letters or digits, so that processes writing the same file at once never share one.
bool replaceFileAtomically(const std::string& path, const void* bytes, size_t size);

// Removes the temporary files that writes of path left behind in processes no longer running (a
// write that was killed). Whatever else is beside path stays, and so do the temporaries of running
// writers.
void removeStaleTemporaries(const std::string& path);

}  // namespace host
