// The computer against itself, with armies, skills and special effects that nobody designed. QVGAME_BATTLES sets how
// many battles, and QVGAME_FIRST_BATTLE the seed of the first.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <set>

#include "battle/whole/ScriptedBattle.h"
#include "data/codes/Effect.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Random.h"

namespace {

constexpr int kRounds = 4, kTicksPerRound = 40000;
constexpr int kOwn = 4, kFriends = 2, kEnemies = 6;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

class Endurance : public ScriptedBattle {
protected:
    int roll(int least, int most) { return least + static_cast<int>(dice() % (most - least + 1)); }

    /// Percentages, counts, areas, and the codes of skill types, classes, states and abilities.
    int anyValue() {
        constexpr std::pair<int, int> kRanges[] = {{100, 100}, {10, 90},   {0, 3},     {1, 5},
                                                   {1, 15},    {901, 906}, {921, 937}, {951, 957}};
        const auto [least, most] = kRanges[roll(0, std::ssize(kRanges) - 1)];
        return roll(least, most);
    }

    void giveAnyEffect(int row) {
        constexpr std::pair<int, int> kTypes[] = {{101, 119}, {101, 187}, {270, 312},
                                                  {351, 598}, {351, 598}, {351, 598}};
        const auto [least, most] = kTypes[roll(0, std::ssize(kTypes) - 1)];
        const int type = roll(least, most);
        if (type == static_cast<int>(Effect::NeverFinishes)) return;
        NumberList values;
        for (int count = roll(1, 7); count > 0; --count) values.push_back(anyValue());
        story += fmt::format("general {} has type {}: {}\n", row, type, fmt::join(values, ","));
        giveEffect(row, type, std::move(values));
    }

    void scrambleSkills() {
        for (SkillAttr& skill : qvData->dicSkill) {
            if (roll(0, 1) == 0) continue;
            skill.seid = roll(0, SkillKind::SummonGeneral);
            skill.object = roll(0, 3) == 0 ? roll(0, SkillTarget::FriendsAtCell) : skill.object;
            skill.hurt_num = roll(0, 1) ? roll(1, qvData->dicHero.size()) : skill.hurt_num;
            skill.mpid = roll(0, qvData->mpSe.size() - 1);
            story += fmt::format("skill {} is of kind {} for {}\n", skill.skid, skill.seid, skill.object);
        }
    }

    void beginAny(int seed) {
        dice.seed(seed);
        engine::Random::fixSeed(seed);
        story.clear();
        std::vector<int> rows(qvData->dicHero.size());
        std::iota(rows.begin(), rows.end(), 0);
        for (int i = std::ssize(rows) - 1; i > 0; --i) std::swap(rows[i], rows[roll(0, i)]);
        for (int i = 0; i < kOwn + kFriends + kEnemies; ++i)
            for (int count = roll(0, 4); count > 0; --count) giveAnyEffect(rows[i]);
        scrambleSkills();

        std::string opening = fmt::format("background map={}\nbattle rounds=99 climate={}\n", roll(1, 4), roll(0, 4));
        auto row = rows.begin() + kOwn;
        const auto units = [&](std::string_view side, int count, int column) {
            opening += fmt::format("{} {{\n", side);
            for (; count > 0; --count) {
                const int x = column + roll(0, 2), y = roll(2, 7);
                opening += fmt::format("unit {} {} {} ai=@{}\n", *row++ + 1, x, y, roll(0, 2) ? 1 : roll(0, 7));
            }
            opening += "}\n";
        };
        for (int place = 0; place < kOwn; ++place) opening += fmt::format("place {} 4 {}\n", place, 3 + place);
        units("friends", kFriends, 3);
        units("enemies", kEnemies, 6);
        if (roll(0, 4) == 0) opening += fmt::format("var {} 1\n", static_cast<int>(Var::FogOfWar));
        begin({rows.begin(), rows.begin() + kOwn}, opening);

        for (HistoryActor* unit : history->battleActors())
            for (int count = roll(0, 5); count > 0; --count)
                unit->learnedSkills[roll(0, qvData->dicSkill.size() - 1)] = 1;
    }

    static void expectSoundField() {
        std::set<std::pair<int, int>> taken;
        for (const HistoryActor* unit : history->battleActors()) {
            if (unit->battleState != 0) continue;
            EXPECT_TRUE(unit->x < history->map_width && unit->y < history->map_height) << "off the map\n" << field();
            EXPECT_TRUE(taken.emplace(unit->x, unit->y).second) << "two on a cell\n" << field();
            EXPECT_GT(unit->GetCurHp(), 0) << field();
            EXPECT_GE(unit->GetCurMp(), 0) << field();
        }
    }

    void fight() {
        const auto over = [] { return history->game_scene != 0 || controller().state == BattleState::Defeat; };
        play("auto-play");
        for (int round = 1; round <= kRounds && !over(); ++round) {
            for (int tick = 0; history->GetCurRound() == round && !over(); ++tick) {
                ASSERT_LT(tick, kTicksPerRound)
                    << "stuck in state " << static_cast<int>(controller().state) << " with general "
                    << (history->cur_actor ? history->cur_actor->actorId : -1) << "\n"
                    << field();
                step();
            }
            if (!over()) expectSoundField();
        }
    }

    std::mt19937 dice;
    /// What was rolled, for the report of a failure.
    std::string story;
};

TEST_F(Endurance, RandomBattlesNeitherStallNorBreakTheField) {
    const auto heroes = qvData->dicHero;
    const auto skills = qvData->dicSkill;
    const int first = fromEnvironment("QVGAME_FIRST_BATTLE", 1), count = fromEnvironment("QVGAME_BATTLES", 2);
    for (int seed = first; seed < first + count && !HasFailure(); ++seed) {
        fmt::print(stderr, "battle {}\n", seed);
        qvData->dicHero = heroes;
        std::ranges::copy(skills, qvData->dicSkill.begin());
        beginAny(seed);
        SCOPED_TRACE(story);
        fight();
    }
}

}  // namespace
