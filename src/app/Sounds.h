#pragma once

#include <string_view>

// Effects are silent while the sound setting is off, and music while the music setting is, unless it says otherwise.

/// As `repeat`: play once. As `mode`: stop every effect.
inline constexpr int kSoundOnce = 255;
inline constexpr int kTitleMusic = 255;

/// What every button handler does first.
void playClickSound();

/// From the sound dictionary or the numbered files, as the game's constants choose.
void playSound(int code);
/// Codes from 100 are the spell family, and from 200 the ambient one, which loops unless `repeat` is kSoundOnce.
void playSound_Repeat(int code, int repeat);
/// From the sound dictionary.
void playSoundNew(int code, int mode = 0);
void playSoundNew(std::string_view name, int mode = 0);

void ChessPlaySound(int code);
void ChessPlayMSound(int number);
void ChessPlayESound(int number, bool looping);
/// Whatever the sound setting.
void ChessPlayMallSound(int number);

/// Stops all sound and loops the track; kTitleMusic plays whatever the music setting. False when the setting forbids
/// it.
bool ChessPlayMp3(int code);
void PlayMp3(int track);
void StopMp3();
void ChessStopMp3();

// No video is played on this platform: a script that asks for one goes straight on.
inline bool ChessPlayVideo(int /*number*/) {
    return true;
}
inline void PlayVideo(int /*number*/) {}
inline void StopVideo() {}
inline void ChessStopVideo() {}
inline void ChessPlayMp3_init() {}
inline void ChessPlayMp3_clear() {}
