/*
 * Builds the backpack from layout files and fills its three lists by cloning a template widget for
 * each entry. show() loads the layouts, fills the lists and picks the treasure tab; on a screen
 * that is already open it skips the building, so the gold text is read again but the lists keep
 * their contents. selectTab changes only visibility and button states. Taps on entries open
 * details: treasures in a popup added to this screen, equipment and items through
 * HistoryGood::WeaponDetail.
 */
#include "screens/classic/store/backpack/StoreInfoScreenImpl_yv.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "pay/Purse.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/EmptyListNote.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

/// In the order of `Tab`.
constexpr const char* kBackpackTabs[] = {"Button_1", "Button_ZhuangBei", "Button_DaoJu"};
constexpr int kTreasuresPerRow = 7;
constexpr int kLargestCountShown = 9999999;
constexpr int kUnlistedItems[] = {107, 108};

// The panel gets a reference of its own before `root` lets go of the layout, so the template
// outlives the rest of the file's widgets.
engine::Ref<widgets::Widget> backpackTemplate(const std::string& file) {
    const engine::Ref<widgets::Widget> root(widgets::loadLayout(file));
    return widgets::require(root.get(), "Panel_1");
}

// A name may be a path through nested widgets, such as ListView_1/Text_icon_name_0.
void fillTexts(widgets::Widget* entry, std::initializer_list<std::pair<const char*, std::string>> texts) {
    for (const auto& [name, text] : texts) widgets::require(entry, name)->setText(text);
}

widgets::Widget* setEntryIcon(widgets::Widget* entry, const std::string& file) {
    widgets::Widget* icon = widgets::require(entry, "Image_icon");
    icon->setPicture(file);
    return icon;
}

std::string treasurePicture(const SpecialItemList& treasure) {
    return fmt::format("SpecialItem/{}.png", treasure.imgid);
}

}  // namespace

void StoreInfoScreenImpl_yv::show() {
    if (isOpen()) {
        KeyBackController::getInstance()->pushViewController(this);
    } else {
        // The layouts come first, because the fillers push rows into lists that initcsbFiles
        // loads; the check for empty lists has to wait for the rows.
        initcsbFiles();
        initZhenPinList();
        initZhuangbeiList();
        initDaojuList();
        for (widgets::ListView* list :
             {part<widgets::ListView>("ListView_zp"), widgets::require<widgets::ListView>(equipmentPage_, "ListView_2"),
              widgets::require<widgets::ListView>(itemsPage_, "ListView_2")})
            sayWhenEmpty(list, list->getItems().empty());
    }
    setText("Text_yuanbao", purse::goldText());
    selectTab(kTreasures);
}

// The controller closes the screen through here, while the close button goes through CloseScreen,
// which also restores the menu bar.
void StoreInfoScreenImpl_yv::close() {
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    SinglePopup::close();
}

void StoreInfoScreenImpl_yv::CloseScreen() {
    close();
    restoreMenuBar();
}

void StoreInfoScreenImpl_yv::initcsbFiles() {
    widgets::Widget* root = openLayout("ty_BeiBao.csb", {.zOrder = kZOrder, .mask = true, .parent = mainScene()});
    root->addChild(itemsPage_ = widgets::loadLayout("ty_BeiBao_DaoJu.csb"));
    root->addChild(equipmentPage_ = widgets::loadLayout("ty_BeiBao_ZhuangBei.csb"));
    onClick("close", [this] { CloseScreen(); });
    for (const Tab tab : {kTreasures, kEquipment, kItems}) {
        part(kBackpackTabs[tab])->addTouchEventListener([this, tab](widgets::Widget*, engine::TouchPhase phase) {
            // The tab changes as the finger goes down. Without this test the later phases of the
            // same touch would select the tab and play the sound again.
            if (phase != engine::TouchPhase::Began) return;
            modConst->NEW_PLAY_SOUNDS == 1 ? playSoundNew("CLICK_LABEL") : playClickSound();
            selectTab(tab);
        });
    }
}

void StoreInfoScreenImpl_yv::selectTab(Tab tab) {
    part("ListView_zp")->setVisible(tab == kTreasures);
    equipmentPage_->setVisible(tab == kEquipment);
    itemsPage_->setVisible(tab == kItems);
    for (const Tab each : {kTreasures, kEquipment, kItems})
        part<widgets::Button>(kBackpackTabs[each])->setSelected(each == tab);
}

void StoreInfoScreenImpl_yv::initZhenPinList() {
    const auto model = backpackTemplate("ty_BeiBao_zhenpin.csb");
    widgets::Widget* row = nullptr;
    for (const auto& [goldId, count] : qvData->specialItemCounts) {
        // Leaving at the first avatar id is right only while the map is walked in ascending order
        // of ids.
        if (goldId >= GoldId::kAvatars.first) break;  // The appearance follows in the same map.
        // A new row starts at the first treasure and whenever the last row is full: 15 treasures
        // make rows of 7, 7 and 1.
        if (!row || row->numChildren() == kTreasuresPerRow) {
            row = engine::create<widgets::Panel>();
            row->setSize(kTreasuresPerRow * model->getWidth(), model->getHeight());
            part<widgets::ListView>("ListView_zp")->pushBackCustomItem(row);
        }
        const SpecialItemList& treasure = qvData->dicSpecialItem.rowOrEmpty(goldId);
        auto* cell = model->clone<widgets::Widget>();
        setEntryIcon(cell, treasurePicture(treasure));
        fillTexts(cell,
                  {{"Text_name", treasure.name}, {"Text_num", std::to_string(std::min(count, kLargestCountShown))}});
        bindSilentClick(cell, [this, id = goldId] { showTreasure(id); });
        // The cells already in the row give the column, so this must come before addChild: the
        // fourth cell finds 3 and stands three widths in.
        cell->setPosition({static_cast<float>(row->numChildren()) * model->getWidth(), 0});
        row->addChild(cell);
    }
}

void StoreInfoScreenImpl_yv::showTreasure(int goldId) {
    const SpecialItemList& treasure = qvData->dicSpecialItem.rowOrEmpty(goldId);
    widgets::Widget* popup = widgets::loadLayout("ty_ShangChengSM_ErJi.csb");
    setEntryIcon(popup, treasurePicture(treasure));
    fillTexts(popup, {{"Text_icon_name", treasure.name}, {"ListView_1/Text_icon_name_0", treasure.info}});
    widgets::require(popup, "Panel_4")->addTouchEventListener([popup](widgets::Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Began) return;
        // This runs inside a listener of the popup's own child, so the popup is kept until the
        // frame ends; removal alone could free the widget whose callback is still running.
        popup->keepUntilFrameEnd();
        popup->removeFromParent();
    });
    addChild(popup);
    treasureTip_.watch(popup, [popup] {
        popup->keepUntilFrameEnd();
        popup->removeFromParent();
    });
}

void StoreInfoScreenImpl_yv::initZhuangbeiList() {
    const auto model = backpackTemplate("ty_BeiBao_ZhuangBei_1.csb");
    for (const auto& [good, holder] : store::heldEquipment()) addZhuangbeiData(model.get(), good, holder);
}

void StoreInfoScreenImpl_yv::addZhuangbeiData(const widgets::Widget* model, HistoryGood* good, int holder) {
    auto* row = model->clone<widgets::Widget>();
    // A custom picture, colour or name each replaces only its own default; the other texts still
    // come from the good itself.
    const int pictured = good->hasCustomImage ? good->imageGoodIndex : good->GetGoodID();
    widgets::Widget* icon = setEntryIcon(row, goodsTexts::itemPicture(qvData->dicItem[pictured]));
    if (good->hasCustomColor) icon->setColor({good->getR(), good->getG(), good->getB()});
    fillTexts(row, {{"Text_icon_name", good->hasCustomName ? good->customName : good->GetGoodsName(1)},
                    {"Text_chiyouzhe", holder == store::kNoHolder ? LL("wu") : qvData->dicHero[holder].getActorName()},
                    {"Text_leixing", good->GetAttributeInfo()},
                    {"Text_shuxing", good->GetEffectInfo()},
                    {"Text_xiaoguo", good->getGoodAttr()->GetSeidInfo(good->GetRealLevel())}});
    // The row keeps the pointer, not a copy, so the good must outlive the row. The actor is looked
    // up at the tap, not when the row is built.
    bindSilentClick(row, [this, good, holder] { good->WeaponDetail(this, history->actor(holder), true, "", ""); });
    widgets::require<widgets::ListView>(equipmentPage_, "ListView_2")->pushBackCustomItem(row);
}

void StoreInfoScreenImpl_yv::initDaojuList() {
    const auto model = backpackTemplate("ty_BeiBao_DaoJu_1.csb");
    for (const auto& [item, count] : history->getConsumeGoodList()) {
        if (count <= 0 || std::ranges::count(kUnlistedItems, item) != 0) continue;
        // Items are held as counts, so this good serves only to supply the texts and is gone at
        // the end of the pass.
        HistoryGood good(item);
        const int kind = good.GetGoodsUeid();
        auto* row = model->clone<widgets::Widget>();
        setEntryIcon(row, goodsTexts::itemPicture(qvData->dicItem[item]));
        fillTexts(row, {{"Text_kucun", std::to_string(count)},
                        {"Text_icon_name", good.GetGoodsName(1)},
                        {"Text_xiaoguo", good.GetAttributeInfo()},
                        {"Text_leixing", good.GetAttributeInfo()},
                        {"Text_shuxing", kind == ItemKind::ChangeJob     ? LL("zhuanzhi")
                                         : kind == ItemKind::ChangeImage ? "---"
                                                                         : good.GetEffectInfo()}});
        // The tap builds a good of its own from the copied id, since a reference to `good` would
        // dangle by then.
        bindSilentClick(row, [this, id = item] { HistoryGood(id, 1).WeaponDetail(this, nullptr, false, "", ""); });
        widgets::require<widgets::ListView>(itemsPage_, "ListView_2")->pushBackCustomItem(row);
    }
}
