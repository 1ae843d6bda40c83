#include "platform/engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kEffectChannels = 32;
constexpr int kEveryChannel = -1;
constexpr int kForever = -1;

struct Release {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

struct Player {
    bool isOpen = false;
    bool isPaused = false;
    std::string musicFile;
    std::string effectFile;
    std::unique_ptr<Mix_Music, Release> music;
    std::map<std::string, std::unique_ptr<Mix_Chunk, Release>> effects;
    std::set<std::string> reportedMissing;
} player;

/// An empty name names no sound: it is neither looked up nor reported.
std::string locate(const std::string& file) {
    if (file.empty()) return {};
    std::string path = FileUtils::fullPathForFilename(file);
    if (path.empty() && player.reportedMissing.insert(file).second) log::warn("missing sound: {}", file);
    return path;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

void Audio::open() {
    if (player.isOpen) return;
    player.isOpen =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0;
    if (player.isOpen)
        Mix_AllocateChannels(kEffectChannels);
    else
        log::warn("playing without sound: {}", SDL_GetError());
}

void Audio::close() {
    stopAllEffects();
    stopMusic();
    player.effects.clear();
    if (!std::exchange(player.isOpen, false)) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::playMusic(const std::string& file, bool loop) {
    stopMusic();
    const std::string path = locate(file);
    if (path.empty()) return;
    player.musicFile = file;
    if (!player.isOpen) return;
    player.music.reset(Mix_LoadMUS(path.c_str()));
    if (!player.music || Mix_PlayMusic(player.music.get(), loop ? kForever : 1) != 0)
        log::warn("cannot play {}: {}", file, Mix_GetError());
}

void Audio::stopMusic() {
    player.music.reset();
    player.musicFile.clear();
    player.isPaused = false;
}

void Audio::pauseMusic() {
    player.isPaused = true;
    if (player.isOpen) Mix_PauseMusic();
}

void Audio::resumeMusic() {
    player.isPaused = false;
    if (player.isOpen) Mix_ResumeMusic();
}

bool Audio::isMusicPlaying() {
    return !player.musicFile.empty() && !player.isPaused && (!player.isOpen || Mix_PlayingMusic());
}

const std::string& Audio::currentMusic() {
    return player.musicFile;
}

void Audio::playEffect(const std::string& file, bool loop) {
    const std::string path = locate(file);
    if (path.empty()) return;
    player.effectFile = file;
    if (!player.isOpen) return;
    const auto [entry, isNew] = player.effects.try_emplace(path);
    if (isNew) entry->second.reset(Mix_LoadWAV(path.c_str()));
    if (entry->second)
        Mix_PlayChannel(kEveryChannel, entry->second.get(), loop ? kForever : 0);
    else if (isNew)
        log::warn("cannot play {}: {}", file, Mix_GetError());
}

void Audio::stopAllEffects() {
    player.effectFile.clear();
    if (player.isOpen) Mix_HaltChannel(kEveryChannel);
}

const std::string& Audio::lastEffect() {
    return player.effectFile;
}

void Audio::setMusicVolume(float volume) {
    if (player.isOpen) Mix_VolumeMusic(mixerVolume(volume));
}

void Audio::setEffectsVolume(float volume) {
    if (player.isOpen) Mix_Volume(kEveryChannel, mixerVolume(volume));
}

}  // namespace engine
