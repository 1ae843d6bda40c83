#pragma once

#include <string>

namespace engine {

/// One music channel and any number of effects, WAV or MP3. A missing file or audio device is logged and harmless.
class Audio {
public:
    /// Opens the device. Until then, as in a headless run, the player keeps its state and makes no sound.
    static void open();
    static void close();

    static void playMusic(const std::string& file, bool loop);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static bool isMusicPlaying();

    /// The file on the music channel, paused or not; empty when there is none.
    static const std::string& currentMusic();

    static void playEffect(const std::string& file, bool loop = false);
    static void stopAllEffects();

    /// The effect started last; empty after stopAllEffects().
    static const std::string& lastEffect();

    /// 0 to 1.
    static void setMusicVolume(float volume);
    static void setEffectsVolume(float volume);
};

}  // namespace engine
