#include "platform/engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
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

/// The mixer library is loaded when the sound is opened: a run without sound, as a headless one is, never maps it,
/// nor the dozen codec libraries that come with it.
struct Mixer {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_LoadWAV) loadEffect;
    decltype(&Mix_FreeChunk) freeEffect;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Volume) volume;
};

template <class Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

/// Null, with SDL's error, when the library or one of its functions is missing. Loaded once, and never unloaded.
const Mixer* mixer() {
    static const std::optional<Mixer> loaded = []() -> std::optional<Mixer> {
        void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        Mixer m{};
        if (library && find(library, "Mix_OpenAudio", m.openAudio) && find(library, "Mix_CloseAudio", m.closeAudio) &&
            find(library, "Mix_AllocateChannels", m.allocateChannels) && find(library, "Mix_LoadMUS", m.loadMusic) &&
            find(library, "Mix_FreeMusic", m.freeMusic) && find(library, "Mix_PlayMusic", m.playMusic) &&
            find(library, "Mix_PauseMusic", m.pauseMusic) && find(library, "Mix_ResumeMusic", m.resumeMusic) &&
            find(library, "Mix_PlayingMusic", m.playingMusic) && find(library, "Mix_VolumeMusic", m.volumeMusic) &&
            find(library, "Mix_LoadWAV", m.loadEffect) && find(library, "Mix_FreeChunk", m.freeEffect) &&
            find(library, "Mix_PlayChannel", m.playChannel) && find(library, "Mix_HaltChannel", m.haltChannel) &&
            find(library, "Mix_Volume", m.volume))
            return m;
        return std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

/// Music and effects exist only while the mixer is loaded.
struct Release {
    void operator()(Mix_Music* music) const { mixer()->freeMusic(music); }
    void operator()(Mix_Chunk* chunk) const { mixer()->freeEffect(chunk); }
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
    player.isOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && mixer() &&
                    mixer()->openAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0;
    if (player.isOpen)
        mixer()->allocateChannels(kEffectChannels);
    else
        log::warn("playing without sound: {}", SDL_GetError());
}

void Audio::close() {
    stopAllEffects();
    stopMusic();
    player.effects.clear();
    if (!std::exchange(player.isOpen, false)) return;
    mixer()->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::playMusic(const std::string& file, bool loop) {
    stopMusic();
    const std::string path = locate(file);
    if (path.empty()) return;
    player.musicFile = file;
    if (!player.isOpen) return;
    player.music.reset(mixer()->loadMusic(path.c_str()));
    if (!player.music || mixer()->playMusic(player.music.get(), loop ? kForever : 1) != 0)
        log::warn("cannot play {}: {}", file, Mix_GetError());
}

void Audio::stopMusic() {
    player.music.reset();
    player.musicFile.clear();
    player.isPaused = false;
}

void Audio::pauseMusic() {
    player.isPaused = true;
    if (player.isOpen) mixer()->pauseMusic();
}

void Audio::resumeMusic() {
    player.isPaused = false;
    if (player.isOpen) mixer()->resumeMusic();
}

bool Audio::isMusicPlaying() {
    return !player.musicFile.empty() && !player.isPaused && (!player.isOpen || mixer()->playingMusic());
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
    if (isNew) entry->second.reset(mixer()->loadEffect(path.c_str()));
    if (entry->second)
        mixer()->playChannel(kEveryChannel, entry->second.get(), loop ? kForever : 0);
    else if (isNew)
        log::warn("cannot play {}: {}", file, Mix_GetError());
}

void Audio::stopAllEffects() {
    player.effectFile.clear();
    if (player.isOpen) mixer()->haltChannel(kEveryChannel);
}

const std::string& Audio::lastEffect() {
    return player.effectFile;
}

void Audio::setMusicVolume(float volume) {
    if (player.isOpen) mixer()->volumeMusic(mixerVolume(volume));
}

void Audio::setEffectsVolume(float volume) {
    if (player.isOpen) mixer()->volume(kEveryChannel, mixerVolume(volume));
}

}  // namespace engine
