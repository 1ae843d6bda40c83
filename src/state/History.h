#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/BoundedList.h"
#include "state/ByteGrid.h"
#include "state/GameModes.h"
#include "state/HeldGrants.h"
#include "state/HistoryRecords.h"
#include "state/ImageSlots.h"
#include "state/MaskedNumber.h"
#include "state/Side.h"
#include "state/Var.h"

namespace engine {
struct Vec2;
}
class Chess;
class DHistoryParser;
class HistoryActor;
class HistoryGood;
class MapElem;
class QVImage;
class WorldBossBattle;
struct LandformAttr;

using ActorList = BoundedList<HistoryActor*>;

/// The whole state of one playthrough. A new game, a load and a replay all refill the same object.
///
/// General ids and item ids are 0-based table rows unless a name or a comment says otherwise. A general is
/// "present" in a battle while its `hide` is not 1.
class History {
public:
    /// Attack area that takes in the whole field.
    static constexpr int kWholeField = 999999;
    static constexpr int kAcquiredSeidsPerItem = 15;
    static constexpr int kPointerSlots = 4096;
    static constexpr int kBustPoses = 20;
    /// Values of the story walk grid. An obstacle of the archive also closes the cells around it.
    static constexpr int kRMapFloor = 255, kRMapObstacle = 240;
    /// Widths of the texts in a save, terminator included.
    static constexpr int kTitleBytes = 30, kSceneTextBytes = 2000, kRewardTextBytes = 512, kBossListBytes = 64;
    /// Bits of UpdateActorList.
    static constexpr int kOwnBit = 1, kFriendBit = 2, kEnemyBit = 4;

    History();
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // ---- Life cycle

    /// Sizes the lists; once, after the tables and constants are loaded.
    void init();
    /// Drops the running game and leaves the pictures that any game may show to be read when first asked for.
    void InitNoHisData();
    /// A new game; also the first step of a full load.
    bool InitHistory();
    /// The start of a battle or a story scene. The own side is kept.
    void InitSceneData();
    void FreeHisData();

    // ---- Saves

    /// A failed load leaves the running game as it was. To know beforehand, use state/save/CheckedSave.h.
    bool LoadHistory(int slot);
    bool LoadHistory(int slot, DHistoryParser* parser);
    /// A save that is already out of its container.
    bool LoadHistory(std::string_view data, bool challenge);
    /// Makes a record that has been read the running game: in part after a challenge, else after a reset.
    void restore(DHistoryParser* parser, bool challenge);
    void ParseHistory(DHistoryParser* parser);
    /// The partial restore on the way back from a challenge.
    void ParseChallenge(DHistoryParser* parser);
    /// Fills the parser's record from the running game.
    void getHistory(DHistoryParser* parser);
    /// False when nothing was written: the write failed, or a replay is playing.
    bool SaveHistory(int slot);
    void SaveSDAutoHistory();
    /// The snapshot slot as Base64 text.
    static std::optional<std::string> getSaveData();
    /// The world-boss replay, packed for upload.
    static std::optional<std::string> getReplayFileData();

    // ---- Script variables. Reading one that was never set stores it as 0, which the variable reset relies on.

    int& var(Var variable) { return variables[varNumber(variable)]; }
    int& var(int number) { return variables[number]; }
    bool& boolVar(int number) { return bool_variables[number]; }
    /// Reads without storing.
    int peekVar(int number) const;
    int peekVar(Var variable) const { return peekVar(varNumber(variable)); }
    /// Sends a server-kept variable to the service; kind 0 is a boolean, 1 an integer.
    bool saveVarValToFile(int number, int value, int kind);
    void readVarValFromFile();
    /// Asks the service for the player's gold.
    void getGoldNum();

    // ---- Settings

    int setting(Setting which) const;
    void setSetting(Setting which, int value);

    // ---- Masked counters. A negative value adds the delta instead; nothing is clamped.

    int GetCurRound() const { return cur_round.get(); }
    int GetMaxRound() const { return max_round.get(); }
    int GetExtraMaxRound() const { return extra_max_round.get(); }
    int GetMoney() const { return money.get(); }
    int GetGold() const { return gold.get(); }
    void SetCurRound(int value, int delta = 0) { cur_round.setOrAdd(value, delta); }
    void SetMaxRound(int value, int delta = 0) { max_round.setOrAdd(value, delta); }
    void SetExtraMaxRound(int value, int delta = 0) { extra_max_round.setOrAdd(value, delta); }
    void SetMoney(int value, int delta = 0) { money.setOrAdd(value, delta); }
    void SetGold(int value, int delta = 0) { gold.setOrAdd(value, delta); }
    /// Marks a round from 1 to 999 as bought.
    void AddBuyRound(int round);
    /// Marks the rounds of everything that the purchase ledger counts as bought.
    void SetBuyRound();

    // ---- Levels

    int GetArmyAveLevel() const;
    int GetArmyMaxLevel() const;
    int getMaxLevel();
    int GetMaxActorLevel();
    int GetMaxEnemyLevel();
    /// The scale of an ability bar that shows `value`.
    int GetMaxActorAttrNum(int value) const;
    /// Average level of the best `count` generals of the own side.
    int getBaseLevel(int count) const;
    void CalcBaseLevel();
    void SpecialCalcBaseLevel();
    void CalcUserGoodLevel();

    // ---- The army

    /// The entry of `actors`, wherever the general is; null for an id outside the table.
    HistoryActor* actor(int actorId) const;
    /// The army's generals, in order.
    std::vector<HistoryActor*> armyActors() const;
    bool ArmyCome(int actorId, int levelOffset, bool keepJob);
    /// False for an unknown id, a member or a full army.
    bool DealActorJoin(int actorId, int level, bool keepJob);
    void ArmyComeReturnToLeave(int actorId);
    void ArmyLeave(int actorId, bool keepItems);
    bool AddBattleOwn(int actorId);
    /// The skin that the general wears, or null.
    ActorChangeSkinInfo* findSkin(int actorId);

    // ---- The battle sides

    bool inBattle() const { return game_state == GameState::Battle; }
    bool inStory() const { return game_state == GameState::Story; }
    ActorList& sideList(Side side) {
        return side == Side::Enemy ? battle_enemy : side == Side::Friend ? battle_friend : battle_own;
    }
    /// A copy of the own, friendly and enemy lists in that order, absent generals included.
    std::vector<HistoryActor*> battleActors() const;
    Side getCurActionSide() const { return cur_action_side; }
    Side getPrevActionSide() const { return prev_action_side; }
    /// When the player's turn starts, what the enemies have stolen ages by a round.
    void setCurActionSide(Side side);
    /// Rebuilds `actor_list` from the sides whose bits are set.
    void UpdateActorList(int sides, bool onlyOnField);

    /// Among the battle's or the story scene's generals while one of them runs, else among all.
    HistoryActor* FindActor(int actorId) const;
    HistoryActor* FindRedeActor(int actorId) const;
    HistoryActor* FindBattleActor(int actorId) const;
    int getActorOwnIndex(int actorId) const;
    int getActorFriendIndex(int actorId) const;
    int getActorEnemyIndex(int actorId) const;

    HistoryActor* FindActorPosition(int x, int y) const;
    HistoryActor* FindActorPositionWithHide(int x, int y) const;
    HistoryActor* FindOwnActorPosition(const HistoryActor* actor, int x, int y) const;
    HistoryActor* FindOppoActorPosition(const HistoryActor* actor, int x, int y);
    HistoryActor* FindNearestOppoActor(const HistoryActor* actor) const;
    /// Whether a comrade stands next to the cell; with `actorIdPlusOne` not 0, that one.
    bool FindOwnArmyAround(const HistoryActor* actor, int x, int y, int actorIdPlusOne) const;
    /// Present generals in the 1-based area around `center`: enemies, then own, then friends.
    std::vector<HistoryActor*> getActorsWithAttackID(int areaId, const engine::Vec2& center,
                                                     const std::function<bool(HistoryActor*)>& filter = {}) const;

    int getActiveOwnNum() const;
    int getBattleOwnNum(int useArea = 0, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) const;
    int getBattleFriendNum(int useArea = 0, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) const;
    /// Without the assist units.
    int getBattleEnemyNum(int useArea = 0, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) const;
    int getBattleAssistNum() const;
    int getBattleAssistNum(int useArea, int x1, int y1, int x2, int y2) const;

    HistoryActor* getNextOwn(const HistoryActor* actor) const;
    HistoryActor* getNextFriend(const HistoryActor* actor) const;
    HistoryActor* getNextEnemy(const HistoryActor* actor) const;
    HistoryActor* getPreOwn(const HistoryActor* actor) const;
    HistoryActor* getPreFriend(const HistoryActor* actor) const;
    HistoryActor* getPreEnemy(const HistoryActor* actor) const;
    /// The next general after `cur_actor` that can still act.
    HistoryActor* getNextActiveOwn() const;
    HistoryActor* getNextActiveFriend() const;
    HistoryActor* getNextActiveEnemy() const;
    /// The first general that is still on the field without HP.
    HistoryActor* getNextDeadActor() const;

    // ---- Maps and weather

    void GenerateMapArray(int mapNumber);
    void FreeMapArray();
    void GenerateRMapArray(int bgNumber);
    void FreeRMapArray();
    /// An entry of the story map archive; nothing when the archive is damaged.
    static std::optional<std::vector<uint8_t>> decodeLS(std::string_view file, int entry);

    /// A map element's land, else the grid's; -1 outside the map.
    int getLandId(int x, int y) const;
    /// Never null: land outside the terrain table gives a blank record that nobody can enter.
    const LandformAttr* getLandAttr(int x, int y) const;
    /// Entry of the walk table; kImpassable outside it.
    static int walkCost(int moveType, int landId);
    /// Whether a map element on the cell bars the move type.
    bool HasElem(int x, int y, int moveType) const;
    int getBarrierMoveSpend(int moveType, int x, int y) const;
    bool CheckLineCanMove(int dx, int dy) const;
    bool inAttackArea(HistoryActor* attacker, const HistoryActor* target) const;
    /// With the attacker taken to stand on (x, y).
    bool inAttackArea(HistoryActor* attacker, const HistoryActor* target, int x, int y) const;
    /// Moves an occupied cell to the nearest free one that the general can enter.
    void FindNearestBlackPos(HistoryActor* actor, uint16_t& x, uint16_t& y);
    void FindNearestBlackPosInit(HistoryActor* actor, uint16_t& x, uint16_t& y);
    static double euclideanDistance(const engine::Vec2& a, const engine::Vec2& b);
    void generateMostFarPos(HistoryActor* actor, const engine::Vec2& from, engine::Vec2& out) const;
    /// Opens the shop or the armoury for own generals standing on their cells.
    void OpenBattleFacelift();

    void CenterActor(const HistoryActor* actor);
    void CenterPos(int x, int y);
    /// Scrolls just enough to show the cell and its neighbours.
    void CheckPosActor(const HistoryActor* actor);
    void CheckPos(int x, int y);
    /// A negative weather draws from the battle's cycle. Unforced, half of the calls change nothing.
    void changeAir(int weather, bool force);

    // ---- Possessions

    /// By 1-based id. Equipped items do not count.
    bool haveItem(int itemNumber) const;
    /// Gives items by 1-based id.
    void getItem(int itemNumber, int count);
    /// Equipped items count.
    int getgoodnum(int itemId);
    // The bag's doors: a piece goes in by `addGood` or `addGoodInFront`, a count changes by `setConsumeGoodNum` or
    // `getItem`. The counts are private, so that goods reach the bag by these members alone, which the project's
    // checks of grants read; the pieces' list stays open to the screens that sort and read it.
    HistoryGood* addGood(const HistoryGood& good);
    /// Where received goods go: the bag lists the newest first.
    HistoryGood* addGoodInFront(const HistoryGood& good);
    /// Destroys an item of `goods`.
    bool removeGood(const HistoryGood* good);
    /// The consumables held, item id to count: a copy, which the bag may change while it is read.
    std::map<int, int> getConsumeGoodList() const { return consume_goods; }
    /// Those among them that raise abilities.
    const std::map<int, int>& getConsumeAbilityGoodList() const { return consume_ability_goods; }
    void clearConsumeGoods() { consume_goods.clear(); }
    int getConsumeGoodNum(int itemId);
    /// Adds the delta or, when that is 0, sets the value. The new count, or -1 when there were too few.
    int setConsumeGoodNum(int itemId, int delta, int value);
    /// The item that casting the skill costs, 0 for none.
    int GetSkillNeedConsume(const HistoryActor* actor, int skillId, bool consume);
    /// Bookkeeping for the item-count check.
    void calcUsedItemNumber(int itemId, int count, bool = true);

    // ---- Equipment effects

    void addActorWeaponLevelOfSeid(HistoryActor* actor);
    void addActorCoatLevelOfSeid(HistoryActor* actor);
    void minusActorWeaponLevelOfSeid(HistoryActor* actor);
    void minusActorCoatLevelOfSeid(HistoryActor* actor);
    void GetWeatherSuitEffect();
    void GetTerrainSuitEffect(int mode);
    void updateGoodEffect();
    /// Converts `good_acquisition_seid` to its flat save form or, with `load`, from it.
    void getGoodSeid(std::vector<int16_t>& flat, bool load);
    /// Percent by which a buff of that level changes an ability.
    int getFiveAbilityBuffEffect(int level);

    // ---- Names, notes and reward pictures

    /// By 1-based id; -1 when the general has no custom name.
    int FindCustomName(int actorNumber) const;
    /// The index of the record.
    int AddCustomName(const std::string& name, int actorNumber, const std::string& firstName,
                      const std::string& lastName);
    void setHistoricalInfo(const std::string& text);
    int FindHistoricalInfo(const std::string& text) const;
    std::string getItemImageString(int rewardId) const;
    std::string getGameKanbanImageString(int rewardId) const;
    std::string getGameHeadImageString(int rewardId) const;
    std::string getSpecailImageString(int rewardId) const;
    std::string getGoldMallImageString(int rewardId) const;
    /// Where the face lies in the bust: `which` 1 is x, 2 is y.
    int getBustHImg(int actorId, int which) const;
    bool getSceneSkipping() const;
    void resetLogoScreenBuf();

    // ---- Pictures

    int getBattleActorImageId(int actorId) const;
    /// The general's slot in `face_images`; -1 for none.
    int getFaceNumber(int actorId) const;
    void LoadBattleActorImage(int actorId);
    /// `kind` is "mov", "atk" or "spc".
    void LoadBattleActorImageEx(ImageSlots& slots, int actorId, const char* kind);
    void LoadBattleActorBustImage(int actorId);
    void removeBattleActorImageEx(ImageSlots& slots, int actorId);
    void removeBattleActorRedeImage(ImageSlots& slots, int actorId);
    /// Frees the story sprites that were read, when no story screen shows them; each is read again when next shown.
    void unloadStorySprites();
    void removeBattleActorHeadImage(ImageSlots& slots, int actorId);
    void removeBattleActorBustImage(ImageSlots& slots, int actorId);
    QVImage* GetFaceImage(int actorId, bool small);
    QVImage* GetBustImage(int actorId, int pose);
    std::string getFaceImgPath(int actorId, bool unused = false) const;
    QVImage* GetGoodImage(int itemId) const { return good_images[itemId]; }
    QVImage* GetGoodImage_min(int itemId) const { return good_images[itemId]; }
    /// Such as "UnitS/12_1".
    std::string getBattleActorImageAddress(int actorId);
    static std::unique_ptr<QVImage> CreateShrinkImageFile(const std::string& name, int x, int y, int w, int h, int dw,
                                                          int dh);
    /// Frees the scene's picture and its two variants. Whatever else sets `map_image` calls this first.
    void releaseMapImages();
    /// Reads the picture of the scene `bg_id` from the folder into `map_image`. A picture that this read before is
    /// kept while its file is as it was, as a load mostly shows the scene of the game before it.
    void loadMapImage(const std::string& folder);
    /// `map_image` when loadMapImage read it from that folder for the current `bg_id`, from the file as it is now;
    /// null otherwise.
    const QVImage* mapImageFrom(const std::string& folder) const;

    // ---- Generals

    std::vector<HistoryActor> actors;  ///< every general of the table, by id; all the lists point into it
    BoundedList<int16_t> army;         ///< the player's roster, the lead general first
    ActorList rede_actors;             ///< the generals on stage in a story scene
    ActorList battle_own;
    ActorList battle_friend;
    ActorList battle_enemy;                 ///< assist units among them
    std::vector<HistoryActor*> actor_list;  ///< working list of UpdateActorList
    HistoryActor* cur_actor = nullptr;      ///< the selected or acting general
    HistoryActor* target_actor = nullptr;   ///< the opponent picked for a direct attack
    bool actor_join_flag = false;           ///< a general who joins keeps its assist item and temporary HP and MP
    int main_level = 1;                     ///< the lead general's level at the last save
    std::vector<ActorSkillUsedList> skillUsedLists;
    std::vector<SkinChangeGood> skingood_list;
    std::vector<ActorChangeSkinInfo> actorskin_list;
    std::vector<CustomName> custom_names;  ///< kept across games (customNames)

    // ---- Items and points

    std::vector<std::unique_ptr<HistoryGood>> goods;  ///< owned items that nobody wears
    /// Per item id, the special effects that scripts granted to it; 0 ends a row.
    std::vector<std::array<int16_t, kAcquiredSeidsPerItem>> good_acquisition_seid;
    std::map<int, int> m_ownXianRenGoods;            ///< received or bought goods: gold id to count
    std::array<int32_t, 2000> goods_receive_keys{};  ///< the same in the layout of older saves
    std::array<int32_t, 2000> goods_receive_counts{};
    std::map<int, int> used_item_num;  ///< uses per item, for the item-count check
    std::set<int> bought_rounds;
    std::vector<int> tujian_gain;  ///< codex (tu jian) entries gained
    int buyGoodsListCounts = 0;    ///< kept by the shop
    int gauge = 0;                 ///< the red-and-blue gauge, 0 to 100
    int merit_total = 0;           ///< merit ever gained
    int merit_points = 0;          ///< merit left to spend

    // ---- Script store

    std::map<int, int> variables;
    std::map<int, bool> bool_variables;
    std::array<int64_t, kPointerSlots> var_block{};  ///< the pointer slots, in numeric form; 0 is empty

    // ---- Progress

    GameState game_state = GameState::None;  ///< the scene mode or play phase
    int game_scene = 0;                      ///< current scene or stage number: the row of the stage table
    int stage_id = -1;                       ///< stage of a challenge or tower battle
    int r_script_index = -1;                 ///< section of the story script that is running
    /// The story runs on through that section to the next, as after a free walk that a click ended, where 0 has the
    /// hub rest at it, each tap running it again.
    int r_script_goes_on = 0;
    /// Loaded from a save that was made before the save kept `r_script_goes_on`; the story's screen reads it once.
    bool r_script_goes_on_unknown = false;
    std::vector<GkState> ptrGkState;       ///< the stage list
    std::vector<int> gksR;                 ///< story scenes passed
    std::array<int16_t, 4> big_map_pos{};  ///< progress and position on the big map
    std::vector<HistoricalInfo> historical_infos;
    std::array<float, 5> historicalInfoPosPercent{};  ///< scroll position of each tab of the notes
    std::array<int32_t, 5> historicalInfoHeight{};    ///< inner height of each tab
    std::string store_time;                           ///< time text of the loaded save
    /// The playthrough's own id, from its new game on, which its saves carry: the service pays a stage's first win once
    /// in it, however often a save from before the win is loaded.
    std::string playthrough_id;
    /// The service's grants that the playthrough holds, which its saves name.
    HeldGrants held_grants;
    std::string leaderboardName;  ///< the rankings' name of the player; not saved

    // ---- The scene

    std::string event_name;
    std::string scene_name;
    std::string battle_name;
    std::string chapter_name;
    std::string scene_text;            ///< the victory conditions
    int bg_id = -1;                    ///< number of the background or map picture, -1 none
    int music_id = -1;                 ///< background music, -1 none
    int free_move = 0;                 ///< id + 1 of the general that the player walks about; 0 off
    int scene_index = 0;               ///< set when a scene script is loaded
    int screen_state = 0;              ///< 1 once a battle or story scene is entered and shown, 0 when it is left
    bool screen_removed_flag = false;  ///< keep the scene data when the battle or story screen is next removed
    /// The busts beside the dialogue: speaker, partner (-1 none), active side, shake flag, slide offset.
    std::array<int, 5> bust_state{-1, -1, 0, 0, 0};
    int16_t show_menu_bar = 1;       ///< the menu bars show only while this is not 0
    std::array<int, 50> array_50{};  ///< status of each menu button, -1 untouched
    int16_t save_switch = 0;         ///< 1 forbids saving
    bool save_busy = false;          ///< a save screen is at work; automatic saves wait
    int drag_on_press = 1;           ///< not 0: a press also starts dragging the map
    int minimap_state = 0;           ///< the last press fell outside the minimap, so terrain info may show
    uint8_t battle_flag_a = 255;     ///< round in which the battle guide last opened
    uint8_t guide_flag = 0;          ///< the guide has ended

    // ---- The sortie. The id lists hold MAX_OWN_ARMY_NUM entries, -1 for a free one.

    int16_t force_limit = 0;            ///< not 0: the sortie is limited
    int force_limit_value = 0;          ///< most generals that may go
    std::vector<int16_t> force_must;    ///< must go
    std::vector<int16_t> force_forbid;  ///< may not go
    std::vector<int16_t> force_list_c;  ///< must go into a tower battle
    std::vector<int16_t> force_list_d;  ///< may not go into a tower battle

    // ---- The battle

    BattleKind battle_mode = BattleKind::Ordinary;  ///< the battle kind
    Side cur_action_side = Side::Own;
    Side prev_action_side = Side::Own;
    int16_t battle_value_a = -1;              ///< the enemy's leader, -1 none
    int16_t battle_value_b = -1;              ///< the own commander or key general, whose fall loses the battle
    int16_t air = Weather::Clear;             ///< the weather
    int16_t air_type = 0;                     ///< the weather cycle, 0 to 4
    int16_t battle_value_c = 0;               ///< the weather step: column of the start-weather table
    int16_t battle_value_d = 0;               ///< level offset of enemies and friends
    int16_t base_level = 0;                   ///< level that enemies and friends follow
    int16_t special_base_level = 0;           ///< level that items follow
    int16_t msg_value_a = 0;                  ///< time of day: row of the time table
    int16_t msg_value_b = -1;                 ///< the army's formation: row of the array table, -1 none
    int16_t msg_value_c = 0;                  ///< round counter of the formation
    int msg_value_d = 0;                      ///< 1 while a script has the applied special effects reported
    std::array<int16_t, 5> highlight_area{};  ///< the goal area: set flag, left, top, right, bottom
    std::array<int, 4> facelift_values{-1, -1, -1, -1};  ///< armoury cell x, y and shop cell x, y
    int battle_counter = -1;                             ///< round of the last per-round save
    std::array<int16_t, 1000> actor_mark_array{};        ///< acting pairs (actor id + 1, target id + 1); 0 ends them
    bool actor_not_same_flag = false;                    ///< an action's commands have finished
    std::vector<DuelPair> duels;                         ///< the duels in the battle's script
    int64_t gain_value = 0;                              ///< last damage computed; negative overrides the loss shown
    std::string reward_name;    ///< the sign that the service handed out at the start of the stage
    std::string reward_text_2;  ///< the reward flag that a script set, sent with the victory
    std::string rank_text;      ///< kept by the rank views

    // ---- Maps

    ByteGrid map;      ///< land id of each battle cell
    ByteGrid fog_map;  ///< 1 where fog covers the cell
    int map_id = -1;
    int map_width = 0;
    int map_height = 0;
    std::vector<std::unique_ptr<MapElem>> map_elems;  ///< gates and marks that change a cell's land
    std::vector<FogElem> fog_elems;
    ByteGrid rmap;  ///< the story scene's walk grid
    int rmap_id = -1;
    int rmap_width = 100;
    int rmap_height = 100;
    int view_x = 0;  ///< scroll offset of the map view, in pixels
    int view_y = 0;

    // ---- Tower and world boss

    int tower_id = 0;
    int tower_war_id = 0;              ///< the floor
    int tower_war_heroes_id = 0;       ///< the enemy roster of the floor being challenged; not saved
    int tower_value = 0;               ///< 1 when the tower battle was won
    int dispatch_value = 0;            ///< preset army file; while not 0, variables do not adjust abilities
    int war_battle_value = 0;          ///< the sortie's average battle value per seat; caps that of each general
    std::map<int, int> wujiang_map_a;  ///< the floor's random special effects
    std::map<int, int> wujiang_map_b;  ///< how often each general (wu jiang) has fought in the tower
    int world_boss_id = 0;
    int world_boss_total_hurt = 0;                       ///< damage total from a save
    std::string world_boss_id_list;                      ///< the boss's generals, joined by "&"
    int world_boss_extra = 0;                            ///< the difficulty
    std::string world_boss_server_id;                    ///< the service's id of the fight (war id)
    int main_menu_value = 0;                             ///< above 0: the main menu reopens the world-boss screen
    int64_t world_boss_hp = 0;                           ///< the boss's HP as the service gave it
    int64_t world_boss_value_2 = 0;                      ///< the boss's HP when the fight was launched
    std::map<int, int64_t> world_boss_map;               ///< HP per bar, by general number
    std::unique_ptr<WorldBossBattle> world_boss_battle;  ///< never null

    // ---- Settings of the device; they survive every reset

    std::array<int8_t, 9> setting_flag{};  ///< by Setting (setting_flag0 to setting_flag8)
    int8_t setting_flag9 = 0;              ///< Setting::FullScreen
    std::map<int, int> setting_flags_ex;   ///< settings 10 to 13 (settingValues)
    bool kanbanLock = false;               ///< the showcase (kan ban) character is locked
    bool showForgingMov = true;
    bool has_written_token_to_saves = false;
    int loginTime = 0;
    bool onceClose = false;
    int patch_version = 0;
    Chess* chess = nullptr;

    // ---- Pictures loaded on demand; a reset frees them

    ImageSlots pmapobj_images_a{20000};  ///< story sprites facing front, by image_id
    ImageSlots pmapobj_images_b{20000};  ///< story sprites facing away
    ImageSlots unit_mov_images{20000};   ///< unit sheets, by battle image number
    ImageSlots unit_atk_images{20000};
    ImageSlots unit_spc_images{20000};
    ImageSlots face_images{10000};  ///< by face number
    ImageSlots small_face_images{10000};
    ImageSlots bust_images{25000};  ///< by face_id * kBustPoses + pose

    // ---- Pictures left to be read when first asked for, once for each run of the tables; numbered files start at
    //      slot 0.

    enum HpBar { HpBlue, HpPurple, HpGreen, HpOrange, HpRedLost, HpYellowTreat };

    ImageSlots good_images;       ///< by item id
    ImageSlots skill_act_images;  ///< skill animation strips
    ImageSlots array_images;      ///< formations
    ImageSlots time_images;
    ImageSlots skill_images;         ///< strategy icons
    ImageSlots skill_min_images;     ///< the four strategy kinds
    ImageSlots skill_battle_images;  ///< "battle16" to "battle19" and "battle21" to "battle24"
    ImageSlots effect_area_images;
    ImageSlots hit_area_images;
    ImageSlots mark_images;    ///< slot n is "Mark/n"
    ImageSlots hp_bar_images;  ///< by HpBar
    /// Damage figures by the number in the file name: [0] "Hurt/n", [1] "Hurt/0n", [2] "Hurt/00n".
    std::array<ImageSlots, 3> hurt_images;

    std::unique_ptr<QVImage> map_image;    ///< the scene's picture
    std::unique_ptr<QVImage> map_image_b;  ///< its two variants
    std::unique_ptr<QVImage> map_image_c;
    /// What lies behind a story picture or a battle's loading picture narrower than the screen: "adprBg.png" and
    /// "rBg.png", decoded when first drawn. Null when the file is missing.
    const QVImage* storyBackdrop();
    const QVImage* battleBackdrop();

private:
    struct LaterPictures;

    std::map<int, int> consume_goods;          ///< consumable item id to count
    std::map<int, int> consume_ability_goods;  ///< those among them that raise abilities

    std::optional<PictureFile> map_image_file;  ///< where loadMapImage read `map_image` from
    std::optional<std::unique_ptr<QVImage>> story_bg_image;
    std::optional<std::unique_ptr<QVImage>> battle_bg_image;

    void resetTableSizedLists();
    void loadResetImages();
    void leavePicturesForLater();
    void ageStolenAbilities(HistoryActor& thief);

    MaskedNumber<int32_t> max_round, cur_round, extra_max_round, money, gold;
    bool picturesLeftForLater_ = false;
};

inline History* history = nullptr;
