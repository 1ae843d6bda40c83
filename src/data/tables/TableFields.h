#pragma once

#include <optional>
#include <string_view>

/// The fields of the game's tables, said once, with what the game reads in each: the game reads no other field of
/// their rows, the bake refuses a row that has another or that holds a value that the game would not read as written,
/// and the hall refuses a module's version for the same, so that a misspelt field or a word where a number belongs
/// stops the bake, or leaves the installed version, instead of reading as 0.
namespace tables {

/// Whether a new game can play from the table with no rows: without generals, stages, jobs or the ground that they
/// walk on, it cannot.
enum class Rows { MayBeNone, Needed };

/// What the game reads from a field: a whole number, text (a list of numbers is text too), or a JSON array that it
/// walks. Anything else in the field reads as 0, as nothing or as no entries.
enum class Kind { Number, Text, List };

struct TableFields {
    /// "dic_gk" for json/dic_gk.json
    std::string_view table;
    /// Separated by blanks, each a whole number unless it is marked: "name$" is text, "scenes[]" an array, and a
    /// field with '!' after it must be in every row, as one by which the game finds the row, which reads as another
    /// row's without it. "hid#1" is the id of a table whose rows the game finds by their place, counted from 1, so
    /// that the n-th row holds n; "itid#0" counts from 0. A field left out, or null, reads as 0, as nothing or as no
    /// entries.
    std::string_view fields;
    Rows rows = Rows::MayBeNone;
    /// The fields that the game files each row under, for a table kept by them: a later row of the same replaces an
    /// earlier one, which the game then never reads.
    std::string_view key = {};
};

/// One field of a declaration.
struct Field {
    std::string_view name;
    Kind kind = Kind::Number;
    bool needed = false;
    int firstId = -1;  ///< of the id that the row's place gives; -1 for a field of another kind
};

/// A word of a declaration's fields, read.
constexpr Field fieldOf(std::string_view word) {
    Field field;
    if (word.size() > 2 && word[word.size() - 2] == '#') {
        field.firstId = word.back() - '0';
        field.needed = true;
        word.remove_suffix(2);
    }
    if (word.ends_with('!')) {
        field.needed = true;
        word.remove_suffix(1);
    }
    if (word.ends_with('$')) {
        field.kind = Kind::Text;
        word.remove_suffix(1);
    } else if (word.ends_with("[]")) {
        field.kind = Kind::List;
        word.remove_suffix(2);
    }
    field.name = word;
    return field;
}

/// Calls `visit` with each blank-separated word of `words`.
template <class Visit>
constexpr void forEachWord(std::string_view words, Visit visit) {
    while (!words.empty()) {
        const std::size_t end = words.find(' ');
        if (end != 0) visit(words.substr(0, end));
        if (end == std::string_view::npos) return;
        words.remove_prefix(end + 1);
    }
}

/// Calls `visit` with each field that the table declares, in order.
template <class Visit>
constexpr void forEachField(const TableFields& table, Visit visit) {
    forEachWord(table.fields, [&](std::string_view word) { visit(fieldOf(word)); });
}

/// The declared field of that name.
constexpr std::optional<Field> fieldIn(const TableFields& table, std::string_view name) {
    std::optional<Field> found;
    forEachField(table, [&](const Field& field) {
        if (!found && field.name == name) found = field;
    });
    return found;
}

inline constexpr TableFields kTableFields[] = {
    {"bbs", "content$ isChoose time$"},
    {"dic_actdefaultinfo", "info$ info_size title$ title_size type"},
    {"dic_array", "arrayid#1 imgid name$ seid$"},
    {"dic_atk_se", "atk_id#1 json$ name$"},
    {"dic_avatar", "id! imgid info$ name$", Rows::MayBeNone, "id"},
    {"dic_avatar_frame", "id! imgid info$ name$", Rows::MayBeNone, "id"},
    {"dic_battle_value", "A B C D"},
    {"dic_big_map", "button_name$ cityType$ scenes[]"},
    {"dic_buff", "id#0 max_num name$ probability round seid"},
    {"dic_dispatch_limit", "assist_id coat_id dekaron hid weapon_id"},
    {"dic_Famehero",
     "assist_id atk burst coat_id def face_id fortune good_id$ hid hp info$ ints jobid kill$ killid level level_max mp "
     "name$ retreat$ rimg_id seid$ skill spid$ stealitem$ tujian_id up_ex weapon_id"},
    {"dic_filter", "id list name$ shop_id type"},
    {"dic_filter_class", "index list_id name$ shop_id"},
    {"dic_gk",
     "ban_autoload ban_skin ban_type$ battle_value buyhid buyid$ can_replay enter_from_bigmap gkid#1 gkname$ guideRid$ "
     "hid "
     "map_seid$ openhid seid$ sweep_type tubian_seid$ type type1 type_tubian version",
     Rows::Needed},
    {"dic_goldMall",
     "buy_times class$ display gk_id$ gold_id good_id hotsell index level name$ num object_id oncebuymax price "
     "promotion rebuy refresh tips$ vip_open"},
    {"dic_goldMall_boss",
     "buy_times class$ display gk_id$ gold_id good_id hotsell index level name$ num object_id oncebuymax price "
     "promotion rebuy refresh tips$ vip_open"},
    {"dic_goldMall_class", "gold_id index json_name$ name$ shop_id vip_free vip_open"},
    {"dic_gonggao", "id info$ info_back$ tag_name$ title$ title_back$"},
    {"dic_gonggao2", "id info$ info_back$ tag_name$ tap_link$ title$ title_back$"},
    {"dic_grade", "display$ down_grade effect skip_grade sxid up_grade"},
    {"dic_hecheng",
     "check coproduct$ coproductcount$ good_consumable$ good_count$ good_id$ hecheng hechengcount id is_consumable"},
    {"dic_hechengsx", "id itid name$ ueid"},
    {"dic_hero",
     "assist_id atk burst coat_id def face_id fortune good_id$ hid#1 hp info$ ints jobid kill$ killid level level_max "
     "mp "
     "name$ retreat$ rimg_id seid$ skill spid$ stealitem$ tujian_id up_ex weapon_id",
     Rows::Needed},
    {"dic_heroinfo", "atk burst def display face_id fortune hid info$ ints name$ nation"},
    {"dic_item",
     "Itidnum1$ Itidnum2$ Itidnum3$ Itidnum4$ battle_value cid$ frame free good_id#1 hid$ image_id info$ isThinking "
     "item_effect itid itype level_max mid_info$ mid_seid$ name$ notice$ power price quality seid$ seid_info$ "
     "sell_level skill_id special_power spid$ super1_info$ super1_seid$ super2_info$ super2_seid$ super_info$ "
     "super_seid$ "
     "total_rl_times tujian_id ueid up_2level$ up_ex up_level up_val yun_quality"},
    {"dic_iteminfo", "good_id hid quality"},
    {"dic_itemType", "imgid itLL$ itfun itid#0 itname$ itpos sellid"},
    {"dic_job",
     "atk atkid burst canTerrian changejob_imgid def fortune hp_up imgid info$ ints jobid#1 level move mp_up music "
     "name$ seid$ shiye soundAtk soundAtkTer soundMov soundPre soundPreTer spe spid$",
     Rows::Needed},
    {"dic_job_class",
     "Transfer atk_delay atk_music cid#1 cval ex_job_type$ job_type job_wuxing jobid name$ skill wuqitushi",
     Rows::Needed},
    {"dic_job_pk", "cid cidpk hart"},
    {"dic_jobchange", "atk burst changeid#1 consume def fortune frontid$ good_id grade info$ ints jobid level name$"},
    {"dic_jobimgid", "1$ 2$ 3$ 4$ 5$ 6$ hid"},
    {"dic_jobItem", "1 2 3 4 5 6 7 job$"},
    {"dic_jobSkill", "jobid lv_up$ skid$"},
    {"dic_jobTerrain", "1 10 11 12 13 14 15 16 17 18 19 2 20 21 22 23 24 25 3 4 5 6 7 8 9 class$", Rows::Needed},
    {"dic_jobWalk", "1 10 11 12 13 14 15 16 17 18 19 2 20 21 22 23 24 25 3 4 5 6 7 8 9 class$", Rows::Needed},
    {"dic_kanbanTalk", "content$ id path random tabs type"},
    {"dic_kill_txt", "1$ 2$ 3$ killid!"},
    {"dic_level_exp", "level_exp[] type!"},
    {"dic_meritorious", "get_num good_id level mer_id position$ price scheme"},
    {"dic_mp_se", "atk_id#1 json$ name$"},
    {"dic_nation", "id img_id nation_id"},
    {"dic_newgift", "gift[] giftid"},
    {"dic_peiyangclass", "cid$ display id name$ sid$ type"},
    {"dic_reward_view", "battle_value gk_group! goodid$ hid$ specialItem$", Rows::MayBeNone, "gk_group"},
    {"dic_seid", "Info$ display imgid seid sename$ special_effe$ type"},
    {"dic_skill",
     "atkid cooldown$ eff_txt$ effect$ enable_to_back enemy_strict ex_seid$ ex_seid_mark_num hurt_num imgid info$ "
     "link_skid mark_num mp_consume mpid name$ object seid seid_mark_num single skid#1 skill_act skill_high "
     "skill_limit "
     "skill_meff skill_mod_enable skill_type type"},
    {"dic_skill_act",
     "delay1 delay2 framedx framedy imageid imgindex$ maxindex skillactid#1 soundid soundPre speed trans"},
    {"dic_skin",
     "atk burst def fortune give_good$ good_id hp id ints mp name$ qdatk qdburst qddef qdfortune qdhp qdints qdmp "
     "seid$ skill$ skin$ spid$ type usehero$"},
    {"dic_sounds", "addr$ id name$"},
    {"dic_specialItem", "gold_id imgid info$ name$"},
    {"dic_spid", "check_once cond cond_eff cond_str$ display imgid info$ seid$ spcons spid spname$"},
    {"dic_suiteffect", "effect_seid$ effect_spid$ seid seid_num"},
    {"dic_suitinfo", "gold_id image_id info$ name$ suit$ suit_id"},
    {"dic_sweep", "gkid! info$ rewardFlag$ reward_item$ reward_specialItem$ variate$", Rows::MayBeNone, "gkid"},
    {"dic_sweep_cost", "specialItem sweep_cost sweep_type!", Rows::MayBeNone, "sweep_type"},
    {"dic_time", "imgid name$ seid$ timeid#0 type"},
    {"dic_tower",
     "display_model end_time$ hero_time index info$ layer_loop name$ ranking$ reset_money$ stagebg$ stagebg2$ "
     "start_time$ sweep sweep_limit$ sweep_money$ tower_id!",
     Rows::MayBeNone, "tower_id"},
    {"dic_tower_war",
     "atriPlus$ atriPlusPercent$ avoid_hid$ avoid_job_class$ avoid_lv avoid_nation$ battle_value enemy_lv fight_limit "
     "fix_hid$ gk_lv gkinfo$ gkname$ map_id num_limit open$ pass_rewards$ pass_rewards_num$ scene seid$ tower_id! type "
     "war_id! warheroes_id",
     Rows::MayBeNone, "tower_id war_id"},
    {"dic_tujian", "good_id id info$ name$"},
    {"dic_tujian_chengjiu", "id name$ rewards[] type!", Rows::MayBeNone, "type"},
    {"dic_tujian_class", "bg$ class1list[] class2list[] id! name$ type", Rows::MayBeNone, "id"},
    {"dic_tujian_daoju", "class1 class2 get gold_id good_id id! info$ judge_mode name$ rate", Rows::MayBeNone, "id"},
    {"dic_tujian_wujiang", "class1 class2 get gold_id good_id hid id! info$ judge_mode name$ propose[] rate",
     Rows::MayBeNone, "id"},
    {"dic_tujian_zhuangbei", "class1 class2 get gold_id good_id id! info$ judge_mode name$ rate", Rows::MayBeNone,
     "id"},
    {"dic_turn", "hid! imgid"},
    {"dic_weather", "imgid name$ seid$ weatherid#1"},
    {"dic_worldboss_info",
     "boss_hp$ boss_id! boss_type buy_price difficulty end_time$ enter_hid$ face_img gk_id hero_seid$ hero_skill$ "
     "info$ kill_reward$ lb_id map_seid$ name$ name_img rivals[] seid$ start_time$ war_count",
     Rows::MayBeNone, "boss_id"},
    {"dic_zhuangbeiclass", "display id itid$ name$"},
    {"DiscountShopMall", "discountCost gold_id good_id itemID level maxNum name$ num oldCost"},
    {"DrawExchangeList", "drawID exchangeCost itemID itemNum"},
    {"good_charge_limit", "buy_limit charge_id$ gk_id good_id id image_name$ is_display name$ num time_limit"},
    {"GroupBuyConfig",
     "buyCost1ST buyCost2ST buyCost3ST buyCost4ST buyCost5ST buyNumber1ST buyNumber2ST buyNumber3ST buyNumber4ST "
     "buyNumber5ST itemID itemNum nowBuyNumber"},
    {"guide", "guide_actor_id oppo_actor_id talk1$ talk2$ talk3$ talk4$ talk5$ talk6$ talk7$"},
    {"juezhan_main", "boss_img describe$ gk_id juezhan_id! juezhan_name$", Rows::MayBeNone, "juezhan_id"},
    {"juezhan_medal", "img juezhan_id! order score stage!", Rows::MayBeNone, "juezhan_id stage"},
    {"juezhan_reward", "juezhan_id! name$ num$ reward$ stage!", Rows::MayBeNone, "juezhan_id stage"},
    {"map_terrain", "effect$ mapid#1 music name$ seid$ type", Rows::Needed},
    {"net_ward",
     "costAddNum costBaseNum costID costMaxNum costSiAddNum costSiBaseNum costSiID costSiMaxNum costType cycle "
     "difficulty endTime$ freeRewardNum gkid! maxRewardNum refreshTime startTime$ sweep_on time_limit",
     Rows::MayBeNone, "gkid"},
    {"tips", "content$"},
    {"tower_random_seid", "id! seid seid_type war_id", Rows::MayBeNone, "id"},
    {"VIPLevel", "Level goldNum"},
};

/// The fields of the rows that an array field of a table holds, under "table.field": the game reads them as it reads
/// the table's own rows.
inline constexpr TableFields kNestedFields[] = {
    {"dic_big_map.scenes", "game_scene is_free_scene scene_name$"},
    {"dic_level_exp.level_exp", "end_level! experience! start_level!"},
    {"dic_newgift.gift", "banner$ bannereffect$ effect$ good_chargeid id msg$ name$"},
    {"dic_tujian_chengjiu.rewards", "gold_id$ qdatk qdburst qddef qdfortune qdints rate! seid$ skill$", Rows::MayBeNone,
     "rate"},
    {"dic_tujian_class.class1list", "class! name$", Rows::MayBeNone, "class"},
    {"dic_tujian_class.class2list", "class! name$", Rows::MayBeNone, "class"},
    {"dic_tujian_wujiang.propose", "goodID$ id info$"},
};

/// The declaration of the rows that `field` of the table holds; null for a field of no such rows.
constexpr const TableFields* nestedFieldsOf(const TableFields& table, std::string_view field) {
    for (const TableFields& nested : kNestedFields)
        if (nested.table.size() == table.table.size() + 1 + field.size() && nested.table.starts_with(table.table) &&
            nested.table[table.table.size()] == '.' && nested.table.ends_with(field))
            return &nested;
    return nullptr;
}

/// Of a table's name ("dic_gk") or of its file in the game's folder ("json/dic_gk.json"); null for a file whose
/// fields are not declared.
constexpr const TableFields* fieldsOf(std::string_view name) {
    if (name.starts_with("json/") && name.ends_with(".json"))
        name = name.substr(sizeof("json/") - 1, name.size() - sizeof("json/.json") + 1);
    for (const TableFields& table : kTableFields)
        if (table.table == name) return &table;
    return nullptr;
}

/// Whether `field` is one of the blank-separated `fields`.
constexpr bool listed(std::string_view fields, std::string_view field) {
    bool found = false;
    forEachWord(fields, [&](std::string_view word) { found = found || word == field; });
    return found;
}

constexpr bool declares(const TableFields& table, std::string_view field) {
    return fieldIn(table, field).has_value();
}

/// The number fields of declared tables that the game keeps in 16 bits: a value beyond them wraps, so that a price of
/// 70000 sells for 4464. The game reads every other number of a declared table into an int, and each as a whole
/// number.
struct SmallFields {
    std::string_view table;
    std::string_view unsigned16;     ///< 0 to 65535
    std::string_view signed16 = {};  ///< -32768 to 32767
};

inline constexpr SmallFields kSmallFields[] = {
    {"DiscountShopMall", "good_id itemID"},
    {"GroupBuyConfig",
     "buyCost1ST buyCost2ST buyCost3ST buyCost4ST buyNumber1ST buyNumber2ST buyNumber3ST buyNumber4ST buyNumber5ST "
     "itemID itemNum nowBuyNumber"},
    {"dic_array", "arrayid imgid"},
    {"dic_gk", "can_replay enter_from_bigmap", "hid"},
    {"dic_grade", "effect sxid"},
    {"dic_hero", "atk burst def fortune hp ints mp"},
    {"dic_heroinfo", "atk burst def fortune ints nation"},
    {"dic_item",
     "good_id image_id isThinking item_effect itid level_max power price quality sell_level skill_id special_power "
     "tujian_id ueid up_ex up_level up_val"},
    {"dic_itemType", "itfun itid itpos sellid"},
    {"dic_job", "atk atkid burst def fortune hp_up ints jobid level move mp_up music shiye spe"},
    {"dic_job_class", "Transfer atk_delay atk_music cid cval job_wuxing jobid"},
    {"dic_job_pk", "cid cidpk"},
    {"dic_jobchange", "atk burst changeid consume def fortune good_id grade ints jobid level"},
    {"dic_nation", "id nation_id"},
    {"dic_skill",
     "atkid enable_to_back enemy_strict ex_seid_mark_num hurt_num imgid mark_num mp_consume mpid object seid "
     "seid_mark_num single skid skill_act skill_high skill_limit skill_meff skill_mod_enable skill_type type"},
    {"dic_suitinfo", "image_id suit_id"},
    {"dic_time", "imgid timeid type"},
    {"dic_weather", "imgid weatherid"},
    {"map_terrain", "mapid music type"},
};

struct StoredRange {
    long long least, most;
};

/// What a number field of a table can hold as the game keeps it.
constexpr StoredRange storedRange(std::string_view table, std::string_view field) {
    for (const SmallFields& small : kSmallFields)
        if (small.table == table) {
            if (listed(small.unsigned16, field)) return {0, 65535};
            if (listed(small.signed16, field)) return {-32768, 32767};
        }
    return {-2147483648LL, 2147483647LL};
}

}  // namespace tables
