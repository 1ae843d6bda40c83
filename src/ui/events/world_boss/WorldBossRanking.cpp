/*
 * Fills the ranking page from rankReply, the service's answer about the board. initRankNewLayer
 * has to run first, as it finds the layer that the other two methods write into.
 * updateRankListFromType opens the page, picks the layout for the boss type, and writes the board
 * and the player's own row. updateRankReward writes the goods for each range of ranks and changes
 * no page. Both empty their lists before filling them, so they can run again for a newer reply.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "platform/ui/Ui.h"
#include "ui/common/GoodDetailView.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

// The ranking layer: the damage board of the current boss, the player's own place, and the rewards by rank.

namespace {

constexpr int kBossOfDifficulties = 2;
constexpr const char* kNotRanked = "未上榜";
constexpr const char* kNoTime = "---";

// Board rows and the player's own row use the same field and part names, so both are filled
// through here.
void showPlayer(ui::Object* button, const nlohmann::json& row) {
    const std::pair<const char*, std::string> pictures[] = {
        {"load_touXiang", fmt::format("img/avatar/{}.png", js::getInt(row, "avatarImgID"))},
        {"load_touXianKuang", fmt::format("img/avatar_frame/{}.png", js::getInt(row, "avatarFrameImgID"))},
        {"load_vip", fmt::format("img/SVIP/SVIP{}.png", js::getInt(row, "userSVipLevel"))}};
    for (const auto& [name, picture] : pictures) widgets::require<ui::Object>(button, name)->setIcon(picture);
}

std::string difficultyText(const nlohmann::json& row) {
    // Difficulty 3 gives the key "worldbossnandu3".
    return LL(fmt::format("worldbossnandu{}", js::getInt(row, "difficulty")).c_str());
}

}  // namespace

void WorldBossNewImpl::initRankNewLayer() {
    rankNewLayer = part<ui::Component>("n46");
    bindSilentClick(widgets::require<ui::Object>(rankNewLayer, "n7"), [this] { mainView->setPage("c2", kMainPage); });
}

void WorldBossNewImpl::updateRankListFromType() {
    mainView->setPage("c2", kRankingPage);
    const bool byDifficulty = curBossType == kBossOfDifficulties;
    // The layer has a list and an own row for each layout. The page and the two parts must be
    // chosen by the same flag, or the rows would go to the layout that is not shown.
    rankNewLayer->setPage("c2", byDifficulty ? 1 : 0);
    auto* list = widgets::require<ui::List>(rankNewLayer, byDifficulty ? "n20" : "n5");
    auto* own = widgets::require<ui::Object>(rankNewLayer, byDifficulty ? "n21" : "n6");
    const auto lastText = [byDifficulty](const nlohmann::json& row) {
        return byDifficulty ? difficultyText(row)
                            : timeStampToString(static_cast<long>(js::getInt64(row, "assthroughTime")));
    };

    const nlohmann::json& message = js::member(rankReply, "message");
    list->removeChildrenToPool();
    // The place is the position in the reply, not a field of the row: the first entry is 1, so the
    // board relies on the order in which the service sends it.
    int place = 0;
    for (const nlohmann::json& row : js::getArray(message, "userlbList")) {
        ui::Object* item = list->addItemFromPool();
        widgets::require<ui::Object>(item, "n12")->setText(std::to_string(++place));
        widgets::require<ui::Object>(item, "n8")->setText(js::getString(row, "nickName"));
        widgets::require<ui::Object>(item, "n9")->setText(js::getLooseString(row, "sumNum"));
        showPlayer(widgets::require<ui::Object>(item, "n7"), row);
        widgets::require<ui::Object>(item, "n10")->setText(lastText(row));
    }

    const nlohmann::json& mine = js::member(message, "userRank");
    // Three cases: without the field there is nothing to say about the player and the row is
    // hidden; false shows the row with the text for no rank; true shows the number.
    if (!js::has(mine, "isRanking")) return own->setVisible(false);
    own->setVisible(true);
    widgets::require<ui::Object>(own, "n2")->setText(
        js::getBool(mine, "isRanking") ? std::to_string(js::getInt64(mine, "rankNum")) : LL("weishangbang"));
    widgets::require<ui::Object>(own, "n4")->setText(js::getString(mine, "nickName"));
    widgets::require<ui::Object>(own, "n5")->setText(js::getLooseString(mine, "sumNum"));
    showPlayer(widgets::require<ui::Object>(own, "n3"), mine);
    // The player may have no result yet. Testing for more than 0 keeps a difficulty of 0 from
    // becoming the key "worldbossnandu0", and a time of 0 from being shown as a date in 1970.
    std::string last;
    if (byDifficulty)
        last = js::getInt(mine, "difficulty") > 0 ? difficultyText(mine) : LL(kNotRanked);
    else
        last = js::getInt64(mine, "assthroughTime") > 0 ? lastText(mine) : kNoTime;
    widgets::require<ui::Object>(own, "n6")->setText(last);
}

void WorldBossNewImpl::updateRankReward() {
    auto* rewards = widgets::require<ui::List>(rankNewLayer, "n10");
    // Emptied before the reply is checked, so a reply without a message leaves no rewards of an
    // earlier one standing.
    rewards->removeChildrenToPool();
    const nlohmann::json& message = js::member(rankReply, "message");
    if (!message.is_object() || message.empty()) return;
    for (const nlohmann::json& range : js::getArray(message, "lbRewardList")) {
        ui::Object* item = rewards->addItemFromPool();
        const int64_t first = js::getInt64(range, "rankRewardsStart"), last = js::getInt64(range, "rankRewardsEnd");
        // A range from 1 to 1 shows the single number 1, and one from 4 to 10 shows "4-10",
        // between the same two words.
        widgets::require<ui::Object>(item, "n3")
            ->setText(last == first ? LL("di") + std::to_string(first) + LL("ming")
                                    : LL("di") + std::to_string(first) + "-" + std::to_string(last) + LL("ming"));
        auto* goods = widgets::require<ui::List>(item, "n4");
        // The row comes from a pool and may still hold the goods of its earlier use.
        goods->removeChildrenToPool();
        for (const nlohmann::json& entry : js::getArray(range, "props")) {
            ui::Object* cell = goods->addItemFromPool();
            const int goodsId = js::getInt(entry, "id");
            ui::Object* icon = widgets::require<ui::Object>(cell, "n4");
            icon->setIcon(getItemImageString(goodsId));
            widgets::require<ui::Object>(cell, "n6")->setText(std::to_string(js::getInt(entry, "num")));
            // The id is captured by value, because the click comes long after this loop has ended.
            bindClick(icon, [goodsId] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
        }
    }
}
