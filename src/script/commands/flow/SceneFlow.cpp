// From one scene to the next: the sortie's rules, the menu, chapters and the ending.
#include <algorithm>
#include <span>

#include "app/Chess.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/flow/FlowCommands.h"
#include "script/format/FlowParams.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"

namespace {

// Sets how many generals may go on the sortie, who must go and who may not. The two lists are
// added to, not replaced, so earlier entries stay.
class ScriptForceLimit : public Command<ScriptCode::ForceLimit, params::ForceLimit> {
public:
    int HandleRScript(RedeScreen*) override {
        history->force_limit = limitSwitch;
        history->force_limit_value = sortieLimit();
        enlist(forced, history->force_must, true);
        enlist(barred, history->force_forbid, false);
        return kDone;
    }

private:
    static constexpr int kUsualMost = 16;

    // The script's number is cut to 16, so 20 gives 16. With ShiftOwnPlacement at 1 and
    // LargeSortieLimit above 16, that variable takes its place even when the script asked for
    // fewer.
    int sortieLimit() const {
        int most = std::min(limit, kUsualMost);
        if (history->var(Var::ShiftOwnPlacement) == 1 && history->var(Var::LargeSortieLimit) > kUsualMost)
            most = history->var(Var::LargeSortieLimit);
        // In these modes the number goes out as it is, even when it is 0 or larger than the army.
        if (modConst->EDITION_STRICT_SCRIPTS || modConst->EDITION_BUST_PORTRAITS || modConst->LIMIT_MAX_ARMY_AI)
            return most;
        // Otherwise the limit counts if the switch is on and it lies between 1 and one less than
        // the army. With 10 generals, 6 gives 6, while 0 or 12 gives 10.
        return limitSwitch != 0 && most > 0 && most < history->army.size() ? most : history->army.size();
    }

    /// The roster reset fills the lists with zeros. With `zerosAreFree`, only the first of them is general 0.
    static void enlist(std::span<const int16_t> generals, std::vector<int16_t>& list, bool zerosAreFree) {
        // With `zerosAreFree`, {0, 0, -1} and the generals 7 and 8 become {0, 7, 8}: the first 0
        // is kept as general 0, the second is a free slot. Generals left over when the list ends
        // are dropped.
        bool seenZero = false;
        for (int16_t& entry : list) {
            if (generals.empty()) return;
            // The exchange runs only for an entry of 0, so a -1 does not count as the first zero.
            const bool free = entry == -1 || (zerosAreFree && entry == 0 && std::exchange(seenZero, true));
            if (!free) continue;
            // A general already in the list is not entered twice, but he still uses up the slot:
            // {7, -1, -1} with 7 and 8 becomes {7, -1, 8}.
            if (std::ranges::count(list, generals.front()) == 0) entry = generals.front();
            generals = generals.subspan(1);
        }
    }
};

class ScriptMenuVisible : public Command<ScriptCode::MenuVisible, params::MenuVisible> {
public:
    int HandleRScript(RedeScreen*) override {
        MenuBarController::getInstance()->setHideHorizontal1ButtonData(visible == 0);
        // Hiding ends here: the item levels and the event below belong to showing the menu.
        if (visible == 0) return kDone;
        if (modConst->SPECIAL_CALC_GOOD_LEVEL == 1 && history->var(Var::ScaleItemLevels) > 0)
            history->SpecialCalcBaseLevel();
        KQDa::onEvent("R-prepare-in");
        return kDone;
    }
};

class ScriptChapterName : public Command<ScriptCode::ChapterName, params::ChapterName> {
public:
    int HandleRScript(RedeScreen* screen) override {
        // The first tick sets up the screen and the length of the wait, and later ticks just
        // count. `duration` has to be set before the comparison with `tick` below.
        if (tick == 0) {
            duration = kCaptionTicks;
            screen->chapterIndex = chapterIndex;
            screen->chapterName = caption;
            screen->state = RedeScreen::State::Script;
            // Released before the new image is assigned, so that the release cannot touch it.
            history->releaseMapImages();
            history->map_image = CreateGlobalImage("Logo/7");
        }
        // The caption goes at tick 100, while the chapter's index and the image stay.
        if (tick == duration) screen->chapterName.reset();
        return keepWaiting();
    }

private:
    static constexpr int kCaptionTicks = 100;
};

/// Never done: the script goes no further.
class ScriptGameEnding : public Command<ScriptCode::GameEnding, params::GameEnding> {
public:
    // Outside a story there is no screen to run the ending, so this way can bring up the notice
    // but not the ending itself.
    int HandleScript() override { return HandleRScript(nullptr); }

    int HandleRScript(RedeScreen* screen) override {
        // With IS_STORY_CONTINUE on and StoryComplete still 0, the notice takes the place of the
        // ending, whether there is a screen or not.
        if (modConst->IS_STORY_CONTINUE && history->var(Var::StoryComplete) == 0)
            sayToBeContinued();
        else if (screen)
            screen->gameEnding();
        return kBusy;
    }

private:
    static void sayToBeContinued() {
        // Captures nothing, so it does not depend on the command when the player answers. Only a
        // confirmation leaves for the logo.
        const auto leave = [](ComformScreenController::EventType event) {
            if (event == ComformScreenController::CONFIRM) Chess::getInstance()->ExitToLogo();
        };
        auto* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(LL("storycontinue"), leave, ComformScreenController::ONE_BUTTON);
        dialog->show(true);
    }
};

class ScriptSceneChange : public Command<ScriptCode::SceneChange, params::SceneChange> {
public:
    int HandleScript() override {
        setScene();
        // Gives 1 on the first call and 0 on the second. The scene is set on both, with the same
        // number, because it is worked out from `sceneCode` and not from the scene before.
        return 1 - tick++;
    }

    int HandleRScript(RedeScreen* screen) override {
        if (!namesStory()) return HandleScript();
        // Comes before the log line and the load below, since both read the new `game_scene`.
        setScene();
        // The next story begins without the menu and the march of this one, as if it had said menu no: it offers its
        // own menu, or goes into its battle when it ends.
        MenuBarController::getInstance()->setHideHorizontal1ButtonData(true);
        screen->withdrawMenu();
        screen->marching = false;
        // A walk belongs to the story that began it. Carried on, it would run the next story's first list again at
        // every tap, giving what it gives each time, and no click of that story would be heard.
        if (history->free_move != 0) {
            engine::log::info("the story leaves its free walk for scene {}: the walk ends", history->game_scene);
            screen->leaveFreeWalk();
        }
        // Loaded last, after the menu, the march and the walk of the old story have been cleared
        // from the screen.
        screen->script.LoadRFile(history->game_scene);
        return kDone;
    }

private:
    bool namesStory() const { return sceneCode % 2 != 0; }

    void setScene() const {
        const bool secondSet = history->var(Var::HistoricalNoteMode) == script::kSecondSceneSet;
        // An even code names its half and an odd one, a story, the number after: 4 gives scene 2
        // and 5 gives scene 3. The offset is added on top while HistoricalNoteMode selects the
        // second set.
        history->game_scene = sceneCode / 2 + (secondSet ? script::kSecondSceneSetOffset : 0) + (namesStory() ? 1 : 0);
        updateEgg();
    }
};

class ScriptSwitchSavefile : public Command<ScriptCode::SwitchSavefile, params::SwitchSavefile> {
public:
    int HandleScript() override {
        history->save_switch = lockValue;
        return kDone;
    }
};

}  // namespace

void updateEgg() {
    constexpr int kNeverAgain = 999, kEveryScene = 1000;
    QvAccountBuy* ledger = qvData->accountBuy.get();
    // The order of the tests matters: once the kNeverAgain entry is shown, nothing is removed. The
    // record is written only when the removal reports success, so an ordinary scene change does
    // not save it.
    if (ledger && !ledger->isEggShown(kNeverAgain) && ledger->RemoveEggsList(kEveryScene)) ledger->SavePayRecord(true);
}

void addSceneFlowCommands(CommandRegistry& registry) {
    registry.add<ScriptForceLimit, ScriptMenuVisible, ScriptChapterName, ScriptGameEnding, ScriptSceneChange,
                 ScriptSwitchSavefile>();
}
