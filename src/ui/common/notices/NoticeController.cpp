/*
 * Opens the notice board through the shared panel controller, with its own z-order and a fresh
 * parent after each closing.
 */
#include "ui/common/notices/NoticeController.h"

#include "platform/engine/base/Immortal.h"
#include "ui/common/NotificationController.h"

namespace {

constexpr int kZOrder = 70;

}  // namespace

NoticeController::NoticeController() : DropPanelController(NoticeView::create(), kZOrder) {}

NoticeController* NoticeController::getInstance() {
    return &engine::immortal<NoticeController>();
}

void NoticeController::sendHttpGetNotice() {
    noticeView().setNotice(NotificationController::publicNoticeUrl());
}

void NoticeController::show(bool visible) {
    DropPanelController::show(visible);
    // addParent ignores calls while this is set.
    if (!visible) isAdded = false;
}
