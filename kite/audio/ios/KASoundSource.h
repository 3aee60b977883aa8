#pragma once

#include <AL/al.h>

#include <cstdint>

#include "kite/audio/ios/KAAudioInterruptProtocol.h"
#include "kite/core/Ref.h"

namespace kite::audio::ios {

class KASoundEngine;

// One of the effect engine's sources, kept for its owner: rotation skips it while this object
// lives. Plays the sound attached to it with its own pitch, pan, gain and looping. Main thread only.
class KASoundSource : public Ref, public KAAudioInterruptProtocol, public KAAudioTransportProtocol {
public:
    // Made by the engine's soundSourceForSound; the engine is retained.
    KASoundSource(ALuint sourceId, int32_t sourceIndex, KASoundEngine* engine);
    ~KASoundSource() override;

    // Starts the source unless disabled; whether it started.
    bool play() override;
    bool stop() override;
    bool pause() override;
    bool rewind() override;

    void setPitch(float pitch);
    float pitch();
    // Horizontal position, -1 (left) to 1 (right).
    void setPan(float pan);
    float pan();
    // While muted, only the gain restored on unmuting.
    void setGain(float gain);
    float gain();
    void setLooping(bool looping);
    bool looping();
    bool isPlaying();

    // Attaches another loaded sound; false when it does not attach.
    bool setSoundId(int32_t soundId);
    int32_t soundId() const { return _soundId; }
    float durationInSeconds();

    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    // Disabling stops the source.
    void setEnabled(bool enabled) override;
    ALenum lastError() const { return _lastError; }

    ALuint sourceId() const { return _sourceId; }
    int32_t sourceIndex() const { return _sourceIndex; }

private:
    friend class KASoundEngine;

    // Records OpenAL's error; true when there was none.
    bool noError();
    float readFloat(ALenum parameter);

    ALenum _lastError = AL_NO_ERROR;
    ALuint _sourceId;
    int32_t _sourceIndex;
    KASoundEngine* _engine;
    int32_t _soundId = -1;
    float _preMuteGain = 1.0f;
    bool _enabled = true;
    bool _mute = false;
};

}  // namespace kite::audio::ios
