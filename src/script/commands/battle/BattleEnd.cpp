// Deciding a battle, ending it and paying for it.
#include <algorithm>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/view/effects/BannerTimers.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Clock.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/Units.h"
#include "script/commands/flow/FlowCommands.h"
#include "script/commands/party/GeneralChanges.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/account/cloud/ReplayUploadController.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/battle/BattleEndController.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/Marquee.h"

namespace {

using namespace script;
using std::to_string;

constexpr int kAfterBattle = 0;

/// The row of the stage that the battle is fought for, as it began: a victory's own commands may lead the story on
/// before what its end books and reports is sent.
int battleStage() {
    // Without a battle screen there is no stage kept from the start, so the current scene of the
    // story stands in.
    const BattleScreen* screen = battleScreen();
    return screen ? screen->controler.stage : history->game_scene;
}

// Does nothing when there is no statistics service, so callers need no check of their own.
void reportCompleted() {
    if (StatConfig* service = StatConfig::getInstance())
        service->onCompletedMission(ScriptHandler::sceneFileName('S', battleStage()));
}

void reportFailed(const std::string& reason) {
    if (StatConfig* service = StatConfig::getInstance())
        service->onFailedMission(ScriptHandler::sceneFileName('S', battleStage()), reason);
}

/// Gives the seconds that count as the battle's length.
int bookBattleTime() {
    // Entered at 1000, last saved at 1400 and ended at 1600, a battle adds 600 - 400 = 200 to
    // battleSeconds and gives 400. Without a save since it began, it adds 600 and gives 600.
    qvData->battleEndTime = engine::Clock::nowSeconds();
    qvData->battleSeconds += static_cast<int>(qvData->battleEndTime - qvData->battleEnterTime);
    if (!qvData->savedSinceBattle) return static_cast<int>(qvData->battleEndTime - qvData->battleEnterTime);
    qvData->battleSeconds += static_cast<int>(qvData->battleEnterTime - qvData->lastSaveTime);
    return static_cast<int>(qvData->lastSaveTime - qvData->battleEnterTime);
}

class ScriptBattleFail : public Command<ScriptCode::BattleFail> {
public:
    int HandleScript() override {
        // Only marks the battle as lost. The defeat itself is played when ScriptBattleEnd reads
        // winFlag, so this command has to run before that one.
        if (BattleScreen* screen = battleScreen()) screen->winFlag = 0;
        KQDa::onEvent("S-loss", {{"p0", to_string(battleStage())}});
        return kDone;
    }
};

/// The battle counts as won unless ScriptBattleFail has run.
class ScriptBattleEnd : public Command<ScriptCode::BattleEnd> {
public:
    int HandleScript() override {
        BattleScreen* screen = battleScreen();
        if (!screen) return kDone;
        MenuBarController_xv_yv* menuBar = MenuBarController_xv_yv::getInstance();
        if (menuBar->viewIsVisible()) menuBar->setViewVisible(false);

        // Time and custom texts are dealt with ahead of the branches, so they apply to tower
        // battles, victories and defeats alike.
        bookBattleTime();
        dropCustomTexts();
        // A tower battle leaves here whatever winFlag says, and before trusteeMode is reset.
        if (history->battle_mode == BattleKind::Tower) return HandleTowerScript(*screen);
        qvData->trusteeMode = 0;
        return screen->winFlag ? win(screen->controler) : lose(screen->controler);
    }

    // On a story screen the same code ends no battle but moves the script's position: it may skip
    // to the last order, and with free_move set it also picks the list to walk on to.
    int HandleRScript(RedeScreen* screen) override {
        if (!screen) return kDone;
        if (ScriptHandler::endsAStorysList(code, modConst->D_SCENE_END != 0)) screen->script.SkipToLastOrder();
        ScriptHandler& story = screen->script;
        if (history->free_move != 0)
            story.listIndex = ScriptHandler::walkListAfter(code, story.listIndex, static_cast<int>(story.lists.size()));
        return kDone;
    }

private:
    // Packs two numbers into one checkpoint: numeral 2 and scene 35 give 20035. Scenes have to
    // stay below 10000 for the two to remain distinct.
    static constexpr int kScenesPerNumeral = 10000;

    /// Names and biographies that a script gave hold for one battle.
    static void dropCustomTexts() {
        // The texts live in the generals' own records, which outlast the battle, so without this a
        // name given for one battle would show up in the next.
        for (HistoryActor* actor : history->battleActors())
            for (std::string* text :
                 {&actor->customName, &actor->customJobName, &actor->customInfo, &actor->customJobInfo})
                text->clear();
    }

    // Shared by ordinary victories and all tower battles. It switches the state and points the
    // script handler at the victory list, whose commands then carry the battle on; a replay
    // uploads no achievements.
    static void startVictoryScene(BattleControler& controller) {
        controller.state = BattleState::Victory;
        controller.scriptHandler.SetScriptList(ScriptHandler::kVictoryList);
        if (!replayIsPlaying()) AchievementsManager::getInstance()->uploadAllAchievements(kAfterBattle);
    }

    static int win(BattleControler& controller) {
        startVictoryScene(controller);
        // Stage and round are copied first, so the reports below keep the battle's own numbers
        // after game_scene has moved on.
        const int scene = controller.stage, round = history->GetCurRound();
        // The recording is closed only if one is running, and its result goes straight to the
        // upload together with the checkpoint and the round.
        if (replay.mode == BattleReplay::Mode::Recording) {
            const int checkpoint = history->var(Var::StageNumeral) * kScenesPerNumeral + scene;
            ReplayUploadController::getInstance()->setUploadInfo(replay.stopSaveReplay(), checkpoint,
                                                                 history->var(Var::ReplayMode), round);
        }
        // Counts by hit points alone, so an own unit that is hidden but alive is included.
        const auto alive =
            std::ranges::count_if(history->battle_own, [](auto* actor) { return actor->GetCurHp() > 0; });
        KQDa::onEvent("S-win", {{"p0", to_string(scene)}});
        KQDa::onEvent("S-win-turn", {{"p0", to_string(scene)}, {"p1", to_string(round)}});
        KQDa::onEvent("S-win-alive", {{"p0", to_string(scene)}, {"p1", to_string(alive)}});
        // Watching a replay must not advance the player's story.
        if (!replayIsPlaying()) ++history->game_scene;
        updateEgg();
        return kBusy;
    }

    /// A story battle that is recorded has the save of its start, from which it can be fought again.
    static bool mayBeFoughtAgain() {
        // Asks for a running recording, a story battle and no challenge, all three together. In a
        // challenge the answer is always no, so the dialog then has a single button.
        const BattleKind kind = history->battle_mode;
        return replay.isRecording() && (kind == BattleKind::None || kind == BattleKind::Ordinary) &&
               history->var(Var::InChallenge) != 1;
    }

    static int lose(BattleControler& controller) {
        controller.state = BattleState::Defeat;
        // Worked out now and copied into the closure, because the player may answer after
        // replay.mode has been switched to Off at the end of this method.
        const bool again = mayBeFoughtAgain();
        // A challenge has kept the story that it left, so a lost one goes back there as a won one does, rather than
        // to the title.
        const auto leave = [battle = controller.lifetime.watch(), &controller,
                            again](ComformScreenController::EventType answer) {
            // The closure holds controller by reference and can outlive the battle, so it touches
            // controller only behind this check of the watched lifetime.
            if (battle && history->var(Var::InChallenge) == 1) {
                controller.resultPending = 0;
                controller.state = BattleState::AfterVictory;
                return;
            }
            // If fightAgain fails, the code falls through and leaves for the title, just as it
            // does when the player declines.
            if (again && answer == ComformScreenController::CONFIRM && replay.fightAgain()) return;
            // The automatic save holds the battle's last turn, which is lost; the title's Load offers its first
            // turn in its place.
            replay.putBackFirstSave();
            Chess::getInstance()->ExitToLogo();
            Marquee::getInstance()->show(false);
        };
        // The question says where each of its buttons leads.
        const char* question = history->var(Var::InChallenge) == 1 ? "challenge_lost"
                               : again                             ? "shifouzailaiyici"
                                                                   : "battle_lost";
        ComformScreenController* dialog = ComformScreenController::getInstance();
        // Two buttons appear only when `again` is true, the same value that the closure tests;
        // with one button every answer outside a challenge leads to the title.
        dialog->setDeterminMenueStyle2(
            LL(question), leave, again ? ComformScreenController::TWO_BUTTONS : ComformScreenController::ONE_BUTTON);
        dialog->show(true);
        ChessStopMp3();

        const std::string scene = to_string(controller.stage);
        KQDa::onEvent("S-loss", {{"p0", scene}});
        KQDa::onEvent("S-loss-turn", {{"p0", scene}, {"p1", to_string(history->GetCurRound())}});
        replay.mode = BattleReplay::Mode::Off;
        // The command is finished while the dialog is still open. What follows depends on the
        // answer and happens in `leave`.
        return kDone;
    }

    /// A lost floor also goes through the victory scene; only the service is told the difference.
    static int HandleTowerScript(BattleScreen& screen) {
        if (modConst->MP_CALC_REFRESH == 1)
            for (HistoryActor& actor : history->actors) actor.goodEffectDone = false;
        startVictoryScene(screen.controler);
        ++history->game_scene;
        updateEgg();
        // battleStage takes the stage from the screen's controler and not from game_scene, so the
        // increment above does not shift what is reported.
        reportCompleted();
        // Set before the reward is asked for, since the request passes it on: 1 for a won floor, 0
        // for a lost one.
        history->tower_value = screen.winFlag ? 1 : 0;
        if (!replayIsPlaying())
            screen.controler.getRewardItemAfterTower(history->tower_id, history->tower_war_id, history->tower_value);
        return kBusy;
    }
};

/// What the reports of a victory and a defeat share.
analytics::Properties battleReport(int dungeonId) {
    // Building a report is not a pure read: it also books the battle time and may raise maxArmyNum
    // in qvData.
    const int seconds = bookBattleTime();
    std::vector<std::string> numbers, names;
    for (const int16_t id : history->army) {
        // Forbidden generals are skipped before the limit is tested, so they use up no place. With
        // a limit of 3 and an army of 4, 7, 9, 12 where 7 is forbidden, the report lists 5, 10 and
        // 13, as ids are sent counting from 1.
        if (std::ranges::count(history->force_forbid, id) > 0) continue;
        if (std::ssize(numbers) >= modConst->MAX_OWN_ARMY_NUM) break;
        numbers.push_back(to_string(id + 1));
        names.push_back(qvData->getNameFromHeroID(id + 1));
    }
    // Compares the whole army, including forbidden generals and those beyond the limit above.
    qvData->maxArmyNum = std::max(qvData->maxArmyNum, history->army.size());

    const char* type = history->battle_mode == BattleKind::WorldBoss ? "世界BOSS"
                       : history->var(Var::InChallenge) == 1         ? "挑战关卡"
                                                                     : "剧情关卡";
    // The lap is stored counting from 0 and sent counting from 1, so a first playthrough is
    // reported as lap 1.
    return {{"dungeon_type", type},
            {"current_lap", history->var(modConst->VAR_CYCLE) + 1},
            {"dungeon_id", to_string(dungeonId)},
            {"diffculty_choose", to_string(history->var(modConst->VAR_DIFFICULTY))},
            {"hero_num_actually", numbers.size()},
            {"hero_list", numbers},
            {"hero_name", names},
            {"dungeon_round", history->GetCurRound()},
            {"dungeon_time", seconds}};
}

// A negative id stands for a battle without a leader and gives null, so both tests check for null
// before they ask whether he has left.
HistoryActor* leader(int id) {
    return id >= 0 ? history->FindBattleActor(id) : nullptr;
}

class ScriptTestVictory : public Command<ScriptCode::TestVictory> {
public:
    int HandleScript() override {
        const HistoryActor* chief = leader(history->battle_value_a);
        // Won when the enemy leader has left or when no enemy is visible. An empty enemy list also
        // satisfies all_of, so a battle without enemies counts as won.
        const bool won = (chief && hasLeft(*chief)) ||
                         std::ranges::all_of(history->battle_enemy, [](auto* enemy) { return isHidden(*enemy); });
        // Saving progress, reporting and dropping effects below happen only once the test has
        // passed; a failed test changes none of them.
        if (conclude(won) != kDone) return kFailed;

        if (!replayIsPlaying()) {
            // Stages are counted from 0 in battleStage and from 1 in the tasks, the report and
            // isFirstClear, hence the same + 1 in all three.
            qvData->saveTaskProgressByType(kClearStageTask, battleStage() + 1, 1, 0, false);
            qvData->checkVariable();
            qvData->updateTaskDataToServer();
        }
        analytics::Properties report = battleReport(battleStage() + 1);
        report["is_first_clear"] = isFirstClear();
        report["client_version"] = kClientVersion;
        analytics::post("battle_victory", std::move(report));
        dropAcquiredEffects();
        return kDone;
    }

private:
    static constexpr int kClearStageTask = 7, kClientVersion = 1211;
    enum Dropping { kOfThoseWhoFought = 1, kOfAll = 2, kOfAllThoroughly = 3 };

    /// Whether the stage that the victory clears had been reached and never cleared before.
    static bool isFirstClear() {
        // A stage that is not in the list is no first clear, and neither is one in any state other
        // than kReached.
        const auto stage = std::ranges::find(history->ptrGkState, battleStage() + 1, &GkState::gkid);
        return stage != history->ptrGkState.end() && stage->openState == GkState::kReached;
    }

    static void dropAcquiredEffects() {
        // Rule 1 clears the effects of the three sides' units, rules 2 and 3 both clear those of
        // every general, and any other value keeps them all.
        const int rule = modConst->delete_72_stunts;
        if (rule == kOfThoseWhoFought)
            for (const Side side : {Side::Enemy, Side::Friend, Side::Own})
                for (HistoryActor* actor : history->sideList(side)) actor->clearAcquisitionSeid();
        if (rule == kOfAll || rule == kOfAllThoroughly)
            for (HistoryActor& actor : history->actors) actor.clearAcquisitionSeid();
    }
};

class ScriptTestFail : public Command<ScriptCode::TestFail> {
public:
    int HandleScript() override {
        // The round limit is tested first. If it has run out, the leader is not looked at, so a
        // single reason is reported for the defeat.
        if (conclude(isOutOfRounds() || leaderHasLeft()) != kDone) return kFailed;
        analytics::post("battle_failed", battleReport(battleStage()));
        return kDone;
    }

private:
    /// A limit below 1 is no limit.
    static bool isOutOfRounds() {
        const int limit = history->GetMaxRound();
        // The last allowed round can still be played to its end: with a limit of 20 the test fails
        // in round 20 and passes in round 21.
        if (limit < 1 || limit >= history->GetCurRound()) return false;
        reportFailed("maxround");
        return true;
    }

    static bool leaderHasLeft() {
        const HistoryActor* chief = leader(history->battle_value_b);
        if (!chief) return false;
        const bool left = hasLeft(*chief);
        if (left) reportFailed("ownskipperdead");
        // Runs whenever there is an own leader, whether or not he has left; the answer was taken
        // beforehand and is not affected.
        if (BattleScreen* screen = battleScreen()) screen->eggs.showEggs(EggsCase::LowHp);
        return left;
    }
};

class ScriptSetBattleBonus : public Command<ScriptCode::SetBattleBonus, params::SetBattleBonus> {
public:
    int HandleScript() override {
        BattleScreen* screen = battleScreen();
        // Pays on the first call only. A later call finds tick above 0 and finishes, so money and
        // items are not given twice.
        if (!screen || tick++ != 0) return kDone;

        choujinNum = bonusMoney + baseMoney();
        history->SetMoney(-1, choujinNum);
        // A braced list is evaluated from left to right, so the items are granted in script order,
        // and each grant fills its own place in the shown copies. An entry is null when its item
        // is not valid.
        battleBonusGood = {grant(0, item1), grant(1, item2), grant(2, item3)};

        BattleEndController* popup = BattleEndController::getInstance();
        popup->show(true);
        popup->addParent(ChessApplication::getInstance()->getSceneBySelf());
        if (!replayIsPlaying()) uploadGame();
        // equippedActors is filled by ScriptSetEnemyGoods. Gear handed out there for the battle is
        // removed again, except from units of the player's colour.
        for (HistoryActor* actor : screen->equippedActors)
            if (actor->colorSide != Side::Own) takeBackItems(*actor);

        screen->fill<BattleBonus>(screen->bannerPanel, choujinNum, BattleScreen::kBanner, battleBonusGood[0],
                                  battleBonusGood[1], battleBonusGood[2]);
        reportCompleted();
        return kBusy;
    }

private:
    static constexpr int kFreeLevels = 7, kMoneyPerLevel = 100, kVariantTopLevel = 40, kMostItemSteps = 10;

    static int baseMoney() {
        // The money follows the first general in the list: level 30 gives (30 + 7) * 100 = 3700,
        // and an empty list gives 700. Under the variant rules level 60 counts as 40 and gives
        // 4700.
        int level = history->actors.empty() ? 0 : history->actors.front().GetActorLv();
        if (modConst->EDITION_VARIANT_RULES) level = std::min(level, kVariantTopLevel);
        return (level + kFreeLevels) * kMoneyPerLevel;
    }

    /// Gives what to show for the item: a copy that stays valid whatever becomes of the item itself.
    static HistoryGood* grant(int place, int16_t item) {
        // Static, because the caller keeps pointers to the entries after this method has returned.
        // The next bonus overwrites them, and `place` has to be 0, 1 or 2.
        static std::array<HistoryGood, 3> shown;
        // Checked before and after the step is applied, as the shift can push a valid item out of
        // range. With OLD_GOOD_NUM at 200, step 2 turns item 5 into 405; a step outside 1 to 10
        // changes nothing.
        if (!qvData->dicItem.inRange(item)) return nullptr;
        const int step = history->var(Var::ListPlaceOrItemStep);
        if (step >= 1 && step <= kMostItemSteps) item = static_cast<int16_t>(item + modConst->OLD_GOOD_NUM * step);
        if (!qvData->dicItem.inRange(item)) return nullptr;

        HistoryGood& good = shown[place] = HistoryGood(item, -1);
        // Consumables are booked as a count of one more, everything else as a piece of its own.
        if (qvData->dicItem[item].useItem == 1)
            history->setConsumeGoodNum(item, 1, 0);
        else
            history->addGood(good);
        return &good;
    }

    static void uploadGame() {
        StoreManager* store = StoreManager::getInstance();
        if (store->storePermission(PERMISSION_UPLOAD)) store->uploadRunningGame(SaveSlot::Auto);
    }

    static void takeBackItems(HistoryActor& actor) {
        takeOff(actor, GearSlot::Weapon);
        for (const GearSlot slot : {GearSlot::Coat, GearSlot::Assist}) {
            // Runs while the slot still holds its item; after SetGoodID(-1) the slot no longer
            // tells which item was worn.
            actor.clearTempHP_MP(static_cast<int>(slot));
            gear(actor, slot).SetGoodID(-1);
        }
    }
};

}  // namespace

void addBattleEndCommands(CommandRegistry& registry) {
    registry.add<ScriptBattleEnd, ScriptBattleFail, ScriptTestVictory, ScriptTestFail, ScriptSetBattleBonus>();
}
