/*
 * Shows the first notice of qvData->bbs as a list with a tick and a close button. The constructor
 * copies the text into rows, onPaint draws the pictures, and onMessage tells the buttons apart by
 * their ids. The tick is kept in the shared notice, where onPaint and close read it.
 */
#include "ui/account/notices/NoticeScreen.h"

#include <json/value.h>

#include "app/Chess.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/lists/ListView.h"
#include "platform/engine/system/Log.h"
#include "ui/account/notices/NoticeLines.h"
#include "ui/account/title/LogoScreen.h"

namespace {

// These ids come back as the message type, so they must differ from one another.
enum Id { kClose = 10, kTick = 20, kList = 100 };
constexpr int kTimeIndent = 64;

}  // namespace

NoticeScreen::NoticeScreen() : Screen(ScreenId::Notice) {
    addControl<DImageButton>(DPoint{570, 35}, kClose, pictures["ui/NoticeScreen/close.png"]);
    addControl<DImageButton>(DPoint{501, 321}, kTick, pictures["ui/NoticeScreen/black.png"]);

    const NoticePull& notice = qvData->bbs[0];
    std::vector<std::string> lines;
    // Text after the last line end is not taken, so a content of "a\nb\n" gives two rows, followed
    // by an empty one and the indented time.
    appendNoticeLines(lines, notice.content);
    lines.emplace_back();
    lines.push_back(std::string(kTimeIndent, ' ') + notice.time);

    ListView* list = addControl<ListView>(DRect(65, 70, 510, 245), kList, 1);
    list->CollumnInfo(0, nullptr, list->rect.width);
    list->setLineSpace(23);
    list->bgImage = pictures["ui/list_bg"];
    for (const std::string& line : lines) {
        list->addElement();
        // The row is added first, so the last index is the count less one.
        list->setString(list->getRowCount() - 1, 0, line);
    }
}

void NoticeScreen::onPaint(DBufferGraphics* graphics) {
    // The board and the tick are drawn before the base class paints, so what that draws lies on
    // top.
    graphics->drawImage(pictures["ui/NoticeScreen/bg.png"], 0, 0);
    if (qvData->bbs[0].isChoose) graphics->drawImage(pictures["ui/NoticeScreen/choose.png"], 500, 320);
    graphics->setColor_R_G_B(125, 125, 0);
    Screen::onPaint(graphics);
}

void NoticeScreen::onMessage(Message* message) {
    if (message->type == kClose) return close();
    if (message->type != kTick) return;
    ticked = !ticked;
    // find lets the tick be stored just where a notice exists.
    if (NoticePull* notice = qvData->bbs.find(0)) notice->isChoose = ticked;
}

void NoticeScreen::close() {
    // Nothing is written without a tick, and an earlier file is then left as it is. With one, the
    // time and content are stored beside the flag.
    if (const NoticePull& notice = qvData->bbs[0]; notice.isChoose) {
        Json::Value dismissed;
        dismissed[0]["isChoose"] = notice.isChoose;
        dismissed[0]["time"] = notice.time;
        dismissed[0]["content"] = notice.content;
        if (!ChessWriteFile("bbs.json", js::dump(dismissed))) engine::log::warn("cannot write bbs.json");
    }
    chess->open<LogoScreen>();
    // Removal comes last, after the title screen is open and nothing more of this object is
    // needed.
    removeScreen(this, false);
}
