/*
 * Turns presses, drags and button messages into changes of the roster and of what the painters
 * show. A press picks a general, a drag scrolls the shelf under the pointer, and a release without
 * a drag moves the picked general into or out of the party, after which the start button is
 * checked again. The choice stays within this screen's roster until the start button commits it,
 * so the back button leaves without committing. A general whose own game is not installed brings
 * up a download dialog instead of being chosen.
 */
#include "screens/classic/sortie/older/DispatchScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/Button.h"
#include "platform/engine/Director.h"
#include "platform/engine/scene/Menu.h"
#include "platform/engine/text/Label.h"
#include "screens/classic/generals/ActorInfoController.h"
#include "screens/classic/generals/ActorInfoWithStuntScreen.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/sortie/older/PreBattleScreen.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

namespace {

enum ButtonId {
    kStart = 10,
    kBack = 20,
    kArmyOrder = 30,
    kByAttack = 40,
    kByDefence = 60,
    kByLevel = 70,
    kPreview = 90
};
// The four sort buttons take images 6 to 9 in the order in which `InitControl` adds them, so
// another sort button would run into the start image at 10.
enum ButtonImage { kFirstSortImage = 6, kStartImage = 10, kBackImage = 11, kPreviewImage = 13 };

// Eight cells of 50 fill the 400 pixels of a shelf's width, and the 65 leave room for a name under
// the 48-pixel unit.
constexpr int kCellsPerRow = 8, kCellWidth = 50, kCellHeight = 65;
constexpr int kSortButtonGap = 15;

struct SiblingApp {
    int seid;  ///< The first special effect of its generals.
    bool (*isInstalled)();
    const char* textKey;
    const char* page;
};
constexpr SiblingApp kSiblingApps[] = {{999, isKWELInstalled, "chuansongzhimen", "/download/kwel"},
                                       {997, isDORNInstalled, "chuansongzhimen2", "/download/dorn"}};

}  // namespace

// On the upper shelf, index 10 is column 2 of row 1, at x = 17 + 100 = 117 and y = 20 + 65 = 85,
// and a scroll of 30 lifts it to 55. The index need not belong to a general: `paintSeats` asks for
// empty seats too.
DRect DispatchScreen::Shelf::cell(int index) const {
    return {firstCell.x + index % kCellsPerRow * kCellWidth, firstCell.y + index / kCellsPerRow * kCellHeight - scroll,
            kCellWidth, kCellHeight};
}

// The area is tested first, because cells scrolled out of sight still have coordinates and could
// otherwise be hit. The search runs backwards, so where two cells contain the point the later one,
// drawn on top, wins.
HistoryActor* DispatchScreen::Shelf::generalAt(const SortieRoster::Generals& generals, int x, int y) const {
    if (!QVControl::contains(area, x, y)) return nullptr;
    for (int index = static_cast<int>(generals.size()) - 1; index >= 0; --index)
        if (QVControl::contains(cell(index), x, y)) return generals[index];
    return nullptr;
}

// With nobody offered, `shownActor` stays null and the info panel is not painted.
DispatchScreen::DispatchScreen() : Screen(ScreenId::Dispatch) {
    if (!roster.offered().empty())
        shownActor = roster.forced().empty() ? roster.offered().front() : roster.forced().front();
    InitControl();
}

// The dialog hangs on the chess layer and not on this screen, and its cancel button calls back
// into this object, so it has to go first.
DispatchScreen::~DispatchScreen() {
    closeDownloadDialog();
}

// `buttonImages` owns the picture while the button holds a plain pointer to it, so entries must
// stay as long as the buttons do. A picture that did not load gives a button of no size.
Button* DispatchScreen::addButton(int id, DPoint at, int imageNumber) {
    const QVImage* image =
        buttonImages.emplace_back(CreateGlobalImageFile(fmt::format("U_select/{}.png", imageNumber))).get();
    Button* button =
        addControl<Button>(DRect(at.x, at.y, image ? image->width : 0, image ? image->height : 0), "", id, image);
    button->setDrawButtonRect(false);
    return button;
}

void DispatchScreen::InitControl() {
    DPoint at(23, 238);
    int image = kFirstSortImage;
    // Each button starts where the last one ended plus the gap: after a picture 60 wide, 23
    // becomes 98.
    for (const ButtonId id : {kArmyOrder, kByAttack, kByDefence, kByLevel})
        at.x += addButton(id, at, image++)->rect.width + kSortButtonGap;
    addButton(kPreview, {427, 369}, kPreviewImage);
    addButton(kBack, {578, 369}, kBackImage);
    startButton = addButton(kStart, {516, 369}, kStartImage);
    startButton->setLeftDisableImage(startDisabled.get());
    checkButton();
}

void DispatchScreen::checkButton() {
    startButton->enabled = roster.canStart();
}

// A press on empty ground clears `pressedActor`, so that the release chooses nobody, but the panel
// keeps the general it showed.
bool DispatchScreen::pointerPressed(int x, int y) {
    lastPointerY = y;
    pressedActor = upper.generalAt(roster.offered(), x, y);
    if (!pressedActor) pressedActor = lower.generalAt(roster.party(), x, y);
    if (pressedActor) shownActor = pressedActor;
    return Screen::pointerPressed(x, y);
}

// Any drag, however short, turns the gesture into a scroll. Moving from y 200 to 180 adds 20 to
// the scroll. No limit applies yet, so a shelf can be pulled past its ends until the release.
bool DispatchScreen::pointerPressDragged(int x, int y) {
    dragged = true;
    for (Shelf* shelf : {&upper, &lower})
        if (QVControl::contains(shelf->area, x, y)) shelf->scroll += lastPointerY - y;
    lastPointerY = y;
    return Screen::pointerPressDragged(x, y);
}

bool DispatchScreen::pointerReleased(int x, int y) {
    // Brings an overpulled shelf back: on the upper one, -15 becomes 0 and 130 becomes 110.
    for (Shelf* shelf : {&upper, &lower}) shelf->scroll = std::clamp(shelf->scroll, 0, shelf->mostScroll);
    // Reads the flag and clears it in one step, so the next gesture starts as a plain press.
    if (!std::exchange(dragged, false)) choosePressed();
    return Screen::pointerReleased(x, y);
}

void DispatchScreen::choosePressed() {
    // The order matters: the last test can open the download dialog, which a barred general should
    // not do.
    if (!pressedActor || roster.isBarred(pressedActor) || isMissingSiblingApp(*pressedActor)) return;
    roster.toggle(pressedActor);
    checkButton();
}

bool DispatchScreen::isMissingSiblingApp(const HistoryActor& general) {
    const auto app = std::ranges::find(kSiblingApps, qvData->dicHero[general.actorId].seid[0], &SiblingApp::seid);
    if (app == std::end(kSiblingApps) || app->isInstalled()) return false;
    // A dialog already open is left as it is. The general counts as missing either way and is not
    // chosen.
    if (!downloadDialog) showDownloadDialog(app->textKey, settings::url(settings::kAppStoreHost, app->page));
    return true;
}

// The buttons act after this function has returned, so `page` is captured by copy. Positions are
// relative to the window's centre, where the node is placed.
void DispatchScreen::showDownloadDialog(const char* textKey, std::string page) {
    const auto button = [](const char* picture, float x, engine::MenuItemImage::Callback action) {
        auto* item = engine::MenuItemImage::create(picture, picture, std::move(action));
        item->setPosition(x, -50);
        return item;
    };
    auto* menu = engine::Menu::create(
        {button("ui/DispatchScreen/cancel.png", -100, [this](auto...) { closeDownloadDialog(); }),
         button("ui/DispatchScreen/download.png", 100, [page](auto...) { openBrowserURL(page); })});
    menu->setPosition(0, 0);
    auto* text = engine::Label::createWithTTF(LL(textKey), "general_ui/hyqtsj.TTF", 20);
    text->setPositionY(30);

    downloadDialog = engine::Node::create();
    downloadDialog->setPosition(engine::Director::getInstance()->getWinSize().center());
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{createSharedSprite("ui/DispatchScreen/bg.png"), menu, text})
        downloadDialog->addChild(node);
    ChessApplication::getInstance()->getChessLayer()->addChild(downloadDialog);
}

// Clearing the reference lets the destructor call this again after a cancel, and lets a later
// choice open a new dialog.
void DispatchScreen::closeDownloadDialog() {
    if (downloadDialog) downloadDialog->removeFromParent();
    downloadDialog.reset();
}

// Works on the general of the last `pointerPressed`, whatever the coordinates given here. The
// controller takes him from globals, which are therefore set before it is shown.
bool DispatchScreen::RpointerPressed(int x, int y) {
    if (pressedActor && modConst->EDITION_HEAL_THRESHOLD) {
        appendScreen(std::make_unique<ActorInfoWithStuntScreen>(pressedActor));
    } else if (pressedActor) {
        current_actor = pressedActor;
        CHANGEACTOR = 0;
        ActorInfoController::getInstance()->addParent(mainScene());
        ActorInfoController::getInstance()->show(true);
    }
    return Screen::RpointerPressed(x, y);
}

void DispatchScreen::onMessage(Message* message) {
    // Each sort starts from the army order and not from the result of the sort before it.
    const auto sortBy = [this](SortieRoster::Order order) {
        roster.restoreArmyOrder();
        roster.sortActorList(order);
    };
    // Buttons send `Button::kReleased` plus their id, so the back button gives 20 here. Values
    // that match no id are ignored.
    switch (message->type - Button::kReleased) {
        case kStart: roster.commit(); return leave();
        case kBack: return leave();
        case kArmyOrder: return roster.restoreArmyOrder();
        case kByAttack: return sortBy(SortieRoster::Order::Attack);
        case kByDefence: return sortBy(SortieRoster::Order::Defence);
        case kByLevel: return sortBy(SortieRoster::Order::Level);
        case kPreview: return showPreview();
    }
}

// Having no coming battle to show and having no map picture both end in the same apology.
void DispatchScreen::showPreview() {
    const auto preview = DeploymentPreview::ofComingBattle();
    if (!preview || !PreBattleScreen::open(*preview)) DeploymentPreview::apologise();
}

// No member is used after `removeScreen`, which may end this object's life. Keep it the last step
// that needs the screen.
void DispatchScreen::leave() {
    removeScreen(this, true);
    MenuBarController* bar = MenuBarController::getInstance();
    bar->setViewVisible(bar->popVisibleStats());
}
