/*
 * Plays one piece of music and many effects through SDL_mixer, and keeps the names of what was
 * started. The play calls record the name before they ask whether the device is open, so the
 * queries also answer in a silent run. Everything rests on the one player object: isOpen guards
 * the calls into the mixer, and close() must release music and effects before it shuts the device.
 */
#include "platform/engine/audio/Audio.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/SharedLibrary.h"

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

const Mixer* mixer() {
    // The lookups are chained, so one function that is not found makes the whole load fail rather
    // than leave a null pointer to be called later.
    return SharedLibrary::table<Mixer>("libSDL2_mixer-2.0.so.0", "sound", [](SharedLibrary& library, Mixer& m) {
        return library.find("Mix_OpenAudio", m.openAudio) && library.find("Mix_CloseAudio", m.closeAudio) &&
               library.find("Mix_AllocateChannels", m.allocateChannels) && library.find("Mix_LoadMUS", m.loadMusic) &&
               library.find("Mix_FreeMusic", m.freeMusic) && library.find("Mix_PlayMusic", m.playMusic) &&
               library.find("Mix_PauseMusic", m.pauseMusic) && library.find("Mix_ResumeMusic", m.resumeMusic) &&
               library.find("Mix_PlayingMusic", m.playingMusic) && library.find("Mix_VolumeMusic", m.volumeMusic) &&
               library.find("Mix_LoadWAV", m.loadEffect) && library.find("Mix_FreeChunk", m.freeEffect) &&
               library.find("Mix_PlayChannel", m.playChannel) && library.find("Mix_HaltChannel", m.haltChannel) &&
               library.find("Mix_Volume", m.volume);
    });
}

/// Music and effects exist only while the mixer is loaded.
struct Release {
    // A unique_ptr calls its deleter for a non-null pointer only, and such a pointer came from the
    // mixer, so mixer() is there to be used.
    void operator()(Mix_Music* music) const { mixer()->freeMusic(music); }
    void operator()(Mix_Chunk* chunk) const { mixer()->freeEffect(chunk); }
};

struct Player {
    bool isOpen = false;
    bool isPaused = false;
    std::string musicFile;
    std::string effectFile;
    std::unique_ptr<Mix_Music, Release> music;
    // Keyed by full path. A null value records a file that did not load, so it is neither tried
    // nor reported again until close() clears the map.
    std::map<std::string, std::unique_ptr<Mix_Chunk, Release>> effects;
    std::set<std::string> reportedMissing;
} player;

/// An empty name names no sound: it is neither looked up nor reported.
std::string locate(const std::string& file) {
    if (file.empty()) return {};
    std::string path = FileUtils::fullPathForFilename(file);
    // insert().second is true for the first miss of a name only, so an effect that is asked for
    // again and again is logged once.
    if (path.empty() && player.reportedMissing.insert(file).second) log::warn("missing sound: {}", file);
    return path;
}

int mixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64; values outside 0 to 1 are clamped first.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

void Audio::open() {
    if (player.isOpen) return;
    const Sdl* sdl = engine::sdl();
    // The steps depend on each other from left to right, and the first that fails ends the chain.
    // When SDL itself is not there, no warning is given here, as there is no error text to ask
    // for.
    player.isOpen = sdl && sdl->initSubSystem(SDL_INIT_AUDIO) == 0 && mixer() &&
                    mixer()->openAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0;
    if (player.isOpen)
        mixer()->allocateChannels(kEffectChannels);
    else if (sdl)
        log::warn("playing without sound: {}", sdl->getError());
}

void Audio::close() {
    // Both stops run while isOpen is still true, so the channels are halted before the effects
    // they play are freed. On a closed player only the names and the pause flag are reset.
    stopAllEffects();
    stopMusic();
    player.effects.clear();
    if (!std::exchange(player.isOpen, false)) return;
    mixer()->closeAudio();
    sdl()->quitSubSystem(SDL_INIT_AUDIO);
}

void Audio::playMusic(const std::string& file, bool loop) {
    // The old music ends even when the new file turns out to be missing.
    stopMusic();
    const std::string path = locate(file);
    if (path.empty()) return;
    player.musicFile = file;
    if (!player.isOpen) return;
    player.music.reset(mixer()->loadMusic(path.c_str()));
    // The mixer counts plays here, so 1 means once.
    if (!player.music || mixer()->playMusic(player.music.get(), loop ? kForever : 1) != 0)
        log::warn("cannot play {}: {}", file, sdl()->getError());
}

void Audio::stopMusic() {
    // Mix_FreeMusic halts the music if it is still playing, so no separate halt is needed.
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
    // Without a device there is nothing that could reach its end, so the music counts as playing
    // until it is paused or stopped. With one, the mixer tells when an unlooped piece has run out.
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
    // For a channel the mixer counts the repeats after the first play, so 0 means once, unlike the
    // 1 for music.
    if (entry->second)
        mixer()->playChannel(kEveryChannel, entry->second.get(), loop ? kForever : 0);
    else if (isNew)
        log::warn("cannot play {}: {}", file, sdl()->getError());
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
