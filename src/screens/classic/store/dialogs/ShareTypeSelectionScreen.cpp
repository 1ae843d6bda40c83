/*
 * Shows two share icons and a close button, and reports the pick to its listener as a message
 * number. The constructor loads the pictures, settles the rectangle and adds the buttons; their
 * presses arrive in onMessage, and choose() passes the pick on and removes the screen. The close
 * button removes it without telling the listener.
 */
#include "screens/classic/store/dialogs/ShareTypeSelectionScreen.h"

#include "app/Localization.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"

namespace {

// Messages carry a button's id plus a state code such as kReleased; the gaps of ten leave room for
// the codes.
enum ShareControl { kTimeLineButton = 0, kChatButton = 10, kShareCloseButton = 20 };
constexpr int kTimeLineX = 50, kChatX = 120, kShareIconY = 50, kShareCaptionY = 85;

}  // namespace

ShareTypeSelectionScreen::ShareTypeSelectionScreen(Screen* listener, int baseMessage)
    : DialogScreen(ScreenId::ShareTypeSelection),
      m_background(loadLayoutPicture("ui/StoreInfoScreen/share_type_bg.png")),
      m_timeLineIcon(loadLayoutPicture("ui/StoreInfoScreen/time_line_icon.png")),
      m_chatIcon(loadLayoutPicture("ui/StoreInfoScreen/session_icon.png")),
      m_closeIcon(loadLayoutPicture("ui/StoreInfoScreen/close.png")),
      m_listener(listener),
      m_baseMessage(baseMessage) {
    // The order matters: center() needs the size, and initControls places the buttons at absolute
    // points taken from the centred rectangle.
    rect = {0, 0, widthOf(m_background.get()), heightOf(m_background.get())};
    center();
    initControls();
}

void ShareTypeSelectionScreen::initControls() {
    addControl<DImageButton>(DPoint{rect.x + kTimeLineX, rect.y + kShareIconY}, kTimeLineButton, m_timeLineIcon.get());
    addControl<DImageButton>(DPoint{rect.x + kChatX, rect.y + kShareIconY}, kChatButton, m_chatIcon.get());
    addControl<DImageButton>(DPoint{rect.x + rect.width - 32, rect.y}, kShareCloseButton, m_closeIcon.get());
}

void ShareTypeSelectionScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(m_background.get(), rect.x, rect.y, kDrawOpaque);
    DialogScreen::onPaint(graphics);
    graphics->setFont(kFont12);
    graphics->setColor_R_G_B(86, 61, 46);
    graphics->drawString(LL("pengyouquan"), rect.x + kTimeLineX, rect.y + kShareCaptionY);
    graphics->drawString(LL("weixin"), rect.x + kChatX, rect.y + kShareCaptionY);
}

void ShareTypeSelectionScreen::onMessage(Message* message) {
    if (message->type == kTimeLineButton + int{DImageButton::kReleased}) return choose(m_baseMessage);
    if (message->type == kChatButton + int{DImageButton::kReleased}) return choose(m_baseMessage + 1);
    if (message->type == kShareCloseButton) removeScreen(this, true);
}

void ShareTypeSelectionScreen::choose(int messageType) {
    // The message lives on the stack, so the listener may use it only during the call. It is told
    // before removal, while `m_listener` can still be read.
    Message choice(messageType, nullptr);
    m_listener->onMessage(&choice);
    removeScreen(this, true);
}
