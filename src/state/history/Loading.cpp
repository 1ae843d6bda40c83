/*
 * Brings a saved game back into the game state, in one of two ways. A full load resets the state
 * and rebuilds scene, generals, items, armies and map from the save, with the lent item levels
 * last. A return from a challenge keeps the live army, items and money and lays back the scene,
 * the placing of the generals and the scene flags. The overloads that take a slot alone or raw
 * data go through CheckedSave, while the one with a parser calls restore itself.
 */
#include "battle/BattleControler.h"
#include "battle/MapElem.h"
#include "core/CutText.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "graphics/QVImage.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/KeptPictures.h"
#include "state/history/WorldBossBattle.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/SaveVersion.h"
#include "state/save/StateLinks.h"

namespace {

constexpr const char* kBattlePictures = "img/HM/";
constexpr const char* kStoryPictures = "img/Mmap/";

bool restoreIfRead(std::optional<CheckedSave> save) {
    // An empty optional means that there is no usable save, and then nothing is restored.
    if (save) save->restore();
    return save.has_value();
}

/// What both kinds of restore bring back in the same way.
void restoreScene(History& state, const DSaveHistory& save) {
    linkSceneFields(save, state, Loading{});
    // An older save cannot say whether the story script goes on, so that is marked as unknown.
    state.r_script_goes_on_unknown = save.version < SaveVersion::StoryGoesOn;
    state.event_name = save.event_name;
    state.scene_name = save.scene_name;
    state.battle_name = save.battle_name;
    state.chapter_name = save.chapter_name;
    state.reward_name = save.reward_name;
    state.reward_text_2 = save.reward_text_2;
    state.SetCurRound(save.cur_round);
    state.SetMaxRound(save.max_round);

    state.world_boss_id_list = save.world_boss_id_list;
    state.world_boss_total_hurt = save.world_boss_total_hurt;
    state.world_boss_battle->SetInitParser(save.world_boss_id, save.world_boss_id_list, save.world_boss_total_hurt);
}

void putNamesIntoTitles(History& state) {
    const std::pair<std::string&, int> titles[] = {{state.event_name, History::kTitleBytes},
                                                   {state.scene_name, History::kTitleBytes},
                                                   {state.reward_name, History::kTitleBytes},
                                                   {state.reward_text_2, History::kRewardTextBytes}};
    // The pair holds a reference, so title changes the state's own string although the binding is
    // const.
    for (const auto& [title, width] : titles) {
        qvData->string_replace(title);
        // Cutting comes last because a replacement can lengthen the text.
        title = cutText(title, width - 1);
    }
}

void restorePossessions(History& state, DSaveHistory& save) {
    for (size_t i = 0; i < save.goods.size(); ++i) {
        auto item = std::make_unique<HistoryGood>();
        save.goods[i].copyTo(item.get());
        engine::log::debug("i={} goodid={}", i, item->GetGoodID());
        // Items that are not normal goods are dropped, so positions in goods may differ from those
        // in the save.
        if (item->isNormalGood()) state.goods.push_back(std::move(item));
    }
    BattleControler::refreshOwnDicSkinGoods();
    state.skingood_list.assign(save.skingood_list.begin(), save.skingood_list.end());
    state.actorskin_list.assign(save.actorskin_list.begin(), save.actorskin_list.end());
    // Here true selects reading: the flat list is unpacked into good_acquisition_seid.
    state.getGoodSeid(save.Good_seid, true);
    state.SetMoney(save.money);
}

// Ids that the general table lacks, and whoever finds no room, are left out of the lists.

void restoreList(History& state, ActorList& list, const DSaveHistory::ActorIds& ids) {
    list.clear();
    for (int id : ids) {
        HistoryActor* general = state.actor(id);
        if (general && list.add(general)) state.LoadBattleActorImage(id);
    }
}

void restoreArmies(History& state, const DSaveHistory& save) {
    // The army is added to without being cleared, unlike the lists below, so it has to be empty by
    // now.
    for (int16_t id : save.army) {
        if (state.actor(id) && state.army.add(id)) state.LoadBattleActorImage(id);
    }
    if (state.inStory()) return restoreList(state, state.rede_actors, save.rede_actors);
    restoreList(state, state.battle_own, save.battle_own);
    restoreList(state, state.battle_friend, save.battle_friend);
    restoreList(state, state.battle_enemy, save.battle_enemy);
}

MapElem& addMapElem(History& state, const DSaveMapElem& saved) {
    // Each element is allocated on its own, so the returned reference stays valid while map_elems
    // grows.
    return *state.map_elems.emplace_back(std::make_unique<MapElem>(saved.x, saved.y, saved.kind, saved.param1, -1));
}

void restoreMap(History& state, const DSaveHistory& save) {
    for (const DSaveMapElem& saved : save.map_elems) {
        MapElem& elem = addMapElem(state, saved);
        elem.countdown = saved.param2;
        elem.restoreLand = saved.param3;
        elem.restoreKind = saved.param4;
    }
    for (const DSaveFogElem& saved : save.fog_elems) state.fog_elems.push_back({saved.x, saved.y, saved.kind});

    if (state.inStory()) state.loadMapImage(kStoryPictures);
    if (state.inBattle()) {
        state.loadMapImage(kBattlePictures);
        // Background 1 becomes index 0 here.
        state.GenerateMapArray(state.bg_id - 1);
    }
}

void lendItemLevels(History& state, HistoryActor& general) {
    // The general's effects have to be current, since the bonus is read from them. Calling this
    // twice without taking the levels back lends them twice, up to the raised limit.
    state.addActorWeaponLevelOfSeid(&general);
    state.addActorCoatLevelOfSeid(&general);
}

}  // namespace

bool History::LoadHistory(int slot) {
    return restoreIfRead(CheckedSave::fromSlot(slot));
}

bool History::LoadHistory(std::string_view data, bool challenge) {
    return restoreIfRead(CheckedSave::fromData(data, challenge));
}

bool History::LoadHistory(int slot, DHistoryParser* parser) {
    // A failed read returns before restore, so the running game is not reset for a save that
    // cannot replace it.
    if (!parser->loadSlot(slot)) return false;
    restore(parser, SaveSlot::isChallengeReturn(slot));
    return true;
}

void History::restore(DHistoryParser* parser, bool challenge) {
    if (challenge) return ParseChallenge(parser);
    // Must exist before InitHistory lets the old pictures go and last until ParseHistory has taken
    // its own, which its scope ensures.
    const kept_pictures::Holding oldPictures;
    InitHistory();
    ParseHistory(parser);
}

void History::ParseHistory(DHistoryParser* parser) {
    DSaveHistory& save = *parser->getHistory();
    restoreScene(*this, save);
    linkCampaignFields(std::as_const(save), *this, Loading{});
    // A save from before playthroughs had ids is of the older game's one playthrough, whichever slot holds it and
    // however often it is loaded, as the service counted that game's wins.
    playthrough_id = save.playthrough_id.empty() ? kOlderPlaythrough : save.playthrough_id;
    held_grants.assign(save.grants_held);
    Loading{}(save.consume_goods, consume_goods);
    // This map is derived, not read from the save: it is the part of consume_goods whose items are
    // of the HeldAbility kind.
    consume_ability_goods.clear();
    for (const auto& [itemId, count] : consume_goods) {
        const GoodAttr* item = qvData->dicItemMap.rowOrEmpty(itemId);
        if (item && item->ueid == ItemKind::HeldAbility) consume_ability_goods[itemId] = count;
    }
    scene_text = save.scene_text;
    SetExtraMaxRound(save.extra_max_round);
    // The device's own settings count, not the saved ones.
    qvData->loadSettingFlag();

    putNamesIntoTitles(*this);
    for (DSaveHistoryActor& saved : save.actors) {
        // Generals are filled in place in the table, and a saved id outside it is skipped.
        if (HistoryActor* general = actor(saved.actor_id)) saved.copyTo(general);
    }
    restorePossessions(*this, save);
    restoreArmies(*this, save);
    restoreMap(*this, save);

    for (const DSaveHistoricalInfo& note : save.historical_infos) note.copyTo(&historical_infos.emplace_back());
    ptrGkState.assign(save.ptrGkState.begin(), save.ptrGkState.end());
    skillUsedLists.assign(save.skillUsedLists.begin(), save.skillUsedLists.end());

    for (HistoryActor& general : actors) general.UpdataGoodEffect(1);
    // This is a second loop so that all generals have rebuilt effects before the first level is
    // lent. Saved items come without lent levels, so nothing is taken off first.
    for (HistoryActor& general : actors) lendItemLevels(*this, general);
}

void History::ParseChallenge(DHistoryParser* parser) {
    constexpr int kSceneFlags = 256;
    const DSaveHistory& save = *parser->getHistory();
    restoreScene(*this, save);

    for (const DSaveHistoryActor& saved : save.actors) {
        HistoryActor* general = actor(saved.actor_id);
        if (!general) continue;
        // Just the placing and the pose come from the save; this loop leaves level, equipment and
        // abilities as they are in the live game.
        general->direction = saved.direction;
        general->battleState = static_cast<Presence>(saved.hide);
        general->x = saved.x;
        general->y = saved.y;
        general->actionPose = static_cast<int8_t>(saved.style);
    }
    for (int id : army) LoadBattleActorImage(id);
    if (inStory()) restoreList(*this, rede_actors, save.rede_actors);
    for (const DSaveMapElem& saved : save.map_elems) addMapElem(*this, saved);
    loadMapImage(kStoryPictures);

    // The live items already hold their lent levels, unlike those that come out of a save.
    for (HistoryActor& general : actors) {
        // An item of level 5 with 2 lent goes from 7 to 5 and back to 7; lending without taking
        // off first would count the bonus twice.
        minusActorWeaponLevelOfSeid(&general);
        minusActorCoatLevelOfSeid(&general);
        general.UpdataGoodEffect(1);
        lendItemLevels(*this, general);
    }
    // Setting the variable back to 0 makes the override count once.
    if (int& background = var(Var::ReturnBackground); background != 0) bg_id = std::exchange(background, 0);
    for (int number = 0; number < kSceneFlags; ++number) {
        // Flags 0 to 255 are all written, and one that the save lacks becomes false, so a flag
        // raised since the save was made does not survive.
        const auto saved = save.bool_variables.find(number);
        bool_variables[number] = saved != save.bool_variables.end() && saved->second;
    }
}
