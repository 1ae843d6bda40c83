/*
 * Builds, resets and empties the state of a running game. `init` sizes the lists from the loaded
 * constants; `InitHistory` then starts a new game by clearing the old one through `InitNoHisData`
 * and `FreeHisData`, building the generals and resetting the scene with `InitSceneData`. The rest
 * gives access to variables, settings and bought rounds.
 */
#include "state/History.h"

#include "app/Chess.h"
#include "battle/MapElem.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "pay/QvAccountBuy.h"
#include "script/ScriptConfigOwnForce.h"
#include "state/HistoryActor.h"
#include "state/history/KeptPictures.h"
#include "state/history/WorldBossBattle.h"

namespace {

constexpr int kLastBuyableRound = 999;

// Gives the list one entry for each place in the player's army, whatever its size was before. A
// negative constant gives an empty list.
void fillSortieList(std::vector<int16_t>& list, int16_t value) {
    list.assign(std::max(modConst->MAX_OWN_ARMY_NUM, 0), value);
}

}  // namespace

History::History() : world_boss_battle(std::make_unique<WorldBossBattle>()) {
    array_50.fill(-1);
}

History::~History() = default;

// Needs `modConst` and `qvData` loaded, as both give sizes here. Setting a capacity also empties
// the list.
void History::init() {
    army.setCapacity(modConst->MAX_OWN_ARMY_NUM);
    rede_actors.setCapacity(modConst->MAX_OWN_ARMY_NUM);
    battle_own.setCapacity(modConst->MAX_OWN_ARMY_NUM);
    battle_friend.setCapacity(modConst->MAX_FRIEND_ARMY_NUM);
    battle_enemy.setCapacity(modConst->MAX_ENEMY_ARMY_NUM);
    resetTableSizedLists();
    picturesLeftForLater_ = false;
}

// Two of the sortie lists start at 0 here, but in a new game `InitSceneData` runs later and sets
// all four to -1.
void History::resetTableSizedLists() {
    fillSortieList(force_must, 0);
    fillSortieList(force_forbid, -1);
    fillSortieList(force_list_c, 0);
    fillSortieList(force_list_d, -1);
    consume_goods.clear();
    consume_ability_goods.clear();
    good_acquisition_seid.assign(qvData->dicItem.size(), {});
}

void History::InitNoHisData() {
    chess = Chess::getInstance();
    FreeHisData();
    army.clear();
    resetTableSizedLists();
    battle_flag_a = 255;
    guide_flag = 0;
    base_level = 0;
    goods_receive_keys.fill(-1);
    goods_receive_counts.fill(0);
    m_ownXianRenGoods.clear();
    loadResetImages();
    leavePicturesForLater();
}

bool History::InitHistory() {
    InitNoHisData();

    // Generals read the variables and the scene while they are built, so the old game's go first.
    bool_variables.clear();
    variables.clear();
    game_state = GameState::None;
    game_scene = 0;
    stage_id = -1;
    tower_id = tower_war_id = dispatch_value = 0;
    // The vector gets its full size before any general is initialized, so none of them moves in
    // memory while the others are built.
    actors = std::vector<HistoryActor>(qvData->dicHero.size());
    for (int row = 0; row < std::ssize(actors); ++row) actors[row].init(row);
    // Cleared a second time so that nothing stored while the generals were built reaches the new
    // game.
    variables.clear();
    var_block.fill(0);

    SetMoney(0);
    // Gold belongs to the account, not to the playthrough, so a new game starts with the account's
    // amount, or 0 without an account.
    SetGold(qvData->accountBuy ? qvData->accountBuy->GetGoldNum() : 0);
    gauge = merit_total = merit_points = buyGoodsListCounts = 0;
    used_item_num.clear();

    battle_name.clear();
    chapter_name.clear();
    world_boss_id_list.clear();
    InitSceneData();
    screen_state = free_move = scene_index = save_switch = 0;
    drag_on_press = 1;
    r_script_index = -1;
    r_script_goes_on = 0;
    r_script_goes_on_unknown = false;
    bust_state = {-1, -1, 0, 0, 0};

    duels.clear();
    actor_mark_array.fill(0);
    actor_not_same_flag = false;
    facelift_values.fill(-1);
    battle_counter = -1;
    SetExtraMaxRound(0);

    big_map_pos.fill(0);
    historicalInfoPosPercent.fill(0);
    historicalInfoHeight.fill(0);
    // The new id and the emptied grants belong together: grants kept from the old game would count
    // as already held by this one.
    playthrough_id = newPlaythroughId();
    held_grants.clear();
    return true;
}

// Resets what belongs to a scene or a battle. `battle_own` is not touched here; for a new game
// `FreeHisData` has already emptied it.
void History::InitSceneData() {
    view_x = view_y = 0;
    battle_friend.clear();
    battle_enemy.clear();
    cur_action_side = prev_action_side = Side::Own;
    cur_actor = nullptr;
    battle_value_a = battle_value_b = -1;
    air = air_type = battle_value_c = battle_value_d = 0;
    msg_value_a = msg_value_c = 0;
    msg_value_b = -1;
    bg_id = music_id = -1;
    force_limit = 0;
    force_limit_value = 0;
    for (auto* list : {&force_must, &force_forbid, &force_list_c, &force_list_d}) fillSortieList(*list, -1);
    event_name.clear();
    scene_name.clear();
    scene_text.clear();
    SetCurRound(0);
    SetMaxRound(0);
    ScriptConfigOwnForce::scene_flag = -1;
}

// The pointers and lists that refer to generals are emptied before `actors` destroys the generals
// themselves. `army` is left to the caller.
void History::FreeHisData() {
    cur_actor = target_actor = nullptr;
    actor_list.clear();
    for (ActorList* list : {&rede_actors, &battle_own, &battle_friend, &battle_enemy}) list->clear();
    actors.clear();

    map_elems.clear();
    fog_elems.clear();
    skingood_list.clear();
    actorskin_list.clear();
    goods.clear();
    skillUsedLists.clear();
    tujian_gain.clear();
    historical_infos.clear();
    ptrGkState.clear();
    for (ImageSlots* slots : {&pmapobj_images_a, &pmapobj_images_b, &unit_mov_images, &unit_atk_images,
                              &unit_spc_images, &face_images, &small_face_images, &bust_images})
        kept_pictures::release(*slots);
}

// Looks the variable up without creating it: an unset one reads as 0 and the map does not grow.
int History::peekVar(int number) const {
    const auto found = variables.find(number);
    return found == variables.end() ? 0 : found->second;
}

// Settings live in three places: numbers below 9 in an array, 9 in a field of its own and higher
// ones in a map, where a missing entry reads as 0.
int History::setting(Setting which) const {
    const int number = static_cast<int>(which);
    if (which < Setting::FullScreen) return setting_flag.at(number);
    if (which == Setting::FullScreen) return setting_flag9;
    const auto found = setting_flags_ex.find(number);
    return found == setting_flags_ex.end() ? 0 : found->second;
}

// Settings up to `FullScreen` are cut to 8 bits, so they must lie between -128 and 127. Those in
// the map keep the whole number, which `BlindBoxDay` needs: a day count such as 20000 would not
// fit otherwise.
void History::setSetting(Setting which, int value) {
    const int number = static_cast<int>(which);
    if (which < Setting::FullScreen)
        setting_flag.at(number) = static_cast<int8_t>(value);
    else if (which == Setting::FullScreen)
        setting_flag9 = static_cast<int8_t>(value);
    else
        setting_flags_ex[number] = value;
}

// Rounds outside 1 to 999 are ignored without notice.
void History::AddBuyRound(int round) {
    if (round >= 1 && round <= kLastBuyableRound) bought_rounds.insert(round);
}
