#pragma once

// What the three armature file readers (JSON, XML, packed tree) share once a value has been read.

#include "kite/editor/DataReaderHelper.h"
#include "kite/editor/MovementData.h"

#include <string>

namespace kite::editor::reader {

// Puts a finished track in time order. With closeTrack a closing key frame, a copy of the last one at
// the track's end, holds the last pose until then; with unwrap the skews of consecutive frames are
// brought within half a turn of each other (files older than 1.0 store them as they came).
void finishTrack(MovementBoneData* track, bool closeTrack, bool unwrap);

// Files before 0.3 give each key frame a length: appends the frame at the sum of the lengths before it.
void appendFrameByLength(MovementBoneData* track, FrameData* frame);

// The JSON and packed forms follow the data version: frames by length and a closing frame before 0.3,
// skews unwrapped before 1.0.
void addVersionedFrame(MovementBoneData* track, FrameData* frame, const DataParseContext* context);
void finishVersionedTrack(MovementBoneData* track, const DataParseContext* context);

// Loads the sprite sheet a file names in its sheet list: "parts.png" loads parts.plist and parts.png
// beside the armature file. Callers ask first whether the registry loads sheets at all.
void addSpriteSheet(const std::string& listedName, const DataParseContext* context);

}  // namespace kite::editor::reader
