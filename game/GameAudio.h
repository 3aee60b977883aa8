#pragma once

#include <functional>
#include <string>

// The game's door to the audio facade. Every sound the game plays passes here, so a test can listen
// in and see which files played, in which order, without hearing them.
class GameAudio {
public:
    // Plays a bundle sound once as an effect, at normal pitch, centred, at full gain.
    static void playEffect(const std::string& path);
    // Silences every effect still playing.
    static void stopAllEffects();

    // Called with the path of every effect played from now on; an empty function stops listening.
    static void setEffectListener(std::function<void(const std::string& path)> listener);
};
