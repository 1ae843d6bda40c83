/*
 * Toggles one masked notice: a call that matches the current state does nothing, and btnExit
 * closes through show(false).
 */
#include "ui/account/cloud/slots/StroeWarningController.h"

namespace {

constexpr int kZOrder = 60;

}  // namespace

void StroeWarningController::show(bool visible) {
    if (visible == isOpen()) return;
    if (!visible) return close();
    openLayout("qv_BaoCun_Tishi.csb", {.zOrder = kZOrder, .mask = true, .backKey = false});
    bindSilentClick(part("btnExit"), [this] { show(false); });
}
