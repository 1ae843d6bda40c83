/*
 * Shows generals in hand-drawn tables, one page for each side in a battle and a single page in a
 * story. The constructor sizes and centres the dialog on its background and then builds the pages,
 * since the controls are placed from the dialog's corner. Each page pairs a list with the generals
 * in its rows, and the two must stay in the same order. Messages carry a control's id plus an
 * event, by which a tab switches pages and a row opens its general's details.
 */
#include "battle/view/roster/ArmyInfoScreen.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/view/roster/Roster.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "graphics/controls/lists/NewListView.h"
#include "screens/classic/generals/ActorInfoController.h"
#include "screens/classic/generals/ActorInfoWithStuntScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

namespace {

// Lists take the ids 10, 20 and 30, and tabs 50, 60 and 70. The step leaves room for the event
// numbers that are added to an id, and a fifth page would give a list the first tab's id.
constexpr int kClose = 0, kFirstList = 10, kFirstTab = 50, kIdStep = 10;
constexpr int kRowHeight = 35, kTabGap = 6;
constexpr int kAbilities = 5;

struct Column {
    const char* key;
    int width;
    const char* plainTitle = nullptr;  ///< unless the game spells these out
};
// The order is that of the texts from cellsOf, six fixed ones and then five abilities. The widths
// add up to 539, just within the list's 540.
constexpr Column kColumns[] = {{"wujiangming", 56}, {"buduishuxing", 82}, {"lv", 35, "Lv"}, {"exp", 49, "Exp"},
                               {"hp", 55, "Hp"},    {"mp", 57, "Mp"},     {"gongji", 41},   {"jingshen", 41},
                               {"fangyu", 41},      {"baofa", 41},        {"shiqi", 41}};

std::vector<std::string> cellsOf(HistoryActor& general) {
    std::vector<std::string> cells{qvData->dicHero[general.actorId].getActorName(),
                                   qvData->dicJob[general.jobId].name,
                                   std::to_string(general.GetActorLv()),
                                   std::to_string(general.exp),
                                   fmt::format("{}/{}", general.GetCurHp(), general.getTotalHP()),
                                   fmt::format("{}/{}", general.GetCurMp(), general.getTotalMP())};
    // These are the real values, without the buffed figure that the other roster adds.
    for (int i = 0; i < kAbilities; ++i) cells.push_back(std::to_string(general.getRealAbility(i, false, nullptr)));
    return cells;
}

}  // namespace

ArmyInfoScreen::ArmyInfoScreen() : DialogScreen(ScreenId::ArmyInfo) {
    const QVImage* ground = picture("ArmyInfoScreen/bg");
    rect = {0, 0, widthOf(ground), heightOf(ground)};
    center();
    drawBackground = false;
    InitControl();
}

const QVImage* ArmyInfoScreen::picture(const std::string& name) {
    // The map owns the images, so the returned pointers hold as long as the screen does. An entry
    // that is still empty is tried again at the next call.
    ImagePtr& image = pictures[name];
    if (!image) image = CreateGlobalImageFile("ui/" + name + ".png");
    return image.get();
}

void ArmyInfoScreen::InitControl() {
    if (history->inStory()) {
        // The army is one page, so a story gets no tabs.
        addPage(history->armyActors());
    } else {
        for (const Side side : roster::kSides) addPage(roster::present(side));
        DPoint at(rect.x + 284, rect.y + 61);
        for (int id = kFirstTab;
             const std::string tab : {"ArmyInfoScreen/own", "ArmyInfoScreen/friend", "ArmyInfoScreen/enemy"}) {
            // Each tab starts where the last one ended plus the gap: after a tab 60 wide, the next
            // lies 66 further right.
            at.x += addControl<DImageButton>(at, id, picture(tab), picture(tab + "_press"))->rect.width + kTabGap;
            id += kIdStep;
        }
    }
    addControl<DImageButton>(DPoint(rect.x + 572, rect.y + 56), kClose, picture("close"), picture("close_press"));
}

void ArmyInfoScreen::addPage(std::vector<HistoryActor*> generals) {
    auto* list =
        addControl<NewListView>(DRect(rect.x + 38, rect.y + 105, 540, 244), kFirstList + kIdStep * std::ssize(pages),
                                std::ssize(kColumns), nullptr, picture("ArmyInfoScreen/title_bar"),
                                picture("ArmyInfoScreen/bar"), picture("ArmyInfoScreen/select_bar"));
    // True just for the first page, since the new one is not yet in the vector. The id above
    // relies on this too.
    list->visible = pages.empty();
    list->setLineSpace(kRowHeight);
    list->setsplitLine(picture("ArmyInfoScreen/splitLine"));
    for (int i = 0; const Column& column : kColumns)
        list->CollumnInfo(i++, column.plainTitle && !modConst->USECHINESE ? column.plainTitle : LL(column.key),
                          column.width);
    for (HistoryActor* general : generals) {
        list->addElement();
        for (int i = 0; const std::string& text : cellsOf(*general))
            list->setString(list->getRowCount() - 1, i++, text);
    }
    // The generals are stored in row order, because openGeneral uses the selected row as an index
    // into them.
    pages.push_back({list, std::move(generals)});
}

void ArmyInfoScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(picture("ArmyInfoScreen/bg"), rect.x, rect.y);
    DialogScreen::onPaint(graphics);
}

void ArmyInfoScreen::onMessage(Message* message) {
    // Returns at once, so that nothing below touches a screen that has been removed.
    if (message->type == kClose + DImageButton::kReleased) return removeScreen(this, true);
    // The tab ids advance in step with the pages, so the page at index 1 answers to tab 60.
    for (int tab = kFirstTab; const Page& page : pages) {
        const int event = message->type - page.list->id;
        if (event == CellList::kLongPressed || event == CellList::kClicked) openGeneral(page);
        if (message->type == tab + DImageButton::kReleased) {
            // Pages are told apart by address, which leaves exactly one list visible.
            for (const Page& other : pages) other.list->visible = &other == &page;
        }
        tab += kIdStep;
    }
}

void ArmyInfoScreen::openGeneral(const Page& page) {
    const int row = page.list->getSelectedIndex();
    // Covers a list with no selection as well as an index past the last general.
    if (row < 0 || row >= std::ssize(page.generals)) return;
    HistoryActor* general = page.generals[row];
    // The rule differs by page. In a story one setting decides; for the first page of a battle,
    // the own side, any nonzero stunt setting will do; the other sides need it to be exactly 1. A
    // value of 2 thus shows stunts for the own side alone.
    const bool withStunts = history->inStory()      ? modConst->EDITION_HEAL_THRESHOLD != 0
                            : &page == pages.data() ? modConst->IS_SUPPORT_STUNT_INFO != 0
                                                    : modConst->IS_SUPPORT_STUNT_INFO == 1 && history->inBattle();
    if (withStunts) {
        chess->open<ActorInfoWithStuntScreen>(general);
    } else if (modConst->useYvScreens) {
        roster::openDetails(general);
    } else {
        CHANGEACTOR = 0;
        // The details screen takes its general from this global, so it is set before the screen is
        // shown.
        current_actor = general;
        ActorInfoController::getInstance()->addParent(mainScene());
        ActorInfoController::getInstance()->show(true);
    }
}
