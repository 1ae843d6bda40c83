/*
 * Both init and show(true) prompt, so calling the two in a row tells the player twice; init also
 * returns false.
 */
#include "ui/generals/CharactorTrainView.h"

#include "unbuilt/Unbuilt.h"

CharactorTrainView* CharactorTrainView::getInstance() {
    static CharactorTrainView instance;
    return &instance;
}

bool CharactorTrainView::init() {
    unbuilt::screen("CharactorTrainView");
    return false;
}

void CharactorTrainView::show(bool visible) {
    if (visible) unbuilt::screen("CharactorTrainView");
}
