#pragma once

namespace kite {

// Decodes base64 text into a malloc'ed buffer that the caller frees; returns its length. Characters
// outside the alphabet (white space, line breaks) are skipped and the first "=" ends the text. Text
// that stops one character into a group is refused: 0 with *out null, and a log line.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

// The decoding core: writes into output, which must hold inLength * 3 / 4 + 1 bytes, and stores the
// byte count in *outLength. Returns the number of errors, 0 or 1.
int base64DecodeInternal(const unsigned char* in, unsigned int inLength, unsigned char* output,
                         unsigned int* outLength);

}  // namespace kite
