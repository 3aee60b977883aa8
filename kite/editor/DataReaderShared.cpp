/*
 * Helpers the armature readers call while reading one bone track and once it is done. Each key
 * frame is appended either as given or at the running sum of the lengths before it. finishTrack
 * then may add a closing frame, sorts by frameID and may unwrap skews. The versioned pair picks
 * these steps from the context's data version, so a track should be filled and finished through
 * the same context.
 */
#include "kite/editor/DataReaderShared.h"

#include "kite/editor/ArmatureDataManager.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kite::editor::reader {

namespace {

// Pairs are visited from the end, so a corrected frame is compared again with the one before it.
void unwrapSkews(Vector<FrameData*>& frames)
{
    constexpr double kPi = M_PI;
    for (ssize_t i = frames.size() - 1; i > 0; --i) {
        FrameData* previous = frames.at(i - 1);
        const FrameData* current = frames.at(i);
        const auto unwrap = [](float& earlier, float later) {
            const double difference = static_cast<double>(later) - earlier;
            // Only one full turn is added or taken away. For example, earlier 3.0 and later -3.0
            // differ by -6.0, so earlier becomes about -3.28, which is 0.28 from later. A gap
            // wider than three half-turns is only partly closed.
            if (difference < -kPi || difference > kPi)
                earlier = static_cast<float>(difference < 0 ? earlier - 2.0 * kPi : earlier + 2.0 * kPi);
        };
        unwrap(previous->skewX, current->skewX);
        unwrap(previous->skewY, current->skewY);
    }
}

}  // namespace

void appendFrameByLength(MovementBoneData* track, FrameData* frame)
{
    track->addFrameData(frame);
    // The frame starts where the track so far ends: lengths 5 and 3 give frame IDs 0 and 5 and a
    // duration of 8.
    frame->frameID = wholeNumber(track->duration);
    track->duration += static_cast<float>(frame->duration);
}

void finishTrack(MovementBoneData* track, bool closeTrack, bool unwrap)
{
    // After those two frames the closing copy lands at 8. If it cannot be allocated, the track is
    // simply left open.
    if (closeTrack && !track->frameList.empty()) {
        auto* closing = new (std::nothrow) FrameData();
        if (closing) {
            closing->copy(track->frameList.back());
            closing->frameID = wholeNumber(track->duration);
            track->addFrameData(closing);
            closing->release();
        }
    }
    // The tween walks the key frames in time order; a file that lists them otherwise is put in order
    // (frames of equal index keep their file order).
    std::stable_sort(track->frameList.begin(), track->frameList.end(),
        [](const FrameData* left, const FrameData* right) { return left->frameID < right->frameID; });
    // Unwrapping runs after the sort, so each frame is compared with its neighbour in time.
    if (unwrap)
        unwrapSkews(track->frameList);
}

void addVersionedFrame(MovementBoneData* track, FrameData* frame, const DataParseContext* context)
{
    if (context->dataVersion < VERSION_COMBINED)
        appendFrameByLength(track, frame);
    else
        track->addFrameData(frame);
}

void finishVersionedTrack(MovementBoneData* track, const DataParseContext* context)
{
    finishTrack(track, context->dataVersion < VERSION_COMBINED, context->dataVersion < VERSION_CHANGE_ROTATION_RANGE);
}

void addSpriteSheet(const std::string& listedName, const DataParseContext* context)
{
    std::string stem = listedName;
    // Only the last dot is cut: "parts.sheet.png" gives "parts.sheet", and a name without a dot is
    // kept whole.
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    ArmatureDataManager::getInstance()->addSpriteFrameFromFile(
        context->baseFilePath + stem + ".plist", context->baseFilePath + stem + ".png", context->filename);
}

}  // namespace kite::editor::reader
