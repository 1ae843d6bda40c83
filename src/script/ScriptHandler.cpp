#include "script/ScriptHandler.h"

#include <algorithm>
#include <filesystem>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "core/CheckedFormat.h"
#include "data/ModConst.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "script/Operands.h"
#include "script/ScriptConfigOwnForce.h"
#include "script/format/CommandLayouts.h"
#include "script/format/StoryParams.h"
#include "state/History.h"

namespace {

using enum ScriptCode;

/// A replay is a straight run of what happened in the battle: no branches, and nothing of the story stage.
// clang-format off
constexpr ScriptCode kUnrecorded[] = {
    BlockEnd, BlockBegin, ChildInfo, Else, TestValue, ForceLimit, TestStartBattle, MenuVisible, SectionEnd, Case,
    LeaveMsgShowOrNot, PaletteSet, TestActorPos, TestActorArea, FreeMove, MapFaceAppear, MapFaceMove,
    MapFaceDisAppear, MapTellInfo, TestActorClicked, TestActorBorder, ClearActor, ActorAppear, ActorTurn,
    TestActorState, MoneyTest, TestArmyCome, TestRound, TestActionSide, TestActorNum, TestVictory, TestFail, Unused68,
    BattleFightEnd, BattleLeaveComform, TestActorNotSame, ChapterName, TestProbality, AskEffects, ActorProperty,
    SkipUncondition, TestValuePlus};
// clang-format on

}  // namespace

bool ScriptHandler::shouldSaveScriptForReplay(int16_t code) {
    return std::ranges::count(kUnrecorded, static_cast<ScriptCode>(code)) == 0;
}

void ScriptHandler::moveTo(int index) {
    pc = index;
    current = index >= 0 && index < listSize() ? (*list)[index].get() : nullptr;
}

void ScriptHandler::rewind() {
    moveTo(0);
    lastJump_ = -1;
}

void ScriptHandler::SetScriptList(int index) {
    // A tap on a general is heard by the story's list that it ran: once the story leaves that list, for the next, for
    // another story or to start one over, the tap is spent, and no later list hears it.
    if (RedeScreen* hub = RedeScreen::find(); hub && &hub->script == this) hub->releaseClickedActor();
    const bool exists = index >= 0 && index < std::ssize(lists);
    listIndex = index;
    list = exists ? lists[index] : nullptr;
    rewind();
    if (!exists || !modConst->EDITION_SECTION_MODE) return;
    sectionEnds = sectionEndLists[index];
    sectionFired = false;
    sectionEndsSet = true;
}

void ScriptHandler::GenerateNewOne() {
    list = std::make_shared<CommandList>();
    rewind();
}

void ScriptHandler::ClearScriptList() {
    list.reset();
    rewind();
}

void ScriptHandler::TestFalse() {
    int depth = 1;
    for (int index = std::max(pc, 0); index < listSize() && depth > 0; ++index) {
        moveTo(index);
        if (current->code == BlockBegin) ++depth;
        if (current->code == BlockEnd) --depth;
    }
}

void ScriptHandler::SkipScript(int serial) {
    if (!list) return;
    const auto found = std::ranges::find(*list, serial, &Script::subScript);
    if (found == list->end()) return;
    const int to = static_cast<int>(found - list->begin());
    if (to <= pc) lastJump_ = pc;
    pc = to - 1;
}

void ScriptHandler::SkipToLastOrder() {
    if (list) pc = listSize() - 1;
}

bool ScriptHandler::goOnFromFirst(ScriptCode code) {
    const int count = static_cast<int>(std::ssize(lists)), from = std::clamp(listIndex, 0, std::max(count - 1, 0));
    for (int step = 0; step < count; ++step) {
        const int index = (from + step) % count;
        const auto found = std::ranges::find(*lists[index], code, [](const auto& command) { return command->code; });
        if (found == lists[index]->end()) continue;
        SetScriptList(index);
        moveTo(static_cast<int>(found - lists[index]->begin()));
        return true;
    }
    return false;
}

bool ScriptHandler::beginsAndEndsAWalk(int index) const {
    if (index < 0 || index >= std::ssize(lists)) return false;
    bool begins = false, ends = false;
    for (const auto& command : *lists[index]) {
        const auto* walk =
            command->code == ScriptCode::FreeMove ? dynamic_cast<const params::FreeMove*>(command.get()) : nullptr;
        if (!walk) continue;
        (walk->freeMove != 0 ? begins : ends) = true;
    }
    return begins && ends;
}

int ScriptHandler::runCommand(Script& command, bool inStory, RedeScreen* screen) {
    const auto keptAlive = list;
    ScriptHandler* outer = std::exchange(running_, this);
    const int result = inStory ? command.HandleRScript(screen) : command.HandleScript();
    running_ = outer;

    if (result < 0) {
        if (command.code != Case) sectionFired = false;
        if (!inStory) command.tick = 0;
    }
    if (const auto scene = std::exchange(pendingScene_, std::nullopt)) LoadRFile(*scene);
    return result;
}

/// True when `pc` is the end of the section whose trigger passed. The list then starts over, so that the other
/// sections see what it changed, unless that was its last section.
bool ScriptHandler::leaveFiredSection() {
    if (!modConst->EDITION_SECTION_MODE || !sectionFired || std::ranges::count(sectionEnds, pc) == 0) return false;
    if (pc != sectionEnds.back()) rewind();
    sectionFired = false;
    return true;
}

std::string& ScriptHandler::runaway() {
    struct Runaway {
        std::string words;
    };
    return engine::immortal<Runaway>().words;
}

std::string ScriptHandler::loopWords() const {
    const bool jumped = lastJump_ >= 0 && lastJump_ < listSize() && (*list)[lastJump_]->code == SkipUncondition;
    if (!jumped) return LL("script_loop_restarts");
    const auto isJump = [](const auto& command) { return command->code == SkipUncondition; };
    const auto jumps = std::ranges::count_if(*list, isJump);
    if (jumps == 1) return LL("script_loop_goto");
    const auto before = std::count_if(list->begin(), list->begin() + lastJump_, isJump);
    return checkedFormat(LL("script_loop_goto_of"), static_cast<int>(before) + 1, static_cast<int>(jumps));
}

void ScriptHandler::warnOfRunaway() const {
    const std::string scene =
        file_.empty() ? std::string("a scene") : std::filesystem::path(file_).stem().string() + ".scene";
    const std::string where = listWords(listIndex), at = loopWords();
    runaway() = checkedFormat(LL("script_loops_without_end"), scene, where, at);
    engine::log::warn(
        "{}: its {} has run {} commands in this tick, none of which waits, and stops at {}: it loops without end",
        file_.empty() ? "a scene" : file_, where, kMostCommandsInATick, at);
}

bool ScriptHandler::RunScript() {
    if (script::replayIsPlaying()) return runPlayback();

    for (int ran = 1; current && pc < listSize(); ++ran) {
        if (ran > kMostCommandsInATick) {
            warnOfRunaway();
            ClearScriptList();
            return false;
        }
        const int result = runCommand(*current, false, nullptr);
        if (result > 0) return true;
        if (result < 0) TestFalse();
        if (!current) return false;
        current->tick = 0;
        if (sectionEndsSet) leaveFiredSection();

        if (replay.mode == BattleReplay::Mode::Recording &&
            shouldSaveScriptForReplay(static_cast<int16_t>(current->code)))
            replay.saveScript(current);

        if (pc >= listSize() - 1) return false;
        moveTo(pc + 1);
    }
    return false;
}

bool ScriptHandler::runPlayback() {
    while (Script* command = replay.getScript(false)) {
        if (runCommand(*command, false, nullptr) > 0) return true;
        command->tick = 0;
        replay.getScript(true);
    }
    Chess::getInstance()->removeAllScreen();
    replay.mode = BattleReplay::Mode::Off;
    history->FreeHisData();
    replay.loadAutoHis();
    return true;
}

void ScriptHandler::initReplayScript() {
    // The placements' records give the own side as it fought, in its order; the save of the battle's start may hold
    // another, or the same in another order.
    history->battle_own.clear();
    for (int16_t code = replay.getNextCmd(); code != -1; code = replay.getNextCmd()) {
        auto command = getScriptByCmd(code);
        if (!command) continue;
        if (!replay.setupScript(command.get())) break;
        replay.addScript(std::move(command));
    }
    if (history->battle_own.empty())
        ScriptConfigOwnForce::chosen = {};
    else
        ScriptConfigOwnForce::keepChosenParty();
}

bool ScriptHandler::RunRScript(RedeScreen* screen) {
    const auto heldByWalkers = [&] {
        return screen->state == RedeScreen::State::Walking && (!current || current->code != ActorMove);
    };
    if (heldByWalkers() || !list) return false;

    for (int ran = 1; !heldByWalkers(); ++ran) {
        if (!current) return finishStoryList(*screen);
        if (ran > kMostCommandsInATick) {
            warnOfRunaway();
            return finishStoryList(*screen);
        }
        const int result = runCommand(*current, true, screen);
        if (!list) return false;
        if (result > 0) return true;
        if (result < 0) TestFalse();
        if (current) current->tick = current->duration = 0;

        if (++pc >= listSize()) return finishStoryList(*screen);
        if (leaveFiredSection()) screen->clickedActor = nullptr;
        moveTo(pc);
    }
    return true;
}

/// True when the story goes on, with the next list or in free walk.
bool ScriptHandler::finishStoryList(RedeScreen& screen) {
    if (modConst->EDITION_SECTION_MODE) sectionFired = false;
    // A free walk left on when the sortie withdrew the menu would run the list again at every tap, with no menu and
    // no battle to offer: the player chose to march, so he marches.
    if (history->free_move != 0 && screen.marching && !screen.menuReady) {
        engine::log::warn(
            "{}: the free walk is still on when the sortie's list ends, which withdrew the menu: the walk "
            "ends here, and the march goes on to the battle",
            file_.empty() ? "a scene" : file_);
        history->free_move = 0;
    }
    const bool freeWalk = history->free_move != 0;
    // A walk whose `end` moved it on runs the list where it now stands at the next tap.
    if (freeWalk && listIndex >= 0 && listIndex < std::ssize(lists) && list != lists[listIndex])
        SetScriptList(listIndex);
    const bool ended = screen.state == RedeScreen::State::Free || (listIndex + 1 >= std::ssize(lists) && !freeWalk);
    const bool stays = screen.state == RedeScreen::State::MenuCountdown && modConst->EDITION_ACTING_PAIRS;

    // Whether the story runs on to the next list of itself, with no tap, as a load resumes it: from a countdown to
    // the menu the next list runs under the menu's taps, and rests there.
    bool goesOn = false;
    if (ended || stays) {
        rewind();
    } else if (freeWalk) {
        screen.state = RedeScreen::State::Free;
        rewind();
    } else {
        SetScriptList(listIndex + 1);
        goesOn = screen.menuReady && screen.state != RedeScreen::State::MenuCountdown;
    }
    history->r_script_index = listIndex;
    history->r_script_goes_on = goesOn;
    // The hub stands for the player: in a free walk, or with the menu offered or on its way.
    using State = RedeScreen::State;
    if (freeWalk ||
        (ended && (screen.menuReady || screen.state == State::MenuCountdown || screen.state == State::Free)))
        tellIfNowhereToGo();
    return !ended;
}
