/*
 * Shows what a wash would take from a general, what it costs and which fruits it returns, and
 * carries it out after a confirmation. loadWashFruitConfig fetches the terms, loadActorAbility
 * works out the change per ability, and the two panels draw from these. Tapping the button leads
 * through askWash to startWash, which checks the wash and sends it. The panels and the wash share
 * abilityValues, tableAbilities, abilityChange and washFruitGains, so these must be filled before
 * a wash is offered.
 */
#include <array>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/menu/FeatureMainUI.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"
#include "ui/shop/RechargeView.h"

namespace {

using hub::child;

// The words are parts of widget names and must match them letter for letter, in the ability order
// of the other arrays.
constexpr std::array<const char*, 5> kAbilityWords{"power", "intellegence", "defence", "explosion", "fortune"};
constexpr float kToastSeconds = 2;
constexpr const char* kNothingToGive = "可洗练属性点不足! ";
constexpr const char* kNoPoints = "无可洗练属性点! ";
/// The detail popup's modes: an item held, or goods of a shop by their gold id.
enum DetailMode { kOwnedItem = 1, kShopGood = 2 };

// Ability 0 with "Before" gives "text_powerBefore".
std::string abilityText(int ability, const char* part) {
    return std::string("text_") + kAbilityWords[ability] + part;
}

}  // namespace

void CharactorTrainViewImpl::initWashFruitPanel() {
    washFruitPanel = child<ui::Component>(rootView, "n3");
}

// A failed request or an empty list takes the tab away for the rest of the opening.
void CharactorTrainViewImpl::loadWashFruitConfig() {
    // With the terms cleared, the redraw of the right panel finds none for the general and
    // disables the button until the reply is in.
    washFruitConfigs.clear();
    washFruitHeroes.clear();
    updateWashFruitRightPanel();
    // The reference keeps the view alive until the reply has been handled, even if the screen
    // closes meanwhile.
    engine::Ref<CharactorTrainViewImpl> self(this);
    wash::requestConfigs(
        [self](wash::Configs configs) {
            // A reply for a view that has been replaced or has no root is dropped.
            if (CharactorTrainView::current() != self.get() || !self->rootView) return;
            for (auto& [id, config] : configs) {
                // Terms for generals outside the current listing are ignored, so they get neither
                // an entry nor a place among washFruitHeroes.
                if (!self->listedHeroIds.contains(id)) continue;
                if (HistoryActor* general = history->actor(id)) self->washFruitHeroes.push_back(general);
                self->washFruitConfigs[id] = std::move(config);
            }
            // The change must be worked out before the right panel is drawn, which takes price and
            // fruits from it.
            self->loadActorAbility();
            self->updateWashFruitLeftPanel();
            self->updateWashFruitRightPanel();
        },
        [self](const ServiceReply&) {
            if (CharactorTrainView::current() != self.get() || !self->rootView) return;
            self->removeWashTab();
        });
}

void CharactorTrainViewImpl::removeWashTab() {
    // This can be called again after the tab is gone, for instance on a later refresh, hence the
    // check. The lock then keeps updateAllPanel from asking for the terms again.
    if (typeBtnList->numChildren() > kWashTab)
        typeBtnList->removeChildToPool(typeBtnList->getChildAt<ui::Object>(kWashTab));
    washFruitLocked = true;
}

// The change counts the points above the table from the stored values, not from the capped ones, so that none is lost.
void CharactorTrainViewImpl::loadActorAbility() {
    if (!current_actor_yv) return;
    const ActorAttr& row = qvData->dicHero[current_actor_yv->actorId];
    const std::array table{row.atk, row.ints, row.def, row.burst, row.fortune};
    for (int i = 0; i < kAbilities; ++i) {
        // Overwrites the values that updateTrainMissonPanel left in the same fields. With 45
        // stored points, a step of 2 and a table value of 80, the value is 90 and the change 10.
        baseAbilities[i] = current_actor_yv->baseAbility(i, false) * baseAbilityStep();
        tableAbilities[i] = table[i];
        abilityValues[i] = baseAbilities[i];
        abilityChange[i] = abilityValues[i] - static_cast<int>(tableAbilities[i]);
    }
}

void CharactorTrainViewImpl::updateWashFruitLeftPanel() {
    if (!current_actor_yv || !washFruitPanel) return;
    // A general without terms leaves the left panel as it was.
    const auto entry = washFruitConfigs.find(current_actor_yv->actorId);
    if (entry == washFruitConfigs.end()) return;
    child(washFruitPanel, "text_actorName")->setText(qvData->dicHero[current_actor_yv->actorId].getActorName());
    for (int i = 0; i < kAbilities; ++i) {
        child(washFruitPanel, abilityText(i, "Before"))->setText(std::to_string(abilityValues[i]));
        // A wash brings an ability back to its table value, so that is shown as the outcome.
        child(washFruitPanel, abilityText(i, "After"))->setText(std::to_string(static_cast<int>(tableAbilities[i])));
        child(washFruitPanel, abilityText(i, "Change"))->setText(std::to_string(abilityChange[i]));
    }
    // The required level comes first: a limit of 30 and a general at level 45 read "30/45".
    child(washFruitPanel, "text_actorLevel")
        ->setText(std::to_string(entry->second.level_limit) + "/" + std::to_string(current_actor_yv->GetActorLv()));
}

void CharactorTrainViewImpl::updateWashFruitRightPanel() {
    if (!current_actor_yv || !washFruitPanel) return;
    HistoryActor& general = *current_actor_yv;
    ui::Object* button = child(washFruitPanel, "btn_wash");
    const auto found = washFruitConfigs.find(general.actorId);
    if (found == washFruitConfigs.end()) {
        // No terms, no wash: a wash offered on terms read before might be one already charged.
        button->setGrayed(true);
        button->setTouchable(false);
        return;
    }
    const WashFruitConfig& config = found->second;
    // The button needs the level, at least one unit to charge unless the fee is flat, and at least
    // one fruit to return; the later checks can merely switch it off.
    bool enabled = general.GetActorLv() >= config.level_limit;
    child(child(washFruitPanel, "n185"), "n0")->setText(config.warnInfo);

    auto* costs = child<ui::List>(washFruitPanel, "list_cost");
    costs->removeChildrenToPool();
    ui::Object* cost = costs->addItemFromPool();
    const int washes = general.washFruitCount;
    const int units = wash::priceUnits(config, washes, abilityChange);
    // The cost item comes from the pool and may carry an old handler, and just one of the cases
    // below binds a new one.
    cost->removeClickListener(this);
    // Under a flat fee, washes within config.count show the general's face and how many remain: a
    // count of 3 with 1 wash done reads "2/1". From then on the currency and its price appear.
    if (config.isFlatFee() && washes < config.count) {
        child(cost, "load_tuPian")->setIcon(loadMissedItemImgPath(facePicture(general.faceId)));
        child(cost, "text_shuLiang")->setText(std::to_string(config.count - washes) + "/1");
    } else {
        child(cost, "load_tuPian")->setIcon(loadMissedItemImgPath(history->getItemImageString(config.currency_id)));
        // A unit price of 50 and 3 units show 150.
        child(cost, "text_shuLiang")->setText(std::to_string(config.unitPrice() * units));
        if (!config.isFlatFee() && units < 1) enabled = false;
        if (config.isFlatFee()) {
            const int currency = config.currency_id;
            onClick(cost, [currency] {
                playClickSound();
                // Other currencies have no shop popup here, so a tap on them just makes the sound.
                if (GoldId::isSpecial(currency))
                    GoodDetailView::getInstance()->initDetailScreen(kShopGood, nullptr, currency);
            });
        }
    }

    auto* gains = child<ui::List>(washFruitPanel, "list_get");
    gains->removeChildrenToPool();
    // Kept in a member because startWash hands the same fruits to the wash that this panel
    // promised.
    washFruitGains = wash::fruitsFor(config, abilityChange, {});
    for (const auto& [item, count] : washFruitGains) {
        ui::Object* gain = gains->addItemFromPool();
        const GoodAttr& fruit = qvData->dicItem[item];
        child(gain, "load_tuPian")->setIcon(loadMissedItemImgPath("Items/" + std::to_string(fruit.image_id) + ".png"));
        child(gain, "text_shuLiang")->setText(std::to_string(count));
        onClick(gain, [item] {
            playClickSound();
            HistoryGood shown(item, 0);
            GoodDetailView::getInstance()->initDetailScreen(kOwnedItem, &shown, -1);
        });
    }
    if (washFruitGains.empty()) enabled = false;

    button->setGrayed(!enabled);
    button->setTouchable(enabled);
    // Removed in either case, so a button that is now disabled doesn't keep a handler with earlier
    // terms.
    button->removeClickListener(this);
    // The terms are copied into the handler, since a refresh clears washFruitConfigs and would
    // leave a reference dangling.
    if (enabled) onClick(button, [this, config] { askWash(config); });
}

void CharactorTrainViewImpl::askWash(const WashFruitConfig& config) {
    playClickSound();
    // The warning is read back from the label that updateWashFruitRightPanel filled; if it is
    // empty, a general question takes its place.
    const std::string warning = child(child(washFruitPanel, "n185"), "n0")->getText();
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(warning.empty() ? LL("quedingxiguoma") : warning,
                                                           CommonPopScreen::TYPE_CONFIRM_CANCEL,
                                                           [this, config](CommonPopScreen::EventType answer) {
                                                               if (answer == CommonPopScreen::EVENT_CONFIRM)
                                                                   startWash(config);
                                                           });
}

void CharactorTrainViewImpl::startWash(const WashFruitConfig& config) {
    if (!current_actor_yv) return;
    // Both ends of the wash are fixed here and handed over as copies, so a later redraw of the
    // panel can't alter them.
    FiveValues before{}, after{};
    for (int i = 0; i < kAbilities; ++i) {
        before[i] = abilityValues[i];
        after[i] = static_cast<int>(tableAbilities[i]);
    }
    auto washing =
        std::make_shared<wash::Wash>(*current_actor_yv, config, before, after, washFruitGains, abilityChange);
    // Nothing is sent unless the check says Ready; the other answers end in a message.
    switch (washing->check()) {
        case wash::Wash::Check::NothingToGive:
            return GlobalPrompt::showGlobalPrompt(
                kNothingToGive, [] {}, kToastSeconds);
        case wash::Wash::Check::NoPoints:
            return GlobalPrompt::showGlobalPrompt(
                kNoPoints, [] {}, kToastSeconds);
        case wash::Wash::Check::GoldShort:
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(
                LL("qianwangchongzhi"), CommonPopScreen::TYPE_CONFIRM_CANCEL, [](CommonPopScreen::EventType answer) {
                    if (answer != CommonPopScreen::EVENT_CONFIRM) return;
                    // After a yes, the shop opens and this view is hidden rather than closed; the
                    // training entry goes onto the menu's back stack.
                    RechargeView::getInstance()->show(true);
                    CharactorTrainView::getInstance()->show(false);
                    MenuBarController_yv::getInstance()->pushBackUIStack(FeatureMainUI::Training);
                });
            return;
        case wash::Wash::Check::ItemShort:
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(goodsTexts::tooFew(config.currency_id),
                                                                   CommonPopScreen::TYPE_CONFIRM_CANCEL);
            return;
        case wash::Wash::Check::Ready: break;
    }
    engine::Ref<CharactorTrainViewImpl> self(this);
    // The callback holds both the view and the wash, so neither is destroyed before the reply
    // arrives.
    washing->send([self, washing](const wash::Wash::Result& result) {
        // The fruits and the values are the general's already; only the screen may be gone. Its refresh reads the
        // terms again, which bring a wash that may have gone through unheard before the same wash is offered.
        if (result.outcome == wash::Wash::Outcome::Washed) {
            std::vector<CollectResult> goods;
            for (const auto& [item, count] : result.received) goods.push_back({item, count});
            CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoodId(goods);
        }
        // Runs whatever the outcome was, as long as this view is still the current one.
        if (CharactorTrainView::current() == self.get() && self->rootView) self->initListFromResponse();
    });
}
