// The chance and the damage that the player is shown before a blow, against what the blows of the sample's battles do.
#include <cmath>
#include <optional>

#include "battle/BattleActor.h"
#include "battle/ai/BattleAI.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/view/MapView.h"
#include "battle/whole/ScriptedBattle.h"
#include "platform/engine/system/FileUtils.h"

using namespace support::sample;

namespace {

class ShownOdds : public ScriptedBattle {
protected:
    /// The sample's own battle scene, begun with the whole company and its talks read.
    void beginSampleBattle(int scene) {
        const auto file = support::sourceDir() / fmt::format("assets/sample/scenes/S_{:02}.scene", scene);
        const auto text = engine::FileUtils::readText(file);
        ASSERT_TRUE(text) << file;
        putScene('S', 0, *text);
        startNewGame();
        history->setSetting(Setting::ManualPaging, 0);
        for (const int row : {kAren, kBrisa, kCorwen, kIlvane, kMaeli, kDunmarr, kTovik}) {
            history->ArmyCome(row, 0, false);
            history->AddBattleOwn(row);
        }
        chess().battleMode = false;
        chess().open<BattleScreen>();
        play("until \"awaits orders\" include " + (support::sourceDir() / "tests/play/steps/read.play").string());
    }

    /// A free cell from which the attacker reaches the target.
    static std::optional<DPoint> standingFor(HistoryActor& attacker, const HistoryActor& target) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = target.x + dx, y = target.y + dy;
                if (x < 0 || y < 0 || x >= history->map_width || y >= history->map_height) continue;
                if (history->FindActorPositionWithHide(x, y) && (x != attacker.x || y != attacker.y)) continue;
                if (history->inAttackArea(&attacker, &target, x, y)) return DPoint{x, y};
            }
        return std::nullopt;
    }

    struct Tally {
        int blows = 0, hits = 0, outOfRange = 0, secondOutOfRange = 0;
        double expected = 0, variance = 0;
    };

    /// Shows the attack as the target choice does and resolves it as the blow is struck, again and again.
    static Tally strike(HistoryActor& attacker, HistoryActor& target, DPoint from, int blows) {
        BattleAI& ai = controller().ai;
        const BattleActor* view = BattleControler::getBattleActor(target.actorId);
        Tally tally;
        for (int i = 0; i < blows; ++i) {
            ai.actor = &attacker;
            ai.attackType = AttackType::Normal;
            ai.curGain = ai.GetAttackGain(from.x, from.y, target.x, target.y, &attacker, true);
            const double shown = view->hitPercent / 100.0;
            const auto [least, most] = mapview::lossRange(-view->previewHp, view->previewVaries);
            const auto [secondLeast, secondMost] = mapview::lossRange(-view->previewSecondHp, view->previewVaries);
            EXPECT_EQ(view->doubleStrikePercent, BattleAI::doubleStrikeChance(&attacker, &target));
            ai.GenerateRealGain();
            const ActionSingleGain& blow = ai.curGain->gains[0];
            ++tally.blows;
            tally.expected += shown;
            tally.variance += shown * (1 - shown);
            // A deadly blow takes half as much again; no blow takes more HP than are left.
            const int64_t hp = target.GetCurHp();
            const auto outOf = [hp](const ActionSingleGain& struck, int64_t low, int64_t high) {
                const int64_t dealt = -struck.hpChange;
                return struck.hitChance == 100 && !struck.criticalHit &&
                       (dealt < std::min(low, hp) || dealt > std::min(high, hp));
            };
            if (blow.hitChance == 100) ++tally.hits;
            if (outOf(blow, least, most)) ++tally.outOfRange;

            // The second blow of a double strike, struck as the attack's follow-up strikes it.
            ai.attackType = AttackType::Double;
            ai.curGain = ai.GetAttackGain(from.x, from.y, target.x, target.y, &attacker, false);
            ai.GenerateRealGain();
            if (outOf(ai.curGain->gains[0], secondLeast, secondMost)) ++tally.secondOutOfRange;
        }
        return tally;
    }
};

/// Every general that can reach an opponent strikes it a thousand times. The hits keep within four standard deviations
/// of the binomial of the chances shown, about 4 points either way of a chance of 70 %, and each hit that is not deadly
/// takes HP within the range shown, the second blow of a double strike within the range shown for it.
TEST_F(ShownOdds, TheShownChanceAndDamageHoldOverTheSamplesBattles) {
    constexpr int kBlows = 1000;
    constexpr double kDeviations = 4;
    int pairs = 0;
    for (const int scene : {0, 1, 2}) {
        beginSampleBattle(scene);
        for (HistoryActor* attacker : history->battleActors()) {
            for (HistoryActor* target : history->battleActors()) {
                const bool opposed = (attacker->side == Side::Enemy) != (target->side == Side::Enemy);
                if (!opposed || attacker->battleState != Presence::OnField || target->battleState != Presence::OnField)
                    continue;
                const auto from = standingFor(*attacker, *target);
                if (!from) continue;
                const Tally tally = strike(*attacker, *target, *from, kBlows);
                const double bound = kDeviations * std::sqrt(tally.variance) + 1;
                EXPECT_NEAR(tally.hits, tally.expected, bound)
                    << "scene " << scene << ": " << attacker->actorId << " at " << target->actorId;
                EXPECT_EQ(tally.outOfRange, 0)
                    << "scene " << scene << ": " << attacker->actorId << " at " << target->actorId;
                EXPECT_EQ(tally.secondOutOfRange, 0) << "scene " << scene << ": " << attacker->actorId << " at "
                                                     << target->actorId << ", the second blow";
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 100);
}

// Every general that an opponent may strike from a cell within its reach answers it there a few hundred times: the
// counters land about as often as the target choice shows, and each one that is not deadly takes HP within the range
// that it shows.
TEST_F(ShownOdds, TheShownCounterHoldsOverTheSamplesBattles) {
    constexpr int kCounters = 300;
    constexpr double kDeviations = 4;
    int pairs = 0;
    for (const int scene : {0, 1, 2}) {
        beginSampleBattle(scene);
        BattleAI& ai = controller().ai;
        for (HistoryActor* attacker : history->battleActors()) {
            for (HistoryActor* counterer : history->battleActors()) {
                const bool opposed = (attacker->side == Side::Enemy) != (counterer->side == Side::Enemy);
                if (!opposed || attacker->battleState != Presence::OnField ||
                    counterer->battleState != Presence::OnField)
                    continue;
                const auto from = standingFor(*attacker, *counterer);
                if (!from || !candidates::mayCounter(attacker, counterer) || !counterer->inAttackArea(from->x, from->y))
                    continue;
                const DPoint home{attacker->x, attacker->y};
                attacker->x = static_cast<uint16_t>(from->x);
                attacker->y = static_cast<uint16_t>(from->y);
                const BattleActor* view = BattleControler::getBattleActor(counterer->actorId);
                ASSERT_NE(view, nullptr);
                const int64_t hp = attacker->GetCurHp();
                int hits = 0, outOfRange = 0;
                double expected = 0, variance = 0;
                for (int i = 0; i < kCounters; ++i) {
                    BattleControler::ClearGain();
                    ai.actor = attacker;
                    ai.previewCounter(*counterer);
                    ASSERT_GT(view->counterPercent, 0) << counterer->actorId << " at " << attacker->actorId;
                    const double shown = view->counterPercent / 100.0;
                    const auto [least, most] = mapview::lossRange(-view->previewCounterHp, true);
                    ai.chainBonus = counterer->effects.seid110Value;
                    // Struck as the counter's follow-up strikes it.
                    ai.actor = counterer;
                    ai.attackType = AttackType::Counter;
                    ai.curGain =
                        ai.GetAttackGain(counterer->x, counterer->y, attacker->x, attacker->y, counterer, false);
                    ASSERT_FALSE(ai.curGain->gains.empty()) << counterer->actorId << " at " << attacker->actorId;
                    ai.GenerateRealGain();
                    ASSERT_TRUE(ai.curGain && !ai.curGain->gains.empty());
                    const ActionSingleGain& blow = ai.curGain->gains[0];
                    expected += shown;
                    variance += shown * (1 - shown);
                    if (blow.hitChance != 100) continue;
                    ++hits;
                    const int64_t dealt = -blow.hpChange;
                    if (!blow.criticalHit && (dealt < std::min(least, hp) || dealt > std::min(most, hp))) ++outOfRange;
                }
                ai.chainBonus = 0;
                attacker->x = static_cast<uint16_t>(home.x);
                attacker->y = static_cast<uint16_t>(home.y);
                EXPECT_NEAR(hits, expected, kDeviations * std::sqrt(variance) + 1)
                    << "scene " << scene << ": " << counterer->actorId << " at " << attacker->actorId;
                EXPECT_EQ(outOfRange, 0) << "scene " << scene << ": " << counterer->actorId << " at "
                                         << attacker->actorId;
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 50);
}

// Maeli heals each hurt comrade again and again with every healing strategy of the sample: what each cast gives back
// keeps within the figure shown over the comrade, whom it never takes past full HP.
TEST_F(ShownOdds, TheShownHealHoldsForTheSamplesHealingStrategies) {
    constexpr int kCasts = 300, kMend = 5, kRenewal = 6;
    beginSampleBattle(0);
    HistoryActor& healer = *history->actor(kMaeli);
    BattleAI& ai = controller().ai;
    int casts = 0;
    for (const int row : {kMend, kRenewal}) {
        SkillAttr* skill = qvData->dicSkill.find(row);
        for (HistoryActor* comrade : history->battleActors()) {
            if (comrade->side != Side::Own || comrade->battleState != Presence::OnField) continue;
            for (const int64_t missing : {int64_t{1}, int64_t{20}, comrade->getTotalHP() / 2}) {
                const BattleActor* view = BattleControler::getBattleActor(comrade->actorId);
                for (int i = 0; i < kCasts; ++i) {
                    comrade->SetCurHp(comrade->getTotalHP() - missing);
                    healer.SetCurMp(healer.getTotalMP());
                    ai.actor = &healer;
                    ai.curGain = ai.GetSkillGain(skill, healer.x, healer.y, comrade->x, comrade->y);
                    ASSERT_TRUE(ai.curGain && ai.curGain->affects(comrade)) << skill->name;
                    const auto [least, most] = mapview::healRange(view->previewHp, missing, view->previewVaries);
                    ai.GenerateRealGain();
                    for (const ActionSingleGain& heal : ai.curGain->gains) {
                        if (heal.general != comrade || heal.hitChance != 100) continue;
                        EXPECT_TRUE(heal.hpChange >= least && heal.hpChange <= most)
                            << skill->name << " on " << comrade->actorId << " missing " << missing << ": "
                            << heal.hpChange << " against " << least << "~" << most;
                        ++casts;
                    }
                }
            }
        }
    }
    EXPECT_GT(casts, kCasts * 6);
}

}  // namespace
