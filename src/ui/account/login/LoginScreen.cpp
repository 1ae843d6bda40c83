/*
 * Shows a modal-style login dialog whose buttons report back as messages carrying their control
 * id. The constructor sizes and centres the dialog, then places the buttons from that position;
 * any recognised button removes the screen, and the account button also opens the login layer.
 */
#include "ui/account/login/LoginScreen.h"

#include <fmt/format.h>

#include "app/ChessApplication.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "pay/QvAccountBuy.h"
#include "state/History.h"

namespace {

enum Id { kClose, kVisitor, kAccount };
constexpr int kWebLayerTag = 890;

}  // namespace

LoginScreen::LoginScreen() : DialogScreen(ScreenId::Login) {
    // The size comes from the background picture and must be set before center(), and both before
    // InitButtonGroup(), which reads rect.
    rect.width = widthOf(picture("bg"));
    rect.height = heightOf(picture("bg"));
    center();
    drawBackground = false;
    InitButtonGroup();
}

LoginScreen::~LoginScreen() {
    history->resetLogoScreenBuf();
    ChessApplication* application = ChessApplication::getInstance();
    // The web layer is made visible again only if the purchase object exists and still reports a
    // web display.
    if (application && qvData->accountBuy && qvData->accountBuy->GetWebDisplay())
        application->setVisibleLayer(kWebLayerTag, true);
}

const QVImage* LoginScreen::picture(const char* name) {
    return pictures[fmt::format("ui/LoginScreen/{}{}.png", modConst->IS_LOGIN_STYLE_OLD ? "" : "old/", name)];
}

void LoginScreen::InitButtonGroup() {
    const auto add = [this](Id id, int x, int y, const char* normal, const char* pressed) {
        // Offsets are relative to the dialog's top-left corner and are added once, at creation.
        appendActiveControl(
            std::make_unique<DImageButton>(DPoint{rect.x + x, rect.y + y}, id, picture(normal), picture(pressed)));
    };
    // This layout has no close button, so the back key is the way out without choosing.
    if (modConst->IS_LOGIN_STYLE_OLD) {
        add(kVisitor, 287, 100, "visitor", "visitor");
        add(kAccount, rect.width / 2 - 50, rect.height / 2 - 20, "account", "account_press");
        return;
    }
    // Starting 57 from the right edge with width 35 leaves a 22 pixel margin.
    appendActiveControl(
        std::make_unique<DImageButton>(DRect(rect.x + rect.width - 57, rect.y + 5, 35, 35), kClose, nullptr));
    add(kVisitor, 40, 35, "visitor", "visitor_press");
    add(kAccount, 151, 35, "account", "account_press");
}

void LoginScreen::onPaint(DBufferGraphics* graphics) {
    const ChessViewTool* screen = ChessViewTool::getInstance();
    // Darkens the whole screen first, so the dialog drawn afterwards stays undimmed.
    graphics->fillTransRect_Black(0, 0, screen->getScreenWidth(), screen->getScreenHeight());
    graphics->drawImage(picture("bg"), rect.x, rect.y);
    DialogScreen::onPaint(graphics);
}

bool LoginScreen::onKeyPressed(int key) {
    if (key == kKeyBack) removeScreen(this, true);
    return key == kKeyBack;
}

void LoginScreen::onMessage(Message* message) {
    // The range test relies on the Id values staying contiguous, with kClose first and kAccount
    // last.
    if (message->type < kClose || message->type > kAccount) return;
    removeScreen(this, true);
    if (message->type == kAccount) ChessApplication::getInstance()->showLoginLayer(true);
}
