/*
 * Draws the floors of one tower and lets the player fight, sweep or reset them. The caller runs
 * init first, then sets the tower id, then calls initListFromResponse; init zeroes the id, so
 * another order would ask for tower 0. A good reply refills the fields in takeFloorInfo, and both
 * panels are then drawn from them. A tap on a floor changes the chosen floor and redraws its panel
 * without a request. A successful sweep or reset asks for the floors again instead of changing the
 * cleared ones here. A challenge hands the floor and its general lists to the sortie screen
 * through the shared history.
 */
#include "ui/events/tower/TowerStageViewImpl.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "core/Arithmetic.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/OwedReceipts.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "screens/classic/sortie/DispatchController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GoodDetailView.h"
#include "ui/events/tower/TowerRankView.h"
#include "ui/events/tower/TowerScreens.h"

namespace {

// How many generals count towards the value a sweep is judged by; their goods are the ones a sweep
// sends.
constexpr int kStrongestGenerals = 5;
/// The pages of "c3": an effect's details over the floors, or none.
constexpr int kNoEffect = 0, kEffectShown = 1;
/// The item category of a special skill's item.
constexpr int kSkillItemType = 13;
/// "ranking" values: the kinds of rankings on offer, and the extra group of the panel.
constexpr int kHighestFloorRanking = 1, kRankingGroup = 2, kFirstClearRanking = 3;
/// Pages of a floor row's "c2": even rows, then odd rows, each open, cleared and locked.
constexpr int kEvenOpen = 1, kEvenCleared = 2, kEvenLocked = 0, kOddOpen = 4, kOddCleared = 5, kOddLocked = 3;
// An effect with this seid_type takes page 0 of the detail card's "c1", one with another value
// page 1.
constexpr int kPlayerSide = 1;

constexpr const char* kPeriod = "时间：";
constexpr const char* kTimeLeft = "剩余时间：";
constexpr const char* kPrestige = "威名：";
constexpr const char* kNobody = "虚位以待";
constexpr const char* kNone = "暂无";
constexpr const char* kFirstClear = "首通！";
constexpr const char* kSweepAsk = "是否消耗";
constexpr const char* kSweepQuestion = "战力压制这一关？";
constexpr const char* kResetQuestion = "是否重置塔进度？";

// Floor data and sweep goods both sit under message.tower. The result is a reference, so use it
// while the reply is alive.
const nlohmann::json& towerOf(const nlohmann::json& reply) {
    return js::member(js::member(reply, "message"), "tower");
}

// Goods ids count from 1 and the table from 0: id 5 reads entry 4. The id must be at least 1.
int itemType(int goodsId) {
    return qvData->dicItem[goodsId - 1].itype;
}

/// The goods ids that make a general's battle value: equipment and its inlays, skins and special skills.
void collectGoods(HistoryActor& general, std::vector<int>& goods) {
    // A slot whose item has no attributes is skipped together with its inlays.
    for (const HistoryGood* item : {&general.weapon, &general.coat, &general.assist}) {
        if (!item->getGoodAttr()) continue;
        // Inlays are goods ids already; the test for a positive id comes first because itemType
        // subtracts one.
        for (const int accessory : item->getGoodsAccessory())
            if (accessory > 0 && itemType(accessory) != 0) goods.push_back(accessory);
        // GetGoodID counts from 0, so 41 becomes goods id 42, and itemType then reads entry 41
        // again.
        if (const int own = item->GetGoodID() + 1; itemType(own) != 0) goods.push_back(own);
    }
    // Skin numbers count from 1, entries of heroSkin from 0.
    for (const int skinNumber : BattleControler::getOwnDicSkinGoods()) {
        const HeroSkin& skin = qvData->heroSkin[skinNumber - 1];
        // The skin lists its generals from 1: actorId 7 matches an 8 here.
        if (!skin.usehero.contains(general.actorId + 1)) continue;
        // The skin's good_id is looked up as it stands and gets its one added when it goes into
        // the list.
        if (const GoodAttr* item = qvData->dicItem.find(skin.good_id); item && item->itype != 0)
            goods.push_back(skin.good_id + 1);
    }
    // With this setting the general's own item list takes the place of the walk over seidList
    // below.
    if (modConst->SEIDLIST_TO_ITEMLIST == 1) {
        for (const auto& [position, itemId] : general.seidItemList) goods.push_back(itemId + 1);
        return;
    }
    for (const int seid : general.seidList) {
        // A zero ends the list; entries after it are not read.
        if (seid == 0) break;
        if (general.checkSeidIsReplaced(seid, 0) || qvData->dicSeid.rowOrEmpty(seid).seid == 0) continue;
        // Unlike the ids above, good_id from this table goes into the list without an added one.
        if (const GoodAttr* item = qvData->dicItemMap2.rowOrEmpty(seid); item && item->itype == kSkillItemType)
            goods.push_back(item->good_id);
    }
}

/// As the biography table gives it; 0 for a general it lacks.
int nationOf(const HistoryActor& general) {
    // hid is compared with actorId directly, with no offset, unlike the lists of generals in the
    // skin and floor tables.
    const HeroInfo* row = qvData->dicHeroInfo.findIf([&](const HeroInfo& info) { return info.hid == general.actorId; });
    return row ? row->nation : 0;
}

}  // namespace

// The slot belongs to the interface type but the object made for it is a TowerStageViewImpl, which
// is what lets the tower list cast it down.
TowerStageView* TowerStageView::getInstance() {
    return tower::instance<TowerStageView, TowerStageViewImpl>();
}

// The slot is emptied even when the screen stays visible, so the next getInstance makes a new one
// beside it.
void TowerStageView::setNull() {
    tower::forget<TowerStageView>();
}

// The cleared floors and effects of an earlier reply are left alone here; takeFloorInfo replaces
// them.
bool TowerStageViewImpl::init() {
    towerId = curWarId = selectedIndex = 0;
    loadResource();
    return true;
}

// A screen that is not open is left as it is; nothing is built or requested here.
void TowerStageViewImpl::show(bool visible) {
    if (isOpen()) setVisible(visible);
}

// After setNull the slot may already hold a newer screen, so it is emptied only while it still
// holds this one.
void TowerStageViewImpl::close() {
    TowerStageView::close();
    if (singleNodeSlot<TowerStageView>() == this) singleNodeSlot<TowerStageView>().reset();
}

void TowerStageViewImpl::loadResource() {
    // Opening comes first, since the lines below look up parts of the component it builds.
    openComponent(tower::kPackage, "view_TowerErjiUI", {.backKey = false});
    effectBack.watchPages(view(), component()->getController("c3"), kNoEffect);
    // Stands in until updateTowerPanel sets the tower's own background.
    part("n0")->setIcon("MissingDefaults/Tower/bg_2.png");
    bindSilentClick(part("n23"), [this] {
        // The tower list goes straight to the floors while this is 1 or more, so it is zeroed
        // before leaving.
        history->tower_war_id = 0;
        close();
    });
}

// The lists are looked up before the request goes out, because the reply handler fills them.
void TowerStageViewImpl::initListFromResponse() {
    initTowerStageLayer();
    getTowerData(towerId);
}

void TowerStageViewImpl::initTowerStageLayer() {
    const auto& floors = qvData->dicTowerWar.rowOrEmpty(towerId);
    // Holds until the reply picks the first uncleared floor. 0 means no floor, and challenge and
    // the sweep both stop on it.
    curWarId = floors.empty() ? 0 : floors.begin()->first;
    floorList = part<ui::List>("n19");
    effectList = part<ui::List>("n27");
    rewardList = part<ui::List>("n15");
    const TowerData& row = qvData->dicTower.rowOrEmpty(towerId);
    // Towers with a positive layer_loop use page 1.
    component()->setPage("c2", row.layer_loop > 0 ? 1 : 0);
}

void TowerStageViewImpl::getTowerData(int id) {
    tower::post(Endpoint::GetTowerInfo, {{"towerID", id}}, fmt::format("&towerID={}", id),
                lifetime.guard([this](const ServiceReply& reply) {
                    // Reading costs nothing, so a -2 is not told as a want of currency. After a
                    // failure the panels keep what they showed.
                    if (!tower::answered(reply, false)) return;
                    // Must come before the two updates, which draw from the fields it fills.
                    takeFloorInfo(towerOf(reply.body()));
                    updateTowerPanel();
                    updateTowerStagePanel();
                }));
}

// Replaces the progress as a whole: the maps are cleared first, so that after a reset no floor
// stays marked as cleared.
void TowerStageViewImpl::takeFloorInfo(const nlohmann::json& tower) {
    clearedWars.clear();
    warHeroes.clear();
    // The member names carry no meaning; an array holds no floors.
    const nlohmann::json& warInfo = js::member(tower, "warInfo");
    if (warInfo.is_object()) {
        for (const nlohmann::json& war : warInfo) {
            const int warId = js::getInt(war, "warID");
            // The map serves as a set: key and value are the same id, and isLocked and the row
            // pages ask just for the key.
            clearedWars[warId] = warId;
            auto& heroes = warHeroes[warId];
            for (const nlohmann::json& hero : js::getArray(war, "heros")) heroes[js::asInt(hero)] = js::asInt(hero);
        }
    }
    // Counts on how many cleared floors a general was used: hero 12 on floors 101 and 103 gives 2.
    // It is emptied first, or a second reply would add to the counts of the first. A hero listed
    // twice for one floor counts once, as the inner map is keyed by hero.
    history->wujiang_map_b.clear();
    for (const auto& [warId, heroes] : warHeroes)
        for (const auto& [hero, same] : heroes) ++history->wujiang_map_b[hero];

    // Keyed by position from 0, which keeps the service's order: [30, 12] becomes 0 to 30 and 1 to
    // 12.
    seidIds.clear();
    for (const nlohmann::json& seid : js::getArray(tower, "seidIDs"))
        seidIds[static_cast<int>(seidIds.size())] = js::asInt(seid);
    history->wujiang_map_a = seidIds;

    // Takes the first floor in table order that is not cleared: with 101 to 103 and 101 cleared it
    // is 102. It stays 0 when all are cleared or the tower has no floors.
    curWarId = 0;
    for (const auto& [warId, floor] : qvData->dicTowerWar.rowOrEmpty(towerId)) {
        if (clearedWars.contains(warId)) continue;
        curWarId = warId;
        break;
    }

    // Filed by floor id for updateFirstClear; of two entries for the same floor the later one
    // stays.
    firstClears.clear();
    if (const nlohmann::json& firsts = js::member(tower, "warFirstList"); firsts.is_object())
        for (const nlohmann::json& first : firsts) firstClears[js::getInt(first, "warID")] = first;

    // These are milliseconds, which updateTowerPanel divides by 1000. Moments of this size, about
    // 1.7 trillion, fit a double exactly.
    startDate = static_cast<int64_t>(js::getDouble(tower, "startDate"));
    endDate = static_cast<int64_t>(js::getDouble(tower, "endDate"));
    countdown = static_cast<int64_t>(js::getDouble(tower, "countdown"));
}

void TowerStageViewImpl::updateTowerPanel() {
    // A tower id without a table row leaves the panel as it was.
    const TowerData* row = qvData->dicTower.row(towerId);
    if (!row) return;
    setText("n20", LL(kPeriod) + timeStampToString(startDate / 1000) + " - " + timeStampToString(endDate / 1000));
    setText("n37", LL(kTimeLeft) + initCountDown(countdown / 1000));
    part("n21/n0")->setText(row->info);
    part("n0")->setIcon("img/Tower/" + row->stagebg2);

    part("n24")->setVisible(row->ranking.contains(kRankingGroup));
    // One button serves both kinds of ranking, so either of them shows it.
    part("n22")->setVisible(row->ranking.contains(kHighestFloorRanking) || row->ranking.contains(kFirstClearRanking));
    bindSilentClick(part("n22"), [] { TowerRankView::getInstance()->init(); });
    updateEffectIcons();

    // Holds pointers to the table's rows, not copies, so it is good only as long as that table
    // stands unchanged.
    stageList.clear();
    for (const auto& [warId, floor] : qvData->dicTowerWar.rowOrEmpty(towerId)) stageList.push_back(&floor);
    if (clearedWars.empty()) selectedIndex = 0;
    // Finds the same floor as takeFloorInfo did, but as a row number, so the marked row and the
    // panel agree. With every floor cleared, the earlier selection stays.
    for (int row = 0; row < static_cast<int>(stageList.size()); ++row) {
        if (clearedWars.contains(stageList[row]->war_id)) continue;
        selectedIndex = row;
        break;
    }
    floorList->setItemRenderer([this](int row, ui::Object* item) { loadTowerList(row, item); });
    floorList->setVirtual();
    floorList->setNumItems(static_cast<int>(stageList.size()));
    // After a sweep the number of rows is the same as before, so the rows are asked outright to
    // show their new pages.
    floorList->refreshVirtualList();
    if (!stageList.empty()) floorList->scrollToView(selectedIndex);
}

void TowerStageViewImpl::updateEffectIcons() {
    effectList->removeChildrenToPool();
    for (const auto& [position, id] : seidIds) {
        ui::Object* item = effectList->addItemFromPool();
        const TowerSeidData& effect = qvData->towerRandomSeid.rowOrEmpty(id);
        const Seid& seid = qvData->dicSeid.rowOrEmpty(effect.seid);
        ui::Object* icon = widgets::require<ui::Object>(item, "n3");
        // An item from the pool may still carry the click of an earlier effect. It is dropped
        // before the early continue below, or an empty icon would open that effect.
        item->removeClickListener(this);
        // An effect without a row, or one not meant for display, keeps its place in the list but
        // has no icon and no click.
        if (seid.seid == 0 || seid.display == 0) {
            icon->setIcon("");
            continue;
        }
        // The cast prints the number as unsigned 16 bits: an imgid of -1 gives 65535.
        icon->setIcon(fmt::format("Seid/{}.png", static_cast<uint16_t>(seid.imgid)));
        // The effect row is captured by value, so the click does not hold on to the loop's
        // reference.
        bindSilentClick(item, [this, effect] { updateSkillNode(effect.seid, effect.seid_type); });
    }
}

// Every positive id in open must be cleared; zero and negative entries ask for nothing, and an
// empty list leaves the floor open. With {101, 0}, clearing 101 is enough.
bool TowerStageViewImpl::isLocked(const TowerStageData& floor) const {
    return !std::ranges::all_of(floor.open, [this](int needed) { return needed <= 0 || clearedWars.contains(needed); });
}

void TowerStageViewImpl::loadTowerList(int row, ui::Object* item) {
    if (row < 0 || row >= static_cast<int>(stageList.size())) return;
    const TowerStageData& floor = *stageList[row];
    const bool even = row % 2 == 0;
    // Later tests win: locked over cleared, cleared over open. Row 3 is odd, so it shows page 4,
    // or 5 once cleared, or 3 while locked.
    int page = even ? kEvenOpen : kOddOpen;
    if (clearedWars.contains(floor.war_id)) page = even ? kEvenCleared : kOddCleared;
    if (isLocked(floor)) page = even ? kEvenLocked : kOddLocked;
    if (auto* rowComponent = dynamic_cast<ui::Component*>(item)) rowComponent->setPage("c2", page);
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(row == selectedIndex);
    if (ui::Object* title = item->getChild("title")) title->setText(floor.gkname);
    // The row and floor id are captured by value, since the click comes long after this call. Both
    // fields change together: one marks the row, the other picks the panel's floor.
    bindSilentClick(item, [this, row, warId = floor.war_id] {
        selectedIndex = row;
        curWarId = warId;
        updateTowerStagePanel();
    });
}

void TowerStageViewImpl::updateTowerStagePanel() {
    const TowerStageData* floor = qvData->dicTowerWar.rowOrEmpty(towerId).row(curWarId);
    // No row is found for id 0, which means nothing is left, or for an id the table lacks; the
    // latter leaves the panel untouched.
    if (!floor) {
        // Every floor is cleared: nothing is left to fight or sweep.
        if (curWarId == 0 && isOpen()) {
            component()->setPage("c1", kClearedFloor);
            for (const char* button : {"n17", "n25"}) {
                part(button)->setTouchable(false);
                part(button)->setGrayed(true);
            }
        }
        return;
    }
    const TowerData& row = qvData->dicTower.rowOrEmpty(towerId);
    setText("n12", floor->gkname);
    part("n13/n0")->setText(floor->gkinfo);
    setText("n16", LL(kPrestige) + std::to_string(floor->battle_value));
    part("n16")->setVisible(modConst->OPEN_KMZ == 1);
    updateFirstClear(part("n5"));
    updateRewards(*floor);

    // The same precedence as in the rows: cleared replaces the sweep pages, and locked replaces
    // both.
    int page = row.sweep == 0 ? kNoSweep : kSweepable;
    if (clearedWars.contains(floor->war_id)) page = kClearedFloor;
    if (isLocked(*floor)) page = kLockedFloor;
    component()->setPage("c1", page);

    // Must run before the comparison below, which reads topBattleValue. It also renews the goods
    // that confirmSweep sends later.
    checkBattleValue();
    const int quotient = divideOrZero(topBattleValue, floor->fight_limit);
    // With a top value of 50000 and a fight_limit of 10 the quotient is 5000, which just allows a
    // floor of battle_value 4000 with a margin of 1000.
    const bool sweepable = quotient >= floor->battle_value + row.sweep_limit[1];
    part("n25")->setTouchable(sweepable);
    part("n25")->setGrayed(!sweepable);
    // Undoes the greying from when no floor was left, because a tap on a row can bring a floor
    // back to the panel.
    part("n17")->setTouchable(true);
    part("n17")->setGrayed(false);
    bindFloorButtons(*floor);
}

// The texts for nobody are set and the pictures cleared first, so the early return below cannot
// leave the player of another floor on show.
void TowerStageViewImpl::updateFirstClear(ui::Object* holder) {
    widgets::require<ui::Object>(holder, "n3")->setText(LL(kNobody));
    widgets::require<ui::Object>(holder, "n4")->setText(LL(kNone));
    ui::Object* button = widgets::require<ui::Object>(holder, "n1");
    tower::showPlayer(button, "", "", "");
    const auto found = firstClears.find(curWarId);
    // A missing entry, one that is not an object and an empty object all count as no first clear.
    if (found == firstClears.end() || !found->second.is_object() || found->second.empty()) return;
    const nlohmann::json& first = found->second;
    widgets::require<ui::Object>(holder, "n3")->setText(js::getString(first, "nickName"));
    widgets::require<ui::Object>(holder, "n4")->setText(LL(kFirstClear));
    tower::showPlayer(button, tower::avatarPicture(js::getInt(first, "avatar_id")),
                      tower::framePicture(js::getInt(first, "avatar_frame_id")),
                      tower::badgePicture(js::getInt(first, "userSVipLevel")));
}

void TowerStageViewImpl::updateRewards(const TowerStageData& floor) {
    // Items go back to the pool first, so rewards of the floor shown before do not add up with
    // these.
    rewardList->removeChildrenToPool();
    for (const auto& [goodsId, count] : floor.passRewards) {
        ui::Object* item = rewardList->addItemFromPool();
        widgets::require<ui::Object>(item, "load_tuPian")
            ->setIcon(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goodsId)));
        widgets::require<ui::Object>(item, "text_shuLiang")->setText(std::to_string(count));
        bindClick(item, [goodsId] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
    }
}

// The challenge click keeps a reference to the floor, so callers must pass a table row and not a
// local. Binding again on each floor drawn keeps the click in step with the panel.
void TowerStageViewImpl::bindFloorButtons(const TowerStageData& floor) {
    bindSilentClick(part("n17"), [this, &floor] { challenge(floor); });
    bindSilentClick(part("n25"), [this] { confirmSweep(); });
    bindSilentClick(part("n26"), [this] { confirmReset(); });
}

// updateEffectIcons gives a click only to effects that have a row, so the lookup here finds one.
void TowerStageViewImpl::updateSkillNode(int seid, int seidType) {
    component()->setPage("c3", kEffectShown);
    const Seid& row = qvData->dicSeid.rowOrEmpty(seid);
    part("n30/n1")->setIcon(fmt::format("Seid/{}.png", static_cast<uint16_t>(row.imgid)));
    part("n30/n2")->setText(row.sename);
    part("n30/n16/n0")->setText(row.Info);
    part<ui::Component>("n30")->setPage("c1", seidType == kPlayerSide ? 0 : 1);
    bindSilentClick(part("n30/mask"), [this] { component()->setPage("c3", kNoEffect); });
}

void TowerStageViewImpl::checkBattleValue() {
    // The value is worked out once and kept beside its general, so the sort does not compute it
    // again for each comparison.
    std::vector<std::pair<HistoryActor*, int>> army;
    for (const int16_t actorId : history->army)
        if (HistoryActor* general = history->actor(actorId)) army.emplace_back(general, general->getBattleValue());
    // Strongest first; generals of equal value keep their order in the army, so the choice at the
    // cut does not waver.
    std::ranges::stable_sort(army, std::greater{}, &std::pair<HistoryActor*, int>::second);

    topBattleValue = 0;
    // Emptied on each run, as the panel calls this whenever it draws a floor and the list would
    // otherwise grow.
    sweepSkills.clear();
    // Values 900, 700, 700, 500, 300 and 200 give 3100, the sixth being left out. A smaller army
    // is summed whole.
    for (int index = 0; index < std::min<int>(kStrongestGenerals, static_cast<int>(army.size())); ++index) {
        topBattleValue += army[index].second;
        collectGoods(*army[index].first, sweepSkills);
    }
}

void TowerStageViewImpl::challenge(const TowerStageData& floor) {
    if (curWarId == 0) return;
    // Being 1 or more, this also makes the tower list return to these floors after the battle.
    history->tower_war_id = curWarId;
    history->tower_war_heroes_id = floor.warheroes_id;
    history->battle_mode = BattleKind::Tower;
    // A negative setting becomes 0, since assign would take it for a huge count.
    const int slots = std::max(modConst->MAX_OWN_ARMY_NUM, 0);
    // In both lists -1 marks an unused slot. fix_hid counts from 1, so general 8 is stored as 7
    // and a 0 turns into the unused mark.
    history->force_list_c.assign(slots, -1);
    history->force_list_d.assign(slots, -1);
    for (int index = 0; index < std::min(floor.fix_hid.size(), slots); ++index)
        history->force_list_c[index] = static_cast<int16_t>(floor.fix_hid[index] - 1);

    // Bans are packed from the front of force_list_d, and the count is checked against slots so
    // that no write passes its end.
    int banned = 0;
    for (const int16_t actorId : history->army) {
        HistoryActor* general = history->actor(actorId);
        if (!general || banned >= slots) continue;
        // One match is enough. avoid_hid and avoid_job_class count from 1, hence the added ones; a
        // general of level 29 is banned by an avoid_lv of 30.
        const bool ban = floor.avoid_hid.contains(general->actorId + 1) ||
                         floor.avoid_nation.contains(nationOf(*general)) || general->GetActorLv() < floor.avoid_lv ||
                         floor.avoid_job_class.contains(general->jobId + 1);
        if (ban) history->force_list_d[banned++] = static_cast<int16_t>(general->actorId);
    }

    // Opened last, when the floor, the battle mode and both lists already stand in history.
    DispatchController_yv* sortie = DispatchController_yv::getInstance();
    sortie->addParent(mainScene());
    sortie->show(true);
}

void TowerStageViewImpl::confirmSweep() {
    const TowerData& row = qvData->dicTower.rowOrEmpty(towerId);
    CommonPopScreen::getInstance()->updateInfoConfirmLayerWithIcon(
        LL(kSweepAsk), "*" + std::to_string(row.sweep_money[1]), LL(kSweepQuestion), row.sweep_money[0],
        CommonPopScreen::TYPE_CONFIRM_CANCEL, lifetime.guard([this](CommonPopScreen::EventType answer) {
            // The floor and skills are read when the player answers, not when the question opens;
            // with no floor current, a yes does nothing.
            if (answer == CommonPopScreen::EVENT_CONFIRM && curWarId != 0) sweep(towerId, curWarId, sweepSkills);
        }));
}

void TowerStageViewImpl::confirmReset() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL(kResetQuestion), CommonPopScreen::TYPE_CONFIRM_CANCEL,
                                                           lifetime.guard([this](CommonPopScreen::EventType answer) {
                                                               if (answer == CommonPopScreen::EVENT_CONFIRM)
                                                                   reset(towerId);
                                                           }));
}

void TowerStageViewImpl::sweep(int id, int warId, std::vector<int> skills) {
    nlohmann::json body{{"towerID", id}, {"warID", warId}};
    // The first push turns the missing member into an array, so without skills the body has no
    // "skills" at all.
    for (const int skill : skills) body["skills"].push_back(skill);
    // Asks for the tower that history names when it runs, not for the id passed in.
    auto refresh = lifetime.guard([this] { getTowerData(history->tower_id); });
    // A sweep that costs is paid for, and one whose answer was not heard may have been made.
    const NumberList& price = qvData->dicTower.rowOrEmpty(id).sweep_money;
    // A price needs two entries and a positive count: {5, 20} is paid, {5, 0} or an empty list is
    // free and goes out as a plain request.
    const bool paid = price.size() >= 2 && price[1] > 0;
    tower::post(
        Endpoint::SetTowerWarSweep, std::move(body), fmt::format("&towerID={}&warID={}", id, warId),
        [refresh, paid](const ServiceReply& reply) mutable {
            // The paid path hands over refresh because a sweep of unknown outcome may have changed
            // the floors; the free path just tells the reason and stops.
            if (paid ? !tower::bought(reply, refresh) : !tower::answered(reply, true)) return;
            // The goods are fetched even when the screen has gone meanwhile: the service owes them until
            // their receipts come, so that a sweep whose answer was lost loses none.
            std::map<int, int> goods;
            // Entries with the same gid add up: 2 and 3 of goods 7 become 5.
            for (const nlohmann::json& entry : js::getArray(towerOf(reply.body()), "goods"))
                goods[js::getInt(entry, "gid")] += js::getInt(entry, "num");
            CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(goods);
            owed_receipts::fetchPieces(goods);
            Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
            refresh();
        },
        paid ? HttpManager::Posting::Purchase : HttpManager::Posting::Plain);
}

void TowerStageViewImpl::reset(int id) {
    auto refresh = lifetime.guard([this] { getTowerData(history->tower_id); });
    // The reset is paid for; one whose answer was not heard reads the floors again, as they now stand.
    tower::post(
        Endpoint::ResetTower, {{"towerID", id}}, fmt::format("&towerID={}", id),
        [refresh](const ServiceReply& reply) mutable {
            if (!tower::bought(reply, refresh)) return;
            // The service took the price; the purse shows what it holds now.
            Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
            // Serves the plain success; for an unheard answer bought has been given refresh
            // already.
            refresh();
        },
        HttpManager::Posting::Purchase);
}

// The argument is in seconds: 1700000000 gives 2023年11月15日. The pattern goes through LL as well,
// so a translation may order the date differently.
std::string TowerStageViewImpl::timeStampToString(int64_t seconds) {
    return serviceTimeText(seconds, LL("%Y年%m月%d日").c_str());
}

std::string TowerStageViewImpl::initCountDown(int64_t seconds) {
    // Each part has two digits at least, after the sign of a count-down that has passed.
    const auto part = [](int64_t value) {
        // The sign is written apart because the width of two would count it: -1 gives "-01", 5
        // gives "05", 123 stays "123".
        return fmt::format("{}{:02}", value < 0 ? "-" : "", value < 0 ? -value : value);
    };
    // 90061 seconds split into 1 day, 1 hour, 1 minute and a second that is dropped.
    const TimeSpan span = splitSeconds(seconds);
    return part(span.days) + LL("天") + part(span.hours) + LL("时") + part(span.minutes) + LL("分");
}
