/*
 * Runs the leaderboard popup: it fetches the list of boards, sorts them into recharge, spending
 * and score, and draws the places or rewards of the chosen one. Opening binds the view's parts and
 * asks for the list; its reply selects the first kind that has boards, then that kind's first
 * board, then the places tab. `curKind`, `curBoard` and `curSubTab` steer the drawing, and
 * `boardCache` keeps each board's reply, so a board is fetched once. The parts must be bound by
 * `initRankNewLayer` before anything is drawn.
 */
#include "ui/events/leaderboards/RankNewViewImpl.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/events/leaderboards/RankData.h"
#include "ui/events/tower/TowerScreens.h"

using nlohmann::json;

namespace {

constexpr const char* kPackage = "PaiHangBangUI";
constexpr int kZOrder = 110;
constexpr int kPodiumPlaces = 3;
constexpr int kNicknameLength = 7;
constexpr int kNicknameOrder = 9999;
constexpr float kNicknameToastSeconds = 1;
constexpr int kRechargeType = 2, kSpendingType = 3, kScoreType = 1;
constexpr const char* kKindTabs[] = {"btn_chongzhi", "btn_xiaohao", "btn_guanka"};
constexpr const char* kPodium[kPodiumPlaces] = {"n7", "n8", "n9"};
constexpr engine::Color4B kNicknameInk{81, 50, 50, 255};

ui::Object* child(ui::Object* parent, const char* name) {
    return widgets::require<ui::Object>(parent, name);
}

/// A place's avatar, frame and SVIP badge, by the picture numbers that the service gives.
void showPlace(ui::Object* button, const json& place) {
    tower::showPlayer(button, fmt::format("img/avatar/{}.png", js::getInt(place, "avatarImgID")),
                      fmt::format("img/avatar_frame/{}.png", js::getInt(place, "avatarFrameImgID")),
                      tower::badgePicture(js::getInt(place, "userSVipLevel")));
}

// Read as 64 bits, so that sums above 2147483647 keep their full value.
std::string decimal(const json& object, const char* key) {
    return std::to_string(js::getInt64(object, key));
}

}  // namespace

RankNewView* RankNewView::getInstance() {
    return tower::instance<RankNewView, RankNewViewImpl>();
}

void RankNewView::setNull() {
    tower::forget<RankNewView>();
}

bool RankNewViewImpl::init() {
    loadResource();
    return true;
}

void RankNewViewImpl::show(bool visible) {
    // Does nothing before the view is opened or after it is closed. Hiding leaves the lists and
    // `boardCache` in place.
    if (isOpen() && view()) setVisible(visible);
}

void RankNewViewImpl::close() {
    RankNewView::close();
    // The slot is emptied last, and just when it still holds this screen, so another instance that
    // has taken the slot stays. Nothing may use the members after the reset, which can drop the
    // last reference.
    if (singleNodeSlot<RankNewView>() == this) singleNodeSlot<RankNewView>().reset();
}

const std::vector<RankNewViewImpl::Board>& RankNewViewImpl::boardsOf(int kind) const {
    // An unknown kind, `kNoKind` among them, gets this empty list, so callers can loop over the
    // result without a check. It is static because a reference is returned.
    static const std::vector<Board> none;
    switch (kind) {
        case kRecharge: return rechargeBoards;
        case kSpending: return spendingBoards;
        case kScore: return scoreBoards;
        default: return none;
    }
}

std::string RankNewViewImpl::timeStampToString(int64_t seconds) {
    return serviceTimeText(seconds, "%Y-%m-%d %H:%M");
}

std::string RankNewViewImpl::bandTitle(int64_t first, int64_t last) {
    // One rank is written once: 1 and 1 give "1" between the two words, 4 and 10 give "4-10".
    if (first == last) return LL("di") + std::to_string(first) + LL("ming");
    return LL("di") + std::to_string(first) + "-" + std::to_string(last) + LL("ming");
}

// The label depends on the board's type, the sign on `lowerBound`: a threshold of 500 ends in
// ">=500" when it is true and in "<500" when it is false.
std::string RankNewViewImpl::thresholdTitle(int lbType, const std::string& siName, bool lowerBound, int64_t threshold) {
    const std::string label = lbType == kScoreType      ? siName
                              : lbType == kRechargeType ? LL("累计充值")
                              : lbType == kSpendingType ? LL("消费元宝")
                                                        : LL("积分");
    return label + (lowerBound ? ">=" : "<") + std::to_string(threshold);
}

void RankNewViewImpl::loadResource() {
    // Has to come first, since `part` looks its names up in the component opened here.
    openComponent(kPackage, "view_paiHangBangUI", {.zOrder = kZOrder, .backKey = false});
    // The instance is reused, and an earlier `show(false)` may have left it hidden.
    setVisible(true);
    part("load_bg")->setIcon("MissingDefaults/RankNew/bg_1.png");
    bindSilentClick(part("n46"), [this] { close(); });
    initListFromResponse();
}

void RankNewViewImpl::initListFromResponse() {
    initRankNewLayer();
    // The name is asked for while the list is being fetched; neither waits for the other.
    if (history->leaderboardName.empty()) offerNickname();
    getRankList([this](const json& reply) {
        initRankNewLayer();
        initPayRankAll();
        const json& boards = js::member(reply, "message");
        // With both lists empty there is nothing to choose, so the player gets a notice and the
        // screen hides. Boards in either list keep it open.
        if (js::size(js::member(boards, "integralLbList")) == 0 && js::size(js::member(boards, "expenseLbList")) == 0) {
            GlobalPrompt::showGlobalPrompt(LL("kong"));
            show(false);
        }
    });
}

// Looks up the parts that the other methods use through members. It creates nothing, so running it
// again, as the list's reply does, is harmless.
void RankNewViewImpl::initRankNewLayer() {
    kindTabs = part<ui::List>("n2");
    subTabs = part<ui::List>("n3");
    boardList = part<ui::List>("n4");
    rewardList = part<ui::List>("jiangliwupin");
    for (int place = 0; place < kPodiumPlaces; ++place) podium[place] = part(kPodium[place]);
    period = part("n45/n1");
}

void RankNewViewImpl::offerNickname() {
    widgets::Widget* panel = widgets::loadLayout("paihang jiemian/paihangsousuo.csb");
    // Without the layout the boards still load; just the question for a name is left out.
    if (!panel) return;
    nicknamePanel = panel;
    view()->addChild(panel);
    widgets::Widget* ground = widgets::require(panel, "Panel_2/Image_2");
    nicknameBox = widgets::EditBox::create(ground->getContentSize());
    nicknameBox->setMaxLength(kNicknameLength);
    nicknameBox->setInputMode(widgets::TextField::InputMode::Any);
    nicknameBox->setTextColor(kNicknameInk);
    nicknameBox->setPlaceHolderColor(kNicknameInk);
    nicknameBox->setPlaceHolder("");
    nicknameBox->setAnchorPoint({0.5f, 0.5f});
    // The box takes the size and position of the picture behind it. It is added to the same parent
    // below, because the position is relative to that parent.
    nicknameBox->setPosition(ground->getPosition());
    ground->getParent()->addChild(nicknameBox, kNicknameOrder);

    // Both buttons leave the whole leaderboard screen, not just the name panel.
    for (const char* leave : {"Panel_2/Button_2", "Panel_2/Button_3"})
        bindClick(widgets::require(panel, leave), [this] { show(false); });
    bindClick(widgets::require(panel, "Panel_2/Button_1"), [this] {
        // The reply can arrive after the screen has closed, while the handler still holds `this`;
        // that is why it goes through `lifetime.guard`.
        RankData::setLbUserName(nicknameBox->getString(), lifetime.guard([this](const ServiceReply& reply) {
            // Other failures have already been told to the player in `setLbUserName`, so a code
            // other than 0 here is the service's refusal. The panel then stays open for another
            // try.
            if (reply.code() != 0) return online::sayRefused(reply, LL("rank_name_refused"), kNicknameToastSeconds);
            history->leaderboardName = nicknameBox->getString();
            nicknamePanel->setVisible(false);
            // The board that shows came before the name: its own row takes the name now.
            if (curBoard != kNoBoard) updateRankListFromType(curKind);
        }));
    });
}

void RankNewViewImpl::getRankList(std::function<void(const json&)> callback) {
    const RankData::Address to = RankData::addressOf("lbList");
    const auto reply = lifetime.guard([this, callback](const ServiceReply& reply) {
        if (reply.code() != HttpManager::kOk) return RankData::sayNotGranted(reply);
        // The boards are sorted before the callback runs, since `initPayRankAll` reads the sorted
        // lists.
        takeBoardList(reply.body());
        callback(reply.body());
    });
    RankData::sayWhenUnsent(HttpManager::getInstance()->postJson(to.path, nullptr, reply, to.host));
}

void RankNewViewImpl::getLbData(int lbNum, std::function<void(const json&)> callback) {
    const RankData::Address to = RankData::addressOf("lbInfoNew");
    const auto reply = lifetime.guard([this, callback](const ServiceReply& reply) {
        if (reply.code() == HttpManager::kOk) return callback(reply.body());
        RankData::sayNotGranted(reply);
        // Clears the area so that the places of the board shown before do not stay under the newly
        // chosen one.
        resetRankArea();
    });
    RankData::sayWhenUnsent(HttpManager::getInstance()->postJson(to.path, {{"lbNum", lbNum}}, reply, to.host));
}

void RankNewViewImpl::takeBoardList(const json& reply) {
    // An identical reply leaves the sorted lists as they are. A different one empties them first,
    // so no board is listed twice.
    if (reply == lastBoardList) return;
    lastBoardList = reply;
    scoreBoards.clear();
    rechargeBoards.clear();
    spendingBoards.clear();
    const auto boardOf = [](const json& entry) {
        return Board{js::getInt(entry, "lbType"), js::getString(entry, "lbName"), js::getInt(entry, "lbNum")};
    };
    const json& boards = js::member(reply, "message");
    for (const json& entry : js::getArray(boards, "integralLbList")) scoreBoards.push_back(boardOf(entry));
    // Recharge and spending boards come in one list and are told apart by type. An entry of any
    // other type goes into neither.
    for (const json& entry : js::getArray(boards, "expenseLbList")) {
        const Board board = boardOf(entry);
        if (board.lbType == kRechargeType) rechargeBoards.push_back(board);
        if (board.lbType == kSpendingType) spendingBoards.push_back(board);
    }
}

void RankNewViewImpl::initPayRankAll() {
    part("n1")->setIcon("MissingDefaults/RankNew/bg_2.png");
    int firstKind = kNoKind;
    for (int kind = kRecharge; kind < kNoKind; ++kind) {
        // The kind doubles as the tab's index, so the order of the kinds must match the order of
        // the children of "n2".
        ui::Object* tab = kindTabs->getChildAt(kind);
        bindSilentClick(tab, [this, kind] {
            // The order matters: `updateActivityList` picks the board, and `updateTabList` then
            // draws from `curKind` and `curBoard`.
            curKind = kind;
            curSubTab = kPlaces;
            updateActivityList(kind);
            updateTabList(kPlaces);
        });
        const bool listed = !boardsOf(kind).empty();
        tab->setVisible(listed);
        // Keeps the first kind that has boards. With no recharge boards but some for spending, the
        // first tab is hidden and the second is selected.
        if (listed && firstKind == kNoKind) firstKind = kind;
    }
    // An index of -1 leaves no tab selected when no kind has a board.
    kindTabs->setSelectedIndex(firstKind == kNoKind ? -1 : firstKind);
    curKind = firstKind;
    curSubTab = kPlaces;
    updateActivityList(firstKind);
    updateTabList(kPlaces);
    for (int subTab = kPlaces; subTab <= kReachRewards; ++subTab)
        bindSilentClick(subTabs->getChildAt(subTab), [this, subTab] { updateTabList(subTab); });
}

void RankNewViewImpl::updateActivityList(int kind) {
    boardList->removeChildrenToPool();
    // Cleared so that the loop below can make the first board of this kind the chosen one; with no
    // boards it stays `kNoBoard`.
    curBoard = kNoBoard;
    showKindWidgets(kind);
    for (const Board& board : boardsOf(kind)) {
        ui::Object* item = boardList->addItemFromPool();
        child(item, "n6")->setText(board.lbName);
        // Copied out of the entry, because the handler outlives this loop and the board lists can
        // be rebuilt later.
        const int lbNum = board.lbNum;
        bindSilentClick(item, [this, kind, lbNum] {
            curBoard = lbNum;
            // The open tab stays: `updateRankListFromResponse` redraws the places and the reward
            // list alike.
            updateRankList(kind);
        });
        if (curBoard == kNoBoard) curBoard = lbNum;
    }
    if (curBoard != kNoBoard) boardList->setSelectedIndex(0);
}

// Shows the list that belongs to the kind. The own rows "n34" and "n36" are just hidden here;
// `updateRankListFromType` shows one when the reply holds the player's place.
void RankNewViewImpl::showKindWidgets(int kind) {
    const bool score = kind == kScore, spent = kind == kRecharge || kind == kSpending;
    part("n33")->setVisible(spent);
    part("n35")->setVisible(score);
    if (!spent) part("n34")->setVisible(false);
    if (!score) part("n36")->setVisible(false);
    for (ui::Object* place : podium) child(place, "n5")->setVisible(score);
}

// The reward tabs draw from the cache and ask for nothing. If the board's reply is still on its
// way, the list stays empty until `updateRankListFromResponse` fills it.
void RankNewViewImpl::updateTabList(int subTab) {
    curSubTab = subTab;
    part("page_places")->setVisible(subTab == kPlaces);
    rewardList->setVisible(subTab != kPlaces);
    switch (subTab) {
        case kPlaces: updateRankList(curKind); break;
        case kRankRewards: updateRankReward(); break;
        default: updateTotalReward(); break;
    }
    subTabs->setSelectedIndex(curSubTab);
}

const json& RankNewViewImpl::cachedDetail() const {
    static const json none;
    // `find` is used so that looking up a board adds no empty entry; a board without a reply gives
    // the static null value.
    const auto found = boardCache.find(curBoard);
    return found == boardCache.end() ? none : found->second;
}

void RankNewViewImpl::updateRankList(int kind) {
    // With no board at all there is nothing to ask for.
    if (curBoard == kNoBoard) return resetRankArea();
    // A board that has already been answered is drawn at once, without a request.
    if (const json& cached = cachedDetail(); cached.is_object() && !cached.empty())
        return updateRankListFromResponse(kind);
    // The player can choose another board before the reply comes. Tapping board 5 and then 7
    // stores the reply of 5 under 5 but draws just that of 7, as `curBoard` no longer equals 5.
    const int asked = curBoard;
    getLbData(asked, [this, kind, asked](const json& reply) {
        boardCache[asked] = reply;
        if (curBoard == asked) updateRankListFromResponse(kind);
    });
}

void RankNewViewImpl::updateRankListFromResponse(int kind) {
    const json& board = js::member(cachedDetail(), "message");
    const bool dated = js::getBool(board, "lbDateStatus");
    period->setVisible(dated);
    if (dated)
        period->setText(LL("huodongriqi") + timeStampToString(js::getInt64(board, "lbStatisticalStartTime")) +
                        LL("pozhehao") + timeStampToString(js::getInt64(board, "lbStatisticalEndTime")));
    updateRankListFromType(kind);
    // On the places tab this fills the hidden reward list with the threshold rewards;
    // `updateTabList` fills it anew when a reward tab is opened.
    curSubTab == kRankRewards ? updateRankReward() : updateTotalReward();
}

void RankNewViewImpl::updateRankListFromType(int kind) {
    if (kind != kRecharge && kind != kSpending && kind != kScore) return;
    const bool score = kind == kScore;
    auto* places = part<ui::List>(score ? "n35" : "n33");
    ui::Object* own = part(score ? "n36" : "n34");
    places->removeChildrenToPool();

    const json& board = js::member(cachedDetail(), "message");
    const json& list = js::getArray(board, "userlbList");
    // At least three rounds, so that podium places without a player are reset too. One entry gives
    // three rounds; twelve entries give the podium and nine rows.
    const int count = std::max(js::size(list), kPodiumPlaces);
    for (int at = 0; at < count; ++at) {
        const bool filled = at < js::size(list);
        const json& place = js::at(list, at);
        if (at < kPodiumPlaces) {
            ui::Object* top = podium[at];
            child(top, "n5")->setVisible(score);
            // The placeholders are written first and the player over them, so an unfilled place
            // shows nothing of the board before.
            child(top, "n3")->setText(LL("xuweiyidai"));
            child(top, "n4")->setText(LL("zanwu"));
            child(top, "n5")->setText("");
            tower::showPlayer(child(top, "n1"), "", "", "");
            if (!filled) continue;
            child(top, "n3")->setText(js::getString(place, "nickName"));
            child(top, "n4")->setText(decimal(place, "sumNum"));
            showPlace(child(top, "n1"), place);
            child(top, "n5")->setText(timeStampToString(js::getInt64(place, "assthroughTime")));
            continue;
        }
        // Past the podium an entry always exists, because the count exceeds the list's size just
        // for the first three. The index starts at 0, so the first row here shows 4.
        ui::Object* row = places->addItemFromPool();
        child(row, "n5")->setText(std::to_string(at + 1));
        showPlace(child(row, "n6"), place);
        child(row, "n7")->setText(js::getString(place, "nickName"));
        child(row, "n8")->setText(decimal(place, "sumNum"));
        child(row, "n9")->setVisible(score);
        if (score) child(row, "n9")->setText(timeStampToString(js::getInt64(place, "assthroughTime")));
    }

    const json& mine = js::member(board, "userRank");
    // The key's presence shows the row; its value chooses between the rank and the words for an
    // unranked player.
    own->setVisible(js::has(mine, "isRanking"));
    if (!own->isVisible()) return;
    child(own, "n2")->setText(js::getBool(mine, "isRanking") ? decimal(mine, "rankNum") : LL("weishangbang"));
    showPlace(child(own, "n3"), mine);
    // The name known locally wins, since a cached reply may be older than a name that was just
    // set.
    child(own, "n4")->setText(history->leaderboardName.empty() ? js::getString(mine, "nickName")
                                                               : history->leaderboardName);
    // The two own rows are laid out differently: the sum is "n6" on score boards and "n5" on the
    // others.
    child(own, score ? "n6" : "n5")->setText(decimal(mine, "sumNum"));
    if (!score) return;
    const int64_t reached = js::getInt64(mine, "assthroughTime");
    child(own, "n7")->setText(reached > 0 ? timeStampToString(reached) : "---");
}

// Brings the places back to their empty look, for when no board exists or a board's reply failed.
// It empties both lists, whichever kind is showing.
void RankNewViewImpl::resetRankArea() {
    part<ui::List>("n33")->removeChildrenToPool();
    part<ui::List>("n35")->removeChildrenToPool();
    period->setVisible(false);
    part("n34")->setVisible(false);
    part("n36")->setVisible(false);
    for (ui::Object* top : podium) {
        child(top, "n3")->setText(LL("xuweiyidai"));
        child(top, "n4")->setText(LL("zanwu"));
        tower::showPlayer(child(top, "n1"), "", "", "");
        child(top, "n5")->setVisible(false);
        child(top, "n5")->setText("");
    }
}

void RankNewViewImpl::fillGoods(ui::Object* row, const json& props) {
    auto* goods = widgets::require<ui::List>(row, "n10");
    // Pooled rows come back with the goods of their last use, so the inner list is emptied before
    // it is filled.
    goods->removeChildrenToPool();
    for (const json& entry : props) {
        ui::Object* item = goods->addItemFromPool();
        const int id = static_cast<int>(js::getInt64(entry, "id"));
        child(item, "n4")->setIcon(history->getItemImageString(id));
        child(item, "n6")->setText(decimal(entry, "num"));
        // The handler captures the id itself, as `entry` is gone by the time of a tap.
        bindClick(child(item, "n4"), [id] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    }
}

void RankNewViewImpl::updateRankReward() {
    // Emptied before the check below, so a board without a reply shows no rewards instead of those
    // of the last board.
    rewardList->removeChildrenToPool();
    const json& board = js::member(cachedDetail(), "message");
    if (!board.is_object() || board.empty()) return;
    for (const json& band : js::getArray(board, "lbRewardList")) {
        ui::Object* row = rewardList->addItemFromPool();
        child(row, "n5")->setText(
            bandTitle(js::getInt64(band, "rankRewardsStart"), js::getInt64(band, "rankRewardsEnd")));
        fillGoods(row, js::getArray(band, "props"));
    }
}

void RankNewViewImpl::updateTotalReward() {
    rewardList->removeChildrenToPool();
    const json& board = js::member(cachedDetail(), "message");
    if (!board.is_object() || board.empty()) return;
    // Either a boolean or a number.
    const bool lowerBound =
        js::member(board, "lbSort").is_boolean() ? js::getBool(board, "lbSort") : js::getInt(board, "lbSort") != 0;
    for (const json& threshold : js::getArray(board, "lbAccumulateList")) {
        ui::Object* row = rewardList->addItemFromPool();
        // The type, name and sign are the same for the whole board; just the amount changes from
        // row to row.
        child(row, "n5")->setText(thresholdTitle(js::getInt(board, "lbType"), js::getString(board, "lbSiName"),
                                                 lowerBound, js::getInt64(threshold, "rankRewards")));
        fillGoods(row, js::getArray(threshold, "props"));
    }
}
