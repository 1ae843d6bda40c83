/*
 * Shows what the damage thresholds and the killing blow against a boss pay out. The reward file of
 * the current boss is read into rewardTable, or into weekRewardTable for the weekly type, and
 * showRewardRows turns the chosen records into rows. A click on a row opens the pop-up for one
 * item or for several, by the number of goods. The kill reward comes from serverData instead and
 * has its own inner pages, but it shares the two fill helpers with the threshold pop-ups.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/ChessFile.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

// The reward pages: the thresholds of the boss's reward file, the pop-ups of their goods, and the reward for the blow
// that slays the boss.

namespace {

constexpr int kWeeklyBoss = 2;
// The values go straight to setPage as pages of "c1", so their order must stay that of the
// kill-reward page.
enum KillPage { kKillButton, kKillItem, kKillItems };

std::string iconOf(int goodsId) {
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goodsId));
}

// The j-th id gets the j-th count; an id without one gets 0, and a repeated id keeps its later count.
std::map<int, int> pairsOf(const nlohmann::json& element) {
    const NumberList goods = ChessData::getMapData2(js::getString(element, "rewards"));
    const NumberList counts = ChessData::getMapData2(js::getString(element, "num"));
    std::map<int, int> pairs;
    for (int at = 0; at < goods.size(); ++at) pairs[goods[at]] = counts[at];
    return pairs;
}

WorldBossRewardData recordOf(const nlohmann::json& element, bool weekly) {
    WorldBossRewardData record;
    record.id = js::getInt(element, "id");
    // Read as a double and cut to a whole number; a double holds whole numbers exactly up to 2^53.
    record.hpUp = static_cast<int64_t>(js::getDouble(element, "hp_up"));
    record.rewards = pairsOf(element);
    // Other bosses keep the record's default difficulty and boss HP, as their table is keyed by id
    // alone.
    if (weekly) {
        record.difficulty = js::getInt(element, "difficulty");
        record.bossHp = js::getInt(element, "boss_hp");
    }
    return record;
}

}  // namespace

// Type 1 lists its thresholds without marks, and type 2 adds the difficulty picture and the marks.
// Another type leaves the page as it is. Without server data the difficulty counts as 0, here and
// in the choice of rows.
void WorldBossNewImpl::updateWorldBossRewardPanel() {
    if (curBossType == 1) return updateWorldBossReward();
    if (curBossType != kWeeklyBoss) return;
    difficultyImage->setIcon(
        fmt::format("MissingDefaults/WorldBoss/nandu_{}.png", serverData ? serverData->difficulty : 0));
    updateWorldBossRewardWeek();
}

// A file that can't be read or parsed returns false before a table is touched, so the callers
// leave the rows on the screen, and the records behind them, as they were.
bool WorldBossNewImpl::loadRewardFile() {
    const std::optional<std::string> text = ChessReadFile(fmt::format("worldbossJson/{}.json", curBossId));
    if (!text) return false;
    // With these arguments the parser throws nothing; bad text gives a discarded value, tested
    // next.
    const nlohmann::json file = nlohmann::json::parse(*text, nullptr, false);
    if (file.is_discarded()) return false;

    const bool weekly = curBossType == kWeeklyBoss;
    weekly ? weekRewardTable.clear() : rewardTable.clear();
    // A file that parses as something else than a list empties the table.
    if (!file.is_array()) return true;
    for (const nlohmann::json& element : file) {
        WorldBossRewardData record = recordOf(element, weekly);
        // std::move is only a cast here: the keys are read from the record before the assignment
        // moves it. A later element with the same key replaces the earlier one.
        if (weekly)
            weekRewardTable[record.difficulty][static_cast<int32_t>(record.hpUp)] = std::move(record);
        else
            rewardTable[record.id] = std::move(record);
    }
    return true;
}

void WorldBossNewImpl::updateWorldBossReward() {
    if (!loadRewardFile()) return;
    std::vector<const WorldBossRewardData*> records;
    for (const auto& [id, record] : rewardTable) records.push_back(&record);
    showRewardRows(records, false);
}

void WorldBossNewImpl::updateWorldBossRewardWeek() {
    if (!loadRewardFile()) return;
    std::vector<const WorldBossRewardData*> records;
    const int difficulty = serverData ? serverData->difficulty : 0;
    // A difficulty that the file doesn't have leaves the records empty, and the call below then
    // clears the list.
    if (const auto found = weekRewardTable.find(difficulty); found != weekRewardTable.end())
        for (const auto& [threshold, record] : found->second) records.push_back(&record);
    showRewardRows(records, true);
}

void WorldBossNewImpl::showRewardRows(const std::vector<const WorldBossRewardData*>& records, bool marksReached) {
    rewardList->removeChildrenToPool();
    const int64_t reached = serverData ? serverData->weekReward : 0;
    for (const WorldBossRewardData* record : records) {
        ui::Object* row = rewardList->addItemFromPool();
        // With 5000 reached, thresholds of 3000 and 5000 are marked and 8000 is not. The marks are
        // set either way, because a pooled row may still show them from its earlier use.
        const bool shown = marksReached && reached >= record->hpUp;
        for (const char* mark : {"mask", "n4"}) widgets::require<ui::Object>(row, mark)->setVisible(shown);
        // A threshold without goods shows its figure only, and opens nothing.
        const bool empty = record->rewards.empty();
        // The pair has the map's own element type, const key included, so that both branches
        // agree; the zeros are never shown.
        const auto first = empty ? std::pair<const int, int>{0, 0} : *record->rewards.begin();
        widgets::require<ui::Object>(row, "n1")->setIcon(empty ? std::string() : iconOf(first.first));
        widgets::require<ui::Object>(row, "n2")->setText(dealNum(record->hpUp));
        widgets::require<ui::Object>(row, "n5")->setText(empty ? std::string() : std::to_string(first.second));
        // The row keeps a pointer into the reward table. Reloading the table destroys the records,
        // so a reload must be followed by a rebuild of the rows, as both callers do.
        bindClick(row, [this, record] {
            if (record->rewards.size() > 1) return updateItemsPop(record->rewards);
            if (!record->rewards.empty())
                updateItemPop(record->rewards.begin()->first, record->rewards.begin()->second);
        });
    }
}

namespace {

// Serves the threshold pop-up "n43" and the kill page's inner "n2", so both need parts of these
// names.
void fillOneItem(ui::Component* page, int goodsId, int count) {
    widgets::require<ui::Object>(page, "n3")->setIcon(iconOf(goodsId));
    widgets::require<ui::Object>(page, "n8")->setText(std::to_string(count));
    widgets::require<ui::Object>(page, "n6")->setText(qvData->getGoodNameByGoldID(goodsId));
    widgets::require<ui::Object>(page, "n5/n0")->setText(qvData->getGoodInfoByGoldID(goodsId));
}

void bindClosers(ui::Component* page, std::initializer_list<const char*> closers, const std::function<void()>& close) {
    for (const char* closer : closers) bindSilentClick(widgets::require<ui::Object>(page, closer), close);
}

// Several goods: a button for each, in ascending goods id, and the one picked in the detail area.
void fillItems(ui::Component* page, const std::map<int, int>& goods) {
    ui::Object* picture = widgets::require<ui::Object>(page, "n5");
    ui::Object* name = widgets::require<ui::Object>(page, "n8");
    ui::Object* info = widgets::require<ui::Object>(page, "n7/n0");
    // The part pointers are captured by value, since the buttons keep copies of this function
    // after fillItems has returned.
    const auto detail = [picture, name, info](int goodsId) {
        picture->setIcon(iconOf(goodsId));
        name->setText(qvData->getGoodNameByGoldID(goodsId));
        info->setText(qvData->getGoodInfoByGoldID(goodsId));
    };
    // Without goods the detail area keeps its earlier content, while the list below is still
    // emptied.
    if (!goods.empty()) detail(goods.begin()->first);
    auto* list = widgets::require<ui::List>(page, "n4");
    list->removeChildrenToPool();
    for (const auto& [goodsId, count] : goods) {
        ui::Object* button = list->addItemFromPool();
        widgets::require<ui::Object>(button, "n3")->setIcon(iconOf(goodsId));
        widgets::require<ui::Object>(button, "n4")->setText(std::to_string(count));
        bindSilentClick(button, [detail, goodsId] { detail(goodsId); });
    }
}

}  // namespace

void WorldBossNewImpl::updateItemPop(int goodsId, int count) {
    mainView->setPage("c2", kItemPage);
    auto* page = part<ui::Component>("n43");
    fillOneItem(page, goodsId, count);
    bindClosers(page, {"n2", "mask"}, [this] { mainView->setPage("c2", kMainPage); });
}

void WorldBossNewImpl::updateItemsPop(std::map<int, int> goods) {
    mainView->setPage("c2", kItemsPage);
    auto* page = part<ui::Component>("n47");
    bindClosers(page, {"n10", "mask"}, [this] { mainView->setPage("c2", kMainPage); });
    fillItems(page, goods);
}

// The page and the list of several must change together: the list would otherwise stay over the
// main view after its page had gone.
void WorldBossNewImpl::setKillPage(int page) {
    part<ui::Component>("n48")->setPage("c1", page);
    part("n3")->setVisible(page == kKillItems);
}

// The page numbers are known in this file alone, so the screen's other parts reset the page
// through this call.
void WorldBossNewImpl::resetKillPage() {
    setKillPage(kKillButton);
}

void WorldBossNewImpl::updateRankKillReward() {
    mainView->setPage("c2", kKillRewardPage);
    auto* page = part<ui::Component>("n48");
    // Leaving also puts the inner page back to the button. Opening does not reset it, so the next
    // visit would otherwise start on the last item shown.
    bindSilentClick(widgets::require<ui::Object>(page, "mask"), [this] {
        mainView->setPage("c2", kMainPage);
        setKillPage(kKillButton);
    });
    ui::Object* button = widgets::require<ui::Object>(page, "n1");
    // A named empty map lets the reference below bind to either map without a copy; it lasts until
    // this method returns.
    const std::map<int, int> none;
    const std::map<int, int>& kill = serverData ? serverData->bossKillReward : none;
    widgets::require<ui::Object>(button, "n2")->setIcon(kill.empty() ? std::string() : iconOf(kill.begin()->first));
    // The goods are read again at the click and not taken from the reference above, which may
    // point to the local empty map and would be dangling by then.
    bindSilentClick(button, [this] {
        if (!serverData || serverData->bossKillReward.empty()) return;
        const std::map<int, int>& goods = serverData->bossKillReward;
        if (goods.size() > 1) return updateKillItemsPop(goods);
        updateKillItemPop(goods.begin()->first, goods.begin()->second);
    });
}

void WorldBossNewImpl::updateKillItemPop(int goodsId, int count) {
    setKillPage(kKillItem);
    auto* page = widgets::require<ui::Component>(part<ui::Component>("n48"), "n2");
    fillOneItem(page, goodsId, count);
    // Closing goes back to the kill page's button, not to the main page as with the threshold
    // pop-ups; the page's own mask does that.
    bindClosers(page, {"n2", "mask"}, [this] { setKillPage(kKillButton); });
}

void WorldBossNewImpl::updateKillItemsPop(std::map<int, int> goods) {
    // This comes first because the list "n3" is hidden until the page is set to several items.
    setKillPage(kKillItems);
    auto* page = part<ui::Component>("n3");
    bindClosers(page, {"n10", "mask"}, [this] { setKillPage(kKillButton); });
    fillItems(page, goods);
}
