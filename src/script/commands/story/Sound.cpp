/*
 * Starts films, sounds and music for scripts. Sounds and music are done in the run that starts
 * them, while a film keeps the command busy until its next run.
 */
#include "app/Sounds.h"
#include "data/ModConst.h"
#include "script/CommandRegistry.h"
#include "script/commands/story/ScriptSoundSet.h"
#include "script/commands/story/StoryCommands.h"
#include "state/History.h"

namespace {

bool usesSoundTable() {
    return modConst->NEW_PLAY_SOUNDS == 1;
}

class ScriptMovieSet : public Command<ScriptCode::MovieSet, params::MovieSet> {
public:
    int HandleScript() override {
        // The second run ends the command, so the film is started once.
        if (tick++ != 0) return kDone;
        ChessPlayVideo(movie);
        return kBusy;
    }
};

class ScriptMusicSet : public Command<ScriptCode::MusicSet, params::MusicSet> {
public:
    int HandleScript() override {
        constexpr int kFirstTrack = 2;
        // Track numbers start at 2, so music 0 is stored and played as 2.
        history->music_id = music + kFirstTrack;
        ChessPlayMp3(history->music_id);
        return kDone;
    }
};

}  // namespace

ScriptSoundSet::ScriptSoundSet(int sound) {
    soundId = static_cast<int16_t>(sound);
    // The mode must suit the player that HandleScript picks by the same test.
    soundMode = usesSoundTable() ? 0 : kSoundOnce;
}

int ScriptSoundSet::HandleScript() {
    if (usesSoundTable())
        playSoundNew(soundId, soundMode);
    else
        playSound_Repeat(soundId, soundMode);
    return kDone;
}

void addSoundCommands(CommandRegistry& registry) {
    registry.add<ScriptMovieSet, ScriptSoundSet, ScriptMusicSet>();
}
