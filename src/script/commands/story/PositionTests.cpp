// Where generals stand, and whom the player clicked.
#include <algorithm>
#include <cstdlib>

#include "scenes/RedeScreen.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/story/StoryCommands.h"
#include "script/format/StoryParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

// Relies on the group codes being consecutive, from kAnyUnit up to kSelectedUnit.
bool isGroup(int who) {
    return who >= kAnyUnit && who <= kSelectedUnit;
}

bool answersTo(const HistoryActor* actor, int who) {
    // An empty cell matches nobody, not even kAnyUnit.
    if (!actor) return false;
    if (actor->actorId == who) return true;
    switch (who) {
        case kAnyUnit: return true;
        case kOwnOrFriend: return actor->side == Side::Own || actor->side == Side::Friend;
        case kEnemyUnit: return actor->side == Side::Enemy;
        // The current general counts only while he is on the player's own side.
        case kSelectedUnit: return actor == history->cur_actor && actor->side == Side::Own;
        default: return false;
    }
}

class ScriptTestActorPos : public Command<ScriptCode::TestActorPos, params::TestActorPos> {
public:
    int HandleScript() override { return conclude(answersTo(history->FindActorPosition(x, y), generalId(general))); }
};

class ScriptTestActorArea : public Command<ScriptCode::TestActorArea, params::TestActorArea> {
public:
    int HandleScript() override {
        const int who = generalId(general);
        // Both borders belong to the area: x1 = 2 and x2 = 4 cover columns 2, 3 and 4. The cell is
        // looked up again, so what counts is the general the map reports there.
        return conclude(std::ranges::any_of(history->battleActors(), [&](const HistoryActor* actor) {
            return actor->x >= x1 && actor->x <= x2 && actor->y >= y1 && actor->y <= y2 &&
                   answersTo(history->FindActorPosition(actor->x, actor->y), who);
        }));
    }
};

/// Unlike the other tests it leaves the test stack alone.
class ScriptTestActorClicked : public Command<ScriptCode::TestActorClicked, params::General> {
public:
    int HandleRScript(RedeScreen* screen) override {
        // Fails both when nobody was clicked and when it was someone else.
        if (!screen->clickedActor || screen->clickedActor->actorId != generalId(general)) return kFailed;
        // On a free move a matching click is used up, so it cannot match a second time; otherwise
        // later tests can still see it.
        if (history->free_move != 0) screen->clickedActor = nullptr;
        return kDone;
    }
};

class ScriptTestActorBorder : public Command<ScriptCode::TestActorBorder, params::TestActorBorder> {
public:
    int HandleScript() override {
        // The second group is gathered once and compared with each member of the first.
        const auto others = members(generalId(second));
        return conclude(std::ranges::any_of(members(generalId(first)),
                                            [&](HistoryActor* one) { return testBorder2(*one, others); }));
    }

private:
    static std::vector<HistoryActor*> members(int who) {
        // A single id or the selected unit yields at most one general. If he is missing the list
        // is empty and the test comes out false.
        if (!isGroup(who) || who == kSelectedUnit) {
            HistoryActor* actor = isGroup(who) ? history->cur_actor : history->actor(who);
            return actor ? std::vector{actor} : std::vector<HistoryActor*>{};
        }
        if (who == kEnemyUnit) return history->battle_enemy.items();
        auto all = history->battleActors();
        // Cuts the enemies off the end, which is right only while battleActors lists them last: 12
        // generals with 4 enemies leave the first 8.
        if (who == kOwnOrFriend) all.resize(all.size() - history->battle_enemy.size());
        return all;
    }

    bool testBorder2(HistoryActor& one, const std::vector<HistoryActor*>& others) const {
        return std::ranges::any_of(others, [&](HistoryActor* other) { return testBorder(one, *other); });
    }

    /// Mode 0 also wants one of them able to strike the other.
    bool testBorder(HistoryActor& a, HistoryActor& b) const {
        // Anyone not off the field and with hit points left can take part.
        const auto stands = [](const HistoryActor& actor) {
            return actor.battleState != Presence::OffField && actor.GetCurHp() > 0;
        };
        // Groups may overlap, so a general must not count as his own neighbour. Diagonal cells do
        // border: (3,3) touches (4,4) but not (5,3).
        if (&a == &b || !stands(a) || !stands(b) || std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1) return false;
        // With a nonzero mode being adjacent is enough; in mode 0 a strike in either direction
        // will do.
        return borderMode != 0 || a.inAttackArea_PK(b.x, b.y) || b.inAttackArea_PK(a.x, a.y);
    }
};

}  // namespace

void addPositionTests(CommandRegistry& registry) {
    registry.add<ScriptTestActorPos, ScriptTestActorArea, ScriptTestActorClicked, ScriptTestActorBorder>();
}
