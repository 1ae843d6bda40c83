#pragma once

#include <vector>

#include "state/general/ActorCodes.h"

class HistoryActor;
class HistoryGood;
struct HeroSkin;

/// Works out afresh everything that a general's equipment, job, skills, skins and surroundings give it.
class EffectRebuild {
public:
    static void run(HistoryActor& actor, bool withTerrain);
    /// For an effect that changes another general: rebuilds it once the rebuild in progress has ended, or now when
    /// there is none.
    static void request(HistoryActor& actor);
    /// Whether an opponent of the general may cast an aura that blocks effect types. False only while the general's
    /// own rebuild runs and none of its opponents casts one: a rebuild changes no general's auras but its own.
    static bool opponentsMayBlock(const HistoryActor& target);

    /// Rebuilds of many generals in a row. While one lasts, the generals that cast an aura that blocks effect types
    /// are found once rather than before each rebuild: nothing else changes a general's auras meanwhile.
    class Pass {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        bool outermost_;
    };

private:
    explicit EffectRebuild(HistoryActor& actor) : actor_(actor) {}

    void rebuild(bool withTerrain);
    void noteSurroundings(bool withTerrain);
    void collectSuitLevelBonuses();
    void applyAccessories(const HistoryGood& item, SEID_TYPE source);
    void applyAssistItem();
    void computeLevelBonuses();
    void applyGradedEffects(const HistoryGood& item, SEID_TYPE source);
    void applyConsumedItems();
    void applyTemporaryEffects();
    void applySkinsAndCodex();
    int timesSkinCounts(const HeroSkin& skin) const;
    void addItemAttribute(const HistoryGood& item);
    void applySpecialSkills();
    void applyConditionalEffects();
    void applyStageEffects();
    void report() const;
    void fitPointsToMaxima();

    void apply(int seid, SEID_TYPE source, int level = 1);
    void applyAll(const std::vector<int>& seids, SEID_TYPE source, int level = 1);
    void applyAllButLevelBonuses(const std::vector<int>& seids, SEID_TYPE source, int level = 1);
    void collectLevelBonuses(const std::vector<int>& seids);

    HistoryActor& actor_;
    std::vector<int> levelBonuses_;  ///< effects that lend levels to the weapon and the coat
};
