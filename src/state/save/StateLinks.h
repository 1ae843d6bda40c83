/*
 * Pairs the fields of the save's root record with the members of the game state, in two tables
 * that serve both saving and loading. The link object passed in decides the direction: Saving
 * copies from state to record, Loading from record to state. The tables are split so that a caller
 * can restore the scene without touching the campaign. Since each pair is written once, a line
 * added here takes effect in both directions.
 */
#pragma once

#include <span>

#include "state/save/DSaveHistory.h"
#include "state/save/Transfer.h"

// The fields that move unchanged between the root record and the game state.

/// Those that also come back after a challenge.
void linkSceneFields(auto& save, auto& state, auto link) {
    // A plain link assigns when both types are equal and otherwise casts, so a container needs the
    // same type on both sides; arrays of differing types or lengths go through prefix.
    link(save.game_state, state.game_state);
    link(save.game_scene, state.game_scene);
    link(save.stage_id, state.stage_id);
    link(save.r_script_index, state.r_script_index);
    link(save.r_script_goes_on, state.r_script_goes_on);
    link(save.bg_id, state.bg_id);
    link(save.music_id, state.music_id);
    link(save.free_move, state.free_move);
    link(save.gauge, state.gauge);
    link(save.big_map_pos, state.big_map_pos);
    link(save.historicalInfoPosPercent, state.historicalInfoPosPercent);
    link(save.historicalInfoHeight, state.historicalInfoHeight);

    link(save.air, state.air);
    link(save.air_type, state.air_type);
    link(save.battle_value_c, state.battle_value_c);
    link(save.battle_value_d, state.battle_value_d);
    link(save.base_level, state.base_level);
    link(save.cur_action_side, state.cur_action_side);
    link(save.view_x, state.view_x);
    link(save.view_y, state.view_y);
    link(save.world_boss_id, state.world_boss_id);

    link(save.force_limit, state.force_limit);
    link(save.force_limit_value, state.force_limit_value);
    // Copies as many elements as the shorter side has. With 10 on one side and 15 on the other,
    // the last 5 of the longer are neither read nor changed.
    link.prefix(save.force_must, state.force_must);
    link.prefix(save.force_forbid, state.force_forbid);
}

/// Those that only a full load brings back; the bag's counts, which are the state's own, move beside them.
void linkCampaignFields(auto& save, auto& state, auto link) {
    link(save.main_level, state.main_level);
    link(save.store_time, state.store_time);
    link(save.gksR, state.gksR);
    link(save.tujian_gain, state.tujian_gain);
    link(save.variables, state.variables);
    link(save.bool_variables, state.bool_variables);
    link(save.save_switch, state.save_switch);
    link(save.guide_flag, state.guide_flag);
    link(save.battle_flag_a, state.battle_flag_a);
    link.prefix(save.array_50, state.array_50);
    link.prefix(save.setting_flag, state.setting_flag);
    // The record has room for the first half of the pointer slots.
    const auto bytesOf = [](auto& block) {
        // Whichever side is the source may be const, and a const block can only be viewed as
        // read-only bytes. The choice has to be made at compile time, as the two views are
        // different types.
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(block)>>) {
            return std::as_bytes(std::span(block));
        } else {
            return std::as_writable_bytes(std::span(block));
        }
    };
    // Both lengths are counted in bytes here, so the element types of the two blocks need not
    // match.
    link.prefix(bytesOf(save.var_block), bytesOf(state.var_block));

    link(save.battle_mode, state.battle_mode);
    link(save.tower_id, state.tower_id);
    link(save.tower_war_id, state.tower_war_id);
    link(save.dispatch_value, state.dispatch_value);
    link(save.battle_value_a, state.battle_value_a);
    link(save.battle_value_b, state.battle_value_b);
    link(save.msg_value_a, state.msg_value_a);
    link(save.msg_value_b, state.msg_value_b);
    link(save.msg_value_c, state.msg_value_c);
    link(save.highlight_area, state.highlight_area);
    link(save.facelift_values, state.facelift_values);
    link(save.battle_counter, state.battle_counter);

    link(save.m_ownXianRenGoods, state.m_ownXianRenGoods);
    link(save.used_item_num, state.used_item_num);
    link(save.merit_total, state.merit_total);
    link(save.merit_points, state.merit_points);
    link(save.buyGoodsListCounts, state.buyGoodsListCounts);
    // The state keeps one array where the record has two, so the second part starts at
    // kReceivedHalf. The array must have at least that many elements. Keys and counts are cut at
    // the same index, which keeps each key beside its count.
    const auto secondHalf = [](auto& received) { return std::span(received).subspan(DSaveHistory::kReceivedHalf); };
    link.prefix(save.goods_receive_keys_a, state.goods_receive_keys);
    link.prefix(save.goods_receive_keys_b, secondHalf(state.goods_receive_keys));
    link.prefix(save.goods_receive_counts_a, state.goods_receive_counts);
    link.prefix(save.goods_receive_counts_b, secondHalf(state.goods_receive_counts));
}
