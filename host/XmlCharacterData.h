#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Where and why character data stands for text XML cannot carry.
struct CharacterDataFault {
    // The offset in the raw text of the reference at fault.
    size_t offset = 0;
    // For a message, after the name of what holds the text: "holds the reference "&#1;" to U+0001, ...".
    std::string why;
};

// Appends to out the text that character data stands for, as the XML reader leaves it when it does
// not process entities (tinyxml2 would turn "&#0;" into the end of the text, drop a reference past
// U+10FFFF and write each half of a UTF-16 pair as bytes that are not UTF-8). The five predefined
// entities and the character references become their characters; a reference to the first half of a
// UTF-16 surrogate pair followed at once by one to the second half becomes the one character the pair
// stands for, as some writers spell characters past U+FFFF. Other entities, and a '&' that starts no
// reference, are kept as written. False, with the fault, at the first "&#" that is no reference or
// refers to no character XML can carry: nothing is cut, merged or dropped.
bool appendCharacterData(std::string_view raw, std::string& out, CharacterDataFault& fault);

}  // namespace host
