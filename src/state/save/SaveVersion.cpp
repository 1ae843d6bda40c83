/*
 * Answers the version questions that also depend on the game path, so funConst must be set first.
 */
#include "state/save/SaveVersion.h"

#include "data/FunctionConst.h"

bool SaveVersion::isPavrudLayout(int version) {
    return version <= LastPavrudLayout && funConst->GamePath == "pavrud";
}

bool SaveVersion::hasWideHp(int version) {
    return version >= (funConst->GamePath == "tomvel" ? WideHpInTomvel : WideHp);
}
