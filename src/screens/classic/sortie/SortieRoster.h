#pragma once

#include <set>
#include <vector>

class HistoryActor;
struct TowerStageData;

/// Who may, must and will go into the coming battle: the rules behind both sortie screens.
class SortieRoster {
public:
    enum class Order { Attack, Defence, Level, BattleValue };
    enum class Strength { Enough, FarTooWeak, TooWeak };
    using Generals = std::vector<HistoryActor*>;

    /// Nobody is offered.
    SortieRoster() = default;
    /// From the army and the scene's limits. Only the newer screen knows the tower's.
    static SortieRoster fromGame(bool heedTower);
    /// For a stage that names who may go, who must and how many; the dispatch limits apply as in a sortie.
    SortieRoster(Generals offered, const Generals& forced, int maxCount, int minCount);

    /// In the order shown.
    const Generals& offered() const { return offered_; }
    const Generals& forced() const { return forced_; }
    /// The forced, then the chosen in the order of choosing.
    Generals party() const;
    int partySize() const { return static_cast<int>(forced_.size() + chosen_.size()); }

    bool isForced(const HistoryActor* general) const;
    bool isChosen(const HistoryActor* general) const;
    /// Offered, but not yet allowed at this point of the story.
    bool isBarred(const HistoryActor* general) const;
    bool isLocked(const HistoryActor* general) const { return isForced(general) || isBarred(general); }
    /// Never without a seat: a scene that names none, such as a hub whose menu offers the sortie, has no battle.
    bool canStart() const { return maxCount > 0 && partySize() >= minCount; }
    /// The scene, or the tower's floor, names seats for its battle. One that names none has no battle to go into.
    static bool sceneHasSeats();

    /// The party as far as the seats go.
    Generals seated() const;

    /// Chooses the general or lets him off, with its sound. False when he is locked or the seats are full.
    bool toggle(HistoryActor* general);
    /// Chooses again, silently, those of an earlier choice who may still go, as far as the seats go.
    void keepChosen(const Generals& earlier);
    /// The highest first; equals keep their order.
    void sortActorList(Order order);
    void restoreArmyOrder() { offered_ = armyOrder_; }

    /// The party's battle value per seat, empty seats included.
    int getPjBattleValueState() const;
    static int requiredBattleValue();
    Strength getBattleValueState() const;
    /// Against a stage's own demand, whether or not the battle-value lines show.
    Strength strengthAgainst(int required) const;

    /// The floor being prepared; null outside a tower.
    static const TowerStageData* towerFloor();
    /// How often each general may fight in the tower being prepared; negative when there is no limit.
    static int towerUseLimit();
    static int towerUsesLeft(const HistoryActor& general);
    static bool isUsedUp(const HistoryActor& general) { return towerUseLimit() >= 0 && towerUsesLeft(general) < 1; }

    /// Makes the party the battle's own side and tells the story scene to go on into the battle.
    void commit() const;

    int minCount = 0;
    int maxCount = 0;  ///< The seats.

private:
    void force(int actorId);
    void applyDispatchLimits();

    Generals armyOrder_, offered_, forced_, chosen_;
    std::set<int> dispatchLimited_;
};
