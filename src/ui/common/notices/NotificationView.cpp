/*
 * Gives the mark its picture and, on destruction, takes it out of the controller's list of plain
 * pointers.
 */
#include "ui/common/notices/NotificationView.h"

#include "core/ChessFile.h"
#include "ui/common/NotificationController.h"

NotificationView::NotificationView(NotifyCode kind) : code(kind) {
    setTexture(ChessFile::getResourcePath("ui/tanhao.png", false, kGlobalResource));
}

NotificationView::~NotificationView() {
    std::erase(NotificationController::views(), this);
}
