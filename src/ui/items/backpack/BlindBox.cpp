/*
 * Runs the popup that opens blind boxes of one kind. Building it fills the rewards, the count
 * slider and the custom award's check box; from then on, a change of the count or of the chosen
 * rewards ends in `updatePrice`. The open button leads through a confirmation, which a setting can
 * skip for the day, to `openBox`, which checks the count, the boxes held and the gold before it
 * posts. A successful reply updates the held boxes, passes on the goods and closes the popup.
 */
#include "ui/items/backpack/BlindBox.h"

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/CollectResult.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/items/backpack/BlindBoxData.h"
#include "ui/items/backpack/BoxServices.h"

namespace {

constexpr int kOpened = 1;
/// The services count days in UTC+8.
enum BetterRewardPage { kNoGuarantee = 0, kGuarantee = 1 };
enum ReceivedPage { kToCome = 0, kReceived = 1 };

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, 2);
}

std::string pictureOf(int goodsId) {
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goodsId));
}

void showGoods(ui::Object* button, int goodsId, int count) {
    if (auto* picture = button->getChild<ui::Loader>("n1")) picture->setURL(pictureOf(goodsId));
    if (ui::Object* shown = button->getChild("n2")) shown->setText(std::to_string(count));
}

// A box without a row in the counts is held zero times.
int held(int boxId) {
    const int* count = qvData->specialItemCounts.row(boxId);
    return count ? *count : 0;
}

}  // namespace

// The result is true even when nothing is built, as with null data or a popup already filled, so
// it does not tell whether a screen opened.
bool BlindBox::init(std::shared_ptr<BlindBoxData> data) {
    if (!data || boxData || view()) return true;
    boxData = std::move(data);
    loadResources();
    return true;
}

// The slider must be loaded before `updatePrice` runs, since the price reads the count from it.
void BlindBox::loadResources() {
    ui::Component* root = openComponent("CommonUI", "view_blindBox", {.zOrder = ORDER_CONFIRM, .backKey = false});
    bindClick(root->getChild("btn_close"), [this] { closeLayer(); });
    loadRewardList();
    loadSlider();
    loadJackPot();
    bindClick(root->getChild("btn_open"), [this] { onOpenClick(); });
    updatePrice();
}

void BlindBox::loadRewardList() {
    auto* list = part<ui::List>("list_items");
    list->removeChildrenToPool();
    for (const auto& [odd, reward] : boxData->getvRewardList()) {
        ui::Object* row = list->addItemFromPool();
        row->getChild("text_percent")->setText(std::to_string(odd) + "%");
        ui::Object* icon = row->getChild("btn_icon");
        showGoods(icon, reward.getGID(), reward.getNum());
        // The id is captured by value, so the click does not depend on the loop's reward.
        bindSilentClick(icon, [goodsId = reward.getGID()] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
    }
    const auto& guaranteed = boxData->getGuaranteedList();
    // Without guaranteed rewards the page is switched and the rest, which reads the first of them,
    // is skipped.
    if (guaranteed.empty()) return component()->setPage("ctrl_betterReward", kNoGuarantee);
    component()->setPage("ctrl_betterReward", kGuarantee);
    part("text_extraInfo2")
        ->setText(std::to_string(boxData->getGuaranteedCount()) + "/" + std::to_string(boxData->getGuaranteedNum()));
    auto* reward = part<ui::Component>("btn_reward");
    showGoods(reward, guaranteed.front().getGID(), guaranteed.front().getNum());
    // With 10 openings needed, 9 still show the reward as to come and 10 show it as received.
    reward->setPage("ctrl_hasReceived",
                    boxData->getGuaranteedCount() < boxData->getGuaranteedNum() ? kToCome : kReceived);
    bindSilentClick(reward, [this] { onGuaranteedClick(); });
}

// A single reward opens its own detail view; several open as a list that leaves out those with no
// amount.
void BlindBox::onGuaranteedClick() {
    const auto& guaranteed = boxData->getGuaranteedList();
    if (guaranteed.size() == 1) return GoodDetailView::getInstance()->loadGoodDetail(guaranteed.front().getGID());
    std::vector<CollectResult> lines;
    for (const BoxRewardItem& reward : guaranteed)
        if (reward.getNum() > 0) lines.push_back({reward.getGID(), reward.getNum()});
    CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(lines, [] {});
}

void BlindBox::loadSlider() {
    countSlider = part<ui::Slider>("view_slider/slider_gouMaiShuLiang");
    const int boxes = held(boxData->getBoxID());
    // With 5 boxes the slider runs from 1 to 5 and starts at 1. With none it stays at 0, which
    // `checkCanOpen` later refuses.
    countSlider->setMax(boxes);
    countSlider->setMin(boxes > 0 ? 1 : 0);
    countSlider->setValue(boxes > 0 ? 1 : 0);
    bindCountButtons(countSlider, part("view_slider/btn_shuLiangJian"), part("view_slider/btn_shuLiangJia"),
                     {.then = [this] { updatePrice(); }}, bindClick);
    countSlider->addListener(
        ui::EventType::Changed, [this](ui::Event&) { updatePrice(); }, this);
}

// Needs the slider, so it may be called only after `loadSlider`. The cast drops any fraction.
int BlindBox::count() const {
    return static_cast<int>(countSlider->getValue());
}

void BlindBox::loadJackPot() {
    jackpotCheckBox = part("btn_checkBox");
    const bool offered = !boxData->getJackPotList().empty();
    for (ui::Object* part : {jackpotCheckBox, this->part("text_checkBoxInfo")}) part->setVisible(offered);
    if (offered) bindClick(jackpotCheckBox, [this] { onJackpotCheckClick(); });
}

// False as well while there is no check box, because the cast of a null pointer gives null.
bool BlindBox::jackpotWanted() const {
    const auto* button = dynamic_cast<const ui::Button*>(jackpotCheckBox);
    return button && button->isSelected();
}

// A click that leaves the box unticked drops the choice and its price at once. One that leaves it
// ticked asks which rewards to name, and the price follows in `onJackpotChosen`.
void BlindBox::onJackpotCheckClick() {
    if (!jackpotWanted()) {
        chosenRewardIds.clear();
        jackpotPrice = 0;
        return updatePrice();
    }
    CommonPopScreen::getInstance()->updateInfoConfirmLayerWithChooseList(
        boxData->getJackPotList(), CommonPopScreen::TYPE_CONFIRM_CANCEL,
        lifetime.guard(
            [this](CommonPopScreen::EventType answer, std::vector<std::string> ids) { onJackpotChosen(answer, ids); }));
}

// Confirming replaces the earlier choice, and confirming nothing unticks the box. Cancelling
// unticks it and forgets the choice. Another answer keeps both as they were.
void BlindBox::onJackpotChosen(int answer, const std::vector<std::string>& ids) {
    auto* box = dynamic_cast<ui::Button*>(jackpotCheckBox);
    if (answer == CommonPopScreen::EVENT_CONFIRM) {
        chosenRewardIds.clear();
        jackpotPrice = 0;
        if (ids.empty() && box) box->setSelected(false);
        for (const std::string& id : ids) {
            const auto& rewards = boxData->getvRewardList();
            const auto found =
                std::ranges::find_if(rewards, [&id](const auto& pair) { return pair.second.getID() == id; });
            // Ids that match no reward are neither sent nor charged. Rewards priced 30 and 50 add
            // up to 80 for one box.
            if (found == rewards.end()) continue;
            chosenRewardIds.push_back(id);
            jackpotPrice += found->second.getPrice();
        }
    } else if (answer == CommonPopScreen::EVENT_CANCEL) {
        if (box) box->setSelected(false);
        chosenRewardIds.clear();
        jackpotPrice = 0;
    }
    updatePrice();
}

void BlindBox::updatePrice() {
    ui::Object* price = part("text_info1");
    // Widened before the multiplication so that a large price times a large count does not
    // overflow an int. A price of 80 for 3 boxes shows 240; a total of 0 hides the text.
    const int64_t total = static_cast<int64_t>(jackpotPrice) * count();
    price->setVisible(total >= 1);
    if (total >= 1) price->setText(std::to_string(total) + LL("yuanbao"));
}

void BlindBox::onOpenClick() {
    const auto answered = lifetime.guard([this](CommonPopScreen::EventType answer) { onOpenConfirm(answer); });
    // An opening with the custom award ticked asks each time and shows the whole cost; the setting
    // that skips the question applies only to the others.
    if (jackpotWanted()) {
        CommonPopScreen::getInstance()->updateInfoConfirmLayerWithIcon(
            LL("quedingxiaofei"), "*" + std::to_string(static_cast<int64_t>(jackpotPrice) * count()),
            checkedFormat(LL("kaidajiang"), count()), ChessData::kGoldCurrency, CommonPopScreen::TYPE_CONFIRM_CANCEL,
            answered);
        return;
    }
    if (checkSkipNoticeFlag()) return openBox();
    CommonPopScreen::getInstance()->updateInfoConfirmLayerWithCheckBox(LL("quedingkaiqi"), LL("buzaitishizhijiekaiqi"),
                                                                       CommonPopScreen::TYPE_CONFIRM_CANCEL, answered);
}

// Ticking "do not ask again" counts only together with confirming: it is saved first, then the box
// opens. Other answers do nothing.
void BlindBox::onOpenConfirm(int answer) {
    if (answer == CommonPopScreen::EVENT_CONFIRM_CHECKED) {
        history->setSetting(Setting::OpenBlindBoxesUnasked, 1);
        qvData->saveSettingFlag();
    }
    if (answer == CommonPopScreen::EVENT_CONFIRM || answer == CommonPopScreen::EVENT_CONFIRM_CHECKED) openBox();
}

// The offset is added before the division, so the day number changes at midnight in UTC+8, which
// is 16:00 UTC. The first call of a new day stores it, clears the skip setting and returns true;
// later calls that day return false.
bool BlindBox::checkTimeIsOverAndUpdate() {
    const int day = static_cast<int>((engine::Clock::nowSeconds() + kServiceZoneOffset) / kSecondsPerDay);
    // A clock set back gives a smaller day number and resets nothing.
    if (history->setting(Setting::BlindBoxDay) >= day) return false;
    history->setSetting(Setting::BlindBoxDay, day);
    history->setSetting(Setting::OpenBlindBoxesUnasked, 0);
    qvData->saveSettingFlag();
    return true;
}

bool BlindBox::checkSkipNoticeFlag() {
    // The day must be checked before the setting is read, or yesterday's choice would still open a
    // box unasked.
    if (checkTimeIsOverAndUpdate()) return false;
    return history->setting(Setting::OpenBlindBoxesUnasked) == 1;
}

// Stops at the first failed check, so the player sees one message at a time.
bool BlindBox::checkCanOpen() {
    if (count() <= 0) {
        toast(LL("zhishaokaiqiyige"));
        return false;
    }
    // The slider's maximum dates from when the popup was built, so the count is compared with what
    // is held now.
    if (count() > held(boxData->getBoxID())) {
        toast(goodsTexts::tooFew(boxData->getBoxID()));
        return false;
    }
    // The player pays for every box opened, so the gold must cover them all.
    if (jackpotWanted() && static_cast<int64_t>(jackpotPrice) * count() > history->GetGold()) {
        toast(LL("yuanbaobuzu"));
        return false;
    }
    return true;
}

void BlindBox::openBox() {
    if (!checkCanOpen()) return;
    nlohmann::json body{{"boxID", boxData->getBoxID()},
                        {"num", count()},
                        {"isCustomAward", jackpotWanted() && !chosenRewardIds.empty()}};
    // The ids are sent only when some are chosen; a ticked box without a choice goes out as an
    // ordinary opening.
    if (!chosenRewardIds.empty()) body["gids"] = chosenRewardIds;
    // Copied out of the body because the reply's handler needs it later; it also picks the kind of
    // posting.
    const bool paid = body["isCustomAward"].get<bool>();
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::OpenBindBox), body,
        [shown = lifetime.guard([this] { closeLayer(); }), paid](const ServiceReply& reply) mutable {
            if (reply.code() > 0 && js::getInt(reply.body(), "status") == kOpened) {
                // The box and what it gave stand whatever became of the screen.
                const nlohmann::json& opened = js::at(js::getArray(reply.body(), "curGoods"), 0);
                // The service's remaining count replaces the local one instead of being
                // subtracted: with 5 held and 3 opened, a reply of 2 is stored as it is.
                qvData->specialItemCounts[js::getInt(opened, "gid")] = js::getInt(opened, "num");
                // Comes after the new count is stored, because it announces the opening and
                // listeners may read that count.
                boxes::takeOpenedGoods(reply.body());
                return shown();
            }
            // The box stays open to try again, and the player hears why by the one rule of refusals; the chosen
            // rewards are bought with yuanbao, and such an opening whose answer was not heard may have been made.
            if (paid) return online::sayOwingPurchaseUnheard(reply, {});
            online::sayNotGranted(reply);
        },
        {}, {}, paid ? HttpManager::Posting::Purchase : HttpManager::Posting::Plain);
}

void BlindBox::closeLayer() {
    history->getGoldNum();
    close();
}
