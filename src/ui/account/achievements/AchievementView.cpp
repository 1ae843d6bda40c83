/*
 * Runs a board with three tabbed lists that are filled on request. show() builds the layout, drops
 * it in from above the screen and then asks the delegate for the three lists. When data is there,
 * reload() empties one list and fills it again from the source, cloning a cached template for each
 * entry and packing the clones into rows through addCell(). The rows share currentRow_, so one
 * list has to be filled completely before another is begun. The list index, 0 to 2, picks the tab,
 * panel, list view and template alike.
 */
#include "ui/account/achievements/AchievementView.h"

#include <fmt/format.h>

#include <cmath>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ModConst.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "ui/account/achievements/AchievementDetailView.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/common/NotificationController.h"

namespace {

// The four arrays below are indexed by the List enum, so their order must stay that of kPersonal,
// kGlobal, kRanking.
constexpr const char* kTabs[] = {"btn_ge_ren_cheng_jiu", "btn_quan_qiu_cheng_jiu", "btn_quan_qiu_pai_hang"};
constexpr const char* kPanels[] = {"FileNode_ge_ren_cheng_jiu", "FileNode_quan_qiu_cheng_jiu",
                                   "FileNode_quan_qiu_pai_hang"};
constexpr const char* kLists[] = {"listview_cheng_jiu", "listview_quan_qiu_cheng_jiu", "listview_pai_hang"};
constexpr const char* kCellFiles[] = {"kr_icon_gerenChengJiu.csb", "kr_icon_quanqiuChengJiu.csb",
                                      "kr_ChengJiuXinXi.csb"};
constexpr int kCellsPerRow = 5, kRanksPerRow = 3;
// Factors by which reload() shrinks the template's size to a row's. Global rows take the second
// one for their height, which leaves them slightly taller than the others.
constexpr float kCellScale = 0.35f, kGlobalRowScale = 0.4f;
constexpr int kZOrder = 60;
constexpr float kDropSeconds = 0.6f, kDropPeriod = 0.5f;

// The name counts only when NEW_PLAY_SOUNDS is 1; otherwise every click plays sound 0.
void clickSound(const char* name) {
    if (modConst->NEW_PLAY_SOUNDS == 1)
        playSoundNew(name);
    else
        playSound(0);
}

widgets::Text* text(widgets::Widget* root, const char* name) {
    return widgets::require<widgets::Text>(root, name);
}

}  // namespace

// Both pointers are kept as they are and used again by later clicks and reloads, so source and
// delegate must outlive the view.
AchievementView* AchievementView::create(AchievementViewDataSourceCallback* source,
                                         AchievementViewDelegateCallback* delegate) {
    return engine::create<AchievementView>(source, delegate);
}

std::string AchievementView::shareText(int count, int players) {
    return achievements::shareText(count, players);
}

void AchievementView::show(bool visible, engine::Node* parent) {
    if (!visible) return close();
    // The layout must be open before its root can be placed, since view() is read just below.
    initcsbFile();
    (void)parent;
    const engine::Size size = visibleSize();
    widgets::Widget* root = view();
    // The root starts above the screen and falls to the middle: with a screen 720 high and a root
    // 600 high it starts at 1320, moves by -960 and stops at 360.
    root->setPosition({size.width * 0.5f, size.height + root->getContentSize().height});
    root->runAction(engine::act::sequence(
        {engine::act::ease(
             engine::Ease::ElasticOut,
             engine::act::moveBy(kDropSeconds, {0, -(size.height * 0.5f + root->getContentSize().height)}),
             kDropPeriod),
         engine::act::call([this] {
             // The lists are asked for once the drop has ended, so they are not filled while the
             // board is still moving.
             delegate_->personClickCallback();
             delegate_->globalClickCallback();
             delegate_->rankClickCallback();
         })}));
    playPanelSound(true);
}

void AchievementView::close() {
    // Without this check, closing a board that is not open would play the sound and call
    // showCallback again.
    if (!isOpen()) return;
    playPanelSound(false);
    Popup::close();
    if (showCallback) showCallback(false);
}

void AchievementView::initcsbFile() {
    openLayout("kr_ChengJiu.csb",
               {.zOrder = kZOrder, .mask = true, .parent = ChessApplication::getInstance()->getSceneBySelf()});
    // Depths are set relative to the paper, here and in selectTab(). With the paper at 10, the two
    // images lie at 2 and 3, unselected tabs at 9 and the selected one at 11, so only that tab
    // lies over the paper.
    const int paper = part("Image_ZhiZhang1")->getLocalZOrder();
    part("Image_DangAnDai")->setLocalZOrder(paper - 8);
    part("Image_ZhiZhang2")->setLocalZOrder(paper - 7);
    for (int list = 0; list < 3; ++list) {
        auto* view = part<widgets::ListView>(std::string(kPanels[list]) + "/" + kLists[list]);
        view->setItemsMargin(0);
        view->setBounceEnabled(true);
        view->setScrollBarEnabled(false);
        view->setDirection(widgets::Direction::Vertical);
        view->setGravity(widgets::ListView::Gravity::Center);
        // Templates outlive the layout: they are loaded at the first opening and cloned from then
        // on. A cell file that does not load ends the opening with an exception.
        if (!templates_[list]) {
            widgets::Widget* file = widgets::loadLayout(kCellFiles[list]);
            if (!file) throw std::runtime_error(std::string("The layout ") + kCellFiles[list] + " cannot be loaded");
            templates_[list] = widgets::require<widgets::Widget>(file, "Panel_3");
        }
        bindSilentClick(part(kTabs[list]), [this, list] {
            selectTab(list);
            clickSound("CLICK_LABEL");
        });
    }
    // The ranking list stays hidden until reloadRanking() shows it.
    part(std::string(kPanels[kRanking]) + "/" + kLists[kRanking])->setVisible(false);
    // tab_ survives closing, so a board opened again starts on the tab last selected.
    selectTab(tab_);
    bindSilentClick(part("btn_close"), [this] {
        clickSound("CLICK_BUTTON");
        close();
        restoreMenuBar();
    });
}

void AchievementView::selectTab(int tab) {
    tab_ = tab;
    if (tab == kPersonal) NotificationController::getInstance()->removeNotificationView(NotificationView::eAchievement);
    const int paper = part("Image_ZhiZhang1")->getLocalZOrder();
    for (int other = 0; other < 3; ++other) {
        part(kPanels[other])->setVisible(other == tab);
        part(kTabs[other])->setLocalZOrder(other == tab ? paper + 1 : paper - 1);
    }
}

// Switches the panels alone: tab_ and the depths of the tab buttons stay as selectTab() left them.
void AchievementView::showListView(int list) {
    if (list < 0 || list > 2 || !view()) return;
    engine::log::debug("lisviewNUm = {}", list);
    if (list == kPersonal)
        NotificationController::getInstance()->removeNotificationView(NotificationView::eAchievement);
    for (int other = 0; other < 3; ++other) part(kPanels[other])->setVisible(other == list);
}

widgets::Widget* AchievementView::addCell(widgets::ListView* list, widgets::Widget* cell, engine::Size rowSize,
                                          int perRow) {
    // A new row begins for the first cell after a reload and whenever the current row is full.
    if (!currentRow_ || currentRow_->numChildren() >= perRow) {
        currentRow_ = widgets::Widget::create();
        currentRow_->setContentSize(rowSize);
        list->pushBackCustomItem(currentRow_);
    }
    const float width = rowSize.width / static_cast<float>(perRow);
    cell->setAnchorPoint({0, 0});
    // The number of cells already in the row gives the place, so it must be read before
    // addChild(). In a row 500 wide for 5 cells, the third lands at x = 200.
    cell->setPosition({width * static_cast<float>(currentRow_->numChildren()), 0});
    currentRow_->addChild(cell);
    return cell;
}

void AchievementView::putIcon(widgets::Widget* cell, const char* frameName, engine::Sprite* icon) {
    achievements::putIcon(widgets::require<widgets::ImageView>(cell, frameName), icon);
}

void AchievementView::reload(int list) {
    // A reload for a board that is not open is dropped; the next opening asks for the lists anew.
    if (list < 0 || list > 2 || !view()) return;
    auto* listView = part<widgets::ListView>(std::string(kPanels[list]) + "/" + kLists[list]);
    listView->removeAllItems();
    // The old rows have just left the list, so addCell() must not go on filling the last of them.
    currentRow_ = nullptr;
    const engine::Size cell = templates_[list]->getContentSize();
    // Sizes are cut to whole units at each step. A cell of 301 by 201 at 5 per row gives 1505 *
    // 0.35, so a row 526 wide; its height is 70 at 0.35 and 80 at 0.4.
    const auto rowOf = [&](int perRow, float heightScale) {
        return engine::Size(std::trunc(std::trunc(cell.width * static_cast<float>(perRow)) * kCellScale),
                            std::trunc(std::trunc(cell.height) * heightScale));
    };
    if (list == kPersonal) return reloadPersonal(listView, rowOf(kCellsPerRow, kCellScale));
    if (list == kGlobal) return reloadGlobal(listView, rowOf(kCellsPerRow, kGlobalRowScale));
    reloadRanking(listView, rowOf(kRanksPerRow, kCellScale));
}

void AchievementView::reloadPersonal(widgets::ListView* listView, engine::Size row) {
    const int total = source_->getPersonalAchievementNum(), achieved = source_->getPersonalAchievementUnlockCount();
    auto* panel = part(kPanels[kPersonal]);
    text(panel, "text_jin_du")->setString(fmt::format("{}/{}", achieved, total));
    // Whole-number division drops the fraction: 7 of 30 gives 23. An empty list gives 0 instead of
    // dividing by zero.
    widgets::require<widgets::LoadingBar>(panel, "sld_jin_du")
        ->setPercent(total == 0 ? 0.0f : static_cast<float>(achieved * 100 / total));
    // Two passes over the source put the unlocked entries first, and each group keeps the source's
    // order.
    for (const bool wanted : {true, false}) {
        for (int index = 0; index < total; ++index) {
            AchievementViewDataSourceCallback::Personal entry;
            source_->getPersonalAchievement(index, entry);
            if (entry.unlocked != wanted) continue;
            auto* made = templates_[kPersonal]->clone<widgets::Widget>();
            // The tag and the click carry the index in the source, which differs from the cell's
            // place on the board once the locked entries are moved back.
            made->setTag(index);
            made->setName("achievement_" + std::to_string(entry.id));
            putIcon(made, "Image_icon", entry.icon);
            text(made, "Text_MingZi")->setString(entry.name);
            bindClick(made, [this, index] { openDetail(index, false); });
            addCell(listView, made, row, kCellsPerRow);
        }
    }
}

void AchievementView::reloadGlobal(widgets::ListView* listView, engine::Size row) {
    for (int index = 0; index < source_->getGlobalAchievementNum(); ++index) {
        AchievementViewDataSourceCallback::Global entry;
        source_->getGlobalAchievement(index, entry);
        auto* made = templates_[kGlobal]->clone<widgets::Widget>();
        made->setTag(index);
        const int players = source_->getGlobalAchievementPlayerCount();
        // Mode 0 writes a share, so 3 unlocks among 400 players end in "0.75%"; mode 1 writes the
        // bare count. A negative count, or another mode, leaves the template's own text.
        if (entry.showModel == 0)
            text(made, "ren_shu")->setString(LL("dachengrenshu") + shareText(entry.unlocks, players) + "%");
        else if (entry.showModel == 1 && entry.unlocks >= 0)
            text(made, "ren_shu")->setString(LL("dachengrenshu") + std::to_string(entry.unlocks));
        putIcon(made, "img_chengjiu_icon", entry.icon);
        text(made, "text_cheng_jiu")->setString(entry.name);
        bindClick(made, [this, index] { openDetail(index, true); });
        addCell(listView, made, row, kCellsPerRow);
    }
}

void AchievementView::reloadRanking(widgets::ListView* listView, engine::Size row) {
    listView->setVisible(true);
    auto* panel = part(kPanels[kRanking]);
    auto* own = widgets::require<widgets::Widget>(panel, "Panel_14");
    // The player's own row passes 0 in place of a player id, so whoever sets rankClickCallback has
    // to treat 0 as the player himself.
    bindClick(own, [this] {
        if (rankClickCallback) rankClickCallback(0);
    });
    const int count = source_->getGlobalAchieveRankNum();
    for (int index = 0; index < count; ++index) {
        AchievementViewDataSourceCallback::Rank entry;
        source_->getGlobalAchieveRank(index, entry);
        auto* made = templates_[kRanking]->clone<widgets::Widget>();
        made->setTag(index);
        const achievements::Date date = achievements::localDate(entry.date);
        text(made, "Text_PaiHang")->setString(std::to_string(index + 1));
        text(made, "Text_DengJi")->setString(std::to_string(entry.grade));
        text(made, "Text_WanJia_name")->setString(entry.playerName);
        text(made, "Text_ChengJiuFenShu")->setString(std::to_string(entry.totalScore));
        text(made, "Text_DaChengShiJian")->setString(fmt::format("{}/{}/{}", date.year, date.month, date.day));
        achievements::setAvatar(widgets::require<widgets::Widget>(made, "Image_TouXiang"), entry.headUrl);
        bindClick(made, [this, index] {
            AchievementViewDataSourceCallback::Rank again;
            // The entry is read again at the click, so the id comes from what the source then
            // holds at this index.
            source_->getGlobalAchieveRank(index, again);
            if (rankClickCallback) rankClickCallback(again.playerId);
        });
        addCell(listView, made, row, kRanksPerRow);
        // The player's entry appears in the list like the rest and is then copied to the fixed
        // row. If no entry is his, that row keeps what it showed before.
        if (!entry.isMine) continue;
        // An own entry in the last place shows dashes: with 101 entries, that is index 100.
        // Anywhere else the row shows ownRank, not the index.
        text(own, "Text_PaiHang")->setString(index == count - 1 ? "---" : std::to_string(entry.ownRank));
        text(own, "Text_DengJi")->setString(std::to_string(entry.grade));
        text(own, "Text_WanJia_name")->setString(entry.playerName);
        text(own, "Text_ChengJiuFenShu")->setString(std::to_string(entry.totalScore));
        text(own, "Text_DaChengShiJian")
            ->setString(
                fmt::format("{}{}{}{}{}{}", date.year, LL("year"), date.month, LL("month"), date.day, LL("day")));
        achievements::setAvatar(widgets::require<widgets::Widget>(own, "Image_TouXiang"), entry.headUrl);
    }
}

void AchievementView::openDetail(int index, bool global) {
    if (global) {
        AchievementViewDataSourceCallback::Global shared;
        source_->getGlobalAchievement(index, shared);
    }
    achievements::openDetail(*source_, index);
}
