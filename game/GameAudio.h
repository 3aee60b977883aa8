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

    // Starts a bundle tune as the background music, looping, in place of the one playing.
    static void playMusic(const std::string& path);
    // Stops the background music; its file stays loaded for the next start.
    static void stopMusic();
    // Holds the music where it is; resuming goes on from there.
    static void pauseMusic();
    static void resumeMusic();
    static bool isMusicPlaying();
    // Shuts the audio facade down; the next sound brings up a fresh one.
    static void end();
    // Called with the path of every tune started from now on, an empty path for each stop, and
    // "(pause)" and "(resume)" for the holds; an empty function stops listening.
    static void setMusicListener(std::function<void(const std::string& path)> listener);
};
