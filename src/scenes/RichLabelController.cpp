/*
 * Front door to one dialogue view that lives for the whole run: getInstance makes it on first use,
 * and the setInfo overloads bring different argument lists down to the view's single setInfo.
 * `control` gets no further than here, and what an overload lacks is filled in with neutral
 * values. Filling the view does not put it on screen; that takes addToParent of the base class.
 */
#include "scenes/RichLabelController.h"

#include "platform/engine/base/Immortal.h"
#include "scenes/dialogue/RichLabelViewImp.h"

RichLabelController* RichLabelController::getInstance() {
    RichLabelController& instance = engine::immortal<RichLabelController>();
    if (!instance.view) instance.init();
    return &instance;
}

bool RichLabelController::init() {
    BaseController::init();
    viewNode = view = RichLabelViewImp::create();
    view->retain();  // for the whole run
    return true;
}

void RichLabelController::setInfo(const std::string& text, int control, int kind) {
    setInfo(text, control, -1, kind);
}

void RichLabelController::setInfo(const std::string& text, int control, int speaker, int kind) {
    // The literal 0 is an int and so picks the `rightSide` overload; a bool there would pick
    // `atViewCentre`.
    setInfo(text, control, speaker, kind, 0);
}

void RichLabelController::setInfo(const std::string& text, int, int speaker, int kind, int rightSide) {
    view->setInfo(text, kind, speaker, rightSide, false, false, false);
}

void RichLabelController::setInfo(const std::string& text, int, int speaker, int kind, bool atViewCentre) {
    view->setInfo(text, kind, speaker, 0, atViewCentre, false, false);
}

void RichLabelController::setInfo(const std::string& text, int, int kind, bool newFormat, int speaker, bool wholeList) {
    view->setInfo(text, kind, speaker, 0, false, newFormat, wholeList);
}

void RichLabelController::setDelay(int delay) {
    view->setDelay(delay);
}

void RichLabelController::press() {
    view->press();
}

void RichLabelController::hide() {
    view->hide();
}
