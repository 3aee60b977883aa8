#pragma once

#include <cstdint>

#include "kite/audio/ios/KAFloatInterpolator.h"
#include "kite/core/Ref.h"

namespace kite::audio::ios {

class KALongAudioSource;
class KASoundEngine;
class KASoundSource;

// Changes one property of a target over time (a fade, a pan, a pitch bend): each modify call with
// the progress t (0 to 1) sets the property to the curve's value, and the last one, at 1, may stop
// the target. The target is retained. The base changes nothing; each kind below chooses its
// property from a table.
class KAPropertyModifier : public Ref {
public:
    KAPropertyModifier(Ref* target, int32_t interpolationType, float startValue, float endValue);
    ~KAPropertyModifier() override;

    void modify(float t);

    float startValue() const { return _startValue; }
    void setStartValue(float value);
    float endValue() const { return _endValue; }
    void setEndValue(float value);
    int32_t interpolationType() const { return _interpolator.interpolationType(); }
    void setInterpolationType(int32_t type) { _interpolator.setInterpolationType(type); }
    bool stopTargetWhenComplete() const { return _stopTargetWhenComplete; }
    void setStopTargetWhenComplete(bool stop) { _stopTargetWhenComplete = stop; }
    Ref* target() const { return _target; }

    // The target's property as it is now; 0 for the base.
    virtual float targetProperty() const { return 0.0f; }

protected:
    virtual void setTargetProperty(float) { }
    virtual void stopTarget() { }

private:
    KAFloatInterpolator _interpolator;
    float _startValue;
    float _endValue;
    Ref* _target;
    bool _stopTargetWhenComplete = false;
};

// What a kind of modifier changes on its kind of target.
template <class Target> struct KAModifiedProperty {
    void (*set)(Target*, float);
    float (*get)(Target*);
    void (*stop)(Target*);
};

template <class Target> class KATargetPropertyModifier : public KAPropertyModifier {
public:
    KATargetPropertyModifier(
        const KAModifiedProperty<Target>& property, Target* target, int32_t type, float startValue, float endValue)
        : KAPropertyModifier(target, type, startValue, endValue), _property(property), _typedTarget(target)
    {
    }

    float targetProperty() const override { return _property.get(_typedTarget); }

protected:
    void setTargetProperty(float value) override { _property.set(_typedTarget, value); }
    void stopTarget() override { _property.stop(_typedTarget); }

private:
    const KAModifiedProperty<Target>& _property;
    Target* _typedTarget;
};

// A sound source's gain; stops the source.
class KASoundSourceFader : public KATargetPropertyModifier<KASoundSource> {
public:
    KASoundSourceFader(KASoundSource* target, int32_t type, float startValue, float endValue);
};

// A sound source's pan; stops the source.
class KASoundSourcePanner : public KATargetPropertyModifier<KASoundSource> {
public:
    KASoundSourcePanner(KASoundSource* target, int32_t type, float startValue, float endValue);
};

// A sound source's pitch; stops the source.
class KASoundSourcePitchBender : public KATargetPropertyModifier<KASoundSource> {
public:
    KASoundSourcePitchBender(KASoundSource* target, int32_t type, float startValue, float endValue);
};

// The effect engine's master gain; stops every sound.
class KASoundEngineFader : public KATargetPropertyModifier<KASoundEngine> {
public:
    KASoundEngineFader(KASoundEngine* target, int32_t type, float startValue, float endValue);
};

// A long-audio source's volume; pauses the source.
class KALongAudioSourceFader : public KATargetPropertyModifier<KALongAudioSource> {
public:
    KALongAudioSourceFader(KALongAudioSource* target, int32_t type, float startValue, float endValue);
};

}  // namespace kite::audio::ios
