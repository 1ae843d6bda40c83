/*
 * Lays out a battle from rows of letters and drives the computer's choice for a general without a
 * screen. `field` resets the game and the move list, `place` and `teach` prepare the generals, and
 * `select` or `decide` lets the AI work on them. The move list is static in BattleActor and
 * outlives a test, so it is cleared both when a field is laid and when the world goes.
 */
#include "support/BattleWorld.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/Paths.h"

namespace support {
namespace {

/// The letters of the sample's battle maps and their terrains, as `assets/sample/maps/legend.txt` gives them.
const std::map<char, int>& legend() {
    // Read once, on the first call, and kept for the later tests of the process.
    static const std::map<char, int> letters = [] {
        std::map<char, int> read;
        std::ifstream file(sourceDir() / "assets/sample/maps/legend.txt");
        for (std::string line; std::getline(file, line);) {
            std::istringstream fields(line);
            char letter = 0;
            int terrain = 0;
            // Skips empty lines, comments and lines that do not begin with a letter and a number.
            // Text after the number is ignored.
            if (line.empty() || line.front() == '#' || !(fields >> letter >> terrain)) continue;
            read[letter] = terrain;
        }
        return read;
    }();
    return letters;
}

int landOf(char letter) {
    const auto found = legend().find(letter);
    if (found == legend().end())
        throw std::invalid_argument(std::string("the map legend has no letter '") + letter + "'");
    return found->second;
}

}  // namespace

BattleWorld::~BattleWorld() {
    BattleActor::clearMoveList();
}

void BattleWorld::field(const std::vector<std::string>& rows) {
    ai = {};
    BattleActor::clearMoveList();
    // Takes the tables as they stand now, and the sides are emptied after it so that only placed
    // generals take part.
    history->InitHistory();
    for (const Side side : {Side::Own, Side::Friend, Side::Enemy}) history->sideList(side).clear();
    history->game_state = GameState::Battle;
    history->SetCurRound(1);
    history->SetMaxRound(20);

    // The first row sets the width. A shorter row makes at() throw while the map is filled, and
    // the surplus of a longer one is ignored. There must be at least one row.
    history->map_width = static_cast<int>(rows.front().size());
    history->map_height = static_cast<int>(rows.size());
    history->map = history->fog_map = ByteGrid(history->map_width, history->map_height);
    for (int y = 0; y < history->map_height; ++y)
        for (int x = 0; x < history->map_width; ++x) history->map.set(x, y, landOf(rows[y].at(x)));
}

void BattleWorld::field(int width, int height) {
    field(std::vector(height, std::string(width, '.')));
}

HistoryActor& BattleWorld::place(int row, Side side, int x, int y, int level) {
    HistoryActor& general = history->actors.at(row);
    general.side = general.colorSide = side;
    // The start cell is set along with the current one, so the general begins where it stands.
    general.startX = general.x = x;
    general.startY = general.y = y;
    general.battleState = Presence::OnField;
    general.aiMode = side == Side::Own ? AiMode::Passive : AiMode::Aggressive;
    EXPECT_TRUE(history->sideList(side).add(&general)) << "the side is full";
    // Generals of the player also belong to the army, beyond the side list of this battle.
    if (side == Side::Own) history->army.add(row);

    general.SetActorLv(level);
    general.InitAbility(true);
    // Must run before HP and MP are filled, since effects can change their totals.
    general.UpdataGoodEffect(1);
    general.SetCurHp(general.getTotalHP());
    general.SetCurMp(general.getTotalMP());
    // Cleared after the rebuild, so that skills which the setup brought along do not give the AI
    // unexpected choices.
    general.learnedSkills.clear();
    return general;
}

void BattleWorld::teach(HistoryActor& general, std::initializer_list<int> skills) {
    general.learnedSkills.clear();
    for (const int row : skills) general.learnedSkills[row] = 1;
    // Raises base MP to at least 100 and never lowers it. The current MP is filled afterwards,
    // from the new total.
    general.SetBaseMp(std::max(general.GetBaseMp(), 100));
    general.SetCurMp(general.getTotalMP());
}

int BattleWorld::addEffect(int type, const NumberList& values) {
    // One above the highest id, as the table is ordered by key. The table must not be empty.
    const int id = qvData->dicSeid.rbegin()->first + 1;
    Seid& effect = qvData->dicSeid[id];
    effect.seid = static_cast<int16_t>(id);
    effect.type = static_cast<int16_t>(type);
    effect.special_effe = values;
    effect.sename = "Effect " + std::to_string(type);
    qvData->dicSeidNum = std::max(qvData->dicSeidNum + 1, id);
    return id;
}

int BattleWorld::give(HistoryActor& general, int type, const NumberList& values) {
    const int id = addEffect(type, values);
    // The skills are put back after the rebuild, so that a test keeps exactly those it taught,
    // whatever learning the effect or rebuilding does to them.
    const auto skills = general.learnedSkills;
    general.learnSeid(id);
    general.UpdataGoodEffect(1);
    general.learnedSkills = skills;
    return id;
}

void BattleWorld::select(HistoryActor& general) {
    history->cur_actor = &general;
    history->cur_action_side = general.side;
    // The acting general and side are set first, so the move list is built with this general as
    // the one to act.
    ai.GenerateMoveList(&general);
}

int BattleWorld::moveIndexOf(int x, int y) {
    const auto& paths = BattleActor::moveList;
    const auto path = std::ranges::find(paths, DPoint(x, y), &MovePath::cell);
    // The place in the list, not a cell number: a path found third gives 2. It holds until the
    // list is next generated.
    return path == paths.end() ? -1 : static_cast<int>(path - paths.begin());
}

ActionGain& BattleWorld::decide(HistoryActor& general) {
    select(general);
    ai.GenerateMostGain();
    // A reference to the AI's current choice, so the next decision can replace what it shows.
    return *ai.curGain;
}

}  // namespace support
