#pragma once

#include <string>

namespace host {

// The encoding a CAF file declares, named for a message: "IMA ADPCM ('ima4')", or the bare code
// ("'abcd'") for one without a name here. Empty when path is not a CAF file or its description
// cannot be read.
std::string cafEncodingName(const std::string& path);

}  // namespace host
