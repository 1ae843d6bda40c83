/*
 * Runs the wash, which takes a general's points above his starting values and gives fruit for them
 * at a price set by the service. Terms are requested first and kept per general in washConfigs;
 * the left panel then works out the points, and the right panel uses them for the price, the fruit
 * and the state of the button. A tap leads through a confirmation to washConfirmed, which checks
 * the wash and sends it. The reply refreshes the view and requests the terms again, so the cycle
 * starts over. The panels share excessPoints, extraPoints and fruitsToGet, which makes the order
 * of their updates matter.
 */
#include <cmath>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"
#include "ui/shop/RechargeView.h"

namespace {

using hub::child;

constexpr float kToastSeconds = 2;
// Parts of widget names, in the order of baseValues, baseTable and extraOf: index 0 gives
// "text_powerBefore" and "text_powerAfter". Reordering them would show values under the wrong
// ability.
constexpr const char* kValueStems[] = {"power", "intellegence", "defence", "explosion", "fortune"};
/// Goods ids whose details are a treasure's.
bool isTreasure(int goodsId) {
    return GoldId::isSpecial(goodsId);
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, kToastSeconds);
}

int extraOf(const HistoryActor& general, int ability) {
    // Same order as kValueStems; the index must be 0 to 4.
    const int values[] = {general.GetExtraPower(false), general.GetExtraIntellegence(false),
                          general.GetExtraDefence(false), general.GetExtraExplosion(false),
                          general.GetExtraFortune(false)};
    return values[ability];
}

ui::Object* washPage(ui::Component* view) {
    return child(view, "n179");
}

}  // namespace

void PeiYangViewNew::initWashFruitPanel() {
    onClick(child(washPage(view), "mask"), [this] { view->setPage("c2", kMainPage); });
    // Read without openPage, so a failure while the view is being set up stays silent.
    loadWashFruitConfig();
}

void PeiYangViewNew::loadWashFruitConfig(bool openPage) {
    // The old terms go before the request is sent, and the panel is refreshed at once, so the
    // button is off while the answer is awaited.
    washConfigs.clear();
    washTermsRead = false;
    updateWashFruitRightPanel();
    wash::requestConfigs(lifetime.guard([this, openPage](wash::Configs configs) {
        washConfigs = std::move(configs);
        washTermsRead = true;
        // A wash whose answer was lost may have come with the terms.
        updateAllPanel();
        // The left panel must be updated before the right one: it fills excessPoints and
        // extraPoints, from which the right one gets the price and the fruit. Swapped, the price
        // would rest on the points of the last update.
        if (openPage) view->setPage("c2", kWashPage);
        updateWashFruitLeftPanel();
        updateWashFruitRightPanel();
    }),
                         // Terms that did not come offer no wash; the player hears why only where he asked for them.
                         lifetime.guard([openPage](const ServiceReply& reply) {
                             if (openPage) online::sayRefused(reply);
                         }));
}

void PeiYangViewNew::updateWashFruitLeftPanel() {
    if (!current_actor_yv || !washConfigs.contains(current_actor_yv->actorId)) return;
    ui::Object* page = washPage(view);
    for (int ability = 0; ability < 5; ++ability) {
        const std::string stem = std::string("text_") + kValueStems[ability];
        // The starting value is cut to a whole number, and the excess is counted from that. With
        // 49.8 in the table and 57 uncapped, the page shows 49 as the value after the wash and 8
        // points are in excess. The excess uses the uncapped base, while the value shown before
        // the wash is baseValues.
        const int start = static_cast<int>(std::trunc(baseTable[ability]));
        child(page, stem + "Before")->setText(std::to_string(baseValues[ability]));
        child(page, stem + "After")->setText(std::to_string(start));
        excessPoints[ability] = baseUncapped[ability] - start;
        extraPoints[ability] = extraOf(*current_actor_yv, ability);
    }
}

void PeiYangViewNew::updateWashFruitRightPanel() {
    if (!current_actor_yv) return;
    ui::Object* page = washPage(view);
    ui::Object* button = child(page, "n60");
    const auto found = washConfigs.find(current_actor_yv->actorId);
    if (found == washConfigs.end()) {
        // No terms, no wash: a wash offered on terms read before might be one already charged.
        button->setGrayed(true);
        button->setTouchable(false);
        return;
    }
    const WashFruitConfig& config = found->second;
    HistoryActor& general = *current_actor_yv;
    // The button works only if every test below leaves this true: the level is high enough, a wash
    // priced by units has at least one unit, and there is some fruit to give.
    bool enabled = general.GetActorLv() >= config.level_limit;

    auto* cost = child<ui::List>(page, "list_cost");
    cost->removeChildrenToPool();
    ui::Object* price = cost->addItemFromPool();
    const int units = wash::priceUnits(config, general.washFruitCount, excessPoints);
    // Under a flat fee the first config.count washes are free. With a count of 3 and one wash
    // done, 1 < 3 holds and the label reads "2/1" beside the general's own face; after the third
    // wash the currency and price are shown instead.
    const bool free = config.isFlatFee() && general.washFruitCount < config.count;
    if (!config.isFlatFee() && units < 1) enabled = false;
    // The cell comes from the pool and may carry the tap handler of an earlier price, which must
    // not survive on a free wash or one priced by units.
    price->removeClickListener(this);
    if (free) {
        child(price, "load_tuPian")->setIcon(loadMissedItemImgPath(facePicture(general.faceId)));
        child(price, "text_shuLiang")->setText(std::to_string(config.count - general.washFruitCount) + "/1");
    } else {
        child(price, "load_tuPian")->setIcon(loadMissedItemImgPath(history->getItemImageString(config.currency_id)));
        // The price is the unit price times the units: 20 for each of 3 units shows 60.
        child(price, "text_shuLiang")->setText(std::to_string(config.unitPrice() * units));
        if (config.isFlatFee())
            onClick(price, [id = config.currency_id] {
                playClickSound();
                if (isTreasure(id)) GoodDetailView::getInstance()->initDetailScreen(2, nullptr, id);
            });
    }

    auto* gains = child<ui::List>(page, "list_get");
    gains->removeChildrenToPool();
    // Kept in a member because washConfirmed hands this same list to the wash, so what is sent is
    // what the page showed.
    fruitsToGet = wash::fruitsFor(config, excessPoints, extraPoints);
    for (const auto& [item, count] : fruitsToGet) {
        ui::Object* cell = gains->addItemFromPool();
        const GoodAttr& row = qvData->dicItem[item];
        child(cell, "load_tuPian")->setIcon(loadMissedItemImgPath("Items/" + std::to_string(row.image_id) + ".png"));
        child(cell, "text_shuLiang")->setText(std::to_string(count));
        onClick(cell, [item] {
            playClickSound();
            HistoryGood shown(item, 0);
            GoodDetailView::getInstance()->initDetailScreen(1, &shown, -1);
        });
    }
    // Without any fruit to give there would be nothing to wash for, so the button is turned off
    // even if the level and the price allow it.
    if (gains->numChildren() == 0) enabled = false;
    button->setGrayed(!enabled);
    button->setTouchable(enabled);
    // The handler holds its own copy of the terms, as washConfigs is cleared at the next read.
    // When the wash is not allowed no handler is bound here, and the button takes no touch.
    if (enabled) onClick(button, [this, config] { onWashButtonClick(config); });
}

void PeiYangViewNew::onWashButtonClick(const WashFruitConfig& config) {
    playClickSound();
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(
        LL("quedingxiguoma"), CommonPopScreen::TYPE_CONFIRM_CANCEL,
        lifetime.guard([this, config](CommonPopScreen::EventType answer) {
            if (answer == CommonPopScreen::EVENT_CONFIRM) washConfirmed(config);
        }));
}

void PeiYangViewNew::washConfirmed(const WashFruitConfig& config) {
    if (!current_actor_yv) return;
    // The values after the wash are cut in the same way as on the left panel, so the wash works
    // with the numbers the player saw.
    FiveValues before{}, after{};
    for (int ability = 0; ability < 5; ++ability) {
        before[ability] = baseValues[ability];
        after[ability] = static_cast<int>(std::trunc(baseTable[ability]));
    }
    wash::Wash washing(*current_actor_yv, config, before, after, fruitsToGet, excessPoints);
    // Nothing is sent unless the check says Ready; every other result ends here with a message.
    // Only a lack of gold offers the way to the recharge page, and only if the player confirms.
    switch (washing.check()) {
        case wash::Wash::Check::NothingToGive: return toast("可洗练属性点不足! ");
        case wash::Wash::Check::NoPoints: return toast("无可洗练属性点! ");
        case wash::Wash::Check::GoldShort:
            return CommonPopScreen::getInstance()->updateInfoConfirmLayer(
                LL("qianwangchongzhi"), CommonPopScreen::TYPE_CONFIRM_CANCEL, [](CommonPopScreen::EventType answer) {
                    if (answer == CommonPopScreen::EVENT_CONFIRM) RechargeView::getInstance()->show(true);
                });
        case wash::Wash::Check::ItemShort:
            return CommonPopScreen::getInstance()->updateInfoConfirmLayer(goodsTexts::tooFew(config.currency_id),
                                                                          CommonPopScreen::TYPE_CONFIRM_CANCEL);
        case wash::Wash::Check::Ready: break;
    }
    washing.send(lifetime.guard([this](const wash::Wash::Result& result) { onWashReply(result); }));
}

// Whatever the answer, the terms are read again before a wash is offered: a wash that may have gone through unheard
// comes with them, once, so that the same points are never offered for a second charge.
void PeiYangViewNew::onWashReply(const wash::Wash::Result& result) {
    // Only a wash that went through lists the fruit received. The steps after it run for every
    // outcome.
    if (result.outcome == wash::Wash::Outcome::Washed) {
        std::vector<CollectResult> received;
        for (const auto& [item, count] : result.received) received.push_back({item, count});
        CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoodId(received);
    }
    updateAllPanel();
    view->setPage("c2", kMainPage);
    // Called without openPage, so if the terms cannot be read the player gets no message and the
    // button stays off.
    loadWashFruitConfig();
}
