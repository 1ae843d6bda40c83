/*
 * Runs the frame that the buy and sell screens share. Opening loads the layout, binds its parts,
 * shows the equipment page and fills the general's panel. Lists are never patched row by row:
 * refill() empties one and has the subclass fill it through addRow(), and refresh() does the same
 * after a deal, then updates the panel. The list pointers are looked up at each opening, so they
 * must not be used before initcsbFiles() has run.
 */
#include "screens/classic/shop/trade/TradeScreen_yv.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/EmptyListNote.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/goods/GoodsTexts.h"

using widgets::require;
using widgets::Widget;

namespace {

// The index is the slot number and the name completes the text parts' names: slot 0 uses
// "name_weapon", but "Image_icon1" and "lv1", which count from 1.
constexpr const char* kSlotNames[] = {"weapon", "coat", "assist"};
// The index is the ability number that ChangeActor() passes to getRealAbility(), so the order
// matters.
constexpr const char* kAbilityTexts[] = {"Text_GongJi", "Text_JingShen", "Text_FangYu", "Text_MinJie", "Text_BaoJi"};

/// The names of the item's special effects, a slash between two; "---" when none has a name.
std::string effectNames(const GoodAttr& item) {
    std::string names;
    for (int seid : item.seid) {
        const std::string& name = qvData->dicSeid.rowOrEmpty(seid).sename;
        // Skipping before the slash is added keeps separators single: "A", "" and "B" give "A/B".
        if (name.empty()) continue;
        names += (names.empty() ? "" : "/") + name;
    }
    return names.empty() ? "---" : names;
}

// Goods that change the job or the image get a fixed text here; the others show their effect.
std::string supplyValue(const GoodAttr& item, HistoryGood& sample) {
    if (item.ueid == ItemKind::ChangeJob) return LL("zhuanzhi");
    return item.ueid == ItemKind::ChangeImage ? "---" : sample.GetEffectInfo();
}

// The suffix marks the chosen tab: "zb" loads tab_zb_gl.png when chosen and tab_zb.png when not.
void setTab(widgets::Button* tab, const char* name, bool chosen) {
    const std::string picture = fmt::format("btn_ty_PList/tab_{}{}.png", name, chosen ? "_gl" : "");
    tab->loadTextures(picture, picture);
}

}  // namespace

TradeScreen_yv::TradeScreen_yv(std::string layout, std::string equipmentList)
    : layoutFile(std::move(layout)), equipmentListName(std::move(equipmentList)) {}

void TradeScreen_yv::show(bool visible) {
    if (!visible) return close();
    // The order is needed: parts exist only once the layout is open, and showPage() fills a list
    // that initcsbFiles() has to find first.
    openLayout(layoutFile, {.zOrder = kZOrder, .mask = true});
    initcsbFiles();
    armyPosition = 0;
    showPage(true);
    ChangeActor();
}

void TradeScreen_yv::addParent(engine::Node* parent) {
    // The exchange comes after the first two tests, so a call on a closed screen or with a null
    // parent does not use up the one move. A call with the present parent does.
    if (!isOpen() || !parent || std::exchange(attached, true) || parent == getParent()) return;
    removeFromParent();
    parent->addChild(this, kZOrder);
}

void TradeScreen_yv::close() {
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    // The callback is emptied before it runs, so closing again cannot run it twice.
    if (const auto dismiss = std::exchange(dismissDialog, {})) dismiss();
    questionBack.forget();
    attached = false;
    Popup::close();
}

// close() only makes the menu bar take touches again; this also restores the bar itself.
void TradeScreen_yv::CloseScreen() {
    close();
    if (history->inStory()) restoreMenuBar();
}

void TradeScreen_yv::initcsbFiles() {
    armorList = part<widgets::ListView>("FileNode_zb/" + equipmentListName);
    supplyList = part<widgets::ListView>("FileNode_dj/ListView_dj");
    for (const bool equipment : {true, false}) {
        // Bound without a click sound because the handler picks the sound itself, by a mod
        // setting.
        bindSilentClick(part(equipment ? "Button_ZhuangBei" : "Button_DaoJu"), [this, equipment] {
            modConst->NEW_PLAY_SOUNDS == 1 ? playSoundNew("CLICK_LABEL") : playClickSound();
            showPage(equipment);
        });
    }
    onClick("zuo", [this] { stepGeneral(-1); });
    onClick("you", [this] { stepGeneral(1); });
    onClick("Button_close", [this] { CloseScreen(); });
}

// Only the page being shown is filled. The other one may be out of date after a deal, but is
// rebuilt when its tab is tapped.
void TradeScreen_yv::showPage(bool equipment) {
    setTab(part<widgets::Button>("Button_ZhuangBei"), "zb", equipment);
    setTab(part<widgets::Button>("Button_DaoJu"), "dj1", !equipment);
    part("FileNode_zb")->setVisible(equipment);
    part("FileNode_dj")->setVisible(!equipment);
    refill(equipment ? armorList : supplyList);
}

void TradeScreen_yv::refill(widgets::ListView* list) {
    list->removeAllItems();
    list == armorList ? GenerateArmorList() : GenerateSupplyList();
    sayWhenEmpty(list, list->getItems().empty());
    // The rows need their places before the jump here, and before the jump by percentage in
    // refresh().
    list->forceDoLayout();
    list->jumpToTop();
}

void TradeScreen_yv::refresh(widgets::ListView* list) {
    // Read first, because refill() scrolls to the top.
    const float percent = list->getScrolledPercent();
    refill(list);
    list->jumpToPercent(percent);
    ChangeActor();
}

void TradeScreen_yv::stepGeneral(int step) {
    const int count = static_cast<int>(history->armyActors().size());
    // Adding the count keeps the sum from going negative, so stepping wraps both ways: with 5
    // generals, position 0 and step -1 give (0 - 1 + 5) % 5 = 4. An empty army leaves the position
    // alone.
    if (count > 0) armyPosition = (armyPosition + step + count) % count;
    ChangeActor();
}

void TradeScreen_yv::ChangeActor() {
    // Written before the early return, so the money is right even when there is no general to
    // show.
    setText("Text_yuanbao", std::to_string(history->GetMoney()));
    const std::vector<HistoryActor*> army = history->armyActors();
    part("Panel_general")->setVisible(armyPosition < std::ssize(army));
    if (armyPosition >= std::ssize(army)) return;

    HistoryActor& general = *army[armyPosition];
    const OccupationAttr& job = qvData->dicJob[general.jobId];
    part("Image_touxiang")->setPicture(facePicture(general.faceId));
    setText("Text_RenWuMingZi", qvData->dicHero[general.actorId].getActorName());
    setText("Text_BingZhong", job.name);
    setText("Text_dengji", fmt::format("Lv:{}", general.GetActorLv()));
    setText("Text_XueLiang", std::to_string(general.getTotalHP()));
    setText("Text_FuZhong", std::to_string(general.getTotalMP()));
    for (int index = 0; index < std::ssize(kAbilityTexts); ++index)
        setText(kAbilityTexts[index], std::to_string(general.getRealAbility(index, false, nullptr)));
    setText("Text_YiDong", std::to_string(job.spe + general.GetGoodsAddSpeed()));
    for (int slot = 0; slot < std::ssize(kSlotNames); ++slot) showWorn(slot, shop::wornIn(general, slot));
}

// A null item means an empty slot: its texts are cleared and its icon and level hidden, as the
// panel may still show the previous general's things.
void TradeScreen_yv::showWorn(int slot, HistoryGood& worn) {
    const GoodAttr* item = worn.getGoodAttr();
    const std::string name = kSlotNames[slot];
    setText("name_" + name, item ? item->name : "");
    setText("xiaoguo_" + name, item ? item->GetSeidInfo(worn.GetRealLevel()) : "");
    // The effect is worked out on a new piece with the same id and level, not on the worn piece
    // itself.
    setText("shuxing_" + name, item ? HistoryGood(worn.GetGoodID(), worn.GetRealLevel()).GetEffectInfo() : "");
    if (Widget* level = optionalPart(fmt::format("lv{}", slot + 1))) {
        level->setVisible(item != nullptr);
        level->setText(fmt::format("Lv.{}", worn.GetRealLevel()));
    }

    Widget* icon = part(fmt::format("Image_icon{}", slot + 1));
    icon->setVisible(item != nullptr);
    if (item) icon->setPicture(pictureOf(worn));
    // The click holds its own copy, so it shows the piece as it was when the panel was last
    // filled. Each ChangeActor() binds it anew.
    bindClick(icon, [this, copy = HistoryGood(&worn)]() mutable {
        if (copy.isNormalGood()) showDetail(copy);
    });
}

// A clone is returned so that the row stands apart from the loaded layout; the Ref keeps it alive
// while the caller copies it.
engine::Ref<Widget> TradeScreen_yv::loadRow(const std::string& file) {
    return require<Widget>(widgets::loadLayout(file), "DaoJu")->clone();
}

Widget* TradeScreen_yv::addRow(widgets::ListView* list, const Widget& model, std::function<void()> onTap,
                               std::function<void()> onHold) {
    Widget* row = model.clone();
    list->pushBackCustomItem(row);
    // Both callbacks are copied into the listener. The choice between them falls when the finger
    // lifts, and a touch that ends in another phase, such as a cancelled one, triggers neither.
    row->addTouchEventListener([=, this](Widget*, engine::TouchPhase phase) {
        if (phase == engine::TouchPhase::Began) press.begin();
        if (phase == engine::TouchPhase::Ended) press.isLong() ? onHold() : onTap();
    });
    return row;
}

Widget* TradeScreen_yv::addSupplyRow(const Widget& model, const GoodAttr& item, int price,
                                     std::function<void()> onTap) {
    // `shown` is kept by the hold for the details, while `sample` only supplies cell texts and
    // ends with this call.
    HistoryGood shown;
    shown.init(item.good_id, 1);
    Widget* row = addRow(supplyList, model, std::move(onTap), [this, shown]() mutable { showDetail(shown); });
    HistoryGood sample(item.good_id);
    require<Widget>(row, "Image_icon")->setPicture(goodsTexts::itemPicture(item));
    setCell(row, "Text_icon_name", item.name);
    // This is how many the player holds, on the buy screen too.
    setCell(row, "Text_kucun", std::to_string(history->getConsumeGoodNum(item.good_id)));
    setCell(row, "Text_jiage", std::to_string(price));
    setCell(row, "Text_leixing", sample.GetAttributeInfo());
    setCell(row, "Text_xiaoguo", effectNames(item));
    setCell(row, "Text_shuxing", supplyValue(item, sample));
    return row;
}

void TradeScreen_yv::setCell(Widget* row, const char* name, const std::string& text) {
    require<Widget>(row, name)->setText(text);
}

std::string TradeScreen_yv::pictureOf(const HistoryGood& piece) {
    // A piece with a custom image borrows the picture of another good, named by imageGoodIndex.
    return goodsTexts::itemPicture(qvData->dicItem[piece.hasCustomImage ? piece.imageGoodIndex : piece.GetGoodID()]);
}

void TradeScreen_yv::showDetail(HistoryGood& piece) {
    piece.WeaponDetail(this, nullptr, false, "", "");
}

void TradeScreen_yv::ask(const std::string& question, std::function<void()> onConfirm) {
    // As every dialog that opens does, it takes the toasts away, such as a word that the money was short for other
    // goods.
    GlobalPrompt::withdrawAll();
    Widget* popup = widgets::loadLayout("ty_TongYong_erji.csb");
    popup->setTouchEnabled(true);
    view()->addChild(popup);
    setCell(popup, "Text_ixon_name", question);
    const auto cancel = [popup] { popup->removeFromParent(); };
    bindClick(require<Widget>(popup, "Button_qx"), cancel);
    // The popup is removed last, since that may destroy the button together with this closure. The
    // caller's action therefore runs while the question is still in place.
    bindClick(require<Widget>(popup, "Button_qd"), [popup, onConfirm = std::move(onConfirm)] {
        onConfirm();
        popup->removeFromParent();
    });
    questionBack.watch(popup, cancel);
}
