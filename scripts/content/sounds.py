"""The 75 sounds: two music loops, the screens' jingles and every fighter's five attack and hit sounds."""
from .roster import ROSTER
from .rng import Rng
from .synth import Track, noise, tone

EFFECT_RATE, MUSIC_RATE = 48, 64  # kb/s
BLUNT = {"gourd", "staff", "fists", "flail", "knuckles", "ringed_staff"}
PENTATONIC = [0, 2, 4, 7, 9, 12, 14, 16]


def _note(root, step):
    return root * 2 ** (step / 12)


def music(seconds, bpm, root, seed, busy):
    """A loop of bass, drums and a pentatonic lead; busy (0..1) thins the drums and the lead."""
    rng, track, beat = Rng(seed), Track(seconds), 60 / bpm
    chords = [0, 5, 7, 3]
    for b in range(round(seconds / beat)):
        bar, t = b // 4, b * beat
        bass = _note(root / 2, chords[bar % 4])
        track.add(t, tone(bass, beat * 0.9, "triangle", release=1.5), 0.5)
        if b % 2 == 0:
            track.add(t, tone(90, 0.15, "sine", slide=0.4), 0.9 * busy)           # kick
        else:
            track.add(t, noise(rng, 0.12, 0.7, release=4), 0.35 * busy)          # snare
        track.add(t + beat / 2, noise(rng, 0.04, 0.95, release=6), 0.15)         # hat
        for half in range(2):
            if rng.uniform() < 0.3 + 0.5 * busy:
                step = PENTATONIC[rng.integer(0, len(PENTATONIC) - 1)] + chords[bar % 4]
                track.add(t + half * beat / 2, tone(_note(root * 2, step), beat * 0.45, "square", release=2.5), 0.12)
    return track


def jingle(steps, root, gap, length, shape="square", gong=False):
    track = Track(length)
    for i, step in enumerate(steps):
        track.add(i * gap, tone(_note(root, step), gap * 1.6, shape, release=2), 0.35)
    if gong:
        t = len(steps) * gap
        for ratio in (1.0, 2.76, 5.4):
            track.add(t, tone(110 * ratio, length - t, "sine", release=3), 0.4 / ratio)
    return track


def screen_sounds(bundle):
    rng = Rng(400)
    bundle.add("Music/bg.mp3", music(32, 120, 220, 401, 1.0).mp3(MUSIC_RATE))
    bundle.add("Music/select.mp3", music(16, 120, 262, 402, 0.4).mp3(MUSIC_RATE))
    press = Track(0.08)
    press.add(0, tone(1500, 0.08, "sine", release=3))
    bundle.add("Music/press.mp3", press.mp3(EFFECT_RATE))
    vs = Track(1.2)
    vs.add(0, noise(rng, 0.5, 0.2, attack=0.3, release=2, sweep=3))
    vs.add(0.45, jingle([], 110, 0.1, 0.75, gong=True).samples)
    bundle.add("Music/vs.mp3", vs.mp3(EFFECT_RATE))
    bundle.add("Music/begin.mp3", jingle([0, 4, 7, 12], 330, 0.15, 1.5, gong=True).mp3(EFFECT_RATE))
    bundle.add("Music/victory.mp3", jingle([0, 4, 7, 12, 7, 12, 16], 392, 0.25, 2.5).mp3(EFFECT_RATE))
    bundle.add("Music/failure.mp3", jingle([12, 10, 7, 3, 0], 294, 0.35, 2.5, shape="triangle").mp3(EFFECT_RATE))
    clank = Track(0.25)
    for ratio in (1.0, 2.3, 3.9, 5.7):
        clank.add(0, tone(620 * ratio, 0.25, "sine", release=4), 0.3 / ratio ** 0.5)
    clank.add(0, noise(rng, 0.05, 0.9), 0.4)
    bundle.add("Music/hit_fangyu.mp3", clank.mp3(EFFECT_RATE))
    steps = Track(0.3)
    for t in (0.0, 0.15):
        steps.add(t, noise(rng, 0.1, 0.15, release=5), 0.8)
        steps.add(t, tone(80, 0.08, "sine", release=4), 0.5)
    bundle.add("Music/zou.mp3", steps.mp3(EFFECT_RATE))
    roll = Track(0.4)
    roll.add(0, noise(rng, 0.4, 0.1, attack=0.15, release=2, sweep=5))
    bundle.add("Music/fangun.mp3", roll.mp3(EFFECT_RATE))


def _swish(rng, seconds, f):
    """A weapon or limb cutting the air; blades ring brighter, blunt weapons thud, the fan breathes."""
    if f.weapon == "fan":
        return noise(rng, seconds, 0.08, attack=seconds * 0.4, release=1.5, sweep=2)
    brightness = 0.12 if f.weapon in BLUNT else 0.3
    return noise(rng, seconds, brightness, attack=seconds * 0.3, release=2, sweep=3)


def _burst(rng, f, seconds, pitch):
    """The special's burst, coloured by what the special does."""
    if f.id in (0, 4, 7):  # blows away: a rush of wind
        return noise(rng, seconds, 0.05, attack=0.05, release=1.2, sweep=8)
    if f.id in (2, 5):  # freezes: a glassy shimmer
        track = Track(seconds)
        for i, ratio in enumerate((1.0, 1.5, 2.01, 3.02)):
            track.add(i * 0.03, tone(1200 * pitch * ratio, seconds - 0.1, "sine", release=2), 0.25)
        return track.samples
    if f.id == 8:  # binds: a chain rattling
        track = Track(seconds)
        for i in range(14):
            track.add(i * seconds / 16, noise(rng, 0.03, 0.9, release=6), 0.6 * (1 - i / 16))
        return track.samples
    track = Track(seconds)  # knocks down: a boom
    track.add(0, tone(70 * pitch, seconds, "sine", release=2, slide=0.5), 1.0)
    track.add(0, noise(rng, seconds * 0.6, 0.2, release=3), 0.6)
    return track.samples


def fighter_sounds(bundle, f):
    rng, pitch = Rng(500 + f.id), 2 ** ((f.id - 6) / 15)
    folder = "Music/%d/" % f.id

    def write(name, seconds, parts):
        track = Track(seconds)
        for start, sound, volume in parts:
            track.add(start, sound, volume)
        bundle.add(folder + name + ".mp3", track.mp3(EFFECT_RATE))

    thud = lambda seconds, freq: tone(freq * pitch, seconds, "sine", release=3, slide=0.5)
    write("qingji", 0.22, [(0, _swish(rng, 0.18, f), 1.0)])
    write("ti", 0.3, [(0, _swish(rng, 0.2, f), 0.8), (0.15, thud(0.15, 120), 0.9)])
    write("zhongji", 0.5, [(0, _swish(rng, 0.3, f), 1.0), (0.25, thud(0.25, 90), 1.0),
                           (0.25, noise(rng, 0.2, 0.3, release=4), 0.6)])
    voice = 1.6 if f.id in (7, 10) else 0.7 if f.id == 12 else 1.0
    write("jizhong", 0.35, [(0, thud(0.15, 100), 1.0),
                            (0.05, tone(180 * voice * pitch, 0.3, "saw", attack=0.02, release=2, slide=0.7), 0.25),
                            (0.05, noise(rng, 0.25, 0.2 * voice, release=2), 0.3)])
    length = 1.6 if f.id == 12 else 1.2
    write("dazhao", length, [(0, tone(200 * pitch, 0.5, "saw", attack=0.4, release=0.5, slide=3), 0.3),
                             (0.5, _burst(rng, f, length - 0.5, pitch), 1.0)])


def make(bundle):
    screen_sounds(bundle)
    for f in ROSTER:
        fighter_sounds(bundle, f)
