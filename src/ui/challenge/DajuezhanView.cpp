/*
 * Shows the boss battle that the service has opened and starts it. Opening the screen sends two
 * requests and draws the page as unopened; each answer is first stored in the fields and then
 * drawn, the battle on the main and reward pages, the old scores on the record page. battleId and
 * currentStage pick the table rows for medals and rewards, so the setters have to run before the
 * update methods. startBattle() hands over to a story scene through the shared history and closes
 * the screen.
 */
#include "ui/challenge/DajuezhanView.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuActions.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/CountDown.h"
#include "ui/common/EmptyListNote.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"

namespace {

constexpr int kScreenZOrder = 100;
constexpr int kStartTag = 13;
constexpr int kDigitZero = 10;
constexpr const char* kUnopenedBoss = "img/juezhan/1.png";
constexpr const char* kUnopenedMedal = "img/juezhanjifen/1.png";

engine::Ref<DajuezhanView>& instance() {
    return singleNodeSlot<DajuezhanView>();
}

std::string medalPicture(int number) {
    return fmt::format("img/juezhanjifen/{}.png", number);
}

/// The "1" to "n" members of an object, in that order.
template <class Visit>
void forNumberedMembers(const Json::Value& object, Visit visit) {
    // The number of members serves as the last key, so the keys must run from "1" without a gap:
    // with only "1" and "3" present, the loop would ask for "1" and "2". Anything but an object
    // gives no visits.
    const int count = object.isObject() ? static_cast<int>(object.size()) : 0;
    for (int i = 1; i <= count; ++i) visit(i, js::member(object, std::to_string(i)));
}

// Replies arrive as nlohmann JSON while the setters take jsoncpp values, so the reply is written
// out as text and parsed again.
Json::Value toJsoncpp(const nlohmann::json& reply) {
    Json::Value value;
    js::parse(reply.dump(), value);
    return value;
}

// Returns a reference, so the reply has to outlive its use; both callbacks keep theirs in a local.
const Json::Value& juezhan(const Json::Value& reply) {
    return js::member(js::member(reply, "message"), "juezhan");
}

}  // namespace

DajuezhanView* DajuezhanView::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<DajuezhanView>().release();
        instance()->keepUntilFrameEnd();
    }
    return instance();
}

bool DajuezhanView::init() {
    loadResource();
    return true;
}

void DajuezhanView::loadResource() {
    ui::addPackage("fgui/DajuezhanUI");
    // Only its close button closes it; the back key closes the pages of the rewards and the records alone.
    openComponent("DajuezhanUI", "view_mainUI", {.zOrder = kScreenZOrder, .mask = true});
    bindSilentClick(component()->getChild("btn_close"), [this] { close(); });
    initListFromResponse();
}

bool DajuezhanView::popView() {
    if (!isOpen() || !isVisibleInTree() || component()->getController("c1")->getSelectedIndex() == 0) return false;
    component()->setPage("c1", 0);
    return true;
}

void DajuezhanView::close() {
    Popup::close();
    // The slot may hold the last reference, so nothing may touch the object after this. The next
    // getInstance() makes a new screen with its fields at their defaults.
    if (instance() == this) instance().reset();
}

void DajuezhanView::initListFromResponse() {
    initMainUI();
    initRewardUI();
    initRecordUI();
}

// ---- The two requests.

void DajuezhanView::getBossBattle() {
    // Without a login nothing goes out; the screen stays unopened, and says why as a failed transfer would.
    const bool sent = HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::GetBossBattle), nullptr, lifetime.guard([this](const ServiceReply& reply) {
            if (reply.code() == 1) {
                const Json::Value answer = toJsoncpp(reply.body());
                // A reply that got through but grants no battle changes nothing, so the page stays
                // unopened as initMainUI() left it.
                if (js::getInt(answer, "status") != 1 || answer.empty()) return;
                setBossBattleInfo(js::member(juezhan(answer), "bossBattleInfo"));
                setUserBattleInfo(js::member(juezhan(answer), "userBossBattle"));
                // Both setters come first, because drawing needs the battle from one part of the
                // answer and the stage reached from the other.
                updateMainUI();
                updateRewardUI();
                return;
            }
            online::sayRefused(reply, LL("wangluocuowuqingchongshi"));
            updateMainUIUnopen();
        }));
    if (!sent) online::sayNotSent();
}

/// Scores that did not come are told in the service's words or the network's, and the records stay as they were; only
/// an answer that is not the service's, or none, takes the open battle's page back to unopened, as the info's does.
void DajuezhanView::getBossBattleScore() {
    // Whether the request went out is not looked at here; getBossBattle(), which initMainUI()
    // calls just before, is the one that tells the player.
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetBossBattleHistoryScore), nullptr,
                                            lifetime.guard([this](const ServiceReply& reply) {
                                                if (reply.code() == 1) {
                                                    const Json::Value answer = toJsoncpp(reply.body());
                                                    setBossBattleHistory(js::member(juezhan(answer), "historyScore"));
                                                    updateRecordUI();
                                                    return;
                                                }
                                                online::sayNotGranted(reply);
                                                if (!online::refusedByTheService(reply)) updateMainUIUnopen();
                                            }));
}

void DajuezhanView::setBossBattleInfo(const Json::Value& info) {
    battleId = js::getInt(info, "battleID");
    startTime = js::getDouble(info, "startTime");
    endTime = js::getDouble(info, "endTime");
    titleStr = js::getString(info, "titleSTR");
    titleImg = js::getString(info, "titleIMG");
    contentStr = js::getString(info, "contentSTR");
    countdown = js::getDouble(info, "countdown");
    // This count goes to the shared history, not to a field, so it outlasts the screen.
    history->var(Var::DecisiveResets) = js::getInt(info, "resetTimes");
}

void DajuezhanView::setUserBattleInfo(const Json::Value& record) {
    bestScore = js::getInt(record, "score");
    recordDate = js::getDouble(record, "date");
    currentStage = js::getInt(record, "stage");
    forNumberedMembers(js::member(record, "reward"), [this](int entry, const Json::Value& reward) {
        // The inner map is replaced by one holding a single pair, stage to status: entry 2 with
        // stage 3 and status 1 becomes {2: {3: 1}}.
        stageRewardStates[entry] = {{js::getInt(reward, "stage"), js::getInt(reward, "status")}};
    });
}

// The parameter hides the global `history` that the other methods write to. The entry number is
// the battle's number, as updateRecordUI() looks battles up by it, and its map holds one pair,
// stage to score.
void DajuezhanView::setBossBattleHistory(const Json::Value& history) {
    forNumberedMembers(history, [this](int entry, const Json::Value& score) {
        historyScores[entry] = {{js::getInt(score, "stage"), js::getInt(score, "score")}};
    });
}

// ---- The pages.

void DajuezhanView::initMainUI() {
    getBossBattle();
    getBossBattleScore();
    // Blanks the page until the answers come. Being last, it would also wipe whatever a reply had
    // drawn before this method returned.
    updateMainUIUnopen();
}

// Besides clearing texts and pictures, this hides n5, the button that starts the battle, so an
// unopened battle cannot be entered.
void DajuezhanView::updateMainUIUnopen() {
    part<ui::Loader>("chara_stand")->setURL(kUnopenedBoss);
    for (const char* name : {"n9", "n10", "n18", "n20", "n19"}) part(name)->setText("");
    part("n7")->setVisible(false);
    part<ui::Loader>("n7/n0")->setURL(kUnopenedMedal);
    part("n24")->setVisible(false);
    part<ui::List>("n17")->removeChildrenToPool();
    part("n5")->setVisible(false);
}

// Takes the scores of all the battle's medals off the best score and counts the rest in steps of
// 1000, starting at 1. With medals of 1000 and 2000, a best score of 5500 leaves 2500 and gives 3.
// A shortfall of less than 1000 also gives 1, as the division cuts towards zero.
int DajuezhanView::mainFigure(int bestScore, int battle) {
    int sum = 0;
    for (const auto& [stage, medal] : qvData->juezhanMedal.rowOrEmpty(battle)) sum += medal.score;
    return (bestScore - sum) / 1000 + 1;
}

// Counts in steps of 100000 from 1, without looking at the medals: 99999 gives 1 and 250000 gives
// 3.
int DajuezhanView::recordFigure(int score) {
    return score / 100000 + 1;
}

// Splits a figure of 0 to 999 into picture numbers without leading zeros: 7 gives {7}, 40 gives
// {4, 10} and 105 gives {1, 10, 5}. The tens are kept after a hundred even when they are 0.
std::vector<int> DajuezhanView::digitPictures(int figure) {
    const int hundreds = figure / 100, tens = figure / 10 - hundreds * 10, ones = figure - hundreds * 100 - tens * 10;
    std::vector<int> digits;
    if (hundreds > 0) digits.push_back(hundreds);
    if (tens > 0 || hundreds > 0) digits.push_back(tens);
    if (ones >= 0) digits.push_back(ones);
    // Zeros are swapped only now, since the tests above need the real digits.
    for (int& digit : digits)
        if (digit == 0) digit = kDigitZero;
    return digits;
}

// Looks up the record of the stage and sets the emblem and the number on it. When several records
// share the stage, the last one counts.
void DajuezhanView::drawMedal(ui::Object* medal, int battle, int stage, int figure) const {
    const KeyedTable<JuezhanMedal>& medals = qvData->juezhanMedal.rowOrEmpty(battle);
    // Keys are taken to start at 0, so a battle with four medals has its top at key 3.
    const int top = static_cast<int>(medals.size()) - 1;
    // Stands in when no record matches the stage.
    int emblem = medals.rowOrEmpty(1).img;
    auto* digits = medal->getChild<ui::List>("n2");
    for (const auto& [key, record] : medals) {
        if (record.stage != stage) continue;
        emblem = record.img;
        digits->removeChildrenToPool();
        // A medal of order 0 shows its emblem without a number; the list was emptied first so that
        // none is left from an earlier drawing.
        if (record.order == 0) continue;
        // Only the top stage shows the figure, digit by digit; a lower one shows its order as a
        // single picture. With top stage 3, figure 12 draws pictures 1 and 2 there, while stage 2
        // of order 2 draws picture 2.
        const std::vector<int> pictures =
            record.stage == medals.rowOrEmpty(top).stage ? digitPictures(figure) : std::vector<int>{record.order};
        for (const int picture : pictures)
            digits->addItemFromPool()->getChild<ui::Loader>("n0")->setURL(medalPicture(picture));
    }
    medal->getChild<ui::Loader>("n0")->setURL(medalPicture(emblem));
}

// Appends one item, so callers empty the list first. `list` must really be a ui::List, because the
// cast does not check it.
void DajuezhanView::addGoods(ui::Object* list, int goodsId, int count) const {
    ui::Object* item = static_cast<ui::List*>(list)->addItemFromPool();
    item->getChild<ui::Loader>("n1")->setURL(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goodsId)));
    item->getChild("n4")->setText(std::to_string(count));
    for (const char* name : {"n2", "n3"}) item->getChild(name)->setVisible(false);
    bindClick(item, [goodsId] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
}

void DajuezhanView::updateMainUI() {
    // The picture's name comes from the service, so it may not leave its folder.
    part<ui::Loader>("chara_stand")
        ->setURL(isPlainName(titleImg + ".png") ? fmt::format("img/juezhan/{}.png", titleImg) : kUnopenedBoss);
    part("n9")->setText(titleStr);
    part("n10")->setText(contentStr);
    const int medals = static_cast<int>(qvData->juezhanMedal.rowOrEmpty(battleId).size());
    // The total is one less than the number of medal rows, matching the top key in drawMedal():
    // with 7 rows, stage 3 reads "3/6".
    part("n18")->setText(fmt::format("{}/{}", currentStage, medals - 1));
    // The service's countdown is a thousand times finer than what is shown: 90500 becomes 90, with
    // the fraction cut off.
    part("n20")->setText(timeLeftText(static_cast<int64_t>(countdown / 1000)));
    part("n19")->setText(checkedFormat(LL("zuigaojilud"), bestScore));
    drawMedal(part("n7"), battleId, currentStage, mainFigure(bestScore, battleId));
    // A battle that the game's tables lack has no scene to fight in.
    const bool playable = qvData->juezhanMain.contains(battleId);
    for (const char* name : {"n7", "n24"}) part(name)->setVisible(true);
    part("n5")->setVisible(playable);

    auto* next = part<ui::List>("n17");
    next->removeChildrenToPool();
    const KeyedTable<JuezhanReward>& rewards = qvData->juezhanReward.rowOrEmpty(battleId);
    // Past the last stage there is no next row, and the list stays empty.
    if (const JuezhanReward* coming = rewards.row(currentStage + 1))
        for (const auto& [goods, count] : coming->rewardItems) addGoods(next, goods, count);
    bindClick(part("n5"), [this] { startBattle(); });
}

void DajuezhanView::initRewardUI() {
    for (const char* name : {"n23/mask", "n23/n8"})
        bindSilentClick(part(name), [this] { component()->setPage("c1", 0); });
}

void DajuezhanView::updateRewardUI() {
    part("n23/n4")->setText(titleStr);
    auto* list = part<ui::List>("n23/n3");
    list->removeChildrenToPool();
    // Reached rewards are gathered and moved after the loop; moved at once, they would be followed
    // again by the items still to be added.
    std::vector<ui::Object*> reached;
    for (const auto& [stage, reward] : qvData->juezhanReward.rowOrEmpty(battleId)) {
        auto* item = list->addItemFromPool<ui::Component>();
        auto* bar = item->getChild<ui::ProgressBar>("n5");
        bar->setValue(currentStage);
        bar->setMax(stage);
        item->getChild("n6")->setText(reward.name);
        item->setPage("c1", currentStage < stage ? 0 : 1);
        if (currentStage >= stage) reached.push_back(item);
        auto* goods = item->getChild<ui::List>("n3");
        goods->removeChildrenToPool();
        for (const auto& [id, count] : reward.rewardItems) addGoods(goods, id, count);
    }
    // Each goes to the very end in turn, which keeps their order: stages 1 to 4 with stage 2
    // reached end up as 3, 4, 1, 2.
    for (ui::Object* item : reached) list->setChildIndex(item, list->numChildren() - 1);
}

void DajuezhanView::initRecordUI() {
    for (const char* name : {"n25/mask", "n25/n6"})
        bindSilentClick(part(name), [this] { component()->setPage("c1", 0); });
}

void DajuezhanView::updateRecordUI() {
    auto* list = part<ui::List>("n25/n3");
    list->removeChildrenToPool();
    for (const auto& [battle, entry] : historyScores) {
        // The first pair is read below, which an empty map does not have.
        if (entry.empty()) continue;
        const auto [stage, score] = *entry.begin();
        ui::Object* item = list->addItemFromPool();
        item->getChild("n5")->setText(qvData->juezhanMain.rowOrEmpty(battle).juezhan_name);
        // Each battle's medal shows its own best score, not the open battle's.
        drawMedal(item->getChild("n4"), battle, stage, recordFigure(score));
        item->getChild("n7")->setText(std::to_string(score));
    }
    sayWhenEmpty(list, list->numChildren() == 0);
}

/// The boss's scene, played as a story scene in a new hub; the battle's end brings the story back.
void DajuezhanView::startBattle() {
    const JuezhanData* battle = qvData->juezhanMain.row(battleId);
    if (!battle) return;
    // Both variables are set before the jump, with their old values kept, so that a failed jump
    // can put history back as it was.
    const int oldBattle = std::exchange(history->var(Var::DecisiveBattle), battleId);
    const int oldMenuReturn = std::exchange(history->var(Var::MenuReturnScene), history->game_scene);
    ScriptHandler script;
    // The table counts scenes from 1 and the jump from 0: a gk_id of 5 goes to 4.
    if (!MainMenuBar::jumpToScene(battle->gk_id - 1, script, kStartTag, false)) {
        history->var(Var::DecisiveBattle) = oldBattle;
        history->var(Var::MenuReturnScene) = oldMenuReturn;
        return;
    }
    // Reached only after a successful jump, and last, since closing may release this object.
    close();
}
