#pragma once

#include <vector>

#include "kite/audio/ios/KAAudioInterruptProtocol.h"
#include "kite/core/Ref.h"

namespace kite::audio::ios {

// Passes mute and enable switches on to its members, which take the group's values when they join.
// Members are not retained: remove one before it goes. Main thread only.
class KAAudioInterruptTargetGroup : public Ref, public KAAudioInterruptProtocol {
public:
    KAAudioInterruptTargetGroup();

    void addAudioInterruptTarget(KAAudioInterruptProtocol* target);
    void removeAudioInterruptTarget(KAAudioInterruptProtocol* target);

    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;

private:
    bool _mute = false;
    bool _enabled = true;
    std::vector<KAAudioInterruptProtocol*> _children;
};

}  // namespace kite::audio::ios
