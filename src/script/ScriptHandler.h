#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/Script.h"
#include "script/format/BattleParams.h"

struct ActionGain;
class BattleAI;
class History;
class HistoryActor;
class HistoryGood;
class RedeScreen;

using CommandList = std::vector<std::unique_ptr<Script>>;

/// Loads a scene file into command lists and runs one of them, a tick at a time. In a battle it also builds and runs
/// the lists that carry out round starts and actions.
class ScriptHandler {
public:
    /// The lists of a battle file.
    static constexpr int kOpeningList = 0, kEventList = 1, kVictoryList = 2;
    /// A list that runs more commands than this in one tick, none of which waits, loops for ever: it stops there,
    /// with a warning, and the game goes on.
    static constexpr int kMostCommandsInATick = 100000;
    /// Whether a story's command ends the list that it runs in, so that nothing after it in the list runs: its `end`
    /// does where the edition sets D_SCENE_END (`sceneEnd`), and elsewhere the list runs on past it. The bake reads
    /// the stories' roads by the same rule.
    static constexpr bool endsAStorysList(ScriptCode code, bool sceneEnd) {
        return sceneEnd && code == ScriptCode::BattleEnd;
    }
    /// Where a story stands once its command `code` has run in list `list` of `lists`, during a free walk: its `end`
    /// moves the walk on to the next list, where there is one, whose commands the taps then run and where a save made
    /// in the walk resumes, and the walk goes on; any other command, or an `end` in the last list, leaves it where it
    /// is. The bake walks a story's free walks by the same rule.
    static constexpr int walkListAfter(ScriptCode code, int list, int lists) {
        return code == ScriptCode::BattleEnd && list + 1 < lists ? list + 1 : list;
    }

    // ---- Scene files. A malformed file counts as a missing one.

    /// `kind` is 'R' for a story and 'S' for a battle.
    static std::string sceneFileName(char kind, int scene);
    /// Whether the scene has a battle file, though it may read as nothing: a passage, a story without one, has none.
    static bool hasBattle(int scene);
    /// Selects no list. Without the file there is no battle: it halts play, tells the player and returns false.
    bool LoadSFile(int scene);
    /// Selects list 0. Called from a running command, it takes effect when that command returns.
    void LoadRFile(int scene);
    /// With `load` fills `lists`; without, only looks for the player's places and the map. False when malformed.
    bool DecodeScenes(std::string_view data, bool load);
    /// Whether the bytes read as a scene file, as a load reads them; nothing is loaded.
    static bool isSceneFile(std::string_view data);
    /// Fills `dispatchList` and `preScanBackground` from the battle file. False when it places nobody.
    bool GetDispatchInfo(int scene);

    /// Null for a code without a class.
    static std::unique_ptr<Script> getScriptByCmd(int16_t code);

    // ---- Running

    /// True while the battle list has not ended.
    bool RunScript();
    /// True while the story has not ended.
    bool RunRScript(RedeScreen* screen);
    /// The handler whose command is being run, else null.
    static ScriptHandler* running() { return running_; }

    /// From a running command, the new list goes on with its second command.
    void SetScriptList(int index);
    /// Skips to the end of the current block.
    void TestFalse();
    /// The command with that serial number runs next, if the list has it.
    void SkipScript(int serial);
    /// The list ends after the current command.
    void SkipToLastOrder();
    /// The story goes on from the first command of that code in the current list, or else in the first list after it
    /// that has one, or else in the first before it; false, with nothing changed, where none has it.
    bool goOnFromFirst(ScriptCode code);
    /// Whether that list both begins a free walk and ends one, as a walk whose click ends it.
    bool beginsAndEndsAWalk(int index) const;
    /// The list, from 0, as the player and the log read of it: by its number from 1 and the title that the author's
    /// file gives it, where it has one.
    std::string listWords(int index) const;

    // ---- Replays

    void initReplayScript();
    static bool shouldSaveScriptForReplay(int16_t code);

    // ---- Lists made in code

    /// A new, empty list becomes the current one. Fill it with `append`, then `rewind`.
    void GenerateNewOne();
    /// Leaves no current list.
    void ClearScriptList();
    template <class T, class... Args>
    T& append(Args&&... args) {
        if (!list) GenerateNewOne();
        return static_cast<T&>(*list->emplace_back(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Makes the list's first command the current one.
    void rewind();

    // ---- The start of a round. `side` 0 is the own and the friendly side, anything else the enemy.

    void GenerateScriptListActorState(int side, History* state);
    void GenerateScriptListSpecialOccuActorState(int side, History* state);
    void ChangeActorState(HistoryActor* general);
    void ChangeRangeRound(unsigned char side, int count, int mode, HistoryActor* general, HistoryActor** casters);
    void ChangeSpecialOccuActorState(HistoryActor* healer);
    void recoverUnnormalState(HistoryActor* healer, HistoryActor* target);

    // ---- An action

    void GenerateScriptListFromAI(BattleAI& ai);
    void GenerateScriptAttack(ActionGain* gain, HistoryActor* actor);
    void GenerateScriptSkill(ActionGain* gain, HistoryActor* actor);
    void GenerateScriptGood(ActionGain* gain, HistoryActor* actor);
    void GenerateScriptState(ActionGain* gain, HistoryActor* actor);
    void GenerateScriptUseGood(ActionGain* gain);
    void GenerateScriptUpdateGood(HistoryGood* item, int experience, HistoryActor* general);
    void GenerateScriptUpdateGood_ReduceExp(HistoryGood* item, int experience, HistoryActor* general);

    // ---- Special effects

    /// Group 0 holds the generals that the effect touched, group 1 those that receive `stateFlags`.
    void GenerateScriptListAction(int actorId, const std::string& text, int actionState,
                                  const std::map<int, std::vector<HistoryActor*>>& groups, int stateFlags);
    void GenerateScriptListAction(const std::vector<HistoryActor*>& generals, int stateFlags);
    void GenerateScriptListDamage(int seid, const std::map<HistoryActor*, int64_t>& losses);

    /// Shared, so that a command outlives the replacement of its list until it returns.
    std::vector<std::shared_ptr<CommandList>> lists;
    /// In section mode, for each list, where its sections end.
    std::vector<std::vector<int>> sectionEndLists;

    /// The player's places in the battle that was last looked at, in file order.
    std::vector<params::DispatchOwn> dispatchList;
    /// The number of that battle's map picture.
    int preScanBackground = 0;

    int listIndex = 0;
    std::shared_ptr<CommandList> list;
    int pc = 0;
    Script* current = nullptr;
    std::vector<int> sectionEnds;
    /// The trigger test of the running section has passed.
    bool sectionFired = false;
    bool sectionEndsSet = false;

private:
    int listSize() const { return list ? static_cast<int>(list->size()) : 0; }
    void moveTo(int index);
    int runCommand(Script& command, bool inStory, RedeScreen* screen);
    bool runPlayback();
    bool leaveFiredSection();
    bool finishStoryList(RedeScreen& screen);
    void warnOfRunaway() const;
    /// Where the list that runs without end loops, as the author finds it in his file, which numbers no command: at
    /// the goto that jumped back last, among the gotos of its list, or where its sections start it over.
    std::string loopWords() const;
    /// Where the hub stands for the player in a story that has nowhere to go: no battle follows it, nothing in the
    /// lists that the taps may run from here on leads to another scene or the ending, and the menu offers no Return.
    /// The player reads where the story stands, and the one button leads to the title, where he would stand for good
    /// with only Load leading out.
    void tellIfNowhereToGo() const;

    std::optional<int> pendingScene_;
    int lastJump_ = -1;  ///< the command of the current list whose goto jumped back last, since the list began
    std::string file_;   ///< the scene file that was loaded last
    /// What the player reads of the last list that looped without end since a scene loaded: where the game goes on
    /// from the list to a scene file that it cannot find, the loop is the author's mistake, not the files'.
    static std::string& runaway();
    static inline ScriptHandler* running_ = nullptr;
};
