/*
 * Runs the sortie screen from its opening to the march. Opening loads the templates and panels,
 * builds the roster, and asks the service how the stage may be started; the reply is kept in
 * startInfo. A press on March then passes a chain of gates: battle value, reward times, the
 * service's leave to start, and for a world boss its own yes. Each gate calls the next or tells
 * the player why not. Every way out goes through the controller, whose show(false) closes the
 * screen.
 */
#include "screens/classic/sortie/DispatchScreenImpl_yv.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/QvAccountState.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/sortie/DeploymentPreview.h"
#include "screens/classic/sortie/DispatchController_yv.h"
#include "screens/classic/sortie/GeneralDataPanel.h"
#include "screens/classic/sortie/RewardTimePanels.h"
#include "screens/classic/sortie/SortieStart.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"

using Order = SortieRoster::Order;
using widgets::Widget;

namespace {

constexpr int kSortieZOrder = 300;
constexpr engine::Color3B kSeatsFull{255, 100, 100}, kSeatsFree{53, 95, 146};
constexpr engine::Color3B kStrongEnough{0, 255, 0}, kTooWeak{255, 0, 0};
/// The service's yes to a boss's battle.
constexpr int kBossFightStarted = 1;

// Ties a sort order to the tab that picks it and the mark that shows it is picked. Both widgets
// are looked up as optional, since a layout may lack them.
struct SortTab {
    Order order;
    const char* tab;
    const char* mark;
};
constexpr SortTab kSortTabs[] = {{Order::Attack, "Image_gj", "red_gj"},
                                 {Order::Defence, "Image_fy", "red_fy"},
                                 {Order::Level, "Image_dj", "red_dj"},
                                 {Order::BattleValue, "Image_wm", "red_wm"}};

int bossId() {
    return DispatchController_yv::getInstance()->getBossID();
}

// Takes the cell panel out of its layout. The result is kept as a template and cloned by the
// lists, never shown itself.
Widget* cellOf(const char* file) {
    return widgets::require<Widget>(widgets::loadLayout(file), "Panel_1");
}

// Runs the callback on CONFIRM alone; another answer does nothing. With one button the callback
// serves as what follows once the player has read the message.
void ask(const std::string& question, ComformScreenController::ComformType type, std::function<void()> confirmed) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        question,
        [confirmed](ComformScreenController::EventType answer) {
            if (answer == ComformScreenController::CONFIRM) confirmed();
        },
        type);
    dialog->show(true);
}

/// Explains the battle-value requirement.
class KmzHelp : public SinglePopup<KmzHelp> {
public:
    void show() {
        openComponent("NewTiaoZhanGuanUI", "view_kmzSm", {.zOrder = ORDER_TOP});
        bindSilentClick(part("btn_close"), [this] { close(); });
    }
};

}  // namespace

// The order matters: the cell templates must be there before reload clones them, and the reward
// panels must be loaded before buttons inside them are bound and before the service's reply fills
// them.
void DispatchScreenImpl_yv::open(engine::Node* parent) {
    openLayout("ty_ChuZhan.csb", {.zOrder = kSortieZOrder, .mask = true, .backKey = false, .parent = parent});
    allCellTemplate = cellOf("ty_ChuZhan_1.csb");
    outCellTemplate = cellOf("ty_ChuZhan_2.csb");
    slotCellTemplate = cellOf("ty_ChuZhan_3.csb");
    loadRewardPanels();
    bindButtons();
    reload();
    requestStartInfo();
}

void DispatchScreenImpl_yv::loadRewardPanels() {
    for (const auto& [file, name] : {std::pair("ty_ChuZhan_RewardtimeDetails.csb", "rewardDetail"),
                                     std::pair("ty_ChuZhan_Confirm.csb", "rewardConfirm")}) {
        // Added under its own name, so that part() finds the panel later like any other widget of
        // the layout.
        view()->addChild(widgets::loadLayout(file), 0, name);
        part(name)->setVisible(false);
    }
    bindSilentClick(part("Button_Rewardtime"), [this] {
        widgets::Widget* detail = part("rewardDetail");
        detail->setVisible(true);
        rewardDetailBack.watch(detail, [detail] { detail->setVisible(false); });
    });
    bindSilentClick(part("button_qd"), [this] { part("rewardDetail")->setVisible(false); });
    bindSilentClick(part("btn_qx"), [this] { part("rewardConfirm")->setVisible(false); });
    bindSilentClick(part("btn_qd"), [this] {
        // The login is checked again before a start that may cost something, and the question
        // stays up until the check calls back.
        QvAccountState::getInstance()->checkUserLoginState(lifetime.guard([this] {
            part("rewardConfirm")->setVisible(false);
            startGame();
        }));
    });
}

void DispatchScreenImpl_yv::bindButtons() {
    onClick("close", [] { leave(); });
    onClick("Button_yulan", [this] { showPreview(); });
    bindSilentClick(part("Button_chuzhan"), [this] { onStartClicked(); });
    bindSilentClick(part("btn_kmz_help"), [this] { showKmzHelp(); });
    for (const SortTab& tab : kSortTabs) {
        // Bound without the usual click sound because the handler plays one of two itself.
        bindSilentClick(optionalPart(tab.tab), [this, order = tab.order] {
            modConst->NEW_PLAY_SOUNDS == 1 ? playSoundNew("CLICK_LABEL") : playClickSound();
            sortBy(order);
        });
    }
    for (const char* name : {"btn_kmz_help", "txt_kmz_pjz", "txt_kmz_title", "Image_wm", "Text_21_2"})
        if (Widget* widget = optionalPart(name)) widget->setVisible(modConst->OPEN_KMZ != 0);
}

// Starts from a fresh roster. Sorting comes first, as it builds the offered cells that
// refreshChoice stamps and decides which general is at the front and has his data shown.
void DispatchScreenImpl_yv::reload() {
    roster_ = SortieRoster::fromGame(true);
    // The largest army size is only ever raised here: with 12 stored, an army of 9 leaves it at
    // 12.
    qvData->maxArmyNum = std::max<int>(qvData->maxArmyNum, history->army.size());
    sortBy(Order::Attack);
    refreshChoice();
    if (!roster_.offered().empty()) setShowActorData(view(), *roster_.offered().front());
}

void DispatchScreenImpl_yv::sortBy(Order order) {
    for (const SortTab& tab : kSortTabs)
        if (Widget* mark = optionalPart(tab.mark)) mark->setVisible(tab.order == order);
    // The list is built in roster order, so the roster is sorted before the cells are made anew.
    roster_.sortActorList(order);
    InitListViewWujiangAll();
}

// Brings all that depends on the party into line with the roster: the seats, the stamps, the March
// button, the head count and the average battle value. Call it after each change of the choice.
void DispatchScreenImpl_yv::refreshChoice() {
    InitListViewWujiangOut();
    refreshStamps();
    part("Button_chuzhan")->setEnabled(roster_.canStart());
    // A greyed March says what it waits for.
    auto* tooFew = part<widgets::Text>("Text_RenShu_tip");
    // With no seats at all the hint stays hidden, since choosing more generals could not help.
    tooFew->setVisible(roster_.maxCount > 0 && roster_.partySize() < roster_.minCount);
    tooFew->setText(checkedFormat(LL("sortie_too_few"), roster_.minCount));

    auto* countText = part<widgets::Text>("Text_RenShu_qian");
    countText->setText(std::to_string(roster_.partySize()));
    countText->setColor(roster_.partySize() == roster_.maxCount ? kSeatsFull : kSeatsFree);
    setText("Text_RenShu_hou", std::to_string(roster_.maxCount));

    const int average = roster_.getPjBattleValueState();
    const int required = SortieRoster::requiredBattleValue();
    auto* averageText = part<widgets::Text>("txt_kmz_pjz");
    averageText->setText(std::to_string(average));
    averageText->setColor(average >= required ? kStrongEnough : kTooWeak);
    setText("txt_kmz_war", fmt::format("/{}", required));
    // The requirement stands directly behind the average, whose width depends on its digits, so
    // this comes after the text is set.
    part("txt_kmz_war")->setPositionX(averageText->getWidth());
}

void DispatchScreenImpl_yv::showPreview() {
    const auto preview = DeploymentPreview::ofComingBattle();
    // Both failures, no preview data and no map picture, end in the same apology.
    if (!preview || !preview->showOver(view())) DeploymentPreview::apologise();
}

void DispatchScreenImpl_yv::showKmzHelp() {
    KmzHelp::getInstance()->show();
}

// Goes through the controller rather than closing directly, so that the boss id and the menu bar
// are reset too.
void DispatchScreenImpl_yv::CloseScreen() {
    DispatchController_yv::getInstance()->show(false);
}

// Giving up also clears the mode and tower ids of the battle. Marching out calls CloseScreen
// alone, because the coming battle still needs them.
void DispatchScreenImpl_yv::leave() {
    clearBattleState();
    CloseScreen();
}

void DispatchScreenImpl_yv::clearBattleState() {
    if (history->battle_mode != BattleKind::WorldBoss) history->battle_mode = BattleKind::Ordinary;
    history->tower_war_id = history->tower_war_heroes_id = 0;
}

void DispatchScreenImpl_yv::requestStartInfo() {
    // With the switch off nothing is asked, and checkRewardTimesBeforeStart skips the reward times
    // by the same switch.
    if (!modConst->LEVEL_GIFT_SWITCH) return;
    // A passage has no battle: its march is no stage's start, and goes on with no word of the service's, online or
    // not.
    const bool ofTheStory = history->battle_mode != BattleKind::Tower && history->battle_mode != BattleKind::WorldBoss;
    if (ofTheStory && !ScriptHandler::hasBattle(history->game_scene)) {
        startInfo = {.status = StageStartInfo::kWithoutRewards};
        part("Button_Rewardtime")->setVisible(false);
        return;
    }
    stage_start::getUserStartGKInfo(
        bossId(), lifetime.guard([this](const StageStartInfo& info) { onUserStartGKInfoReply(info); }));
}

void DispatchScreenImpl_yv::onUserStartGKInfoReply(const StageStartInfo& info) {
    // The sign is kept before the reply is judged, so even a reply that ends the sortie passes it
    // on.
    stage_start::keepSign(info);
    // Without the service's word on the stage's starts there is nothing to march on: a battle begun so would be
    // registered nowhere and pay nothing. The player reads why, and the sortie is left as by its close, to be opened
    // again once the service answers.
    if (!info.heard()) return ask(info.err_msg, ComformScreenController::ONE_BUTTON, leave);
    startInfo = info;
    const bool hasRewardTimes = info.status > 0 || info.status == StageStartInfo::kRewardsUsedUp;
    part("Button_Rewardtime")->setVisible(hasRewardTimes);
    if (!hasRewardTimes) return;
    // A maximum of -1 means no limit and shows as a word. Otherwise the number left is shown: 5
    // allowed and 2 used give 3.
    setText("Text_RewardtimeNum", info.maxNum == -1 ? LL("wuxianzhi") : std::to_string(info.maxNum - info.sumNum));
    fillRewardDetail(part("rewardDetail"), info);
}

void DispatchScreenImpl_yv::askForPaidRewards() {
    widgets::Widget* question = part("rewardConfirm");
    // Filled at each asking, from the startInfo of that moment.
    fillRewardConfirm(question, startInfo);
    question->setVisible(true);
    rewardConfirmBack.watch(question, [question] { question->setVisible(false); });
}

// Far too weak ends with a message, too weak can be overruled by the player, and enough goes
// straight on.
void DispatchScreenImpl_yv::onStartClicked() {
    switch (roster_.getBattleValueState()) {
        case SortieRoster::Strength::Enough: return checkRewardTimesBeforeStart();
        case SortieRoster::Strength::FarTooWeak:
            return CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("lmzwfcz"), ORDER_TOP,
                                                                          CommonPopScreen::TYPE_CONFIRM);
        case SortieRoster::Strength::TooWeak:
            return CommonPopScreen::getInstance()->updateInfoConfirmLayer(
                LL("lmzczts"), ORDER_TOP, CommonPopScreen::TYPE_CONFIRM_CANCEL,
                lifetime.guard([this](CommonPopScreen::EventType answer) {
                    if (answer == CommonPopScreen::EVENT_CONFIRM) checkRewardTimesBeforeStart();
                }));
    }
}

void DispatchScreenImpl_yv::checkRewardTimesBeforeStart() {
    // The March button is bound silently, so its click sounds here, once the battle value has let
    // the player through.
    playClickSound();
    if (!modConst->LEVEL_GIFT_SWITCH) return startGameExec();
    switch (startInfo.status) {
        case StageStartInfo::kLimited:
            // The question of paying comes up only when no free reward is left but the limit is
            // not reached. With freeNum 0 and maxNum 5, a sumNum of 2 asks, while a sumNum of 5
            // starts at once.
            if (startInfo.freeNum > 0 || startInfo.maxNum <= startInfo.sumNum) return startGame();
            return askForPaidRewards();
        case StageStartInfo::kOpen:
        case StageStartInfo::kWithoutRewards: return startGame();
        // The player may still fight without rewards, but has to confirm it.
        case StageStartInfo::kRewardsUsedUp:
            return ask(LL("yiwujianglicishu"), ComformScreenController::TWO_BUTTONS,
                       lifetime.guard([this] { startGame(); }));
        case StageStartInfo::kRefused:
        // Neither case starts anything: the service's message is shown and the sortie stays open.
        case StageStartInfo::kClosed: return GlobalPrompt::showGlobalPrompt(startInfo.err_msg);
    }
}

void DispatchScreenImpl_yv::startGame() {
    // A status below 1 needs no further leave from the service. From 1 upwards the service is
    // asked again, and only an answer of exactly 1 lets the battle begin.
    if (startInfo.status < 1) return startGameExec();
    stage_start::getRewardInfoBeforeStart(bossId(), lifetime.guard([this](const StageStartInfo& answer) {
        stage_start::keepSign(answer);
        if (answer.status == 1) return startGameExec();
        stage_start::tellNotStarted(answer);
    }));
}

void DispatchScreenImpl_yv::startGameExec() {
    if (history->battle_mode != BattleKind::WorldBoss) return marchOut();
    // The boss's battle begins on the service's yes to its start: one refused or never answered is told, and the
    // sortie stays open for another try.
    askBossFightStart(lifetime.guard([this](const ServiceReply& reply) {
        if (reply.code() == kBossFightStarted) return marchOut();
        online::sayRefused(reply, LL("qingqiushibai"));
    }));
}

void DispatchScreenImpl_yv::marchOut() {
    // The start comes before the closing, which sets the boss id to 0. If it fails, the screen
    // stays open with the party as chosen.
    if (startSortie(roster_, bossId()))
        CloseScreen();
    else
        GlobalPrompt::showGlobalPrompt(LL("sortie_save_failed"));
}
