// The treasure hunt's own page: its description, its tasks and the challenge of its stage.
#include <array>

#include "app/Chess.h"
#include "app/ScreenId.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"
#include "ui/events/treasure_hunt/XunLongTanBaoTask.h"

namespace {

constexpr int kChallengeAnalytics = 22;

}  // namespace

void XunLongTanBaoController::loadActTackUI() {
    actTackPage = part<ui::Component>("n15");
    widgets::require(actTackPage, "n0")->setIcon("MissingDefaults/xunlongtanbao/xsqd06.png");
    widgets::require(actTackPage, "n1")->setIcon("MissingDefaults/xunlongtanbao/czlb02.png");
    actTackInfoView = widgets::require<ui::Object>(actTackPage, "n13");
    widgets::require(actTackInfoView, "view_text/text_miaoShu")
        ->setText(SearchDragonsCtrl::getInstance()->activity.Content);
    actTackInfoView->setVisible(false);
    // One closing action serves both the close button and infoBack, so either way out hides the
    // view and posts the same event.
    const auto closeInfo = [this] {
        actTackInfoView->setVisible(false);
        online::postUiEvent("dot_xunLongInfoclose");
    };
    bindClick(widgets::require(actTackPage, "n10"), [this, closeInfo] {
        actTackInfoView->setVisible(true);
        infoBack.watch(actTackInfoView, closeInfo);
        online::postUiEvent("dot_xunLongInfo");
    });
    bindClick(widgets::require(actTackInfoView, "btn_close"), closeInfo);
    ui::Object* challenge = widgets::find<ui::Object>(actTackPage, "n11");
    // The button may be absent from the layout. It is bound only when the hunt names a stage:
    // GkidId counts from one, so 0 means there is none.
    if (challenge && SearchDragonsCtrl::getInstance()->activity.GkidId > 0) {
        // With InChallenge at 1 the button is greyed and takes no touch, so a second challenge
        // cannot start from here. The state is read when the page loads and not followed
        // afterwards.
        const bool taken = history->var(Var::InChallenge) == 1;
        challenge->setTouchable(!taken);
        challenge->setGrayed(taken);
        // Silent, because startChallenge plays the click sound itself.
        bindSilentClick(challenge, [this] { startChallenge(); });
    }
    bindClick(widgets::require(actTackPage, "n12"), [] {
        XunLongTanBaoTask::getInstance();
        online::postUiEvent("dot_xunLongRweard");
    });
}

void XunLongTanBaoController::startChallenge() {
    qvData->checkActorEquipmentIsInvalid();
    qvData->checkActorEquipmentIsInvalid2();
    playClickSound();
    // The screens of the story are looked up before the new one is pushed, which would be found first otherwise.
    Chess* chess = Chess::getInstance();
    // Both entries stay null outside a story, and either may be null inside one; the loop below
    // skips them.
    std::array<Screen*, 2> oldScreens{};
    if (history->inStory()) oldScreens = {chess->getScreenByID(ScreenId::Rede), chess->getScreenByID(ScreenId::Battle)};
    ScriptHandler script;
    // Stages count from zero here, so GkidId 1 asks for stage 0. On a refusal this page stays open
    // and no screen is pushed or removed.
    if (!menu::leaveStoryFor(SearchDragonsCtrl::getInstance()->activity.GkidId - 1, script, kChallengeAnalytics))
        return;
    chess->open<RedeScreen>();
    // The old screens go only after the new one has opened, by the pointers taken earlier, so
    // RedeScreen itself is not the one removed.
    for (Screen* old : oldScreens)
        if (old) chess->removeScreen(old, false);
    chess->menuBarReshow = false;
    close();
    if (StatConfig* client = StatConfig::getInstance()) client->onEvent("tiaozhanguan-click");
}
