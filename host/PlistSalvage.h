#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/PropertyList.h"

namespace host {

// What could be read of a stored dictionary that does not read as a whole.
struct SalvagedDictionary {
    // The entries read whole, in order, before the first one that could not be.
    PlistObject dictionary = PlistObject::makeDictionary();
    // Entries that were whole but whose key or value could not be read (as parseStoreDictionary drops
    // them).
    std::vector<DroppedEntry> dropped;
    // Where reading stopped, as a byte offset and a line: the start of the first entry that is not
    // whole XML (a cut or damage), or the end of the dictionary when every entry could be read.
    size_t damageOffset = 0;
    size_t damageLine = 1;
};

// Reads a stored dictionary (a <dict>, inside <plist> or not) entry by entry from its start and stops
// at the first entry that is cut short or not well-formed: what a file cut off mid-write or damaged
// part-way still holds. Nothing after the damage is read, even when it looks whole again. The text is
// read in the encodings parseStoreDictionary reads; bytes not valid in theirs are damage from the
// first fault on.
SalvagedDictionary salvageStoreDictionary(const char* text, size_t size);

}  // namespace host
