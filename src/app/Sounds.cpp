/*
 * Turns sound codes, names and track numbers into files and plays them as effects or on the music
 * channel. Depending on NEW_PLAY_SOUNDS, playSound looks the code up in the player data's
 * dictionary or builds a numbered file name from it. Most entry points test the player's setting
 * themselves, as they can also be called directly.
 */
#include "app/Sounds.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"

using engine::Audio;

namespace {

constexpr int kClick = 0;
/// Long enough to need the music channel.
constexpr int kFanfare = 4;
constexpr int kFire = 19;
constexpr int kFirstSpellSound = 100, kFirstAmbientSound = 200;
constexpr const char* kTitleMusicFile = "title.mp3";

/// The fire was the last numbered sound; it is not started over itself.
bool fire_seted = false;

bool isOn(Setting setting) {
    // Before the history exists, everything that asks here stays silent.
    return history && history->setting_flag[static_cast<int>(setting)] != 0;
}

std::string resolved(const std::string& name) {
    return ChessFile::getResourcePath(name, false, kGameResource);
}

std::string numberedEffect(std::string_view family, int number) {
    // Family "Se" and number 4 give "Sounds/Se04.mp3", or "Sounds/Se04.wav" without JPG support.
    return resolved(fmt::format("Sounds/{}{:02}.{}", family, number, modConst->IS_SUPPORT_JPG ? "mp3" : "wav"));
}

/// Empty when the dictionary has no such sound.
template <class Key, class Member>
std::string dictionarySound(const Key& key, Member member) {
    // Key and member choose the search: a code with id, a text with name. The first match wins.
    const auto found = std::ranges::find(qvData->dicSounds, key, member);
    return found == qvData->dicSounds.end() ? "" : resolved("Sounds/" + found->addr);
}

}  // namespace

void playClickSound() {
    if (modConst && modConst->NEW_PLAY_SOUNDS)
        playSoundNew("CLICK_BUTTON");
    else
        playSound(kClick);
}

void playSound(int code) {
    if (!isOn(Setting::Sound)) return;
    if (modConst->NEW_PLAY_SOUNDS)
        playSoundNew(code);
    else
        playSound_Repeat(code, kSoundOnce);
}

void playSound_Repeat(int code, int repeat) {
    // The fire flag is cleared by another numbered sound, not by the fire's end: 19, 19 plays
    // once, while 19, 0, 19 plays the fire twice.
    if (code < 0 || !isOn(Setting::Sound) || (code == kFire && fire_seted)) return;
    fire_seted = code == kFire;
    // The code's range picks the family, and its start is subtracted: 119 becomes number 19 of
    // "Se_m_", and 205 number 5 of "Se_e_".
    if (code < kFirstSpellSound)
        ChessPlaySound(code);
    else if (code < kFirstAmbientSound)
        ChessPlayMSound(code - kFirstSpellSound);
    else
        ChessPlayESound(code - kFirstAmbientSound, repeat != kSoundOnce);
}

void playSoundNew(int code, int mode) {
    if (code < 0 || !isOn(Setting::Sound)) return;
    // In this mode nothing is played: the running effects are stopped, and the code is not looked
    // up.
    if (mode == kSoundOnce) return Audio::stopAllEffects();
    const std::string file = dictionarySound(code, &SoundManage::id);
    if (file.empty()) return;
    engine::log::debug("playSoundNew {}", file);
    Audio::playEffect(file);
}

void playSoundNew(std::string_view name, int /*mode*/) {
    if (!isOn(Setting::Sound)) return;
    const std::string file = dictionarySound(name, &SoundManage::name);
    if (file.empty()) return;
    // This one sound takes the music channel, played once; the others are effects.
    if (name == "SOUND_BATTLE_START")
        Audio::playMusic(file, false);
    else
        Audio::playEffect(file);
}

void ChessPlaySound(int code) {
    if (!isOn(Setting::Sound)) return;
    if (code == kFanfare)
        Audio::playMusic(numberedEffect("Se", code), false);
    else
        Audio::playEffect(numberedEffect("Se", code));
}

void ChessPlayMSound(int number) {
    if (isOn(Setting::Sound)) Audio::playEffect(numberedEffect("Se_m_", number));
}

void ChessPlayESound(int number, bool looping) {
    // Uses the music channel, since it may loop, but obeys the Sound setting and not Music.
    if (isOn(Setting::Sound)) Audio::playMusic(numberedEffect("Se_e_", number), looping);
}

void ChessPlayMallSound(int number) {
    // Asks no setting here, and the number is not padded: 5 gives "Sounds/Mall_5.mp3".
    Audio::playEffect(resolved(fmt::format("Sounds/Mall_{}.mp3", number)));
}

bool ChessPlayMp3(int code) {
    // The title music plays whatever the Music setting says. For other codes with music off, false
    // is returned before anything is stopped.
    if (code != kTitleMusic && !isOn(Setting::Music)) return false;
    Audio::stopAllEffects();
    Audio::stopMusic();
    if (code == kTitleMusic)
        Audio::playMusic(kTitleMusicFile, true);
    else
        PlayMp3(code);
    return true;
}

void PlayMp3(int track) {
    // Track 7 gives "Musics/07-AudioTrack 07.mp3", the one argument being used twice. A negative
    // track plays nothing, so ChessPlayMp3 with one just leaves silence.
    if (track >= 0 && isOn(Setting::Music))
        Audio::playMusic(resolved(fmt::format("Musics/{0:02}-AudioTrack {0:02}.mp3", track)), true);
}

void StopMp3() {
    // Effects that are still sounding go on.
    Audio::stopMusic();
}

void ChessStopMp3() {
    StopMp3();
}
