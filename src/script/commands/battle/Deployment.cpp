// Putting the three sides on the field, and arming them.
#include "script/commands/battle/Deployment.h"

#include <algorithm>
#include <utility>

#include "battle/BattleScreen.h"
#include "battle/ai/AiCodes.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "script/CommandRegistry.h"
#include "script/ScriptConfigOwnForce.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/Units.h"
#include "script/commands/party/GeneralChanges.h"

namespace script {

// battle_value_d is stored by ScriptSetBattleValue and can be negative: with a base level of 20
// and a value of -3, units start from level 17.
int scriptLevel() {
    constexpr int kFixedLevel = 50;
    return history->battle_value_d + (modConst->EDITION_FIXED_LEVEL ? kFixedLevel : history->base_level);
}

// The script's grade counts only where acting pairs are on, ZHIYE_AI is 0 and the grade is not
// negative. Otherwise the general's present grade is used.
void chooseJobGrade(HistoryActor& actor, int forced) {
    const bool isForced = modConst->EDITION_ACTING_PAIRS && modConst->ZHIYE_AI == 0 && forced >= 0;
    actor.pendingJobStep = static_cast<int16_t>(isForced ? forced : actor.GetActorJobGrade());
}

void takePosition(HistoryActor& actor, Side side, int x, int y, int facing) {
    // The start cell is set along with the current one, so the two agree when the battle begins. A
    // negative facing means facing down.
    actor.startX = static_cast<int16_t>(actor.x = static_cast<uint16_t>(x));
    actor.startY = static_cast<int16_t>(actor.y = static_cast<uint16_t>(y));
    actor.direction = static_cast<int16_t>(facing < 0 ? kFaceDown : facing);
    actor.actionPose = ViewState::Standing;
    actor.turn.actionFinished = 0;
    actor.counters.deathShown = 0;
    actor.side = side;
}

}  // namespace script

namespace {

using namespace script;

constexpr int kAllDefaults = kDefaultWeapon | kDefaultCoat | kDefaultAssist;

/// A general put outside the map would be out of sight and out of reach, and could never be beaten. The bake refuses
/// such a scene; one that comes from elsewhere is told of in the log, and the general stays off the field.
bool fitsTheMap(const HistoryActor& actor, int x, int y) {
    // Without a loaded map there are no bounds to test, so every cell is accepted. On a map 20
    // wide the valid columns are 0 to 19.
    const bool fits = history->map.empty() || (x >= 0 && y >= 0 && x < history->map_width && y < history->map_height);
    if (!fits)
        engine::log::warn(
            "scene {}: {} (general {}) is placed on {} {}, outside the {} by {} map, and stays off the field",
            history->game_scene, qvData->getNameFromHeroID(actor.actorId + 1), actor.actorId + 1, x, y,
            history->map_width, history->map_height);
    return fits;
}

/// Lists and places the general of each entry, and lets `prepare` make it fit to fight.
void deploy(const auto& entries, Side side, auto prepare) {
    for (const auto& entry : entries) {
        HistoryActor* actor = general(entry.actorId);
        // An unknown general or a cell off the map costs only this entry; the next ones are still
        // deployed.
        if (!actor || !fitsTheMap(*actor, entry.column, entry.row)) continue;
        // A full side ends the whole loop, as no later entry could find a place either. The test
        // comes before the general is changed, so one who finds no place is left untouched.
        if (history->sideList(side).full()) return;
        actor->aiMode = entry.aiMode < 0 ? int16_t{AiMode::Aggressive} : entry.aiMode;
        actor->aiTargetId = entry.aiTargetId;
        actor->aiTargetX = static_cast<uint16_t>(entry.aiTargetColumn);
        actor->aiTargetY = static_cast<uint16_t>(entry.aiTargetRow);
        actor->battleState = static_cast<Presence>(std::max<int16_t>(entry.hidden, 0));
        actor->counters.deathShown = 0;
        // Has to come before the skills are updated, as it settles level, grade, gear and position
        // for the calls that follow.
        prepare(*actor, entry);
        actor->UpdateSkills();
        history->LoadBattleActorImage(actor->actorId);
        history->sideList(side).add(actor);
        if (const GKInfoAttr& stage = qvData->dicGk[history->game_scene]; side == Side::Enemy && stage.type_tubian == 1)
            for (const int seid : stage.tubian_seid) actor->learnSeid(seid);
        // Comes last, after gear, skills and the stage's extra effects are in place, so that the
        // unit is filled up with all of them counted.
        fillForTheBattle(*actor);
    }
}

/// Offsets above 50 count downwards.
void giveLevel(HistoryActor& actor, int offset, int cap) {
    constexpr int kLargestOffset = 50;
    // Offset 3 adds 3 levels, 53 takes 3 away, and a negative one counts as 0. The result is then
    // held between 1 and cap: a script level of 2 with offset 55 would be -3 and ends as 1.
    actor.SetActorLv(scriptLevel() + (offset > kLargestOffset ? kLargestOffset - offset : std::max(offset, 0)));
    actor.SetActorLv(actor.GetActorLv() < 1 ? 1 : std::min(actor.GetActorLv(), cap));
}

class ScriptDispatchFriend : public Command<ScriptCode::DispatchFriend, params::DispatchFriend> {
public:
    int HandleScript() override {
        // With dispatch_value set, friends are not placed here; ScriptDispatchEnemy then hands
        // over to DispatchEnemyAddFriend instead of its own deployment.
        if (history->dispatch_value == 0) deploy(entries, Side::Friend, prepare);
        return kDone;
    }

private:
    static void prepare(HistoryActor& actor, const params::FriendEntry& entry) {
        // A friend who belongs to the player's army keeps his level, grade, experience and gear.
        // Anyone else is set up afresh for the battle.
        if (!history->army.contains(actor.actorId)) {
            giveLevel(actor, entry.levelOffset, history->GetMaxActorLevel());
            chooseJobGrade(actor, entry.jobGrade);
            actor.exp = 0;
            actor.InitAbility(false);
            actor.SetDefaultGood(kAllDefaults, false);
        }
        takePosition(actor, Side::Friend, entry.column, entry.row, entry.facing);
        actor.colorSide = Side::Friend;
        // Abilities are worked out once more for everybody, now that gear, side and colour are
        // settled.
        actor.InitAbility(false);
    }
};

class ScriptDispatchEnemy : public Command<ScriptCode::DispatchEnemy, params::DispatchEnemy> {
public:
    int HandleScript() override {
        if (history->dispatch_value != 0)
            DispatchEnemyAddFriend(history->dispatch_value, *this);
        else
            deploy(entries, Side::Enemy, prepare);
        return kDone;
    }

private:
    static void prepare(HistoryActor& actor, const params::EnemyEntry& entry) {
        actor.enemyClass = std::max<int16_t>(entry.assist, 0);
        giveLevel(actor, entry.levelOffset, history->GetMaxEnemyLevel());
        // The minimum is applied after the cap and wins over it: with a cap of 50 and a minimum of
        // 60, the enemy fights at level 60.
        actor.SetActorLv(std::max(actor.GetActorLv(), history->var(Var::MinEnemyLevel)));
        chooseJobGrade(actor, entry.jobGrade);
        takePosition(actor, Side::Enemy, entry.column, entry.row, entry.facing);
        actor.colorSide = Side::Enemy;
        actor.exp = 0;
        actor.InitAbility(false);
        actor.SetDefaultGood(kAllDefaults, false);
    }
};

class ScriptDispatchOwn : public Command<ScriptCode::DispatchOwn, params::DispatchOwn> {
public:
    // Placement means nothing on a story screen, so the command is passed over there.
    int HandleRScript(RedeScreen*) override { return kDone; }

    int HandleScript() override {
        int place = position;
        // Each shift moves the entry on by 16 places: position 3 with shift 2 addresses place 35.
        // A negative shift counts as 0.
        if (history->var(Var::ShiftOwnPlacement) == 1)
            place += kPlacesPerShift * std::max(history->var(Var::OwnPlacementShift), 0);
        HistoryActor* actor = history->battle_own.get(place);
        if (!actor) return kDone;
        if (!fitsTheMap(*actor, column, row)) {
            // Unlike the units in deploy, this general is already in battle_own, so he has to be
            // marked as off the field and not merely skipped.
            actor->battleState = Presence::OffField;
            return kDone;
        }
        actor->x = static_cast<uint16_t>(column);
        actor->y = static_cast<uint16_t>(row);
        actor->direction = facing;
        actor->battleState = static_cast<Presence>(hidden);
        actor->counters.deathShown = 0;
        actor->actionPose = ViewState::Standing;
        actor->side = Side::Own;
        fillForTheBattle(*actor);
        actor->turn.actionFinished = 0;
        actor->aiMode = AiMode::Aggressive;
        actor->UpdateSkills();
        return kDone;
    }

    /// The record also carries the generals that the player chose.
    void saveScript(DMemoryWriter* writer) override {
        // The base record comes first, then the count, then the ids; setScript has to read them in
        // the same order.
        Command::saveScript(writer);
        writer->write(int32_t{history->battle_own.size()});
        for (const HistoryActor* actor : history->battle_own) writer->write(int32_t{actor->actorId});
    }

    bool setScript(DMemoryReader* reader) override {
        int32_t count = 0;
        if (!Command::setScript(reader) || !reader->tryRead(count)) return false;
        onDecoded();
        for (int32_t id = 0; count > 0; --count) {
            if (!reader->tryRead(id)) return false;
            // Ids that no longer lead to a general are passed over, and one already on the list is
            // not added twice, so reading a record into a filled list makes no duplicates.
            HistoryActor* actor = history->actor(id);
            if (actor && !history->battle_own.contains(actor)) history->battle_own.add(actor);
        }
        return true;
    }

private:
    static constexpr int kPlacesPerShift = 16;

    void onDecoded() override {
        // Turns the script's -1 into a real direction at decoding, since HandleScript assigns
        // facing without a check.
        if (facing == -1) facing = kFaceDown;
    }
};

class ScriptSetEnemyGoods : public Command<ScriptCode::SetEnemyGoods, params::SetEnemyGoods> {
public:
    int HandleScript() override {
        HistoryActor* actor = general(actorId);
        if (!actor) return kDone;
        // Items of the three slots share one numbering: weapons start at 0, coats follow at
        // WEAPON_NUM, and assists come after both.
        equip(*actor, GearSlot::Weapon, kDefaultWeapon, weapon, 0, weaponLevel);
        equip(*actor, GearSlot::Coat, kDefaultCoat, coat, modConst->WEAPON_NUM, coatLevel);
        equip(*actor, GearSlot::Assist, kDefaultAssist, assist, modConst->WEAPON_NUM + modConst->COAT_NUM, 1);
        // A default assist that is a normal item is put on again through wear, at level 1.
        if (assist < kNoItemChoice && actor->assist.isNormalGood())
            wear(*actor, GearSlot::Assist, actor->assist.GetGoodID(), 1);
        // Set in the opening, the gear changes the maxima that he fights with, and he enters the battle whole.
        if (history->inBattle())
            actor->UpdataGoodEffect(1);
        else
            fillForTheBattle(*actor);
        // Remembered so that ScriptSetBattleBonus can take the gear back after the victory.
        if (BattleScreen* screen = battleScreen()) screen->equippedActors.push_back(actor);
        return kDone;
    }

private:
    static void equip(HistoryActor& actor, GearSlot slot, int defaultSlot, int choice, int firstItem, int level) {
        // Below kNoItemChoice the slot gets its default, at kNoItemChoice it is emptied, and above
        // it an item is picked. With WEAPON_NUM at 100, a coat choice three above kNoItemChoice
        // gives item 100 + 3 - 1 = 102. An id that dicItem does not know leaves the slot as it
        // was.
        if (choice < kNoItemChoice) return actor.SetDefaultGood(defaultSlot, false);
        if (choice == kNoItemChoice) return takeOff(actor, slot);
        const int id = firstItem + choice - (kNoItemChoice + 1);
        if (const GoodAttr* item = qvData->dicItem.find(id))
            wear(actor, slot, id, level >= 1 ? level : levelFor(*item, actor.GetActorLv()));
    }

    static int levelFor(const GoodAttr& item, int wearerLevel) {
        if (item.isGeneral()) {
            // A general item's level starts over with each class: with a span of 20 and a step of
            // 5, a wearer of level 33 is 13 into his class, and 13 / 5 + 1 gives level 3.
            const int span = modConst->NEW_EQUIPMENT_CLASS;
            const int inClass = wearerLevel - divideOrZero(wearerLevel, span) * span;
            return static_cast<int8_t>(divideOrZero(inClass, modConst->NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL)) + 1;
        }
        // Special items grow with the full level and are capped: with a step of 10, level 33 gives
        // 3 + 1 = 4, or the maximum if that is lower.
        const int steps = static_cast<int8_t>(divideOrZero(wearerLevel, modConst->NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL));
        return std::min(steps + 1, modConst->MAX_SPECIAL_GOOD_LEVEL);
    }
};

}  // namespace

int ScriptConfigOwnForce::HandleScript() {
    // Forced and excluded generals go into one list, because the automatic filling below must pass
    // over both: the forced are added separately, the excluded not at all.
    std::vector<int16_t> named;
    for (const int16_t reference : forced) named.push_back(generalId(reference));
    for (const int16_t reference : excluded) named.push_back(generalId(reference));

    const bool partyChosen = chosen.scene == history->game_scene;
    // The list is rebuilt only on the first run for a scene. A second run in the same scene keeps
    // those already on it and adds to them.
    if (history->game_scene != scene_flag) {
        history->battle_own.clear();
        for (const int16_t id : partyChosen ? chosen.generals : std::vector<int16_t>{})
            if (HistoryActor* actor = history->actor(id); actor && !history->battle_own.contains(actor))
                history->battle_own.add(actor);
    }
    scene_flag = history->game_scene;
    // Forced generals join even when the player has chosen a party, and before the free places are
    // filled from the army.
    for (const int16_t reference : forced)
        if (const HistoryActor* actor = general(reference)) history->AddBattleOwn(actor->actorId);
    // Those whom the player left behind stay behind, however many places are free.
    for (const int16_t id : history->army)
        if (!partyChosen && history->battle_own.size() < maximum && std::ranges::count(named, id) == 0)
            history->AddBattleOwn(id);

    // Called once the list of own units is complete; scriptLevel later builds on base_level.
    history->CalcBaseLevel();
    if (modConst->SPECIAL_CALC_GOOD_LEVEL == 1 && history->var(Var::ScaleItemLevels) > 0)
        history->SpecialCalcBaseLevel();
    return kDone;
}

void ScriptConfigOwnForce::keepChosenParty() {
    // Keeps ids together with their scene and replaces any earlier choice. HandleScript uses the
    // party only while game_scene is still that scene.
    chosen = {history->game_scene, {}};
    for (const HistoryActor* actor : history->battle_own) chosen.generals.push_back(actor->actorId);
}

void addDeploymentCommands(CommandRegistry& registry) {
    registry
        .add<ScriptDispatchFriend, ScriptDispatchEnemy, ScriptConfigOwnForce, ScriptDispatchOwn, ScriptSetEnemyGoods>();
}
