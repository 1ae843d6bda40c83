/*
 * Prompts on every getInstance call, not just when the static is built.
 */
#include "ui/generals/CharactorDetailsView.h"

#include "unbuilt/Unbuilt.h"

CharactorDetailsView* CharactorDetailsView::getInstance() {
    unbuilt::screen("CharactorDetailsView");
    static CharactorDetailsView instance;
    return &instance;
}
