/*
 * Looks up a special skill's row, spid - 1, afresh in each getter; only the display flag is
 * copied, once, at construction.
 */
#include "state/general/ActorSpid.h"

#include "data/ChessData.h"

ActorSpid::ActorSpid(int spid, SpidSource source)
    : spid(spid), source(source), display(qvData->dicSpid[spid - 1].display > 0) {}

int ActorSpid::getTexture() const {
    return qvData->dicSpid[spid - 1].imgid;
}

std::string ActorSpid::getName() const {
    return qvData->dicSpid[spid - 1].spname;
}

std::string ActorSpid::getInfo() const {
    return qvData->dicSpid[spid - 1].info;
}
