// Who looks at whom when the player talks to a general.
#include <algorithm>
#include <cstdlib>

#include "data/ModConst.h"
#include "script/commands/story/ScriptActorTalk.h"
#include "script/commands/story/StoryCommands.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

constexpr int kNobody = -1, kLeadGeneral = 0;

// Relies on the clockwise order of Facing: left (3) gives 5 % 4 = 1, right. The facing must not be
// negative.
int opposite(int facing) {
    return (facing + 2) % 4;
}

void turnFromProfile(HistoryActor& general) {
    if (general.direction == kFaceLeft || general.direction == kFaceRight) general.direction = kFaceDown;
}

// Within 4 units on one axis the two count as standing in line. A general who stands diagonally
// keeps its direction.
void lookAtNearby(HistoryActor& general, const HistoryActor& other) {
    constexpr int kSameLine = 4;
    const int dx = general.x - other.x, dy = general.y - other.y;
    if (std::abs(dx) <= kSameLine) {
        if (dy != 0) general.direction = dy > 0 ? kFaceUp : kFaceDown;
    } else if (std::abs(dy) <= kSameLine) {
        general.direction = dx > 0 ? kFaceLeft : kFaceRight;
    }
}

/// The span of the generals on stage along one axis.
struct Extent {
    // There must be somebody on stage, as the minimum of an empty range is undefined;
    // ChiefCommander checks this first.
    explicit Extent(uint16_t HistoryActor::*member) : axis(member) {
        low = std::ranges::min(history->rede_actors, {}, axis)->*axis;
        high = std::ranges::max(history->rede_actors, {}, axis)->*axis;
    }
    bool aloneAtAnEnd(const HistoryActor& general) const {
        const int at = general.*axis;
        return (at == low || at == high) && std::ranges::count(history->rede_actors, at, axis) == 1;
    }

    uint16_t HistoryActor::*axis;
    int low = 0, high = 0;
};

}  // namespace

int ChiefCommander() {
    if (history->rede_actors.empty()) return kNobody;
    const Extent columns(&HistoryActor::x), rows(&HistoryActor::y);
    int chief = kNobody;
    for (const HistoryActor* general : history->rede_actors) {
        // A head is alone in the first or last row and strictly between the outer columns: (50,
        // 10) before two ranks at x 20 and 80. A flank is alone in an outer column while the rows
        // differ.
        const bool heads = rows.aloneAtAnEnd(*general) && columns.low < general->x && general->x < columns.high;
        const bool flanks = columns.aloneAtAnEnd(*general) && rows.low < rows.high;
        // Several generals can qualify; the lowest id wins, whatever the order of the list.
        if ((heads || flanks) && (chief == kNobody || general->actorId < chief)) chief = general->actorId;
    }
    return chief;
}

// True means that the general is present, the reverse of what the name suggests.
bool Actor_zero_hide() {
    return history->FindRedeActor(kLeadGeneral) != nullptr;
}

void ScriptActorTalk::setRedeActorDirection(int actorId, int facing) {
    if (HistoryActor* general = history->FindRedeActor(actorId)) general->direction = static_cast<int16_t>(facing);
}

void ScriptActorTalk::faceForTalk(HistoryActor& clicked) {
    if (!modConst->EDITION_SECTION_MODE) return turnFromProfile(clicked);
    const int chief = ChiefCommander();
    const HistoryActor* partner = history->actor(Actor_zero_hide() ? kLeadGeneral : chief);
    if (!partner) return turnFromProfile(clicked);

    // The chief keeps its own direction. For others a sideways distance decides before a vertical
    // one, and a general on the same spot looks down.
    if (chief != clicked.actorId) {
        const int dx = clicked.x - partner->x, dy = clicked.y - partner->y;
        clicked.direction = dx > 0 ? kFaceLeft : dx < 0 ? kFaceRight : dy > 0 ? kFaceUp : kFaceDown;
    }
    // The partner mirrors the final direction, but only a value from 0 to 3 has an opposite.
    if (clicked.direction >= kFaceUp && clicked.direction <= kFaceLeft)
        setRedeActorDirection(partner->actorId, opposite(clicked.direction));
    // Without a chief, standing nearly in line overrides the sideways choice: 3 to the right of
    // the partner and 40 below, left becomes up.
    if (chief == kNobody) lookAtNearby(clicked, *partner);
}
