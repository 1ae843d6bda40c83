// Battles with rules, armies, skills and special effects that nobody designed. The own side is played by the computer
// in those of odd seeds, and else by aimless taps; the replay of each has to leave the field as the battle did.
// QVGAME_BATTLES sets how many, and QVGAME_FIRST_BATTLE the first seed.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <regex>
#include <set>

#include "battle/BattleActor.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/menus/NewSecondSelectScreen.h"
#include "battle/view/menus/SecondSelectController.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "battle/whole/ScriptedBattle.h"
#include "data/ModConst.h"
#include "data/codes/Effect.h"
#include "data/codes/SkillKind.h"
#include "graphics/controls/DImageButton.h"
#include "platform/engine/system/Random.h"
#include "play/Nodes.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "support/Paths.h"

namespace {

constexpr int kRounds = 4, kStepsPerRound = 20000;
constexpr int kOwn = 4, kFriends = 2, kEnemies = 6;

constexpr int ModConst::*kSwitches[] = {&ModConst::EDITION_VARIANT_RULES,  &ModConst::EDITION_ALTERNATIVE_RULES,
                                        &ModConst::EDITION_ACTING_PAIRS,   &ModConst::EDITION_BESIEGE,
                                        &ModConst::EDITION_KEEP_ABILITIES, &ModConst::EDITION_EARLY_STRIKES,
                                        &ModConst::OPEN_NEW_AI_LOGIC,      &ModConst::HIT_AND_RUN_NEW,
                                        &ModConst::BATTLE_INFO_STYLE,      &ModConst::FASHUZHUIJI,
                                        &ModConst::HP0_CAN_MORBID,         &ModConst::NOT_REFRESH_ALLTIME};

/// Every type of special effect that the game declares, as its header lists them, so that a type declared later is
/// rolled too.
const std::vector<int>& effectTypes() {
    static const std::vector<int> types = [] {
        std::ifstream header(support::sourceDir() / "src/data/codes/Effect.h");
        const std::regex declared(R"(^\s+\w+ = ([1-9][0-9]*),)");
        std::vector<int> found;
        for (std::string line; std::getline(header, line);) {
            if (std::smatch match; std::regex_search(line, match, declared)) found.push_back(std::stoi(match[1]));
        }
        return found;
    }();
    return types;
}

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
        const std::vector<int>& types = effectTypes();
        const int type = types[roll(0, std::ssize(types) - 1)];
        if (type == static_cast<int>(Effect::NeverFinishes)) return;
        NumberList values;
        for (int count = roll(1, 7); count > 0; --count) values.push_back(anyValue());
        if (type == static_cast<int>(Effect::AttackAround)) values.set(0, roll(1, 4));  // so many strikes
        // So many strikes, actions or chases after a kill. A code taken for a count would give a hundred or more of
        // them, and on a general whom a rescue or the undying effect keeps standing every blow counts as a kill:
        // minutes of blows in one turn. Worked out from the value, so that every other battle keeps its dice.
        const bool repeatsOnKill =
            type == static_cast<int>(Effect::RepeatOnKill) || type == static_cast<int>(Effect::ItemRepeatOnKill) ||
            type == static_cast<int>(Effect::ActAgainOnKill) || type == static_cast<int>(Effect::AutoTarget);
        if (repeatsOnKill) values.set(0, 1 + values[0] % 4);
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
        for (const auto rule : kSwitches) story += std::to_string(modConst->*rule = roll(0, 3) == 0) + " ";
        std::vector<int> rows(qvData->dicHero.size());
        std::iota(rows.begin(), rows.end(), 0);
        for (int i = std::ssize(rows) - 1; i > 0; --i) std::swap(rows[i], rows[roll(0, i)]);
        for (int i = 0; i < kOwn + kFriends + kEnemies; ++i)
            for (int count = roll(0, 10); count > 0; --count) giveAnyEffect(rows[i]);
        scrambleSkills();

        std::string opening = fmt::format("background map={}\nbattle rounds=99 climate={}\n", roll(1, 4), roll(0, 4));
        auto row = rows.begin() + kOwn;
        // Under some editions the battle leaves a general where the scene puts it, even on another's cell.
        std::set<std::pair<int, int>> taken;
        const auto units = [&](std::string_view side, int count, int column) {
            opening += fmt::format("{} {{\n", side);
            for (; count > 0; --count) {
                int x = 0, y = 0;
                do {
                    x = column + roll(0, 2);
                    y = roll(2, 7);
                } while (!taken.emplace(x, y).second);
                opening += fmt::format("unit {} {} {} ai=@{}\n", *row++ + 1, x, y, roll(0, 2) ? 1 : roll(0, 7));
            }
            opening += "}\n";
        };
        for (int place = 0; place < kOwn; ++place) {
            opening += fmt::format("place {} 4 {}\n", place, 3 + place);
            taken.emplace(4, 3 + place);
        }
        units("friends", kFriends, 3);
        units("enemies", kEnemies, 6);
        if (roll(0, 4) == 0) opening += fmt::format("var {} 1\n", static_cast<int>(Var::FogOfWar));
        story += opening;
        // Outfitted before the battle, so that its replay starts from the same armies.
        enlist({rows.begin(), rows.begin() + kOwn}, opening);
        for (int i = 0; i < kOwn + kFriends + kEnemies; ++i) {
            HistoryActor& unit = general(rows[i]);
            for (int count = roll(0, 5); count > 0; --count)
                unit.learnedSkills[roll(0, qvData->dicSkill.size() - 1)] = 1;
            unit.SetBaseMp(60);
            unit.SetCurMp(60);
        }
        for (int item = support::sample::kHerb; item < qvData->dicItem.size(); ++item)
            history->setConsumeGoodNum(item, 2, 0);
        history->setSetting(Setting::ShowSpeed, roll(Speed::Fast, Speed::Slow));
        marchIn();
    }

    /// As `march`, but the own side may fall in the first round's upkeep, before it is ever asked for orders: the
    /// rounds then pass without it until the battle ends.
    void marchIn() {
        chess().battleMode = false;
        chess().open<BattleScreen>();
        for (int tick = 0; tick < kStepsPerRound && !awaits("orders") && !over(); ++tick) step();
        if (!over() && std::ranges::any_of(history->battle_own, standing)) play("expect awaits orders");
    }

    static bool awaits(std::string_view what) {
        return play::Player::mismatch(play::Arguments::split(fmt::format("awaits {}", what))).empty();
    }
    static bool standing(const HistoryActor* general) { return general->battleState == Presence::OnField; }

    void tapCell(DPoint cell) {
        if (cell.x >= 0 && cell.y >= 0 && cell.x < history->map_width && cell.y < history->map_height)
            play(fmt::format("tap-cell {} {}", cell.x, cell.y));
    }

    void tapAnyOf(const auto& list, auto cellOf) {
        if (!list.empty() && roll(0, 5) != 0) return tapCell(cellOf(list[roll(0, std::ssize(list) - 1)]));
        const HistoryActor& chosen = *history->cur_actor;
        tapCell({chosen.x + roll(-3, 3), chosen.y + roll(-3, 3)});
    }

    void tapInMenus() {
        if (SecondSelectController::current()) {
            step(50);
            // A list whose skills the general cannot pay for stays open whatever is tapped: a player leaves it.
            if (roll(0, 3) == 0) return play("key back");
            for (int tries = 0; tries < 20; ++tries)
                if (auto* label = play::findText(qvData->dicSkill[roll(0, qvData->dicSkill.size() - 1)].name))
                    return player().tap(play::pixelOf(*label));
            play("key back");
        } else if (auto* ring = dynamic_cast<SelectActionScreen*>(chess().getCurScreen())) {
            using namespace ActionChoice;
            constexpr int kChoices[] = {Attack, Attack, Skill, Skill, Skill, Item, StandBy, TreasureOrBesiege};
            step(10);
            if (const DImageButton* button = ring->buttonFor(kChoices[roll(0, std::ssize(kChoices) - 1)]))
                tapAt(button->rect);
        } else {
            tapAt(roll(250, 650), roll(100, 300));
        }
    }

    /// A general's details cover the map and whatever question was asked beneath them, so a player closes them first.
    static bool detailsShown() { return ActorInfoController_yv::getInstance()->isViewVisible(); }

    void tapAimlessly() {
        if (detailsShown()) return play("key back");
        if (play::findNode("btn_queDing")) return play("tap btn_queDing");
        if (history->getCurActionSide() != Side::Own || BattleControler::auto_run) return;
        if (SecondSelectController::current() || chess().getCurScreen() != controller().screen) return tapInMenus();

        if (controller().state == BattleState::MoveRegionShown) {
            tapAnyOf(BattleActor::moveList, [](const MovePath& path) { return path.cell; });
        } else if (controller().state == BattleState::ChooseTarget) {
            tapAnyOf(controller().ai.gainList, [](const auto& gain) { return gain->targetCell; });
        } else if (play::Player::mismatch(play::Arguments::split("awaits orders")).empty()) {
            const HistoryActor* next = history->getNextActiveOwn();
            next&& roll(0, 15) != 0 ? tapCell({next->x, next->y}) : controller().screen->nextRound(0);
        }
    }

    static void expectSoundField() {
        std::set<std::pair<int, int>> taken;
        for (const HistoryActor* unit : history->battleActors()) {
            if (unit->battleState != Presence::OnField) continue;
            EXPECT_TRUE(unit->x < history->map_width && unit->y < history->map_height) << "off the map\n" << field();
            EXPECT_TRUE(taken.emplace(unit->x, unit->y).second) << "two on a cell\n" << field();
            EXPECT_GT(unit->GetCurHp(), 0) << field();
            EXPECT_GE(unit->GetCurMp(), 0) << field();
        }
    }

    static bool over() { return history->game_scene != 0 || controller().state == BattleState::Defeat; }

    void fight(bool byHand) {
        if (!byHand) play("auto-play");
        for (int round = 1; round <= kRounds && !over(); ++round) {
            for (int tick = 0; history->GetCurRound() == round && !over(); ++tick) {
                ASSERT_LT(tick, kStepsPerRound)
                    << "stuck in state " << static_cast<int>(controller().state) << " with general "
                    << (history->cur_actor ? history->cur_actor->actorId : -1) << "\n"
                    << field();
                if (byHand) tapAimlessly();
                step();
            }
            if (!over()) expectSoundField();
            rounds += field();
        }
    }

    /// Once the own side has the turn again, plays the record of the battle back from its start: it has to leave every
    /// general on the cell and with the HP where the battle left it. A battle that has ended has nothing to compare.
    void expectTheReplayAgrees() {
        BattleControler::isTrustee = qvData->trusteeMode = 0;
        for (int tick = 0; !awaits("orders"); ++tick) {
            if (over() || tick == kStepsPerRound) return;
            if (awaits("talk")) tapAt(400, 200);
            step();
        }
        const std::string fought = field();
        EXPECT_EQ(playedBack(), fought);
    }

    /// A lost battle asks whether to fight it again, and its question would stay over the next battle: it goes back to
    /// the title.
    void answerADefeat() {
        if (controller().state == BattleState::Defeat)
            play("if \"Button_qx\" tap Button_qx\nif \"Button_qd\" tap Button_qd\nwait 2");
    }

    std::mt19937 dice;
    /// What was rolled, for the report of a failure.
    std::string story;
    /// The field at the end of every round.
    std::string rounds;
};

TEST(EnduranceEffects, RollEveryDeclaredTypeFromTheFirstToTheResistances) {
    const std::vector<int>& types = effectTypes();
    for (const Effect type : {Effect::ItemHpRegen, Effect::RoundStrikeE, Effect::ResistFlatDamageBoost})
        EXPECT_EQ(std::ranges::count(types, static_cast<int>(type)), 1) << static_cast<int>(type);
    EXPECT_EQ(std::ranges::count(types, 0), 0);
}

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
        fight(seed % 2 == 0);
        if (!HasFailure()) expectTheReplayAgrees();
        if (!HasFailure()) answerADefeat();
    }
}

/// The computer's choices may get faster to make, but not different: the same battles as ever, round by round, and the
/// dice left where they were. A change of the rules changes the digest; a change of speed must not.
class SeededBattles : public Endurance {};

TEST_F(SeededBattles, PlayAsTheyAlwaysDid) {
    const auto heroes = qvData->dicHero;
    const auto skills = qvData->dicSkill;
    std::string played;
    for (int seed = 1; seed <= 3 && !HasFailure(); ++seed) {
        qvData->dicHero = heroes;
        std::ranges::copy(skills, qvData->dicSkill.begin());
        beginAny(seed);
        rounds.clear();
        fight(seed % 2 == 0);
        played += fmt::format("battle {}\n{}dice {}\n", seed, rounds, engine::Random::next());
        answerADefeat();
    }
    EXPECT_EQ(std::hash<std::string>{}(played), 6083066406977006346u) << played;
}

}  // namespace
