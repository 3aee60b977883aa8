/*
 * Implements time-driven changes of one float property. The base class retains its target, runs
 * progress through a KAFloatInterpolator and calls setTargetProperty. Each typed modifier routes
 * that call, the read-back and the final stop through a table of three functions. The tables are
 * file-scope constants, so the reference each modifier keeps to its table stays valid for the
 * whole program.
 */
#include "kite/audio/ios/KAPropertyModifier.h"

#include "kite/audio/ios/KALongAudioSource.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "kite/audio/ios/KASoundSource.h"

namespace kite::audio::ios {

namespace {

const KAModifiedProperty<KASoundSource> kSourceGain {
    [](KASoundSource* s, float v) { s->setGain(v); },
    [](KASoundSource* s) { return s->gain(); },
    [](KASoundSource* s) { s->stop(); },
};
const KAModifiedProperty<KASoundSource> kSourcePan {
    [](KASoundSource* s, float v) { s->setPan(v); },
    [](KASoundSource* s) { return s->pan(); },
    [](KASoundSource* s) { s->stop(); },
};
const KAModifiedProperty<KASoundSource> kSourcePitch {
    [](KASoundSource* s, float v) { s->setPitch(v); },
    [](KASoundSource* s) { return s->pitch(); },
    [](KASoundSource* s) { s->stop(); },
};
const KAModifiedProperty<KASoundEngine> kEngineGain {
    [](KASoundEngine* e, float v) { e->setMasterGain(v); },
    [](KASoundEngine* e) { return e->masterGain(); },
    [](KASoundEngine* e) { e->stopAllSounds(); },
};
const KAModifiedProperty<KALongAudioSource> kLongSourceVolume {
    [](KALongAudioSource* s, float v) { s->setVolume(v); },
    [](KALongAudioSource* s) { return s->volume(); },
    [](KALongAudioSource* s) { s->pause(); },
};

}  // namespace

KAPropertyModifier::KAPropertyModifier(Ref* target, int32_t interpolationType, float startValue, float endValue)
    : _interpolator(interpolationType, startValue, endValue), _startValue(startValue), _endValue(endValue),
      _target(target)
{
    // A null target is allowed; it is then neither retained nor released.
    if (_target)
        _target->retain();
}

KAPropertyModifier::~KAPropertyModifier()
{
    if (_target)
        _target->release();
}

void KAPropertyModifier::modify(float t)
{
    // Below 1 the curve decides the value. At 1 or beyond, the exact end value is set whatever the
    // curve type, and only then may the target stop.
    if (t < 1.0f) {
        setTargetProperty(_interpolator.interpolate(t));
        return;
    }
    setTargetProperty(_endValue);
    if (_stopTargetWhenComplete)
        stopTarget();
}

void KAPropertyModifier::setStartValue(float value)
{
    // The modifier's copy and the interpolator's copy are kept in step, so the final value set at
    // t = 1 matches the curve's end.
    _startValue = value;
    _interpolator.setStart(value);
}

void KAPropertyModifier::setEndValue(float value)
{
    _endValue = value;
    _interpolator.setEnd(value);
}

// Each typed modifier passes the same pointer twice: once as Ref, for retaining, and once as
// Target, for the table's functions.
KASoundSourceFader::KASoundSourceFader(KASoundSource* target, int32_t type, float startValue, float endValue)
    : KATargetPropertyModifier(kSourceGain, target, type, startValue, endValue)
{
}

KASoundSourcePanner::KASoundSourcePanner(KASoundSource* target, int32_t type, float startValue, float endValue)
    : KATargetPropertyModifier(kSourcePan, target, type, startValue, endValue)
{
}

KASoundSourcePitchBender::KASoundSourcePitchBender(
    KASoundSource* target, int32_t type, float startValue, float endValue)
    : KATargetPropertyModifier(kSourcePitch, target, type, startValue, endValue)
{
}

KASoundEngineFader::KASoundEngineFader(KASoundEngine* target, int32_t type, float startValue, float endValue)
    : KATargetPropertyModifier(kEngineGain, target, type, startValue, endValue)
{
}

KALongAudioSourceFader::KALongAudioSourceFader(
    KALongAudioSource* target, int32_t type, float startValue, float endValue)
    : KATargetPropertyModifier(kLongSourceVolume, target, type, startValue, endValue)
{
}

}  // namespace kite::audio::ios
