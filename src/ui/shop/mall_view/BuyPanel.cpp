// The yuanbao page's buy panel: a count chosen with a slider, minus and plus, or the number keyboard, then the
// purchase at the service, which says whether the gold was enough.
#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/records/ShopRecords.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/LoadingBar.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

// Carries a purchase from the buy panel to the granted goods. onGoldMallBuyClick() works out how
// many the player may buy, stores that ceiling and connects the controls; slider, buttons and
// keyboard then change the count through setBuyNum(). Count and ceiling are kept masked and read
// back through getBuyNum() and getEncryptMaxNum(). Confirming hands the count to buyShopItem(),
// and a reply that says yes leads to grantGoldMallPurchase(), which takes the gold and grants the
// pieces.
constexpr int kMostAtOnce = 99;
constexpr int kUnlimitedLeft = 99999;
constexpr int kMaxOffset = 7919, kCountOffset = 104729;
constexpr const char* kBoughtReason = "商城购买道具";

/// A key's picture: the game's own when it has one, else the default.
std::string keyPicture(const std::string& key) {
    const std::string own = fmt::format("img/keyboard/{}.png", key);
    return engine::FileUtils::isFileExist(own) ? own : fmt::format("keyboard/default/{}.png", key);
}

ui::Component* child(ui::Component* owner, std::string_view name) {
    return owner ? owner->getChild<ui::Component>(name) : nullptr;
}

/// The gold goes, and every piece is granted, counted in the ledger and received.
void grantGoldMallPurchase(const GoldMall& goods, int count) {
    const std::map<std::string, std::string> bought{{"gold_id", std::to_string(goods.gold_id)}};
    StatConfig::getInstance()->onEvent("GoldMall_Andriod", bought);
    StatConfig::getInstance()->onEvent("pay_goldMall", bought);
    KQDa::addGold(-goods.price * count);
    // Each piece is granted and recorded by itself: a count of 3 makes three AddPayTimes() calls
    // and three events. The next opening of the panel sets the pay times against the goods' limit.
    for (int piece = 0; piece < count; ++piece) {
        // Has to be read before the piece is granted and saved, or the event would lose the count
        // from before.
        const int before = KQDa::getGoodReceiveBeforeNum(goods.gold_id);
        ShoppingMallViewImp::generateGoodsEffect(goods.good_id, goods.num, goods.level);
        store::ledger().AddPayTimes(goods.gold_id, true, 0);
        store::SaveGoodsReceiveNum(goods.gold_id);
        analytics::post("item_changed", {{"good_id", goods.good_id},
                                         {"gold_id", goods.gold_id},
                                         {"change_type", LL("huoqu")},
                                         {"change_num", goods.num},
                                         {"change_before", before},
                                         {"change_after", KQDa::getGoodReceiveBeforeNum(goods.gold_id)},
                                         {"change_reason", kBoughtReason},
                                         {"good_name", qvData->getNameFromGoodID(goods.good_id)}});
    }
}

// The panel is connected anew at each opening, so the earlier listener under the same tag goes
// first; otherwise one click would run the action once for every opening so far.
void rebind(widgets::Widget* widget, const void* tag, std::function<void()> action) {
    if (!widget) return;
    widget->removeClickListener(tag);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, tag);
}

}  // namespace

// getEncryptMaxNum() takes the same shift off again, so encryptFactor must not change in between.
// With a factor of 13, a ceiling of 20 is stored as 20 + 1 + 7919 = 7940.
void ShoppingMallViewImp::setEncryptMaxNum(int most) {
    encryptMaxNum = most + encryptFactor % 2 + kMaxOffset;
}

int ShoppingMallViewImp::getEncryptMaxNum() const {
    return encryptMaxNum - encryptFactor % 2 - kMaxOffset;
}

// Undoes the sum at the end of setBuyNum(). With a factor of 13, a count of 3 is stored as 13 + 4
// * 3 + 104729 = 104754; taking off 13 and 104729 leaves 12, and 12 / 4 is 3. The result is then
// held between 0 and the ceiling.
int ShoppingMallViewImp::getBuyNum() const {
    const int masked = encryptBuyNum - encryptFactor - kCountOffset;
    const int count = masked <= 0 ? 0 : masked / (encryptFactor % 5 + 1);
    return std::clamp(count, 0, std::max(getEncryptMaxNum(), 0));
}

// A count over the ceiling is cut to it with a prompt, while a negative one becomes 0 silently.
// The count is stored even when there is no panel to show it.
void ShoppingMallViewImp::setBuyNum(int count) {
    if (count < 0) {
        count = 0;
    } else if (count > getEncryptMaxNum()) {
        count = getEncryptMaxNum();
        GlobalPrompt::showGlobalPrompt(LL("shuliangchaochu"));
    }
    if (ui::Component* panel = child(shop(), "view_buy"); panel && curGoldMall) {
        panel->getChild("text_buyNum")->setText(std::to_string(count));
        panel->getChild("text_coastNum")->setText(std::to_string(curGoldMall->price * count));
        panel->getChild<widgets::Slider>("slider_buyNum")->setValue(count);
    }
    encryptBuyNum = encryptFactor + (encryptFactor % 5 + 1) * count + kCountOffset;
}

void ShoppingMallViewImp::onGoldMallBuyClick(const GoldMallGood& entry) {
    playClickSound();
    // The listeners below read the goods through this pointer when they run, so the record has to
    // stay in place while the panel is open.
    curGoldMall = entry.mall;
    const GoldMall& goods = *curGoldMall;
    if (goods.promotion != 1) return;
    ui::Component* panel = child(shop(), "view_buy");
    panel->setVisible(true);
    panel->getChild("view_keyboard")->setVisible(false);
    panel->getChild("mask_keyboard")->setVisible(false);
    rebind(panel->getChild("btn_cancel"), this, [panel] { panel->setVisible(false); });
    panel->getChild("load_img")->setIcon(fmt::format("Items/{}.png", entry.attr->image_id));
    panel->getChild("text_name")->setText(entry.attr->name);

    const int gold = history->GetGold();
    auto* slider = panel->getChild<widgets::Slider>("slider_buyNum");
    widgets::Widget* keyboardArea = panel->getChild("mask_clicktoKeyboard");
    panel->getChild("text_coastNum")->setText(std::to_string(goods.price));
    panel->getChild("text_goldNum")->setText(std::to_string(gold));
    rebind(keyboardArea, this, [this] { setKeyboard(); });

    const int once = goods.oncebuymax > 0 ? goods.oncebuymax : kMostAtOnce;
    const int bought = store::ledger().GetPayTimes(goods.gold_id);
    const bool tooDear = goods.price > gold;
    // What the gold pays for before other limits: 1000 gold at a price of 400 gives 2. A price
    // that isn't positive gives 0, which also avoids dividing by zero.
    int most = goods.price > 0 ? gold / goods.price : 0;
    int left = 0;
    // With rebuy 0 the goods sell once, with 1 there is no total limit, and a negative value is
    // the total limit. At rebuy -5 with 2 bought, 3 are left; if the gold pays for 2 and once is
    // 99, the ceiling is 2.
    if (goods.rebuy == 0) {
        left = 1;
        most = bought != 0 || tooDear ? 0 : 1;
        keyboardArea->setTouchEnabled(false);
    } else if (goods.rebuy == 1) {
        left = kUnlimitedLeft;
        most = tooDear ? 0 : std::min(most, once);
        keyboardArea->setTouchEnabled(!tooDear && most > 1);
    } else {
        left = goods.rebuy < 0 && bought < -goods.rebuy ? -goods.rebuy - bought : 0;
        most = tooDear || left == 0 ? 0 : std::min({most, left, once});
        keyboardArea->setTouchEnabled(most > 1);
    }
    slider->setMin(0);
    slider->setMax(most);
    panel->getChild("text_leftGoodNum")->setText(std::to_string(left));
    // The ceiling goes in first because setBuyNum() cuts the count to it; the other way round, the
    // ceiling of the goods opened before would apply.
    setEncryptMaxNum(most);
    setBuyNum(most > 0 ? 1 : 0);

    slider->removeListener(widgets::EventType::Changed, this);
    slider->addListener(
        widgets::EventType::Changed, [this, slider](ui::Event&) { setBuyNum(static_cast<int>(slider->getValue())); },
        this);
    rebind(panel->getChild("btn_confirm"), this, [this, panel] {
        if (std::atoi(panel->getChild("text_buyNum")->getText().c_str()) < 1) return;
        buyShopItem(*curGoldMall, curGoldMall->gold_id, getBuyNum());
        panel->setVisible(false);
    });
    rebind(panel->getChild("btn_minus"), this, [this] {
        if (const int count = getBuyNum(); count > 0) setBuyNum(count - 1);
    });
    rebind(panel->getChild("btn_plus"), this, [this] {
        const GoldMall& chosen = *curGoldMall;
        const int count = getBuyNum();
        const bool affordable = (count + 1) * chosen.price <= history->GetGold();
        if (chosen.rebuy > 0) {
            if (affordable) setBuyNum(count + 1);
            return;
        }
        // This is the whole allowance; pieces bought earlier are already off the ceiling in
        // setBuyNum(). At rebuy -5 with 2 bought and enough gold, plus at 3 passes this test but
        // is cut back to 3 with a prompt.
        const int limit = chosen.rebuy < 0 ? -chosen.rebuy : 1;
        if (count >= limit) return GlobalPrompt::showGlobalPrompt(LL("shangpinxiangou"));
        if (affordable) setBuyNum(count + 1);
    });
}

// Every key changes the count at once, so Enter and a tap on the mask only have to hide the
// keyboard.
void ShoppingMallViewImp::setKeyboard() {
    ui::Component* panel = child(shop(), "view_buy");
    ui::Component* keyboard = child(panel, "view_keyboard");
    if (!keyboard) return;
    keyboard->setVisible(true);
    widgets::Widget* mask = panel->getChild("mask_keyboard");
    const auto hide = [keyboard, mask] {
        keyboard->setVisible(false);
        if (mask) mask->setVisible(false);
    };
    if (mask) {
        mask->setVisible(true);
        rebind(mask, this, hide);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        ui::Component* key = child(keyboard, fmt::format("btn_key{}", digit));
        // Appends the digit to the count already there: from 1, the key 5 gives 15. From 3 it
        // gives 35, which a ceiling of 20 cuts to 20.
        rebind(key, this, [this, digit] { setBuyNum(getBuyNum() * 10 + digit); });
        if (key) key->getChild("load_img")->setIcon(keyPicture(std::to_string(digit)));
    }
    ui::Component* erase = child(keyboard, "btn_keyDel");
    // Whole-number division drops the last digit: 15 becomes 1, and 1 becomes 0.
    rebind(erase, this, [this] { setBuyNum(getBuyNum() / 10); });
    if (erase) erase->getChild("load_img")->setIcon(keyPicture("fh"));
    ui::Component* enter = child(keyboard, "btn_keyEnter");
    rebind(enter, this, hide);
    if (enter) enter->getChild("load_img")->setIcon(keyPicture("enter"));
    if (widgets::Widget* picture = keyboard->getChild("load_img")) picture->setIcon(keyPicture("d"));
}

// The reply handler holds goods by reference, so the record must stay in place until the answer
// has come.
void ShoppingMallViewImp::buyShopItem(const GoldMall& goods, int itemId, int itemNum) {
    showWaiting(true);
    // The form carries the player's tokens, so only what is bought goes to the log.
    engine::log::info("buying goods {} x{} in the mall", itemId, itemNum);
    // Only a transferred, parsed reply whose code is the integer 1 counts as bought; any other
    // goes to sayPurchaseUnheard().
    FormPost(Endpoint::BuyShopItem, "buyShopItem")
        .asPurchase()
        .add("gamePackage", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("itemid", itemId)
        .add("platform", qvData->getPlatform())
        .add("itemNum", itemNum)
        .send([this, &goods, itemNum, watch = lifetime.watch()](const FormReply& reply) {
            // What was paid for is granted whether or not the view still shows.
            const bool bought = reply.transferred && reply.parsed && reply.json.isObject() &&
                                reply.json["code"].isInt() && reply.json["code"].asInt() == 1;
            // One that came to no yes is told, and the purse read again, whether or not the view still shows.
            if (bought)
                grantGoldMallPurchase(goods, itemNum);
            else
                online::sayPurchaseUnheard(reply, LL("goumaishibai"), {}, [this, watch] {
                    if (watch) refreshGoldMallList(goldMallType, true);
                });
            // What follows uses the view's own members, so it must not run once the view is gone.
            if (!watch) return;
            showWaiting(false);
            if (!bought) return;
            StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
            refreshGoldMallList(goldMallType, true);
            GlobalPrompt::showGlobalPrompt(LL("goumaichenggong1"));
        });
}
