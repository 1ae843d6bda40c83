/*
 * Builds the title from a layout file and shows or hides it on request. The caller gives a parent
 * with addParent and then calls show(true), which opens the layout if it is closed, fits the
 * background, fills in the texts and binds the shared title actions. Starting a game or
 * show(false) closes it.
 */
#include "ui/account/title/LogoaController.h"

#include <cmath>
#include <utility>

#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "graphics/ChessViewTool.h"
#include "net/QvAccountState.h"
#include "net/StatConfig.h"
#include "platform/engine/system/FileUtils.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/title/AgeNotice.h"
#include "ui/account/title/TitleActions.h"
#include "ui/codex/IllustratedView.h"
#include "ui/common/MaskGrayLayer.h"

namespace {

constexpr int kZOrder = 60;
constexpr const char* kLayout = "ty_DengLuZhuJieMian.csb";
constexpr const char* kTabletLayout = "ty_DengLuZhuJieMian_HD.csb";

// Entries marked false still answer while a web page shows. The age notice here counts as such a
// page, so the unmarked buttons wait for it as well.
constexpr title::Buttons kButtons{
    .profile = {"Button_yh"},
    .settings = {"Button_sz"},
    .verify = {"Button_smrz", false},
    .start = {"Button_ksyx", false},
    .load = {"Button_dqjd", false},
    .ageNotice = {"Button_nl"},
    .pages = {{{"Button_1"},
               {"Button_2"},
               {"Button_2_0"},
               {"Button_1_0", false},
               {"Button_1_0_0", false},
               {"Button_1_0_0_0", false}}},
    .filingNumber = "Button_1_0_0_0/Text_2",
};

}  // namespace

bool LogoaController::init() {
    QvAccountState::getInstance()->checkUserGameBan();
    return true;
}

// Showing a title that is already open builds nothing again but restarts the music. Hiding returns
// before the music is touched.
void LogoaController::show(bool visible) {
    if (!visible) return close();
    if (!isOpen()) initcsbFiles();
    title::playMusic();
}

void LogoaController::initcsbFiles() {
    const ChessViewTool* screen = ChessViewTool::getInstance();
    const bool tablet = screen->isPAD();
    // The tablet layout needs both a tablet and the file; otherwise the common one is used. The
    // parent is taken and cleared, so a later opening doesn't reuse a node that may be gone, and
    // addParent has to be called again before it.
    openLayout(tablet && engine::FileUtils::isFileExist(kTabletLayout) ? kTabletLayout : kLayout,
               {.zOrder = kZOrder, .parent = std::exchange(parent_, nullptr)});
    addChild(MaskGrayLayer::create(MaskGrayLayer::kDark), -1);

    widgets::Widget* background = part("Image_1");
    background->setPicture(title::backgroundPicture());
    // Both branches round down to whole units, so 812.5 becomes 812, but a tablet is measured by
    // the visible area and other devices by the screen size.
    if (tablet)
        background->setSize(std::floor(visibleSize().width), std::floor(visibleSize().height));
    else
        background->setSize(std::floor(screen->getScreenSize().width), std::floor(screen->getScreenSize().height));

    if (!qvData->isTestServer()) part("Text_1")->setVisible(false);
    setText("Text_version", title::versionLine());
    if (!funConst->buildId.empty()) part("Text_version")->ignoreContentAdaptWithSize(true);

    part("Button_bz")->setVisible(false);
    bindSilentClick(part("Button_bz"), [] { StatConfig::getInstance()->onEvent("main_menu_help"); });
    title::bindButtons(
        view(), kButtons,
        {.node = this,
         .showAgeNotice = [this] { engine::create<AgeNotice>()->show(this, AgeNotice::Manner::LikeAPage); },
         .onGameStarted =
             [this] {
                 IllustratedView::getInstance();
                 // bindButtons calls this after the new game's scene has been opened, so the title
                 // closes last.
                 show(false);
             }});
    // Has to follow openLayout, because the method returns without doing anything while there is
    // no view.
    idVerifyBtnShow();
}

void LogoaController::idVerifyBtnShow() {
    const LogoaController* shown = current();
    if (!shown || !shown->view()) return;
    shown->part(kButtons.verify.name)->setVisible(IdentityVerifyController::paymentNeedsVerification());
}
