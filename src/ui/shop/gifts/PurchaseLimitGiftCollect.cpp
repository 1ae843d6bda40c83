// Collecting every limited pack that waits, the list of what was collected, and what a card holds.

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/GoldId.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailScreen.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/gifts/LimitGiftForms.h"
#include "ui/shop/gifts/PurchaseLimitGiftView.h"

namespace {

// Collect All runs through four steps: getAllItems asks the service which packs the player has,
// confirmCollectAll compares them with the counts still waiting and asks the player, the service
// approves the report, and the granted units go to showGetList. The waiting counts are read twice,
// once for the question and once when the answer comes, because they can change in between. The
// goods and their counts travel as parallel vectors, so index k must mean the same pack in both.
// openDetail stands apart and shows the contents of one card.
constexpr int kAccepted = 1, kGoodsTask = 5, kMostShown = 9999, kPopupOrder = 1000;
constexpr const char* kCollectAllReason = "一键领取";

// An item missing from the table gives "Items/0.png" instead of failing.
std::string itemPicture(int goodsIndex) {
    const GoodAttr* item = qvData->dicItem.find(goodsIndex);
    return "Items/" + std::to_string(item ? item->image_id : 0) + ".png";
}

}  // namespace

// The Ref in the callback keeps the view alive until the answer comes, even if the screen has been
// closed. No dialog opens on a failed or refused answer.
void PurchaseLimitGiftView::getAllItems() {
    limitGiftListForm().send([view = engine::Ref<PurchaseLimitGiftView>(this)](const FormReply& reply) {
        engine::log::info("getuserlimitgift = {}", reply.text);
        if (!online::heard(reply) || !reply.transferred || !reply.parsed || reply.code() != kAccepted) return;
        view->confirmCollectAll(js::getArray(reply.json, "itemList"));
    });
}

// Only the ids come from the service's list; how many units wait is read from the local counts.
// Packs with nothing waiting are left out of both the report and the grant.
void PurchaseLimitGiftView::confirmCollectAll(const Json::Value& itemList) {
    nlohmann::json report = nlohmann::json::array();
    std::vector<QvGoodItem> items;
    std::vector<int> counts;
    for (const Json::Value& entry : itemList) {
        const int goldId = js::getInt(entry, "gold_id");
        const int pending = GetGoodsReceiveNum(goldId);
        const QvGoodItem* goods = qvData->gamePay->getGoodChargeLimit()->getGoodItemById(goldId);
        // Goods that the catalogue lacks cannot be granted, so they are not asked for.
        if (pending <= 0 || !goods) continue;
        const int bought = qvData->accountBuy->GetPayTimes(goldId);
        // With 5 bought and 2 still waiting the entry says getNum 3 and surplusNum 2.
        report.push_back({{"getNum", bought - pending}, {"surplusNum", pending}, {"gold_id", goldId}});
        // Pushed together with the count below, which keeps the two vectors in step for the grant
        // loop and the result list.
        items.push_back(*goods);
        counts.push_back(pending);
    }
    // The goods of the shops that this playthrough has not received, as after a load or in a new game, are collected
    // here too: the older menus have no shop of their own that collects them, and this screen is on every menu.
    const bool shopGoodsWait = goods_collect::anythingWaits();
    // With neither packs nor shop goods waiting there is nothing to confirm, so what is owed is
    // collected without a question.
    if (items.empty() && !shopGoodsWait) return goods_collect::collectOwed();

    ComformScreenController* dialog = ComformScreenController::getInstance();
    // The handler runs after this method has returned, so it holds copies of the report, goods and
    // counts, and a Ref to the view.
    dialog->setDeterminMenue(
        LL("shifouyijianlingqusuoyoudaoju"),
        [view = engine::Ref<PurchaseLimitGiftView>(this), report, items, counts,
         shopGoodsWait](ComformScreenController::EventType event) {
            if (event != ComformScreenController::CONFIRM) return;
            // What still waits when the service answers, and no more, is granted, once. What rewards left owing comes
            // with it, or beside the packs, listed as every Collect All lists it.
            if (!shopGoodsWait || !goods_collect::collectAll(goods_collect::Tally::Receipts, {}))
                goods_collect::collectOwedBeside();
            // Reached with an empty report when only shop goods were waiting; they have been dealt
            // with above and the service has no packs to check.
            if (report.empty()) return;
            HttpManager::getInstance()->postJson(
                "/checkitemlist", {{"itemlist", report}},
                [view, items, counts](const ServiceReply& reply) {
                    // Without the service's yes no pack is granted and its units go on waiting for
                    // another attempt.
                    if (reply.code() != HttpManager::kOk) return;
                    std::vector<int> granted;
                    for (size_t k = 0; k < items.size(); ++k) {
                        const QvGoodItem& goods = items[k];
                        // What the player collected meanwhile, one pack at a time, is not granted again.
                        const int units = std::min(counts[k], GetGoodsReceiveNum(goods.id));
                        // Each pass grants one unit: if 3 were asked for and 1 still waits, the
                        // loop runs once, and goods with a num of 10 give 10 pieces. With nothing
                        // left it does not run at all.
                        for (int unit = 0; unit < units; ++unit) {
                            if (funConst->OpenTransactionOrder) qvData->accountBuy->DeleteYBTimes(goods.id, 1);
                            // Read before SaveGoodsReceiveNum records this unit, so that the
                            // report carries the count as it stood beforehand.
                            const int before = KQDa::getGoodReceiveBeforeNum(goods.id);
                            StatConfig::getInstance()->onUseBuy(goods.id, goods.num);
                            GenerateGoodsEffect(goods.goodIndex, goods.num, 0);
                            SaveGoodsReceiveNum(goods.id);
                            qvData->saveTaskProgressByType(kGoodsTask, goods.goodIndex, goods.num, 0, false);
                            KQDa::reportGoodsReceived(goods.goodIndex, goods.id, goods.num, before, kCollectAllReason,
                                                      true);
                        }
                        // Pushed even when nothing was granted, or the later counts would slip
                        // onto the wrong goods. A negative number is stored as 0, and showGetList
                        // leaves such rows out.
                        granted.push_back(std::max(units, 0));
                    }
                    // Sent once after all the packs, not for every unit, as the progress saved in
                    // the loop covers them together.
                    qvData->updateTaskDataToServer();
                    view->showGetList(items, granted);
                },
                settings::get(settings::kApiHost));
        },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

// Only shows what has already been granted, so a layout without the panel or list costs the player
// the summary and not the goods.
void PurchaseLimitGiftView::showGetList(std::vector<QvGoodItem> items, std::vector<int> counts) {
    widgets::Widget* panel = root() ? widgets::find(root(), "FileNode_2_0") : nullptr;
    auto* list = panel ? widgets::find<widgets::ListView>(panel, "Panel_1/ListView_10") : nullptr;
    if (!list) return;
    list->removeAllItems();
    // Held by a Ref for the whole loop, because the row template belongs to this layout and is
    // cloned for every pack.
    const engine::Ref<widgets::Widget> rows = widgets::loadLayout("ty_ShangCheng_lingqujieguo_daoju.csb");
    widgets::Widget* rowTemplate = rows ? widgets::find(rows.get(), "Panel_7") : nullptr;
    for (size_t k = 0; k < items.size() && rowTemplate; ++k) {
        if (counts[k] <= 0) continue;
        const QvGoodItem& goods = items[k];
        widgets::Widget* row = rowTemplate->clone();
        if (auto* image = widgets::find<widgets::ImageView>(row, "Image_20"))
            image->loadTexture(loadMissedItemImgPath(itemPicture(goods.goodIndex)));
        const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
        if (widgets::Widget* name = widgets::find(row, "Text_2")) name->setText(item ? item->name : "");
        // Shows pieces rather than units: 3 units of 10 read "30". More than 9999 units read
        // "9999+".
        if (widgets::Widget* count = widgets::find(row, "Text_3"))
            count->setText(counts[k] > kMostShown ? "9999+" : std::to_string(counts[k] * goods.num));
        // The index is copied into the handler, since `goods` refers to a vector that is gone by
        // the time the row is clicked.
        bindSilentClick(
            row, [this, index = goods.goodIndex] { HistoryGood(index, 0).WeaponDetail(this, nullptr, false, "", ""); });
        list->pushBackCustomItem(row);
    }
    panel->setVisible(true);
    // The cards behind the panel still show the counts from before the collection, so closing it
    // loads the list again.
    bindSilentClick(widgets::find(panel, "Panel_1/Button_16"), [this, panel] {
        panel->setVisible(false);
        getGiftList();
    });
}

// Opens a popup with the contents when the card is a pack that has a row in payGifts; any other
// card, including a pack without a row, shows the detail of its single goods.
void PurchaseLimitGiftView::openDetail(const PurchaseLimitGift& gift, bool isPack) {
    playClickSound();
    // A name that is empty or that isPlainName refuses counts as no picture, and the pack's row
    // then falls back to the item's own.
    const std::string customPicture =
        !gift.image_name.empty() && isPlainName(gift.image_name) ? "Custom/" + gift.image_name : "";
    // Captures its values by copy, because the popup's first row keeps it as a click handler after
    // this method has returned.
    const auto openGoods = [this, index = gift.good_id, name = gift.name, customPicture] {
        HistoryGood(index, 0).WeaponDetail(this, nullptr, false, name, customPicture);
    };
    const NewPayGift* pack = isPack ? qvData->payGifts.row(gift.id) : nullptr;
    if (!pack) return openGoods();

    ui::Component* popup = ui::createObject("Global", "view_libao");
    if (!popup) return;
    ui::Root* holder = ui::Root::create(mainScene(), kPopupOrder);
    // Keeps clicks on the popup from reaching the screen beneath it.
    holder->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    holder->present(popup);
    bindSilentClick(ui::require(popup, "btn_confirm"), [holder] { holder->removeFromParent(); });
    auto* list = ui::require<ui::List>(popup, "list_items");
    // The list may already hold rows when the popup is created; they go back to the pool that
    // addRow takes its rows from.
    list->removeChildrenToPool();

    // Shared by the pack's own goods and its rewards. When the list gives no row, that entry is
    // left out and the rest go on.
    const auto addRow = [list](const std::string& picture, const std::string& name, const std::string& count,
                               const std::string& info, std::function<void()> onClick) {
        ui::Component* row = list->addItemFromPool();
        if (!row) return;
        if (auto* image = row->getChild<ui::Loader>("load_img")) image->setURL(loadMissedItemImgPath(picture));
        row->getChild("text_name")->setText(name);
        row->getChild("text_num")->setText(count);
        row->getChild("text_info")->setText(info);
        bindSilentClick(row, std::move(onClick));
    };
    // The pack's contents by their own names: the pack's is its title.
    HistoryGood own(gift.good_id, 0);
    // The pack's own goods come first and are not part of rewardList, so they need a row of their
    // own.
    addRow(customPicture.empty() ? itemPicture(gift.good_id) : customPicture, own.GetGoodsName(1),
           std::to_string(gift.num), own.GetEffectInfo(), openGoods);
    for (const NewPayGiftGood& reward : pack->rewardList) {
        const std::string picture = history->getItemImageString(reward.gid);
        const std::string count = " *" + std::to_string(reward.num);
        // Special gold ids are described by their own table rather than the item table, so they
        // are handled before any item index is sought.
        if (GoldId::isSpecial(reward.gid)) {
            // The id is checked against the special list before its row is fetched. Without a row
            // the entry still shows its picture and count, and clicking it does nothing.
            const SpecialItemList* special =
                qvData->inSpecialItemList(reward.gid) >= 0 ? qvData->dicSpecialItem.row(reward.gid) : nullptr;
            addRow(picture, special ? special->name : "", count, special ? special->info : "",
                   [id = reward.gid, special] {
                       if (special) GoodDetailScreen::getInstance()->initDetailScreen(2, nullptr, id);
                   });
            continue;
        }
        int index = qvData->getGoodIDFromGoldID(reward.gid), level = 0;
        // The first mall row with this gold id decides both item and level. If there is none, the
        // index from getGoodIDFromGoldID stands, at level 0.
        for (int k = 0; k < qvData->dicGoldMall.size() && k < qvData->dicItem.size(); ++k)
            if (qvData->dicGoldMall[k].gold_id == reward.gid) {
                index = qvData->dicGoldMall[k].good_id;
                level = qvData->dicGoldMall[k].level;
                break;
            }
        // No item could be found for the id, so the row shows only picture and count and has no
        // click action; building a HistoryGood needs a real index.
        if (index < 0) {
            addRow(picture, "", count, "", {});
            continue;
        }
        HistoryGood good(index, level);
        // `good` ends with this pass of the loop, so the click handler keeps only the index and
        // builds its own object when it runs.
        addRow(picture, good.GetGoodsName(1), count, good.GetEffectInfo(), [index] {
            HistoryGood shown(index, 0);
            GoodDetailScreen::getInstance()->initDetailScreen(1, &shown, -1);
        });
    }
}
