// ActivityViewImplement: the achievement page's lists of the player's achievements and of everyone's, five to a row.
// A touch on one opens its detail with the player's own date.

#include <fmt/format.h>

#include "app/Localization.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/ScreenTools.h"

namespace {

using Personal = AchievementViewDataSourceCallback::Personal;
using Global = AchievementViewDataSourceCallback::Global;

constexpr int kCellsInRow = 5;
// The values of a global entry's showModel that get a text: a percentage of players, or a plain
// count.
constexpr int kShareOfPlayers = 0, kCountOfPlayers = 1;
constexpr float kFullBar = 100;

widgets::Text* textOf(engine::Node* parent, const char* name) {
    return widgets::require<widgets::Text>(parent, name);
}

}  // namespace

// Made on first use and then shared by both pages and by the detail, so that an index means the
// same list entry to all of them.
AchievementLists& ActivityViewImplement::achievements() {
    if (!achievementModel) achievementModel = std::make_unique<AchievementLists>();
    return *achievementModel;
}

void ActivityViewImplement::personClickCallback() {
    // The page is drawn from the callback, not here, because updatePersonalAchiNode reads its
    // counts and entries from the lists that were requested.
    achievements().request(AchievementView::kPersonal, lifetime.guard([this] { updatePersonalAchiNode(); }));
}

void ActivityViewImplement::globalClickCallback() {
    achievements().request(AchievementView::kGlobal, lifetime.guard([this] { updateGlobalAchiNode(); }));
}

void ActivityViewImplement::updatePersonalAchiNode() {
    personalAchievementListView->removeAllItems();
    AchievementLists& lists = achievements();
    const int defined = lists.getPersonalAchievementNum(), reached = lists.getPersonalAchievementUnlockCount();
    textOf(personalAchievementNode, "text_jin_du")->setText(fmt::format("{}/{}", reached, defined));
    // Whole-number division drops the fraction: 1 of 3 shows 33. Nothing defined gives 0 instead
    // of a division by zero, and the cap holds the bar at 100 if more are reached than defined.
    widgets::require<widgets::LoadingBar>(personalAchievementNode, "sld_jin_du")
        ->setPercent(defined == 0 ? 0 : std::min(static_cast<float>(reached * 100 / defined), kFullBar));

    const widgets::Widget* model = widgets::require<widgets::Widget>(personalAchievementItemNode, "Panel_1");
    // Both pages fill rows through this one pointer. After the clearing above it may still name a
    // removed row, or one in the other page's list; null makes the first cell open a new row here.
    achievementRow = nullptr;
    // Those reached first; the first of the others fill up the last row of them.
    for (const bool reachedOnes : {true, false}) {
        // Two passes over the same indexes do the sorting. If only 1 and 2 of entries 0 to 2 are
        // reached, the cells appear as 1, 2, 0.
        for (int index = 0; index < defined; ++index) {
            Personal entry;
            lists.getPersonalAchievement(index, entry);
            if (entry.unlocked != reachedOnes) continue;
            auto* cell = model->clone<widgets::Widget>();
            // The tag is the index in the lists, not the place on screen, since
            // onAchievementCellClick looks the entry up by it.
            cell->setTag(index);
            achievements::putIcon(widgets::require<widgets::Widget>(cell, "Image_icon"), entry.icon);
            textOf(cell, "Text_MingZi")->setText(entry.name);
            addAchievementCell(personalAchievementListView, cell, kCellsInRow);
            cell->addClickEventListener([this](widgets::Widget* sender) { onAchievementCellClick(sender); });
        }
    }
}

void ActivityViewImplement::updateGlobalAchiNode() {
    globalAchievementListView->removeAllItems();
    AchievementLists& lists = achievements();
    const widgets::Widget* model = widgets::require<widgets::Widget>(globalAchievementItemNode, "Panel_1");
    achievementRow = nullptr;
    for (int index = 0; index < lists.getGlobalAchievementNum(); ++index) {
        Global entry;
        lists.getGlobalAchievement(index, entry);
        auto* cell = model->clone<widgets::Widget>();
        cell->setTag(index);
        const int players = lists.getGlobalAchievementPlayerCount();
        // A negative count, or a showModel other than these two, leaves the label as it was cloned
        // from the template.
        if (entry.showModel == kShareOfPlayers)
            textOf(cell, "ren_shu")
                ->setText(LL("dachengrenshu") + achievements::shareText(entry.unlocks, players) + "%");
        else if (entry.showModel == kCountOfPlayers && entry.unlocks >= 0)
            textOf(cell, "ren_shu")->setText(LL("dachengrenshu") + std::to_string(entry.unlocks));
        achievements::putIcon(widgets::require<widgets::Widget>(cell, "img_ty_PList/img_chengjiu_icon"), entry.icon);
        textOf(cell, "text_cheng_jiu")->setText(entry.name);
        addAchievementCell(globalAchievementListView, cell, kCellsInRow);
        cell->addClickEventListener([this](widgets::Widget* sender) { onAchievementCellClick(sender); });
    }
}

// Puts a cell in the current row, opening another when there is none or it is full. A row joins
// the list as soon as it is opened, so a last row with fewer cells needs no closing step. Callers
// must clear achievementRow before they fill a list.
void ActivityViewImplement::addAchievementCell(widgets::ListView* list, widgets::Widget* cell, int perRow) {
    const engine::Size size = cell->getContentSize();
    if (!achievementRow || achievementRow->numChildren() > perRow - 1) {
        achievementRow = generateLayout(static_cast<int>(size.width) * perRow, static_cast<int>(size.height));
        list->pushBackCustomItem(achievementRow);
    }
    // The place comes from the children already there, so it must be set before addChild. Width is
    // cut to a whole number here and in the row's size alike: at 120.6 the row is 600 wide and the
    // third cell stands at 240.
    cell->setPosition({static_cast<float>(static_cast<int>(size.width) * achievementRow->numChildren()), 0});
    cell->setTouchEnabled(true);
    achievementRow->addChild(cell);
}

void ActivityViewImplement::onAchievementCellClick(widgets::Widget* sender) {
    // Serves both pages, and passes on only the index, not the page that was touched.
    achievements::openDetail(achievements(), sender->getTag());
}
