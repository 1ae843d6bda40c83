// The main area of the older leaderboard screen: the chosen board's period, places, own place and rewards.
#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/leaderboards/RankViewImpl.h"

using widgets::Widget;

namespace {

constexpr int kScoreType = 1, kRechargeType = 2, kSpendingType = 3;
constexpr int kGoodsSlots = 5;
// How far a row's value moves right when no time stands beside it.
constexpr float kTimelessShift = 32;
constexpr float kSpendValueX = 274.5f, kScoreValueX = 242.5f;
constexpr const char* kHeaders[] = {"Node_1", "Node_2", "Node_3", "Node_4", "Node_5"};

// A type outside the three known ones counts as not spending money, so its rows are given times
// and its own place the x of the score boards.
bool spendsMoney(int lbType) {
    return lbType == kRechargeType || lbType == kSpendingType;
}

/// The round badge holds a number; a word is wider, and the badge stretches into a plate around it, its round ends
/// kept, about the same middle.
void fitBadge(Widget& badge, const widgets::Text& rank, bool holdsNumber) {
    // The middle is measured before the resize and restored after it, whatever the anchor. With
    // height 30 and text 70 wide, the width becomes max(30, 70 + 15) = 85. A badge anchored at its
    // left edge at x 100 had its middle at 115, now has it at 142.5, and so moves to 72.5.
    const float middle = badge.getBoundingBox().center().x, round = badge.getContentSize().height;
    const float width = holdsNumber ? round : std::max(round, rank.getTextSize().width + round / 2);
    badge.setSlice(holdsNumber ? 0 : round / 2);
    badge.setContentSize({width, round});
    badge.setPositionX(badge.getPositionX() + middle - badge.getBoundingBox().center().x);
}

// Ranks 2 and 3 have their own pictures; all others share the last one.
std::string badgeOf(int rank) {
    if (rank == 2) return "paihang/qietu/rank2.png";
    if (rank == 3) return "paihang/qietu/rank3.png";
    return "paihang/qietu/rank4.png";
}

/// Seconds from the service, which counts them unsigned.
int64_t secondsOf(const Json::Value& object, const char* key) {
    // The cast keeps the low 32 bits, so a time that arrives as a negative 32-bit number turns
    // back into its unsigned value: -294967296 becomes 4000000000. The result is never negative.
    return static_cast<uint32_t>(js::getInt64(object, key));
}

void setText(Widget* parent, std::string_view name, const std::string& text) {
    widgets::require(parent, name)->setText(text);
}

}  // namespace

std::string RankViewImpl::timeStampToString(int64_t seconds) {
    return serviceTimeText(seconds, "%Y-%m-%d %H:%M");
}

std::string RankViewImpl::getActivityString(int64_t start, int64_t end) {
    return LL("huodongriqi") + timeStampToString(start) + LL("pozhehao") + timeStampToString(end);
}

// Redraws the whole area from `leaderboardDetail`. The lists are emptied before they are filled,
// so it can run again for another board without leaving old rows behind.
void RankViewImpl::refreshMainPanel() {
    const Json::Value& board = js::member(leaderboardDetail, "message");
    const int lbType = js::getInt(board, "lbType");
    const std::string siName = js::getLooseString(board, "lbSiName");
    Widget* period = panel("Text_2");
    period->setVisible(js::getBool(board, "lbDateStatus"));
    if (period->isVisible())
        period->setText(
            getActivityString(secondsOf(board, "lbStatisticalStartTime"), secondsOf(board, "lbStatisticalEndTime")));
    updateListNameTab(lbType, siName);
    panel("Button_1_0_0")->setText(js::getLooseString(board, "lbTypeName"));

    auto* places = static_cast<widgets::ListView*>(panel("ListView_3"));
    places->removeAllItems();
    // The rank is the position in the reply, counted from 1. Nothing is sorted here, so the order
    // of "userlbList" is the order shown. Boards of money pass 0 as the time, which makes
    // `createRankingLabel` leave the time out.
    int rank = 0;
    for (const Json::Value& place : js::getArray(board, "userlbList"))
        places->pushBackCustomItem(createRankingLabel(++rank, js::getLooseString(place, "nickName"),
                                                      js::getInt(place, "sumNum"),
                                                      spendsMoney(lbType) ? 0 : secondsOf(place, "assthroughTime")));

    const Json::Value& own = js::member(board, "userRank");
    Widget* ownPlace = panel("FileNode_2");
    // The key's presence decides whether the row shows, its value what the row says. Without
    // "isRanking" the row is hidden; with false it shows the words for an unranked player; with
    // true it shows the number.
    ownPlace->setVisible(js::has(own, "isRanking"));
    if (ownPlace->isVisible()) {
        Widget* row = widgets::require(ownPlace, "Panel_1");
        Widget* value = widgets::require(row, "Text_2_0");
        value->setPositionX(spendsMoney(lbType) ? kSpendValueX : kScoreValueX);
        const bool ranked = js::getBool(own, "isRanking");
        const int number = js::getInt(own, "rankNum");
        setText(row, "Text_1", ranked ? std::to_string(number) : LL("weishangbang"));
        Widget* badge = widgets::require(row, "Image_2");
        badge->setIcon(ranked ? badgeOf(number) : badgeOf(4));
        // Has to follow the setting of "Text_1", since the plate for the words is as wide as the
        // measured text needs.
        fitBadge(*badge, *widgets::require<widgets::Text>(row, "Text_1"), ranked);
        setText(row, "Text_2", js::getLooseString(own, "nickName"));
        value->setText(std::to_string(js::getInt(own, "sumNum")));
        const int64_t passed = secondsOf(own, "assthroughTime");
        // Three cases: a board of another type leaves the time empty, a score board without a time
        // shows "--", and any other time is written out.
        setText(row, "Text_2_0_0", lbType != kScoreType ? "" : passed == 0 ? "--" : timeStampToString(passed));
        Widget* group = panel("Text_2_0");
        const int groupNum = js::getInt(own, "groupNum");
        // Group 0 stands for no group and hides the label.
        group->setVisible(groupNum != 0);
        if (groupNum != 0) group->setText(LL("di") + std::to_string(groupNum) + LL("zu"));
    }

    const bool sort = js::getBool(board, "lbSort");
    // Kind 0 marks rewards for a band of ranks, kind 1 rewards for reaching an amount. Both lists
    // are filled whichever tab is open, so changing tabs needs no new data.
    for (const auto& [listName, key, kind] :
         {std::tuple{"ListView_4", "lbRewardList", 0}, std::tuple{"ListView_5", "lbAccumulateList", 1}}) {
        auto* list = static_cast<widgets::ListView*>(panel(listName));
        list->removeAllItems();
        for (const Json::Value& reward : js::getArray(board, key))
            list->pushBackCustomItem(getRankingReward(reward, kind, lbType, siName, sort));
    }
}

void RankViewImpl::updateListNameTab(int lbType, const std::string& siName) {
    // All headers are hidden first, so at most one is visible afterwards. On the places tab, type
    // 1 takes "Node_1", type 2 "Node_2" and any other "Node_3".
    for (const char* header : kHeaders) panel(header)->setVisible(false);
    if (currentTab == kPlaces) {
        Widget* header = panel(lbType == kScoreType ? "Node_1" : lbType == kRechargeType ? "Node_2" : "Node_3");
        header->setVisible(true);
        if (lbType == kScoreType) setText(header, "Text_3_0_0", siName);
    } else if (currentTab == kRankRewards) {
        panel("Node_4")->setVisible(true);
    } else if (currentTab == kReachRewards) {
        Widget* header = panel("Node_5");
        header->setVisible(true);
        setText(header, "Text_3",
                lbType == kRechargeType   ? LL("累计充值数（元）")
                : lbType == kSpendingType ? LL("消费元宝数")
                                          : siName);
    }
}

Widget* RankViewImpl::createRankingLabel(int rank, const std::string& nickName, int value, int64_t passTime) {
    // The row is a copy, so the texts, pictures and shifts set below leave the template as it was
    // for the next place.
    Widget* row = widgets::require(rankRow, "Panel_1")->clone<Widget>();
    // The first place keeps the picture that the template carries.
    if (rank > 1) widgets::require(row, "Image_2")->setIcon(badgeOf(rank));
    setText(row, "Text_1", std::to_string(rank));
    setText(row, "Text_2", nickName);
    Widget* shown = widgets::require(row, "Text_2_0");
    shown->setText(std::to_string(value));
    if (passTime == 0) {
        // The shift is relative, which works because each row is a fresh copy: it is applied once
        // and never adds up.
        shown->setPositionX(shown->getPositionX() + kTimelessShift);
        setText(row, "Text_2_0_0", "");
    } else {
        setText(row, "Text_2_0_0", timeStampToString(passTime));
    }
    return row;
}

Widget* RankViewImpl::getRankingReward(const Json::Value& reward, int kind, int lbType, const std::string& siName,
                                       bool sort) {
    Widget* row = widgets::require(rewardRow, "Panel_1")->clone<Widget>();
    if (kind == 0) {
        // A band of one rank shows a single number: 1 and 1 give "1", while 4 and 10 give "4-10".
        const int first = js::getInt(reward, "rankRewardsStart"), last = js::getInt(reward, "rankRewardsEnd");
        setText(row, "Text_1",
                LL("di") + (first == last ? std::to_string(first) : fmt::format("{}-{}", first, last)) + LL("ming"));
    } else {
        // A score board names its own unit through `siName`; a type outside the three known ones
        // falls back to the general word for points.
        const std::string label = lbType == kScoreType      ? siName
                                  : lbType == kRechargeType ? LL("累计充值")
                                  : lbType == kSpendingType ? LL("消费元宝")
                                                            : LL("积分");
        setText(row, "Text_1", label + (sort ? ">" : "<") + std::to_string(js::getInt(reward, "rankRewards")));
    }
    const Json::Value& props = js::getArray(reward, "props");
    for (int slot = 0; slot < kGoodsSlots; ++slot) {
        std::string suffix;
        // The layout names its slots by repeated suffixes: slot 0 is "Image_2", slot 1
        // "Image_2_0", slot 2 "Image_2_0_0".
        for (int k = 0; k < slot; ++k) suffix += "_0";
        Widget* picture = widgets::require(row, "Image_2" + suffix);
        Widget* count = widgets::require(row, "Text_2" + suffix);
        // The row has a fixed five slots. Spare ones are hidden, and goods past the fifth are not
        // shown.
        const bool shown = slot < js::size(props);
        picture->setVisible(shown);
        count->setVisible(shown);
        if (!shown) continue;
        const int goodsId = js::getInt(props[slot], "id");
        picture->setIcon(getItemImageString(goodsId));
        count->setText(std::to_string(js::getInt(props[slot], "num")));
        // The id is captured by value, as the tap comes long after this loop has ended.
        bindClick(picture, [goodsId] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
    }
    return row;
}
