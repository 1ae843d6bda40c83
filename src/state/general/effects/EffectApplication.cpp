/*
 * Carries one effect from its table row into a general. run turns away unknown and blocked
 * effects, then offers the rest to the families in turn until one accepts, and logs the effect
 * unless a family cleared logged_. applyNamed nests a further application, linked to this one by
 * cause_.
 */
#include "state/general/effects/EffectApplication.h"

#include <string>

#include "data/ChessData.h"
#include "net/CommonFunc.h"
#include "state/History.h"
#include "state/HistoryActor.h"

Effect effectType(int seid) {
    return static_cast<Effect>(qvData->dicSeid.rowOrEmpty(seid).type);
}

// row_ is set before type_ and v_, which read it. For an unknown id they come from the empty row,
// so run can still report it.
EffectApplication::EffectApplication(HistoryActor& actor, int seid, SEID_TYPE source, int level,
                                     const EffectApplication* cause)
    : actor_(actor),
      seid_(seid),
      source_(source),
      level_(level),
      cause_(cause),
      row_(qvData->dicSeid.row(seid)),
      type_(static_cast<Effect>((row_ ? *row_ : qvData->dicSeid.rowOrEmpty(seid)).type)),
      v_((row_ ? *row_ : qvData->dicSeid.rowOrEmpty(seid)).special_effe) {}

void EffectApplication::run() {
    // Looked up once: an effect that the table lacks, or a negative id, is reported.
    if (seid_ < 0 || !row_) {
        CommonFunc::SeidOverRangeError(seid_, actor_.actorId);
        return;
    }
    if (isBlocked()) return;

    using Self = EffectApplication;
    for (auto family : {&Self::addAbilityBonus, &Self::fillSingleSlot, &Self::fillSlotGroup, &Self::castRangeEffect,
                        &Self::keepRecord, &Self::keepInContainer, &Self::followLink, &Self::setFlag}) {
        if ((this->*family)()) break;
    }

    if (logged_ && history->msg_value_d == 1) {
        actor_.appliedSeidLog.push_back(std::to_string(seid_));
        actor_.appliedSeidTypeLog.push_back(std::to_string(static_cast<int>(type_)));
    }
}

bool EffectApplication::isBlocked() const {
    const int type = static_cast<int>(type_);
    if (actor_.checkSeidIsReplaced(seid_, SeidReplacement::kEffects) || actor_.checkSeidIsConditioned(seid_))
        return true;
    if (actor_.checkSeidIsInvalid(type) || actor_.checkSeidIsInvalid2(type)) return true;
    // The stage's ban list binds the Own side alone, and only in battle.
    return history->inBattle() && actor_.side == Side::Own &&
           qvData->dicGk[history->game_scene].ban_type.contains(type);
}

bool EffectApplication::applyNamed(int seid, SEID_TYPE source, int level) const {
    // If 10 names 20 and 20 names 10, the walk from 20 meets 10 and refuses. Only the chain of
    // causes is searched, so two effects may each name the same third.
    for (const EffectApplication* link = this; link; link = link->cause_) {
        if (link->seid_ == seid) return false;
    }
    EffectApplication(actor_, seid, source, level, this).run();
    return true;
}
