#pragma once

namespace kite::audio::ios {

// What can be muted (silent but running) and disabled (stopped and refusing to play) as a whole:
// the effect engine, a sound source, a long-audio source, the audio manager, groups of them.
class KAAudioInterruptProtocol {
public:
    virtual ~KAAudioInterruptProtocol() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// What plays: the sound-source objects.
class KAAudioTransportProtocol {
public:
    virtual ~KAAudioTransportProtocol() = default;
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};

}  // namespace kite::audio::ios
