// ActivityTotalView: the lucky turntable's page, its draws and their reward layers, the draw log and the exchange shop.

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Random.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/centre/LuckyDrawRequests.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/shop/RechargeView.h"

namespace {

constexpr const char* kPackage = "HuoDongUI";
// The tab that is removed when the service itself refuses the wheel.
constexpr const char* kTurntableTab = "btn_xinYunZhuanPan";
/// `kTold`: a draw that came to nothing, whose player has heard why.
enum DrawCode { kDrawn = 1, kCannotPay = -2, kDrawFailed = -1, kTold = 0 };
// Pages of the reward layer's "c1" controller: one large prize, or a list of them.
constexpr int kSinglePrizePage = 0, kPrizeListPage = 1;
// The list page names its cells n8, n9 and so on, so prize i sits in cell n(8 + i).
constexpr int kFirstListCell = 8;
constexpr float kSpinSeconds = 0.6f;
/// Whole turns before the wheel stops: two or three.
constexpr int kFewestTurns = 2, kTurnChoices = 2;
/// Items that the exchange shop names by their table row, whatever the goods are called.
constexpr int kNamedByRow[] = {105, 106, 107, 139};

/// The wheel's cells, and their count texts, by prize place.
constexpr const char* kPrizeCells[LuckyTurntable::kPrizes] = {"n19", "n22", "n28", "n34", "n40", "n37", "n31", "n25"};
// Goes in step with kPrizeCells: place 0 is cell n19 with count n21, place 7 is n25 with n27. A
// change of order in one table needs the same change in the other.
constexpr const char* kPrizeCounts[LuckyTurntable::kPrizes] = {"n21", "n24", "n30", "n36", "n42", "n39", "n33", "n27"};

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(text);
}

// Looks the goods up through HistoryGood by id and level. The items listed in kNamedByRow take
// their name from the item table before the goods' own attributes are asked; goods without
// attributes get an empty name.
std::string exchangeName(const GoldMall& mall) {
    const HistoryGood good(mall.good_id, mall.level);
    for (int item : kNamedByRow)
        if (good.GetGoodID() == item) return LuckyTurntable::packName(qvData->dicItem[item].name, mall.gold_id);
    const GoodAttr* attr = good.getGoodAttr();
    return attr ? LuckyTurntable::packName(attr->name, mall.gold_id) : std::string();
}

}  // namespace

// Prepares the page before the service has answered: texts emptied, buttons bound, mask off. The
// name and the context come later with the reply, in updateLuckyTurntable.
void ActivityTotalView::updateLuckyTurntablePanel() {
    ui::Object* panel = part("n8");
    ui::require(panel, "n11")->setText("");
    ui::require(panel, "n47/n0")->setText("");
    bind(ui::require(panel, "n14"), [this] { getUserDrawLog(); });
    ui::Object* exchange = ui::require(panel, "n13");
    // The shop lists drawExchangeList, so without offers in that table there is nothing to open.
    exchange->setVisible(!qvData->drawExchangeList.empty());
    bindGuarded(exchange, [this] {
        playClickSound();
        updateLuckyTurntableExchange();
    });
    part("mask")->setVisible(false);
    initLuckyTurntable();
}

void ActivityTotalView::initLuckyTurntable() {
    ui::Object* panel = part("n8");
    getuserdrawinfo();
    // These prices come from what turntable holds at this moment, which is all zeros before the
    // first answer. onUserDrawInfoReply writes both again once the information is in.
    ui::require(panel, "n17")->setText(getDrawRequirementString(false));
    ui::require(panel, "n18")->setText(getDrawRequirementString(true));
    // Marks the request as running before the form goes out. The flag is cleared where a draw
    // ends: in refused() when it came to nothing, or in showRewardLayer once the prizes are shown.
    // A new way out of a draw must clear it too.
    const auto draw = [this](bool tenTimes) {
        isRequesting = true;
        playClickSound();
        tenTimes ? userDraw10Times() : userdraw();
        KQDa::onEvent(tenTimes ? "DrawTenTimes" : "DrawOnce");
    };
    bindGuarded(ui::require(panel, "n15"), [draw] { draw(false); });
    bindGuarded(ui::require(panel, "n16"), [draw] { draw(true); });
}

// Asks for the wheel's state without naming a draw. The reply may arrive after this view is gone,
// so `this` is touched only after the watch says it is alive.
void ActivityTotalView::getuserdrawinfo() {
    lucky_draw::drawForm(online::apiAddress("/getUserDrawInfo_new"), "Post_Exchange_Gift", lucky_draw::kNoDraw)
        .withSpinner()
        .send([alive = lifetime.watch(), this](const FormReply& reply) {
            if (alive) onUserDrawInfoReply(reply);
        });
}

void ActivityTotalView::onUserDrawInfoReply(const FormReply& reply) {
    if (!rootComponent) return;
    // A wheel that the service does not turn leaves the centre; one that the network kept away stays, its word said.
    if (!lucky_draw::infoCame(reply)) {
        // Two failures are told apart here: a refusal by the service takes the tab away, while a
        // network failure leaves it for another try.
        if (online::refusedByTheService(reply)) removeTab(kTurntableTab);
        return;
    }
    recharge_activity::takeLedger(reply.json, "saveInfo");
    turntable.readDrawInfo(reply.json);
    // Written only when this answer carried the gold; goldNum could otherwise be a sum from an
    // earlier answer and overwrite a newer one.
    if (turntable.hasGold) history->SetGold(turntable.goldNum);
    ui::Object* panel = part("n8");
    showGold();
    ui::require(panel, "n2/text_yuanBaoShu")->setText(std::to_string(turntable.exchangeNum));
    ui::Object* tickets = ui::require(panel, "n1/text_yuanBaoShu");
    tickets->setText(std::to_string(turntable.drawNum));
    // When a special item pays for draws, the ticket counter shows that item instead, with its
    // picture and the number held. If specialItemCounts has no row for it, the ticket number
    // written above stays.
    if (turntable.otherPid != 0) {
        if (ui::Object* icon = ui::find(panel, "n1/n1")) {
            const std::string path = qvData->inSpecialItemList(turntable.otherPid) != -1
                                         ? qvData->getGoodImgPathByGoldID(turntable.otherPid)
                                         : "";
            icon->setIcon(loadMissedItemImgPath(path));
        }
        if (const int* held = qvData->specialItemCounts.row(turntable.otherPid))
            tickets->setText(std::to_string(*held));
    }
    updateLuckyTurntable();
    // The price depends on tickets, costs and the special item, all of which readDrawInfo may just
    // have changed.
    ui::require(panel, "n17")->setText(getDrawRequirementString(false));
    ui::require(panel, "n18")->setText(getDrawRequirementString(true));
}

// Draws the wheel from turntable alone and sends nothing. The prizes are already sorted, so the
// position in drawItems is the place on the wheel.
void ActivityTotalView::updateLuckyTurntable() {
    if (!rootComponent) return;
    ui::Object* panel = part("n8");
    ui::require(panel, "n11")->setText(turntable.drawName);
    ui::require(panel, "n47/n0")->setText(turntable.context);
    auto* tabs = ui::require<ui::List>(panel, "n46");
    tabs->removeChildrenToPool();
    ui::Object* tab = tabs->addItemFromPool();
    for (const char* label : {"n6", "n7"}) ui::require(tab, label)->setText(LL("xingyunzhuanpan"));
    tabs->setSelectedIndex(0);
    for (int place = 0; place < LuckyTurntable::kPrizes; ++place) {
        ui::Object* icon = ui::require(panel, std::string(kPrizeCells[place]) + "/load_tuPian");
        ui::Object* count = ui::require(panel, kPrizeCounts[place]);
        // The wheel has eight places; an answer with fewer prizes leaves the rest empty.
        const bool held = place < static_cast<int>(turntable.drawItems.size());
        icon->setVisible(held);
        count->setVisible(held);
        if (!held) continue;
        const DrawItem& prize = turntable.drawItems[place];
        icon->setIcon(LuckyTurntable::prizeImage(prize.itemID));
        // The service counts packs; piecesOf turns the number into the pieces that the player
        // gets.
        count->setText(std::to_string(piecesOf(prize.itemID, prize.itemNum)));
        // The id is copied because drawItems is rebuilt by the next answer, and a reference kept
        // in the handler would then dangle.
        const int id = prize.itemID;
        bind(icon, [id] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    }
}

// Draws

void ActivityTotalView::drawButtonsTouchable(bool touchable) {
    if (!rootComponent) return;
    // Both buttons are switched together, since a draw of either kind must hold back the other
    // until its answer is dealt with.
    for (const char* button : {"n8/n15", "n8/n16"}) part(button)->setTouchable(touchable);
}

/// What a successful draw won. The service has rolled, charged and booked it, so its gold is the player's at once and
/// its prizes are fetched whether or not the centre still shows.
std::vector<RewardItem> ActivityTotalView::takePrizes(const Json::Value& reply, bool tenTimes) {
    qvData->getPlayerCreditsItemList();
    if (const std::optional<int> gold = recharge_activity::ledgerGold(reply)) history->SetGold(*gold);
    std::vector<RewardItem> prizes;
    // The two answers differ in shape: ten draws bring a rewardList, a single one has its prize at
    // the top level. The single prize's index is left at 0 here, as onDrawn reads the wheel
    // position from the reply itself.
    if (tenTimes) {
        for (const Json::Value& won : js::getArray(reply, "rewardList"))
            prizes.push_back(
                {js::getInt(won, "rewardID"), js::getInt(won, "rewardNum"), js::getInt(won, "rewardIndex")});
    } else {
        prizes.push_back({js::getInt(reply, "rewardID"), js::getInt(reply, "rewardNum"), 0});
    }
    // Each prize gets its own receipt, so ten draws make up to ten of them. Prizes that are no
    // goods of the mall are dropped by fetchGoods.
    for (const RewardItem& prize : prizes) getGoodsToBackpack(prize.rewardID, prize.rewardNum, LL("xingyunzhuanpan"));
    return prizes;
}

void ActivityTotalView::userdraw() {
    sendDraw(funConst->url(Endpoint::UserDraw), "Post_Exchange_Gift", false);
}

void ActivityTotalView::userDraw10Times() {
    sendDraw(online::apiAddress("/userDrawTen"), "userDraw10Times", true);
}

// The common path of single and ten-times draws. It locks the buttons, sends the form as a
// purchase, and ends in onDrawn or refused(), each of which sees to the buttons again. `tenTimes`
// travels with the callback because it decides how the reply is read.
void ActivityTotalView::sendDraw(const std::string& url, const char* tag, bool tenTimes) {
    drawButtonsTouchable(false);
    lucky_draw::drawForm(url, tag, turntable.drawId)
        .asPurchase()
        .send([alive = lifetime.watch(), this, tenTimes](const FormReply& reply) {
            // A draw counts as made only with a delivered, parsed, non-empty answer of code 1.
            // Everything else goes down the refusal path and grants nothing here.
            const bool drawn = reply.transferred && reply.parsed && !reply.json.empty() && reply.code() == kDrawn;
            const std::vector<RewardItem> prizes = drawn ? takePrizes(reply.json, tenTimes) : std::vector<RewardItem>();
            if (!alive) return;
            // Two kinds of failure: the lack of means is told by refused() itself, and the rest is
            // told by sayOwingPurchaseUnheard. The latter is followed by kTold so that the player
            // doesn't get a second message.
            if (!drawn) {
                // A want of gold asks whether to buy some; any other answer is told by the rule of purchases: the
                // service's refusal in its words, and one that is not its word, none too, as a draw that may have
                // been charged and booked, the purse, what the draw owes and the wheel's tickets read again.
                if (online::refusedByTheService(reply) && reply.code() == kCannotPay) return refused(kCannotPay);
                online::sayOwingPurchaseUnheard(reply, LL("qingqiushibai"),
                                                lifetime.guard([this] { getuserdrawinfo(); }));
                return refused(kTold);
            }
            onDrawn(reply.json, prizes, tenTimes);
        });
}

// Turns a successful draw into what the player sees. The prizes were already taken by takePrizes,
// so nothing here grants anything; it refreshes the sums, spins the wheel if needed and opens the
// reward layer.
void ActivityTotalView::onDrawn(const Json::Value& reply, const std::vector<RewardItem>& prizes, bool tenTimes) {
    turntable.readDrawResult(reply);
    showGold();
    // Happens with ten draws whose rewardList is empty or missing; a single draw has one entry in
    // any case.
    if (prizes.empty()) return refused(kDrawFailed);
    // For ten draws the wheel stops at the first prize, and the layer then lists all of them.
    const int position = tenTimes ? prizes.front().rewardIndex : js::getInt(reply, "rewardIndex");
    // The prizes are captured by value, because the spin finishes long after this function has
    // returned and its arguments are gone. The information is asked for again so that tickets and
    // prices match the draw just made.
    const auto show = [this, prizes, tenTimes] {
        drawButtonsTouchable(true);
        getuserdrawinfo();
        tenTimes ? showRewardLayer(prizes) : showRewardLayer(prizes.front());
    };
    // A draw from a reward layer shows its result at once.
    if (std::exchange(drawnFromLayer, false)) return show();
    // Draws shown at once don't reach spinTo, and the wheel doesn't move for them either, so
    // spinRemainder still tells where it stands.
    spin(position, show);
}

// The common end of a draw that brought nothing. It frees the buttons and clears both flags before
// it looks at the code. kCannotPay offers a way to pay, kDrawFailed shows a general message, and
// kTold stays silent because the reason was given already.
void ActivityTotalView::refused(int code) {
    drawButtonsTouchable(true);
    // Left set, this flag would make the next draw from the page skip its spin.
    drawnFromLayer = false;
    // The turntable takes taps again whatever the answer was.
    isRequesting = false;
    if (code == kCannotPay) {
        // With a special item as the price, buying gold would not pay for the draw, so there is
        // just a message and no offer to recharge.
        if (turntable.otherPid != 0)
            toast("当前所需货币不足！");
        else
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("yuanbaobuzushifougoumai"),
                                                                   CommonPopScreen::TYPE_CONFIRM_CANCEL, [](int event) {
                                                                       if (event == 0)
                                                                           RechargeView::getInstance()->show(true);
                                                                   });
    } else if (code == kDrawFailed) {
        toast(LL("shujulianjieyichang"));
    }
    if (rootComponent) part("mask")->setVisible(false);
}

// Turns the wheel to a prize place and runs `then` when it has stopped. The target is reckoned
// from the wheel's present rotation, which fits the steps of spinTo because they include the way
// back to the start.
void ActivityTotalView::spin(int position, std::function<void()> then) {
    ui::Object* wheel = part("n8/n43");
    // The random part is 0 or 1, so the player sees two or three whole turns and can't tell the
    // end from the length of the spin.
    const int fullTurns = kFewestTurns + engine::Random::below(kTurnChoices);
    const int steps = turntable.spinTo(position, fullTurns);
    const float from = wheel->getRotation();
    // 19 steps make 855 degrees, which is two turns and 135 degrees, the fourth place. A following
    // spin of 22 steps adds 990 and ends at 1845, five turns and 45 degrees.
    const float angle = static_cast<float>(steps * LuckyTurntable::kDegreesPerPlace);
    ui::tween(wheel, from, from + angle, kSpinSeconds, [wheel](float rotation) { wheel->setRotation(rotation); },
              {.ease = engine::Ease::Linear,
               .repeats = steps / LuckyTurntable::kPrizes,
               .onComplete = lifetime.guard([then = std::move(then)] { then(); })});
}

// Reward layers

ui::Component* ActivityTotalView::openRewardLayer(int page) {
    closeRewardLayer();
    rewardLayer = ui::createObject(kPackage, "view_zhuanPanHuoDeWuPin");
    rewardRoot = ui::Root::create(mainScene(), ORDER_SCREEN);
    // Keeps taps on the layer from travelling on to whatever lies beyond this root.
    rewardRoot->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    rewardRoot->present(rewardLayer);
    rewardLayer->setPage("c1", page);
    ui::require(rewardLayer, "n1")->setIcon("fgui/zhuanpanhuodewupin_1.png");
    return rewardLayer;
}

// Works without an open layer too, which openRewardLayer relies on. Both pointers are reset
// together, so neither is left pointing at a layer that was taken down.
void ActivityTotalView::closeRewardLayer() {
    if (rewardRoot) rewardRoot->removeFromParent();
    rewardRoot = nullptr;
    rewardLayer = nullptr;
}

namespace {

void fillPrizeCell(ui::Object* cell, const RewardItem& prize) {
    cell->setVisible(true);
    // The id counts from 1, so the row is one less: 107 reads row 106. An unknown prize gives -1
    // and so row -2, which the range test must turn away before the table is read.
    const int item = LuckyTurntable::getGoodID(prize.rewardID);
    const std::string image =
        qvData->dicItem.inRange(item - 1) ? fmt::format("Items/{}.png", qvData->dicItem[item - 1].image_id) : "";
    ui::require(cell, "n1")->setIcon(loadMissedItemImgPath(image));
    ui::require(cell, "n4")->setText(std::to_string(piecesOf(prize.rewardID, prize.rewardNum)));
    ui::require(cell, "n2")->setVisible(false);
    ui::require(cell, "n3")->setVisible(false);
}

}  // namespace

void ActivityTotalView::showRewardLayer(const RewardItem& item) {
    // Wraps the prize in a list of one, which makes the other overload pick the single-prize page.
    showRewardLayer(std::vector<RewardItem>{item});
}

// Shows prizes that are already the player's. The number of items decides the page and the cell
// names: one prize goes into n19, several go into n8 onwards, so ten prizes fill n8 to n17.
void ActivityTotalView::showRewardLayer(const std::vector<RewardItem>& items) {
    const bool single = items.size() == 1;
    ui::Component* layer = openRewardLayer(single ? kSinglePrizePage : kPrizeListPage);
    for (size_t i = 0; i < items.size(); ++i) {
        ui::Object* cell =
            ui::find(layer, single ? std::string("n19") : "n" + std::to_string(static_cast<int>(i) + kFirstListCell));
        // Stops at the first cell that the layer doesn't have. Prizes beyond it go unseen but are
        // not lost, as takePrizes has fetched them already.
        if (!cell) break;
        fillPrizeCell(cell, items[i]);
        bind(
            cell, [] {}, false);
    }
    // The layer can open without the page, so the page's price texts are refreshed only while it
    // exists.
    if (rootComponent) {
        part("n8/n17")->setText(getDrawRequirementString(false));
        part("n8/n18")->setText(getDrawRequirementString(true));
    }
    for (const char* close : {"clickbtnone", "clickbtnten"})
        bind(
            ui::require(layer, close), [this] { closeRewardLayer(); }, false);
    // Each page of the layer has its own button for the same action, so both names are bound
    // alike.
    for (const char* once : {"n5", "n23"})
        bind(
            ui::require(layer, once),
            [this] {
                userdraw();
                closeRewardLayer();
                // Tells onDrawn to show the result of this draw at once instead of spinning the
                // wheel. It is used up by that one reply, or cleared by refused().
                drawnFromLayer = true;
            },
            false);
    for (const char* ten : {"n4", "n22"})
        bind(
            ui::require(layer, ten),
            [this] {
                userDraw10Times();
                closeRewardLayer();
                drawnFromLayer = true;
            },
            false);
    // The draw is over once its prizes are on screen, which releases the flag set when the draw
    // was started.
    isRequesting = false;
}

// The draw log

void ActivityTotalView::getUserDrawLog() {
    // Asks for the log of the draw that the last information named, so turntable must have been
    // read before the answer can fit the wheel shown.
    lucky_draw::drawForm(online::apiAddress("/getuserdrawlog"), "getUserDrawLog", turntable.drawId)
        .send([alive = lifetime.watch(), this](const FormReply& reply) {
            if (alive) onUserDrawLogReply(reply);
        });
}

void ActivityTotalView::onUserDrawLogReply(const FormReply& reply) {
    // A log that did not come opens nothing, and the player hears why.
    if (!reply.transferred || !reply.parsed || reply.code() != 1) return online::sayNotGranted(reply);
    std::string text;
    for (const Json::Value& entry : js::getArray(reply.json, "logList")) {
        const Json::Value &id = js::member(entry, "itemID"), &num = js::member(entry, "itemNum"),
                          &date = js::member(entry, "drawDate");
        // One entry with a missing or non-numeric member discards the whole answer: nothing opens,
        // and drawLogText keeps its old content because it is assigned after the loop.
        if (!id.isNumeric() || !num.isNumeric() || !date.isNumeric()) return;
        // Entries with the id -1 name no goods and get no line.
        if (js::asInt(id) == -1) continue;
        text += fmt::format("{} {}x{}\n", dateFormat(js::asInt(date)), LuckyTurntable::goodsName(js::asInt(id)),
                            piecesOf(js::asInt(id), js::asInt(num)));
    }
    // Replaced as a whole, so opening the log again doesn't repeat earlier lines.
    drawLogText = text;
    updateLuckyTurntableRecord();
}

void ActivityTotalView::updateLuckyTurntableRecord() {
    if (!rootComponent) return;
    ui::Object* panel = part("n14");
    panel->setVisible(true);
    ui::require(panel, "n14/text_miaoShu")->setText(drawLogText);
    bind(ui::require(panel, "n5"), [panel] { panel->setVisible(false); });
    drawLogBack.watch(panel, [panel] { panel->setVisible(false); });
}

// The exchange shop

void ActivityTotalView::updateLuckyTurntableExchange() {
    // Rebuilds the shop from two sources: the offers and costs come from qvData's table, the
    // numbers left from turntable. They are paired by position alone, so both must list the offers
    // in the same order.
    if (!rootComponent) return;
    ui::Object* shop = part("n15");
    shop->setVisible(true);
    ui::require(shop, "n1/text_yuanBaoShu")->setText(std::to_string(turntable.exchangeNum));
    bind(
        ui::require(shop, "n4"), [shop] { shop->setVisible(false); }, false);
    exchangeShopBack.watch(shop, [shop] { shop->setVisible(false); });
    auto* list = ui::require<ui::List>(shop, "n3");
    list->removeChildrenToPool();
    const Table<DrawExchange>& offers = qvData->drawExchangeList;
    for (int i = 0; i < offers.size(); ++i) {
        ui::Object* entry = list->addItemFromPool();
        // -1 means that the service named no entry at this position. The number then stays blank
        // and the button is greyed and dead.
        const int left = turntable.exchangesLeft(i);
        ui::require(entry, "n7")->setText(left >= 0 ? std::to_string(left) : "");
        ui::require(entry, "n5/text_yuanBaoShu")->setText(std::to_string(offers[i].exchangeCost));
        const GoldMall* mall = goldMallRow(offers[i].itemID);
        ui::Object* image = ui::require(entry, "load_tuPian");
        ui::Object* button = ui::require(entry, "n6");
        button->setGrayed(left < 0);
        button->setTouchable(left >= 0);
        if (!mall) {
            // An offer of goods that the mall does not know cannot be shown or taken.
            image->setIcon(loadMissedItemImgPath(""));
            ui::require(entry, "n4")->setText("");
            button->setGrayed(true);
            button->setTouchable(false);
            continue;
        }
        image->setIcon(loadMissedItemImgPath(qvData->dicItem.inRange(mall->good_id)
                                                 ? fmt::format("Items/{}.png", qvData->dicItem[mall->good_id].image_id)
                                                 : ""));
        const int goldId = mall->gold_id;
        bind(
            image, [goldId] { GoodDetailView::getInstance()->loadGoodDetail(goldId); }, false);
        ui::require(entry, "n4")->setText(exchangeName(*mall));
        // The position i goes along with the goods, because the cost, the number left and the
        // later request are all looked up by it.
        bind(button, [this, mall, i] { updateLuckyTurntableExchangeConfirm(mall, i); });
    }
    isRequesting = false;
}

// Opens the dialog that asks how many to exchange. It sends nothing by itself; the request goes
// out from the confirm button with the slider's value at that moment.
void ActivityTotalView::updateLuckyTurntableExchangeConfirm(const GoldMall* mall, int position) {
    if (!rootComponent || !mall) return;
    exchangeChoice = 1;
    ui::Object* confirm = part("n15/n15");
    confirm->setVisible(true);
    ui::Object* cell = ui::require(confirm, "n3");
    ui::require(cell, "n3")->setVisible(false);
    ui::require(cell, "n4")->setVisible(false);
    ui::require(confirm, "n5")->setText(std::to_string(qvData->drawExchangeList[position].exchangeCost));
    ui::require(confirm, "n15/text_yuanBaoShu")->setText(std::to_string(turntable.exchangeNum));
    auto* slider = ui::require<ui::Slider>(confirm, "n6/slider_gouMaiShuLiang");
    // The slider ends at the number left. An offer that is used up, or unknown with -1, gets a
    // maximum of 0, which allows no choice but 0, and the confirm button ignores that.
    slider->setMax(std::max(turntable.exchangesLeft(position), 0));
    slider->setValue(0);
    ui::require(confirm, "text_shangPinMing")->setText(exchangeName(*mall));
    // The record at the goods' place in the item table, as the list and the name take it: the records number their
    // own ids from one, so the record whose id is that place would show the item before it.
    const GoodAttr* attr = qvData->dicItem.find(HistoryGood(mall->good_id, mall->level).GetGoodID());
    ui::require(cell, "n1")->setIcon(loadMissedItemImgPath(attr ? fmt::format("Items/{}.png", attr->image_id) : ""));

    bindCountButtons(
        slider, ui::require(confirm, "n6/btn_shuLiangJian"), ui::require(confirm, "n6/btn_shuLiangJia"), {},
        [this](ui::Object* button, std::function<void()> action) { bindGuarded(button, std::move(action)); });
    bind(
        ui::require(confirm, "btn_queDing"),
        [this, confirm, slider, position] {
            // The slider's value is cut to a whole number. With 0 chosen, or while a request runs,
            // the tap does nothing and the dialog stays open.
            exchangeChoice = static_cast<int>(slider->getValue());
            if (exchangeChoice == 0 || isRequesting) return;
            slider->setTouchable(false);
            isRequesting = true;
            playClickSound();
            // exchangeItem copies the choice and the position into its request, so the dialog can
            // be closed right away without waiting for the reply.
            exchangeItem(position);
            confirm->setVisible(false);
            isRequesting = false;
        },
        false);
    // Shared by the cancel button and exchangeCountBack, so both ways of leaving the dialog hide
    // it and reset the flag.
    const auto cancel = [this, confirm] {
        confirm->setVisible(false);
        isRequesting = false;
    };
    bind(ui::require(confirm, "btn_quXiao"), cancel);
    exchangeCountBack.watch(confirm, cancel);
}

void ActivityTotalView::exchangeItem(int index) {
    const DrawExchange& offer = qvData->drawExchangeList[index];
    // The count and the goods id are copied into the callback. exchangeChoice is a member that the
    // next dialog resets to 1, so reading it when the reply comes could fetch the wrong number.
    lucky_draw::exchangeItem(turntable.drawId, offer, exchangeChoice,
                             [alive = lifetime.watch(), this, index, count = exchangeChoice,
                              goldId = offer.itemID](const Json::Value& reply) {
                                 // The service has booked the exchange: the goods are fetched, the centre open or
                                 // not.
                                 getGoodsToBackpack(goldId, count, LL("duihuan"));
                                 if (alive) onExchangeItemReply(reply, index, count);
                             });
}

// Brings the page in line with a booked exchange. The points and the count are updated before the
// test for the page, so turntable stays right even when nothing can be redrawn.
void ActivityTotalView::onExchangeItemReply(const Json::Value& reply, int index, int count) {
    // An answer without the key keeps the points that were known before.
    turntable.exchangeNum = js::getInt(reply, "exchangeNum", turntable.exchangeNum);
    turntable.exchanged(index, count);
    if (!rootComponent) return;
    const std::string points = std::to_string(turntable.exchangeNum);
    // The points stand in three places: on the wheel's page, in the shop and in the count dialog.
    for (const char* text : {"n8/n2/text_yuanBaoShu", "n15/n1/text_yuanBaoShu", "n15/n15/n15/text_yuanBaoShu"})
        part(text)->setText(points);
    auto* list = part<ui::List>("n15/n3");
    // The shop adds one entry for each offer, also for goods it can't show, so the offer's index
    // is the entry's position too.
    if (ui::Object* entry = list->getChildAt<ui::Object>(index)) {
        // With 7 left and 3 exchanged the entry now reads 4; at 0 its button turns grey and takes
        // no more taps.
        const int left = turntable.exchangesLeft(index);
        ui::require(entry, "n6")->setTouchable(left != 0);
        ui::require(entry, "n6")->setGrayed(left == 0);
        ui::require(entry, "n7")->setText(std::to_string(left));
    }
    part("n15/n15/n6/slider_gouMaiShuLiang")->setTouchable(true);
}

// Granting

void ActivityTotalView::getGoodsToBackpack(int goldId, int count, const std::string& reason) {
    // Draws and exchanges both pass through here. The reason is a localized text naming where the
    // goods came from, and it goes into the receipt.
    lucky_draw::fetchGoods(goldId, count, reason);
}
