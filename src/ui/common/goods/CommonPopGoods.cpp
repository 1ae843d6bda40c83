// The common popup's lists: received goods, and what gifts and boxes hold.

#include <json/value.h>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/ui/Ui.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// The largest count printed in full: 9999 shows as "9999", 10000 as "9999+".
constexpr int kLargestCount = 9999;
constexpr int kContentsTitlePage = 1;
constexpr int kBoxFound = 1;

// Fills the three parts that the cells of both kinds of list share. Each part is fetched with
// `require`, so a cell layout used here has to contain all three names.
void fillLine(ui::Object* item, const std::string& picture, const std::string& name, int count) {
    ui::require(item, "load_img")->setIcon(picture);
    ui::require(item, "text_name")->setText(name);
    ui::require(item, "text_num")->setText(count > kLargestCount ? "9999+" : std::to_string(count));
}

const nlohmann::json& boxOf(const nlohmann::json& reply) {
    return js::member(js::member(reply, "message"), "box");
}

// Turns the `reward_list` of a box reply into lines, in the order of the reply. The `gid` values
// go on as gold ids, because `showBoxContents` hands them to the gold-id list.
std::vector<CollectResult> contentsOf(const nlohmann::json& reply) {
    std::vector<CollectResult> lines;
    for (const nlohmann::json& reward : js::getArray(boxOf(reply), "reward_list"))
        lines.push_back({js::getInt(reward, "gid"), js::getInt(reward, "num")});
    return lines;
}

}  // namespace

// Gives the name and picture of a gold id through the two references. For an appearance id the
// picture is dropped when all four lookups give a negative number; the largest of them being below
// zero tests that at once, so one lookup of 0 or more keeps it. The name stays either way, and the
// caller turns the empty path into a default picture.
void CommonPopScreen::getImgPath(int goodsId, std::string& path, std::string& name) {
    qvData->getGoodNameAndImgPathByGoldID(goodsId, path, name);
    if (GoldId::kAppearance.contains(goodsId) &&
        std::max({qvData->inGameHeadData(goodsId), qvData->inGameHeadFrameData(goodsId),
                  qvData->inGameKanbanSceneData(goodsId), qvData->inGameKanbanCharaData(goodsId)}) < 0)
        path.clear();
}

// The common end of the good-id and gold-id lists: `renderer` is the member function that fills
// one cell, and `callback` runs when the player confirms.
void CommonPopScreen::loadGoodListResource(std::vector<CollectResult> lines, Renderer renderer,
                                           std::function<void()> callback) {
    // The lines are kept in a member because the renderer looks them up by index whenever the list
    // draws a cell, which can be after this call has returned.
    entries_ = std::move(lines);
    // Empty lines go before the list is counted, so that a cell's index is also the index of its
    // line and no blank cell appears in the middle.
    std::erase_if(entries_, [](const CollectResult& line) { return line.id == CollectResult::kEmpty; });
    // The word said before the goods came, a refusal's too, is read once the list is closed.
    initResource("view_lingQuJieGuo", ORDER_TOP, Toasts::Held);
    // The callback runs first, while the popup is still there, and `remove` follows. The same
    // function is kept in `wayOut_` and bound to the button, so both ways out do the same.
    wayOut_ = [this, callback = std::move(callback)] {
        if (callback) callback();
        remove();
    };
    bindSilentClick(optionalPart("btn_queDing"), wayOut_);

    auto* list = part<ui::List>("list_wuPin");
    // Visibility is set both ways, since a cell that was hidden for one index may be drawn again
    // for another. An index past the last line hides its cell and never reaches `entries_`.
    list->setItemRenderer([this, renderer](int index, ui::Object* item) {
        const bool filled = static_cast<size_t>(index) < entries_.size();
        item->setVisible(filled);
        if (filled) (this->*renderer)(index, item);
    });
    list->setVirtual();
    // The count comes last, when the renderer and the virtual mode are in place for the cells it
    // brings up.
    list->setNumItems(static_cast<int>(entries_.size()));
}

// Here `line.id` is a row of the item table, not a gold id, so the name is read from `dicItem`
// directly.
void CommonPopScreen::loadGoodListByGoodId(int index, ui::Object* item) {
    const CollectResult line = entries_[index];
    fillLine(item, goodsTexts::itemPictureOrDefault(line.id), qvData->dicItem[line.id].name, line.num);
    // The click holds its own copy of the line, so it does not depend on `entries_`, which the
    // next list replaces.
    bindSilentClick(item, [line] {
        HistoryGood good(line.id, 0);
        GoodDetailView::getInstance()->initDetailScreen(eDetailEquipment, &good);
    });
}

// Here `line.id` is a gold id. The click goes through `loadGoodDetail`, which picks the popup by
// the kind of goods, whereas the good-id list opens the item detail directly.
void CommonPopScreen::loadGoodListByGoldId(int index, ui::Object* item) {
    const CollectResult line = entries_[index];
    std::string path, name;
    getImgPath(line.id, path, name);
    fillLine(item, loadMissedItemImgPath(path), name, line.num);
    bindClick(item, [line] { GoodDetailView::getInstance()->loadGoodDetail(line.id); });
}

void CommonPopScreen::updateGoodListConfirmLayerByGoodId(const std::vector<CollectResult>& lines,
                                                         std::function<void()> callback) {
    loadGoodListResource(lines, &CommonPopScreen::loadGoodListByGoodId, std::move(callback));
}

void CommonPopScreen::updateGoodListConfirmLayerByGoldId(const std::vector<CollectResult>& lines,
                                                         std::function<void()> callback) {
    std::vector<CollectResult> known = lines;
    // Drops ids that are neither special goods nor tied to an item. They go before the list is
    // built, so they leave no gap in it.
    std::erase_if(known, [](const CollectResult& line) {
        return !GoldId::isSpecial(line.id) && qvData->getGoodIDFromGoldID(line.id) == -1;
    });
    loadGoodListResource(std::move(known), &CommonPopScreen::loadGoodListByGoldId, std::move(callback));
}

// One line for each id, in ascending order of the ids, since that is how the map is walked.
void CommonPopScreen::updateGoodListConfirmLayerByGoldId(const std::map<int, int>& counts,
                                                         std::function<void()> callback) {
    std::vector<CollectResult> lines;
    for (const auto& [goodsId, count] : counts) lines.push_back({goodsId, count});
    updateGoodListConfirmLayerByGoldId(lines, std::move(callback));
}

void CommonPopScreen::updateGiftDetail(const std::vector<CollectResult>& lines) {
    updateGoodListConfirmLayerByGoldId(lines);
    // The title page is set after the call above, which is what opens the popup's component.
    component()->setPage("ctrl_title", kContentsTitlePage);
}

// Shows what a bundle holds, read from the first effect of its row. Values of {3, 11, 12} mean
// three of each item: 11 and 12 are counted from 1, so rows 10 and 11 are looked up and both get
// the count 3. A row that does not exist is skipped. A bundle without an effect, or with fewer
// than two values, gives an empty list.
void CommonPopScreen::updateGiftDetail(int itemId) {
    std::vector<CollectResult> lines;
    if (const GoodAttr* pack = qvData->dicItemMap.rowOrEmpty(itemId); pack && pack->seid[0] != 0) {
        // The count of every line, then the items, counted from 1.
        const NumberList& values = qvData->dicSeid.rowOrEmpty(pack->seid[0]).special_effe;
        for (int position = 1; position < values.size(); ++position) {
            if (const GoodAttr* item = qvData->dicItem.find(values[position] - 1))
                lines.push_back({item->good_id, values[0]});
        }
    }
    showGiftItems(lines);
}

// Takes the contents from a JSON list instead of the tables. Each `gid` is looked up in
// `dicItemMap`, and the line carries the `good_id` of the row found; an element without a row is
// left out.
void CommonPopScreen::updateGiftDetail(const Json::Value& list) {
    std::vector<CollectResult> lines;
    for (int position = 0; position < js::size(list); ++position) {
        const Json::Value& element = js::at(list, position);
        if (const GoodAttr* item = qvData->dicItemMap.rowOrEmpty(js::getInt(element, "gid")))
            lines.push_back({item->good_id, js::getInt(element, "num")});
    }
    showGiftItems(lines);
}

// For lines that hold good ids. The `updateGiftDetail` that takes lines does the same for gold
// ids, so the two must not be swapped.
void CommonPopScreen::showGiftItems(const std::vector<CollectResult>& lines) {
    updateGoodListConfirmLayerByGoodId(lines);
    component()->setPage("ctrl_title", kContentsTitlePage);
}

// True means that the id is in the box range, not that its contents are on screen: the request is
// only sent here, and the popup comes with the answer. `loadGoodDetail` stops at true.
bool CommonPopScreen::updateBoxDetail(int goodsId) {
    if (GoldId::kBlindBoxes.contains(goodsId)) updateBlindBoxDetail(goodsId);
    if (GoldId::kSelectBoxes.contains(goodsId)) updateSelectBoxDetail(goodsId);
    return GoldId::kBoxes.contains(goodsId);
}

// A request may never be answered, so the popup that shows a box is made only when the answer is there.

void CommonPopScreen::updateBlindBoxDetail(int goodsId) {
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::GetBindBoxInfo), {{"boxID", goodsId}}, [](const ServiceReply& reply) {
            // Both the code and the list are needed; a reply without either ends in a message and
            // no popup.
            if (reply.code() != kBoxFound || !js::has(boxOf(reply.body()), "reward_list"))
                return online::sayNotGranted(reply);
            showBoxContents(contentsOf(reply.body()));
        });
}

void CommonPopScreen::updateSelectBoxDetail(int goodsId) {
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetOptionalBoxInfo), {{"boxID", goodsId}},
                                            [](const ServiceReply& reply) {
                                                if (reply.code() != kBoxFound) return online::sayNotGranted(reply);
                                                showBoxContents(contentsOf(reply.body()));
                                            });
}

// Runs from the reply handlers, which capture nothing, so the popup is fetched here, when the
// answer has come. The title is set last, on the popup that `updateGiftDetail` has just opened.
void CommonPopScreen::showBoxContents(const std::vector<CollectResult>& lines) {
    CommonPopScreen* popup = getInstance();
    popup->updateGiftDetail(lines);
    popup->setGIftDetailTitleText(LL("libaoduoxuanyi"));
}

void CommonPopScreen::setGIftDetailTitleText(const std::string& text) {
    component()->setPage("ctrl_title", kContentsTitlePage);
    // A layout without this part keeps the title it came with.
    if (ui::Object* title = optionalPart("n10")) title->setText(text);
}
