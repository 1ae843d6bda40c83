/*
 * Shows a rating request over a battle-victory picture and acts on one of three answers. A
 * button's id arrives as the message type, so onMessage tells the answers apart by id alone. Each
 * answer is counted and stored, and leads on to RedeScreen.
 */
#include "ui/account/settings/CommentScreen.h"

#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Button.h"
#include "net/StatConfig.h"
#include "scenes/RedeScreen.h"
#include "ui/account/title/TitleActions.h"

namespace {

enum Id { kAgree = 0, kLater = 10, kRefuse = 20 };

}  // namespace

CommentScreen::CommentScreen() : Screen(ScreenId::Comment) {
    addButton(kAgree, "Comment/comment_agree.png", 58, 275);
    addButton(kLater, "Comment/comment_later.png", 427, 275);
    addButton(kRefuse, "Comment/comment_refuse.png", 434, 345);
    title::playMusic();
}

// The picture gives the button its size and its look, with an empty caption and the button's own
// frame switched off.
void CommentScreen::addButton(int id, const char* picture, int x, int y) {
    const QVImage* image = pictures[picture];
    addControl<Button>(DRect(x, y, widthOf(image), heightOf(image)), "", id, image)->setDrawButtonRect(false);
}

void CommentScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(pictures["Comment/comment_bg.png"], 0, 0);
    graphics->drawImage(pictures["Comment/comment_battle_success.png"], 100, 14);
    Screen::onPaint(graphics);
}

void CommentScreen::onMessage(Message* message) {
    // A type that is neither agree nor refuse counts as later. Both flags are copied out first, so
    // the save after removeScreen needs neither the message nor this screen.
    const bool agreed = message->type == kAgree, refused = message->type == kRefuse;
    StatConfig* client = StatConfig::getInstance();
    client->onEvent(agreed ? "pd_pingjia_haoping" : refused ? "pd_pingjia_jujue" : "pd_pingjia_zaishuo");
    if (agreed) client->showAppStore(modConst->IOS_APP_ID);
    chess->open<RedeScreen>();
    removeScreen(this, false);
    qvData->saveCommentDetail(agreed, refused);
}
