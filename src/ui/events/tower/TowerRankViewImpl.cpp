/*
 * Shows the rankings of the towers: one list picks the tower, a second the kind of ranking, and
 * the board shows three podium places, the further rows and the player's own row. Opening finds
 * the parts, fills the tower list and selects the first tower, which in turn builds its kind tabs
 * and requests the first kind. Each click on a tower or kind sends a new request through
 * getRankData. A good answer passes through takeBoard to updateRank, a failed one shows a prompt
 * and clears the board. `curTowerId` and `curRankId` hold the selection that the clicks and the
 * drawing share.
 */
#include "ui/events/tower/TowerRankViewImpl.h"

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/events/tower/TowerScreens.h"

namespace {

constexpr int kPodium = 3;
constexpr int kToastOrder = 99999999;

constexpr const char* kHighestFloorTab = "最高层数排行榜";
constexpr const char* kHighestFloorHeading = "最高层数";
constexpr const char* kFirstClearsTab = "首通层数排行榜";
constexpr const char* kFirstClearsHeading = "首通个数";
constexpr const char* kFloors = "层";
constexpr const char* kNobody = "虚位以待";
constexpr const char* kNone = "暂无";
constexpr const char* kNotRanked = "未上榜";
constexpr const char* kNoValue = "--";
constexpr const char* kFailed = "获取排行榜信息失败";

ui::Object* child(ui::Object* parent, const char* name) {
    return widgets::require<ui::Object>(parent, name);
}

// With `throughTables` the pictures come from the tower helpers, as for the podium and the
// player's own row. Without it the path is built from the id itself, so avatar 7 gives
// "img/avatar/7.png", as for the rows of the list.
void showRanked(ui::Object* button, const nlohmann::json& row, bool throughTables) {
    const int avatar = js::getInt(row, "avatar_id"), frame = js::getInt(row, "avatar_frame_id");
    tower::showPlayer(button,
                      throughTables ? tower::avatarPicture(avatar) : "img/avatar/" + std::to_string(avatar) + ".png",
                      throughTables ? tower::framePicture(frame) : "img/avatar_frame/" + std::to_string(frame) + ".png",
                      tower::badgePicture(js::getInt(row, "userSVipLevel")));
}

}  // namespace

TowerRankView* TowerRankView::getInstance() {
    return tower::instance<TowerRankView, TowerRankViewImpl>();
}

void TowerRankView::setNull() {
    tower::forget<TowerRankView>();
}

bool TowerRankViewImpl::init() {
    loadResource();
    return true;
}

void TowerRankViewImpl::show(bool visible) {
    if (isOpen()) setVisible(visible);
}

void TowerRankViewImpl::close() {
    TowerRankView::close();
    // The slot is emptied only while it holds this panel, so a successor stays untouched.
    if (singleNodeSlot<TowerRankView>() == this) singleNodeSlot<TowerRankView>().reset();
}

void TowerRankViewImpl::loadResource() {
    openComponent(tower::kPackage, "view_towerPaiHangBangUI", {.backKey = false});
    part("load_bg")->setIcon("MissingDefaults/RankNew/bg_1.png");
    bindSilentClick(part("n46"), [this] { close(); });
    initListFromResponse();
}

// The order matters: the first call finds the lists that the second one fills.
void TowerRankViewImpl::initListFromResponse() {
    initTowerRankLayer();
    initTowerRankList();
}

void TowerRankViewImpl::initTowerRankLayer() {
    towerList = part<ui::List>("n2");
    rankTypeList = part<ui::List>("n4");
    const char* podium[kPodium] = {"n7", "n8", "n9"};
    for (int place = 0; place < kPodium; ++place) topItems[place] = part(podium[place]);
    rankItemList = part<ui::List>("n35");
    selfRankItem = part("n36");
    infoText = part("n45/n1");
}

void TowerRankViewImpl::initTowerRankList() {
    part("n1")->setIcon("MissingDefaults/RankNew/bg_2.png");
    towerList->removeChildrenToPool();
    for (const auto& [id, row] : qvData->dicTower) {
        ui::Object* item = towerList->addItemFromPool();
        child(item, "n6")->setText(row.name);
        // The id is captured by value, so each item keeps its own tower after the loop ends.
        bindSilentClick(item, [this, id] {
            curTowerId = id;
            updateTowerRankList();
        });
    }
    // Without towers there is nothing to select, and no request is sent.
    if (qvData->dicTower.empty()) return;
    towerList->setSelectedIndex(0);
    curTowerId = qvData->dicTower.begin()->first;
    updateTowerRankList();
}

void TowerRankViewImpl::updateTowerRankList() {
    rankTypeList->removeChildrenToPool();
    // Reset before the tabs are added, because addKindTab takes kNoKind as the sign that its tab
    // is the first and becomes the selection.
    curRankId = kNoKind;
    heading.clear();
    // Kinds other than the two known ones get no tab. The tower's own order decides the rest: a
    // ranking of {3, 1} puts kFirstClears first and selects it.
    for (const int kind : qvData->dicTower.rowOrEmpty(curTowerId).ranking)
        if (kind == kHighestFloor || kind == kFirstClears) addKindTab(static_cast<Kind>(kind));
    if (rankTypeList->getNumItems() > 0) rankTypeList->setSelectedIndex(0);
    setText("n57", LL(heading));
    getRankData(curTowerId, curRankId);
}

void TowerRankViewImpl::addKindTab(Kind kind) {
    const bool floors = kind == kHighestFloor;
    ui::Object* tab = rankTypeList->addItemFromPool();
    child(tab, "n6")->setText(LL(floors ? kHighestFloorTab : kFirstClearsTab));
    const char* kindHeading = floors ? kHighestFloorHeading : kFirstClearsHeading;
    // `kindHeading` points to one of the constants above, so the pointer stays valid for as long
    // as the click handler lives.
    bindSilentClick(tab, [this, kind, kindHeading] {
        curRankId = kind;
        setText("n57", LL(kindHeading));
        getRankData(curTowerId, kind);
    });
    // Later tabs stop here, leaving the kind and heading of the first one in place for
    // updateTowerRankList.
    if (curRankId != kNoKind) return;
    curRankId = kind;
    heading = kindHeading;
}

// Code 1 is the only success; any other reply leads to the prompt and an empty board, so the rows
// of an earlier selection do not stay under the new one.
void TowerRankViewImpl::getRankData(int towerID, int rankID) {
    tower::post(Endpoint::GetTowerRank, {{"towerID", towerID}, {"rankID", rankID}}, {},
                lifetime.guard([this](const ServiceReply& reply) {
                    if (reply.code() == 1) return takeBoard(js::member(js::member(reply.body(), "message"), "tower"));
                    // By the rule of every request: the service's words, else the board's own for its refusal, and the
                    // network's where no answer of the service's came.
                    addToRunningScene(GlobalPrompt::create(online::refusalWords(reply, LL(kFailed)), false, {}, 2),
                                      kToastOrder);
                    clearBoard();
                }));
}

void TowerRankViewImpl::takeBoard(const nlohmann::json& tower) {
    selfInfo = js::member(tower, "myInfo");
    rankListData = js::member(tower, "rankList");
    // Emptied even when the answer has no usable list; updateRank then draws three vacant podium
    // places.
    rankRows.clear();
    if (rankListData.is_object())
        for (const nlohmann::json& row : rankListData) rankRows[js::getInt(row, "index") - 1] = row;
    updateRank();
}

// Puts the podium back to its vacant texts and hides the player's own row, without touching the
// tower and kind tabs.
void TowerRankViewImpl::clearBoard() {
    rankItemList->removeChildrenToPool();
    infoText->setVisible(false);
    selfRankItem->setVisible(false);
    for (ui::Object* top : topItems) {
        tower::showPlayer(child(top, "n1"), "", "", "");
        child(top, "n3")->setText(LL(kNobody));
        child(top, "n4")->setText(LL(kNone));
        child(top, "n5")->setVisible(false);
        child(top, "n5")->setText("");
    }
}

// Only the highest-floor ranking adds the unit: 12 becomes "12层" there and stays "12" for the
// first clears.
std::string TowerRankViewImpl::valueText(const nlohmann::json& row) const {
    const std::string number = std::to_string(js::getInt(row, "num"));
    return curRankId == kHighestFloor ? number + LL(kFloors) : number;
}

void TowerRankViewImpl::fillOwnRow(int place, const nlohmann::json& row) {
    selfRankItem->setVisible(true);
    child(selfRankItem, "n2")->setText(std::to_string(place));
    child(selfRankItem, "n4")->setText(js::getString(row, "nickName"));
    child(selfRankItem, "n5")->setText(valueText(row));
    showRanked(child(selfRankItem, "n3"), row, true);
}

void TowerRankViewImpl::updateRank() {
    // The player's own row starts as unranked, with "--" for a value and no badge. The loop below
    // overwrites it through fillOwnRow if the player turns up among the rows.
    if (selfInfo.is_object() && !selfInfo.empty()) {
        child(selfRankItem, "n2")->setText(LL(kNotRanked));
        child(selfRankItem, "n4")->setText(js::getString(selfInfo, "nickName"));
        child(selfRankItem, "n5")->setText(kNoValue);
        tower::showPlayer(child(selfRankItem, "n3"), tower::avatarPicture(js::getInt(selfInfo, "avatar_id")),
                          tower::framePicture(js::getInt(selfInfo, "avatar_frame_id")), "");
    } else {
        selfRankItem->setVisible(false);
    }

    rankItemList->removeChildrenToPool();
    const int rows = static_cast<int>(rankRows.size());
    // Runs at least three times, so that podium places without a row get their vacant texts. With
    // one row, position 0 is filled and 1 and 2 stay vacant; with five, positions 3 and 4 go to
    // the list as "4" and "5".
    for (int position = 0; position < std::max(rows, kPodium); ++position) {
        const auto found = rankRows.find(position);
        const bool filled = position < rows && found != rankRows.end();
        if (position < kPodium) {
            ui::Object* top = topItems[position];
            // The vacant look is set first and then overwritten, so nothing of the previous board
            // remains on an unfilled place.
            child(top, "n3")->setText(LL(kNobody));
            child(top, "n4")->setText(LL(kNone));
            tower::showPlayer(child(top, "n1"), "", "", "");
            if (filled) {
                child(top, "n3")->setText(js::getString(found->second, "nickName"));
                child(top, "n4")->setText(valueText(found->second));
                showRanked(child(top, "n1"), found->second, true);
            }
        } else if (filled) {
            ui::Object* item = rankItemList->addItemFromPool();
            child(item, "n5")->setText(std::to_string(position + 1));
            child(item, "n7")->setText(js::getString(found->second, "nickName"));
            child(item, "n8")->setText(valueText(found->second));
            showRanked(child(item, "n6"), found->second, false);
        }
        // An empty token of the player's must not count, since it would equal the empty token of
        // some row.
        if (filled && !qvData->playerToken.empty() && js::getString(found->second, "token") == qvData->playerToken)
            fillOwnRow(position + 1, found->second);
    }
}
