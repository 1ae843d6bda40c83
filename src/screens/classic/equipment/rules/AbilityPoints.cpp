/*
 * Spreads a general's free points over five abilities, HP and MP, in one of two ways chosen by
 * atOnce_. With it set, plus and minus pass each point straight to write, and confirm just forgets
 * the tally; without it they change allotted_ alone, and confirm writes the sums. A general has to
 * be given to start first: until then remaining() is 0 and plus allots nothing, which keeps write
 * away from a null pointer.
 */
#include "screens/classic/equipment/rules/AbilityPoints.h"

#include <numeric>

#include "data/ModConst.h"
#include "state/HistoryActor.h"

namespace {

using Actor = HistoryActor;
using Setter = void (Actor::*)(int, int);

// The three tables share the order of the first five entries of Value, because write passes a
// Value as the index; kHp and kMp have no entry here.
constexpr Setter kBase[] = {&Actor::SetBasepower, &Actor::SetBaseIntellegence, &Actor::SetBaseDefence,
                            &Actor::SetBaseExplosion, &Actor::SetBaseFortune};
constexpr Setter kCurrent[] = {&Actor::SetCurpower, &Actor::SetCurIntellegence, &Actor::SetCurDefence,
                               &Actor::SetCurExplosion, &Actor::SetCurFortune};
constexpr Setter kExtra[] = {&Actor::SetExtraPower, &Actor::SetExtraIntellegence, &Actor::SetExtraDefence,
                             &Actor::SetExtraExplosion, &Actor::SetExtraFortune};

}  // namespace

void raiseBaseAbility(HistoryActor& general, int index, int amount) {
    (general.*kBase[index])(-1, amount);
}

void raiseCurrentAbility(HistoryActor& general, int index, int amount) {
    (general.*kCurrent[index])(-1, amount);
}

void raiseExtraAbility(HistoryActor& general, int index, int amount) {
    (general.*kExtra[index])(-1, amount);
}

int baseAbilityStep() {
    return modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
}

void AbilityPoints::start(HistoryActor* general) {
    general_ = general;
    allotted_ = {};
}

void AbilityPoints::plus(Value value) {
    if (remaining() <= 0) return;
    ++allotted_[value];
    if (atOnce_) write(value, 1);
}

void AbilityPoints::minus(Value value) {
    if (allotted_[value] == 0) return;
    --allotted_[value];
    if (atOnce_) write(value, -1);
}

void AbilityPoints::confirm() {
    // Points written at once are already in the general, so the loop is skipped for them; writing
    // them again would count them twice.
    for (int value = 0; value < kValueCount && !atOnce_; ++value)
        if (allotted_[value] != 0) write(static_cast<Value>(value), allotted_[value]);
    allotted_ = {};
}

int AbilityPoints::allottedInAll() const {
    return std::reduce(allotted_.begin(), allotted_.end());
}

int AbilityPoints::remaining() const {
    // With 10 free points and 3 allotted, 7 remain: either assignedPoints has already dropped to
    // 7, or it still holds 10 and the pending 3 are taken off here.
    return general_ ? general_->assignedPoints - (atOnce_ ? 0 : allottedInAll()) : 0;
}

int64_t AbilityPoints::shown(Value value) const {
    if (!general_) return 0;
    const int pending = atOnce_ ? 0 : allotted_[value];
    if (value == kHp) return general_->getTotalHP() + pending;
    if (value == kMp) return general_->getTotalMP() + pending;
    return general_->baseAbility(value) * baseAbilityStep() + pending;
}

void AbilityPoints::write(Value value, int points) {
    general_->assignedPoints -= points;
    if (value == kHp) {
        general_->SetBaseHp(general_->GetBaseHp() + points);
        general_->SetCurHp(general_->GetCurHp() + points);
    } else if (value == kMp) {
        general_->SetBaseMp(general_->GetBaseMp() + points);
        general_->SetCurMp(general_->GetCurMp() + points);
    } else {
        raiseBaseAbility(*general_, value, points);
        if (!atOnce_) raiseCurrentAbility(*general_, value, points);
    }
}
