/*
 * Shows the details of one item or treasure over the screen, in a layout chosen by its kind.
 * `initDetailScreen` checks its arguments, opens the background and lets the other methods fill in
 * the parts, with the wording taken from `goodsTexts`. Equipment gets the item's parts plus
 * experience and enchanting. `claim_` is taken when a layout is opened and released in `close`.
 */
#include "ui/common/GoodDetailScreen.h"

#include "app/Sounds.h"
#include "data/records/GoodAttr.h"
#include "platform/ui/Ui.h"
#include "state/HistoryGood.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

constexpr int kZOrder = 1000;

}  // namespace

// A treasure is found by `goodsId` and ignores `good`; the other two kinds need `good` and ignore
// `goodsId`. An unknown kind changes nothing, and a good without attributes closes the popup
// before a layout is opened.
void GoodDetailScreen::initDetailScreen(int kind, HistoryGood* good, int goodsId) {
    if (kind == eDetailTreasure) return initZhenpinDetailScreen(goodsId);
    if (kind != eDetailEquipment && kind != eDetailItem) return;
    if (!good || !good->getGoodAttr()) return removeScreen();

    initScreenData(kind == eDetailEquipment ? "view_zhuangbeiDetail_bg" : "view_daojuDetail_bg");
    bindSilentClick(part("btn_close"), [this] { removeScreen(); });
    initBaseGoodData(*good);
    if (kind == eDetailEquipment) initEquipDetailScreen(*good);
}

void GoodDetailScreen::initScreenData(const std::string& background) {
    claim_.take();
    openComponent("Global", background, {.zOrder = kZOrder, .backKey = false});
}

// Relies on `initDetailScreen` having checked that `getGoodAttr` is not null.
void GoodDetailScreen::initBaseGoodData(HistoryGood& good) {
    const GoodAttr& item = *good.getGoodAttr();
    part("load_img")->setIcon(goodsTexts::itemPicture(item));
    setText("text_name", item.name);
    setText("text_leixing", good.GetAttributeInfo());
    setText("text_xiaoguo", item.GetSeidInfo(good.GetRealLevel()));
    setText("text_shuxing", goodsTexts::effectValue(good));
    setText("view_text_ziliao/text_ziliao", item.info);
    setText("view_text_budui/text_budui", goodsTexts::troops(item));
}

void GoodDetailScreen::initEquipDetailScreen(HistoryGood& good) {
    showExpComponent(true);
    if (auto* bar = optionalPart<ui::ProgressBar>("progress_exp")) {
        const int needed = goodsTexts::experienceNeeded(good);
        // The bar takes a fraction: 30 of 120 gives 0.25. Where no experience is needed the
        // division is skipped and the bar stays at 0.
        bar->setValue(needed > 0 ? static_cast<double>(good.GetGoodExp()) / needed : 0);
    }
    // A layout with the controller goes to its first page; one without it has its enchanting part
    // hidden instead.
    if (ui::Controller* enchanting = part<ui::Component>("view_zhuangbeidetail")->getController("ctrl_fuMo"))
        enchanting->setSelectedIndex(0);
    else
        part("view_zhuangbei_fumo")->setVisible(false);
}

// Works with two kinds of layout. With a `ctrl_exp` controller, page 0 shows the row and page 1
// hides it; without one, the pieces are switched one by one, and those that are absent are passed
// over.
void GoodDetailScreen::showExpComponent(bool shown) {
    if (ui::Controller* row = part<ui::Component>("view_zhuangbei_info")->getController("ctrl_exp"))
        return row->setSelectedIndex(shown ? 0 : 1);
    for (const char* name : {"text_jingyan", "img_jingyan_bg", "progress_exp"}) {
        if (ui::Object* piece = optionalPart(name)) piece->setVisible(shown);
    }
}

void GoodDetailScreen::initZhenpinDetailScreen(int goodsId) {
    initScreenData("view_zhenpinDetail_bg");
    part("view_zhenpindetail")->setTouchEnabled(true);
    // Any click but one on the picture or the description rises to the background, which closes.
    for (const char* name : {"load_bg", "load_img", "view_text_description"})
        part(name)->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    bindSilentClick(view(), [this] { removeScreen(); });

    // With false, the special-goods table is not asked for ids from the boxes upwards.
    const goodsTexts::Look look = goodsTexts::treasure(goodsId, false);
    part("load_img")->setIcon(look.picture);
    setText("text_name", look.name);
    setText("text_description", look.description);
}

// The way out with a click sound; `close` alone is silent.
void GoodDetailScreen::removeScreen() {
    playClickSound();
    close();
}

void GoodDetailScreen::close() {
    claim_.release();
    SinglePopup::close();
}
