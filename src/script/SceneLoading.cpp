// Scene files: their names, their framing, and what the game notes while it reads them.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <span>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DMemoryReader.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/GoodAttr.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/menu/MenuActions.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/ScriptHandler.h"
#include "script/commands/variables/ScriptValueOperation.h"
#include "script/format/FlowParams.h"
#include "script/format/SceneFile.h"
#include "script/format/StoryParams.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/common/ComformScreenController.h"

namespace {

constexpr std::size_t kMaxDuels = 300;

using Sections = std::vector<CommandList>;

/// Cuts a file into lists of sections of commands.
class SceneDecoder {
public:
    explicit SceneDecoder(std::string_view data) : in_(data) {}

    std::optional<std::vector<Sections>> decode() {
        int tableEnd = 0;
        if (!in_.trySeek(scene_file::kHeaderBytes) || !in_.tryRead(tableEnd)) return std::nullopt;
        if (tableEnd > in_.getDataLength()) return std::nullopt;
        const int listCount = (std::max(tableEnd, 0) - scene_file::kHeaderBytes) / scene_file::kOffsetBytes;

        std::vector<Sections> lists(std::max(listCount, 0));
        for (int i = 0; i < listCount; ++i) {
            int offset = 0;
            in_.trySeek(scene_file::kHeaderBytes + i * scene_file::kOffsetBytes);
            if (!in_.tryRead(offset) || !in_.trySeek(offset) || !readList(lists[i])) return std::nullopt;
        }
        return lists;
    }

private:
    bool readList(Sections& sections) {
        ++serial_;
        int16_t count = 0;
        if (!in_.tryRead(count)) return false;
        for (int i = 0; i < count; ++i)
            if (!readSection(sections.emplace_back())) return false;
        return true;
    }

    bool readSection(CommandList& commands) {
        ++serial_;
        if (!in_.trySkip(scene_file::kFillerBytes)) return false;
        bool afterBegin = false, endClaimed = false;
        for (int depth = 1; depth > 0;) {
            int16_t number = 0;
            // No sound file has more commands than bytes; one whose lists overlap could fill the memory.
            if (!in_.tryRead(number) || ++serial_ > in_.getDataLength()) return false;
            const auto code = static_cast<ScriptCode>(number);

            if (code == ScriptCode::BlockEnd && std::exchange(endClaimed, false)) {
                if (!in_.trySkip(scene_file::kFillerBytes)) return false;
                continue;
            }
            const bool begins = code == ScriptCode::BlockBegin;
            if (begins) ++depth, endClaimed = false;
            if (code == ScriptCode::BlockEnd) --depth;
            if (code == ScriptCode::ChildInfo && !afterBegin) endClaimed = true;

            auto command = CommandRegistry::create(code);
            if (!command) command = std::make_unique<Script>(code);
            if (!command->initPara(in_)) return false;
            if (afterBegin && !begins && !in_.trySkip(scene_file::kFillerBytes)) return false;
            afterBegin = begins;

            command->setSubScript(serial_);
            commands.push_back(std::move(command));
        }
        return true;
    }

    DMemoryReader in_;
    int serial_ = -1;
};

/// Follows the few variables that decide where the player's generals stand, without running anything.
class PreScan {
public:
    explicit PreScan(ScriptHandler& handler) : handler_(handler) { handler.dispatchList.clear(); }

    void scan(const std::vector<Sections>& lists) {
        for (const Sections& sections : lists)
            for (const CommandList& commands : sections)
                for (const auto& command : commands)
                    if (!visit(*command)) return;
    }

private:
    static constexpr int kPlacesPerShift = 16, kMaxShift = 2;

    bool visit(const Script& command) {
        if (const auto* background = dynamic_cast<const params::BGSet*>(&command)) {
            const bool secondSet = tracked(Var::HistoricalNoteMode) == script::kSecondSceneSet;
            handler_.preScanBackground = background->battleMap + (secondSet ? script::kSecondSceneSetOffset : 0) + 1;
        }
        if (const auto* operation = dynamic_cast<const ScriptValueOperation*>(&command)) {
            const auto variable = tracked_.find(static_cast<Var>(operation->target));
            if (operation->assignsVariable() && variable != tracked_.end()) variable->second = operation->getNum2();
        }
        const auto* placement = dynamic_cast<const params::DispatchOwn*>(&command);
        return !placement || keep(*placement);
    }

    /// A place that is given twice depends on a branch, so the sortie screens cannot show any.
    bool keep(params::DispatchOwn placement) {
        if (tracked(Var::ShiftOwnPlacement) == 1)
            placement.position += kPlacesPerShift * std::clamp(tracked(Var::OwnPlacementShift), 0, kMaxShift);
        auto& kept = handler_.dispatchList;
        if (std::ranges::count(kept, placement.position, &params::DispatchOwn::position) > 0) {
            kept.clear();
            return false;
        }
        kept.push_back(placement);
        return true;
    }

    int tracked(Var variable) const { return tracked_.at(variable); }

    ScriptHandler& handler_;
    std::map<Var, int> tracked_{{Var::HistoricalNoteMode, history->var(Var::HistoricalNoteMode)},
                                {Var::ShiftOwnPlacement, history->var(Var::ShiftOwnPlacement)},
                                {Var::OwnPlacementShift, history->var(Var::OwnPlacementShift)}};
};

void noteInGameState(const Script& command, int listIndex) {
    if (command.code == ScriptCode::TestStartBattle && history->r_script_index == -1)
        history->r_script_index = listIndex;
    const auto* duel = dynamic_cast<const params::PKStart*>(&command);
    if (duel && history->duels.size() < kMaxDuels) history->duels.push_back({duel->firstId, duel->secondId});
}

/// Whether the scene file is there, though it may read as nothing.
bool isPresent(const std::string& file) {
    return ChessFile::isFileExist(ChessFile::getResourcePath(file, false, kGameResource));
}

/// The game cannot go on from here, so the one button leads to the title.
void refuse(const std::string& file, const char* reason, const std::string& words) {
    engine::log::error("{} is {}", file, reason);
    Chess::getInstance()->isDataValid = false;
    auto* dialog = ComformScreenController::getInstance();
    const auto leave = [](auto) {
        Chess::getInstance()->isDataValid = true;
        Chess::getInstance()->ExitToLogo();
    };
    dialog->setDeterminMenue(words.empty() ? "File PARA error\n" + LL("ziyuanyichanglianxikefu") : words, leave,
                             ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

/// Whether the menu bar of the current scene leads back by its Return: in the hubs that the bar leaves the story for,
/// the challenges' and the watchtower's, and in a scene of a challenge's or a special stage.
bool menuLeadsBack() {
    using menu::StageType;
    const StageType type = menu::currentStageType();
    return history->var(Var::InChallenge) == 1 ||
           (type != StageType::Story && type != StageType::Plain && type != StageType::Unknown);
}

/// The tests of a story's lists that can never pass from where the story stands, as the lists from there on leave it: a
/// chance of 0, a count among the gear of an item that the game holds as a count, which never stands there, a
/// click on a general who is off the stage and whom none of them puts on it, and a comparison of a variable that only
/// the scenes count, or that the game writes only away from the story (`kUnseenGameVariables`), which none of them
/// counts, and which fails as it holds.
class DeadTests {
public:
    explicit DeadTests(std::span<const std::shared_ptr<CommandList>> lists) {
        for (const auto& commands : lists)
            for (const auto& command : *commands) note(*command);
    }

    bool never(const Script& test) const {
        if (const auto* chance = dynamic_cast<const params::TestProbality*>(&test);
            chance && test.code == ScriptCode::TestProbality)
            return chance->percent <= 0;
        if (const auto* items = dynamic_cast<const params::ItemCalcCheck*>(&test);
            items && test.code == ScriptCode::ItemCalcCheck) {
            // An item of a type that the game holds as a count never stands among the gear, whose count stays 0.
            constexpr int kGear = 0;
            const GoodAttr* found = qvData->dicItem.find(items->itemId - 1);
            return items->countKind == kGear && items->kind == script::kImmediate && found &&
                   GoodAttr::countedByType(found->itid) && !script::compare(items->op, 0, items->value);
        }
        if (const auto* click = dynamic_cast<const params::General*>(&test);
            click && test.code == ScriptCode::TestActorClicked) {
            const int16_t general = script::generalId(click->general);
            const HistoryActor* actor = history->actor(general);
            const auto onStage = history->rede_actors.items();
            return actor && !anyoneMayAppear_ && !appearing_.contains(general) &&
                   std::ranges::find(onStage, actor) == onStage.end();
        }
        const auto* comparison = dynamic_cast<const params::TestValuePlus*>(&test);
        if (!comparison || test.code != ScriptCode::TestValuePlus || anyVariableMayChange_) return false;
        const int variable = comparison->value1;
        return comparison->kind1 == script::kVariable && comparison->kind2 == script::kImmediate && variable >= 0 &&
               (variable < kFirstVariableOfTheGames || unseenGameVariable(variable)) && !changing_.contains(variable) &&
               !script::related(comparison->op, history->var(variable), comparison->value2);
    }

private:
    /// The game and the service write variables of their own from here on: below it only the scenes do.
    static constexpr int kFirstVariableOfTheGames = 4000;

    void note(const Script& command) {
        using enum ScriptCode;
        switch (command.code) {
            case ActorAppear:
            case MapFaceAppear: {
                const auto* appear = dynamic_cast<const params::General*>(&command);
                const auto* face = dynamic_cast<const params::MapFace*>(&command);
                const auto* placed = dynamic_cast<const params::ActorAppear*>(&command);
                const int16_t operand = placed ? placed->general : face ? face->general : appear ? appear->general : -1;
                // One whom a variable names may be anyone by then.
                if (operand <= -2) anyoneMayAppear_ = true;
                appearing_.insert(operand);
                break;
            }
            case ActorAppearNew:
            case RelaReviveOrMove: anyoneMayAppear_ = true; break;
            case ValueOperation: {
                const auto* operation = dynamic_cast<const ScriptValueOperation*>(&command);
                if (operation && operation->changesNothing()) break;
                const std::optional<int> variable = operation ? operation->changedVariable() : std::nullopt;
                if (variable)
                    changing_.insert(*variable);
                else
                    anyVariableMayChange_ = true;
                break;
            }
            case ValueIntValuation:
                if (const auto* property = dynamic_cast<const params::ValueIntValuation*>(&command))
                    changing_.insert(property->target);
                break;
            case ValueOperationNew:
            case ValueIntValuationNew: anyVariableMayChange_ = true; break;
            default: break;
        }
    }

    bool anyoneMayAppear_ = false, anyVariableMayChange_ = false;
    std::set<int> appearing_, changing_;
};

/// Whether a `scene` or an `ending` of the list may run: none stands behind a test that can never pass, in a block
/// that it skips or after it outside every block, where its failure ends the list.
bool leadsOnFrom(const CommandList& commands, const DeadTests& dead) {
    std::vector<bool> skipped{false};  // of each open block, and of the list outside every block
    for (const auto& command : commands) {
        switch (command->code) {
            case ScriptCode::BlockBegin: skipped.push_back(skipped.back()); continue;
            case ScriptCode::BlockEnd:
                if (skipped.size() > 1) skipped.pop_back();
                continue;
            case ScriptCode::SceneChange:
            case ScriptCode::GameEnding:
                if (!skipped.back()) return true;
                continue;
            default:
                if (dead.never(*command)) skipped.back() = true;
        }
    }
    return false;
}

void reportLoad(char kind, int scene) {
    KQDa::onEvent(fmt::format("{}-script-in", kind), {{"p0", std::to_string(scene)}});
    host::AnalyticsSink::current().track(fmt::format("load{}", kind), {{std::string(1, kind), scene}});
}

std::string sceneName(char kind, int scene) {
    return fmt::format("{}_{}{}", kind, scene <= 9 ? "0" : "", scene);
}

}  // namespace

void ScriptHandler::tellIfNowhereToGo() const {
    auto* dialog = ComformScreenController::getInstance();
    if (dialog->isShown() || menuLeadsBack() || hasBattle(history->game_scene)) return;
    const auto fromHere = std::span(lists).subspan(std::clamp<std::size_t>(listIndex, 0, lists.size()));
    const DeadTests dead(fromHere);
    if (std::ranges::any_of(fromHere, [&](const auto& commands) { return leadsOnFrom(*commands, dead); })) return;
    const std::string scene =
        file_.empty() ? std::string("a scene") : std::filesystem::path(file_).stem().string() + ".scene";
    engine::log::warn(
        "{}: the story stands at its {} with nowhere to go: no battle of scene {} follows it, and no list from "
        "there leads to another scene or the ending; the player is told, and leaves for the title",
        file_.empty() ? "a scene" : file_, listWords(listIndex), history->game_scene);
    const auto leave = [](auto) { Chess::getInstance()->ExitToLogo(); };
    dialog->setDeterminMenue(checkedFormat(LL("script_nowhere_to_go"), scene, listWords(listIndex)), leave,
                             ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

std::string ScriptHandler::listWords(int index) const {
    const bool exists = index >= 0 && index < std::ssize(lists) && !lists[index]->empty();
    const auto* note = exists ? dynamic_cast<const params::ChildInfo*>(lists[index]->front().get()) : nullptr;
    if (!note || note->caption.empty()) return checkedFormat(LL("script_list"), index + 1);
    return checkedFormat(LL("script_list_named"), index + 1, note->caption);
}

bool ScriptHandler::hasBattle(int scene) {
    return isPresent(sceneFileName('S', scene));
}

std::string ScriptHandler::sceneFileName(char kind, int scene) {
    return "Scenes/" + sceneName(kind, scene) + ".eex_new";
}

std::unique_ptr<Script> ScriptHandler::getScriptByCmd(int16_t code) {
    return CommandRegistry::create(static_cast<ScriptCode>(code));
}

bool ScriptHandler::LoadSFile(int scene) {
    history->duels.clear();
    int fileScene = scene;
    if (history->battle_mode == BattleKind::Tower)
        fileScene = qvData->dicTowerWar.rowOrEmpty(history->tower_id).rowOrEmpty(history->tower_war_id).scene;
    const std::string file = sceneFileName('S', fileScene);
    const auto data = ChessReadFile(file);
    file_ = file;

    reportLoad('S', scene);
    analytics::post("plot_enter", {{"plot_id", sceneName('S', scene)}});
    if (data && DecodeScenes(*data, true)) {
        runaway().clear();
        return true;
    }

    // The story before stopped a list that looped, and went on from there to a battle that it may never have had.
    const bool present = data || isPresent(file);
    refuse(file, present ? "malformed" : "missing", present ? "" : std::exchange(runaway(), {}));
    return false;
}

void ScriptHandler::LoadRFile(int scene) {
    if (running_ == this) {
        pendingScene_ = scene;
        return;
    }
    reportLoad('R', scene);
    const std::string file = sceneFileName('R', scene);
    const auto data = ChessReadFile(file);
    file_ = file;
    const bool loaded = data && DecodeScenes(*data, true);
    if (loaded) runaway().clear();
    if (loaded && !lists.empty()) return SetScriptList(0);

    // A story that is not there leads straight into its battle; one that is there and reads as nothing, cut to no
    // bytes or a container that does not open, is damaged, and going on into the battle would pass over it unsaid.
    if (!loaded && (data || isPresent(file))) refuse(file, "malformed", "");
    ClearScriptList();
    if (modConst->SPECIAL_CALC_GOOD_LEVEL == 1 && history->var(Var::ScaleItemLevels) > 0)
        history->SpecialCalcBaseLevel();
}

bool ScriptHandler::DecodeScenes(std::string_view data, bool load) {
    auto file = SceneDecoder(data).decode();
    if (!file) return false;
    if (!load) {
        PreScan(*this).scan(*file);
        return true;
    }

    lists.clear();
    sectionEndLists.clear();
    for (Sections& sections : *file) {
        for (const CommandList& commands : sections)
            for (const auto& command : commands) noteInGameState(*command, static_cast<int>(lists.size()));
        if (modConst->EDITION_SECTION_MODE) std::ranges::reverse(sections);

        CommandList& joined = *lists.emplace_back(std::make_shared<CommandList>());
        std::vector<int>& ends = sectionEndLists.emplace_back();
        for (CommandList& commands : sections) {
            std::ranges::move(commands, std::back_inserter(joined));
            ends.push_back(static_cast<int>(joined.size()) - 1);
        }
    }
    return true;
}

bool ScriptHandler::isSceneFile(std::string_view data) {
    return SceneDecoder(data).decode().has_value();
}

bool ScriptHandler::GetDispatchInfo(int scene) {
    const auto data = ChessReadFile(sceneFileName('S', scene));
    return data && DecodeScenes(*data, false) && !dispatchList.empty();
}
