#pragma once

#include <string>
#include <string_view>

namespace host {

// Text from outside (a key, a value, a path) made safe to put in a log line: control characters,
// which a terminal would act on (an escape sequence can clear it or retitle it), and bytes that are
// not UTF-8 are shown escaped, as \n, \r, \t, \xNN (C0 controls, DEL, stray bytes) or \uNNNN (C1
// controls). Other characters are kept as they are.
std::string printable(std::string_view text);

// The same for a whole message of lines: line feeds and tabs are kept, everything else as above.
std::string terminalSafe(std::string_view message);

}  // namespace host
