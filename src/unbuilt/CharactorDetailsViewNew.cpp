/*
 * The prompt comes from getInstance itself, ahead of the static, so each fetch repeats it.
 */
#include "ui/generals/CharactorDetailsViewNew.h"

#include "unbuilt/Unbuilt.h"

CharactorDetailsViewNew* CharactorDetailsViewNew::getInstance() {
    unbuilt::screen("CharactorDetailsViewNew");
    static CharactorDetailsViewNew instance;
    return &instance;
}
