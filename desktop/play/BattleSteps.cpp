/*
 * Drives and inspects the hand-drawn screens, the story and the battle map for play files. Steps
 * look up the live objects anew at each call, turn a control, cell or general into a pixel of the
 * window and hand it to the Player; what cannot be done throws StepFailure. Conditions read the
 * same objects and return an empty string when they hold, or else words on what was seen. Cells of
 * a battle pass through bringIntoView, which may change the view offsets in the shared history
 * before the tap.
 */
#include "play/BattleSteps.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "battle/view/MapView.h"
#include "battle/view/banners/BattleRoundController.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "battle/view/panels/AttackGainInfo.h"
#include "data/ChessData.h"
#include "graphics/controls/ChoiceBox.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/RichLabel.h"
#include "platform/engine/Director.h"
#include "play/Nodes.h"
#include "play/Player.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuActions.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace play::battle {
namespace {

/// A picture button reports its release this much later, and the ring takes as long to spread.
constexpr int kButtonTicks = 8;
constexpr int kHoldTicks = 60;

// In the order of BattleState and of ActionChoice.
constexpr std::string_view kStates[] = {
    "RunEvents",   "ChooseUnit",    "MoveRegionShown",  "MoveUnit",          "ActionMenu",       "RunAction",
    "RemoveDead",  "ChooseTarget",  "ClickTarget",      "OpeningScript",     "OpeningCountdown", "Victory",
    "Defeat",      "OwnRoundStart", "EnemyRoundStart",  "RoundStateScripts", "RoundStateEvents", "Duel",
    "LeaveBattle", "AfterVictory",  "DirectAttackWait", "AiMoveWait",        "AiActionWait"};
constexpr std::string_view kActions[] = {"attack", "strategy", "high-strategy", "item", "wait", "", "extra"};

// Throws in place of returning null, so callers may use the reference at once. Chess is asked only
// once a history exists.
Screen& currentScreen() {
    Screen* screen = history ? Chess::getInstance()->getCurScreen() : nullptr;
    if (!screen) throw StepFailure("no hand-drawn screen shows");
    return *screen;
}

// Null means that no battle shows; the steps and conditions here use this as their test for battle
// or story.
BattleScreen* findBattle() {
    const BattleControler* controller = BattleControler::getInstance();
    return controller ? controller->screen : nullptr;
}

// A battle takes precedence: while one shows, its box is the answer even when null, and the story
// is not asked.
ChoiceBox* findChoice() {
    if (const BattleScreen* battle = findBattle()) return battle->choiceBox;
    const RedeScreen* story = history ? RedeScreen::find() : nullptr;
    return story ? story->choiceBox : nullptr;
}

// Makes a single word of a name, so "Cao Cao" is written "cao-cao" in a play file. The cast to
// uint8_t matters, as std::tolower is undefined for negative values, which bytes above 127 may
// have where char is signed.
std::string nameOf(const HistoryActor& general) {
    std::string name = qvData->dicHero[general.actorId].name;
    for (char& letter : name)
        letter = letter == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<uint8_t>(letter)));
    return name;
}

// A number counts from 1, so 1 finds the general whose actorId is 0; a word is compared with
// nameOf. The first match wins if two generals share a name. The reference points into
// history->actors, and tapGeneral relies on that address.
const HistoryActor& generalOf(const Arguments& args) {
    if (!history) throw StepFailure("the game has not started");
    for (const HistoryActor& general : history->actors)
        if (args.isNumber(0) ? general.actorId + 1 == args.number(0) : nameOf(general) == args.word(0)) return general;
    throw StepFailure("there is no such general");
}

// The added half aims at the middle of a buffer pixel, not at its corner, before the point goes
// from buffer to world and from world to window frame.
engine::Vec2 pixelAt(DPoint point) {
    const engine::Vec2 middleOfUnit(static_cast<float>(point.x) + 0.5f, static_cast<float>(point.y) + 0.5f);
    const ChessLayer* layer = ChessApplication::getInstance()->getChessLayer();
    return engine::Director::getInstance()->worldToFrame(layer->bufferToWorld(middleOfUnit));
}

/// Of the part that is on the screen.
void tapMiddle(Player& player, const DRect& area) {
    // Each axis is clipped to the screen before it is halved: a start of -20 and a length of 100
    // leave 0 to 80, so the tap lands at 40. An area of size 0 within the screen yields its own
    // corner, which is how callers tap a bare point.
    const DRect screen = mapview::screen();
    const auto middle = [](int from, int length, int most) {
        return (std::max(from, 0) + std::min(from + length, most)) / 2;
    };
    player.tap(pixelAt({middle(area.x, area.width, screen.width), middle(area.y, area.height, screen.height)}));
    // Lets the button report its release before the next step looks at the result.
    player.wait(kButtonTicks);
}

/// Scrolls to a cell that lies outside the view or under the bars along its edges.
engine::Vec2 bringIntoView(int x, int y) {
    if (!findBattle()) throw StepFailure("no battle shows");
    // Clamping leaves a cell unchanged only if it lies on the map, so any difference means a cell
    // outside it.
    if (mapview::clampToMap({x, y}) != DPoint(x, y)) throw StepFailure("the map has no such cell");
    // Scrolls only if the cell's middle is within one and a half cells of an edge, then centres it
    // as far as the map allows. With cells of 40, a view of 400, 30 cells and offset 0, cell 20
    // has its middle at 820, beyond 340, so the offset becomes min(620, 799) = 620. The outer max
    // comes last, so a map smaller than the view stays at 0.
    const auto scroll = [](auto& offset, int cell, int cells, int viewSize) {
        const int middle = cell * kCellSize + kCellSize / 2, margin = kCellSize * 3 / 2;
        if (middle - offset < margin || middle - offset > viewSize - margin)
            offset = std::max(std::min(middle - viewSize / 2, cells * kCellSize - viewSize - 1), 0);
    };
    scroll(history->view_x, x, history->map_width, mapview::screen().width);
    scroll(history->view_y, y, history->map_height, mapview::screen().height);
    // Taken after both scrolls, as the corner must be that of the view as it now stands.
    const DPoint corner = mapview::toScreen({x, y});
    return pixelAt({corner.x + kCellSize / 2, corner.y + kCellSize / 2});
}

// The state is the index into kStates, unchecked: a new BattleState needs its name there too, or
// the read runs past the table.
std::string stateOf(const BattleScreen& battle) {
    return std::string(kStates[static_cast<size_t>(battle.controler.state)]);
}

// Both tests are needed, since a general may belong to the battle and yet be off the field, as
// printField marks him.
bool standsOnField(const HistoryActor& general) {
    return history->FindBattleActor(general.actorId) && general.battleState == Presence::OnField;
}

/// The input that the story or the battle is waiting for.
std::string_view awaitedInput() {
    if (!history) return "nothing";
    // A choice box comes before any talk, and one that is not ready yet means "nothing", even if a
    // talk label exists beside it.
    if (const ChoiceBox* box = findChoice()) return box->isReady() ? "choice" : "nothing";
    const BattleScreen* battle = findBattle();
    const RedeScreen* story = RedeScreen::find();
    if (RichLabelController::getInstance()->isShow() || (battle && battle->talkLabel) || (story && story->talkLabel))
        return "talk";
    if (!battle) return story && story->state == RedeScreen::State::Free ? "menu" : "nothing";
    // A timer of 1 is the tick on which control comes back and the game saves itself.
    const bool choosing = battle->controler.state == BattleState::ChooseUnit && battle->controler.stateTimer != 1;
    // Orders are possible only in the own side's turn and while automatic play does not command
    // it; a banner still on show holds them back as well.
    const bool ours = history->getCurActionSide() == Side::Own && !BattleControler::isTrustee;
    return choosing && ours && !battle->bannerPanel && !BattleRoundController::current() ? "orders" : "nothing";
}

}  // namespace

// The call to currentScreen is there for its exception alone. The coordinates are those of the
// hand-drawn screen, not of the window.
void tapPoint(Player& player, const Arguments& args) {
    currentScreen();
    tapMiddle(player, DRect(args.number(0), args.number(1), 0, 0));
}

// Taps the first visible control with the id. Hidden ones are passed over, and the visible ids met
// on the way go into the complaint.
void tapControl(Player& player, const Arguments& args) {
    std::vector<int> ids;
    for (const auto& control : currentScreen().getControls()) {
        if (!control->visible) continue;
        if (control->id == args.number(0)) return tapMiddle(player, control->rect);
        ids.push_back(control->id);
    }
    throw StepFailure(fmt::format("the screen shows the controls {}", fmt::join(ids, ", ")));
}

// Lines count from 1 in a play file and from 0 in the box, so "choose 1" taps row 0.
void choose(Player& player, const Arguments& args) {
    const ChoiceBox* box = findChoice();
    if (!box || !box->isReady()) throw StepFailure("no choice is offered");
    if (args.number(0) < 1 || args.number(0) > box->size()) throw StepFailure("the choice has no such line");
    tapMiddle(player, box->getRowRect(args.number(0) - 1));
}

/// The story's map, where the generals walk between the talks: it does not scroll.
const RedeScreen& storyMap() {
    const RedeScreen* story = history ? RedeScreen::find() : nullptr;
    if (!story) throw StepFailure("neither a battle nor the story shows");
    return *story;
}

// In a battle the cell is scrolled into view first; on the story's map its middle is tapped where
// it is, followed by the wait in tapMiddle.
void tapCell(Player& player, const Arguments& args) {
    if (findBattle()) return player.tap(bringIntoView(args.number(0), args.number(1)));
    storyMap();
    const DPoint middle = RedeScreen::cellMiddle(args.number(0), args.number(1));
    tapMiddle(player, DRect(middle.x, middle.y, 0, 0));
}

// Works in a battle only, since bringIntoView throws without one; the same goes for hoverCell.
void holdCell(Player& player, const Arguments& args) {
    player.tap(bringIntoView(args.number(0), args.number(1)), kHoldTicks);
}

void hoverCell(Player& player, const Arguments& args) {
    player.hover(bringIntoView(args.number(0), args.number(1)));
}

// Starts at the cell in the middle of the view and walks left to column 0 until no general stands
// there. If the middle is 7 5 and columns 7 and 6 are taken, it taps 5 5. Cells to the right are
// not tried.
void tapGround(Player& player, const Arguments&) {
    if (!findBattle()) throw StepFailure("no battle shows");
    const DPoint middle =
        mapview::clampToMap(mapview::cellAt(mapview::screen().width / 2, mapview::screen().height / 2));
    for (int x = middle.x; x >= 0; --x)
        if (!history->FindActorPosition(x, middle.y)) return player.tap(bringIntoView(x, middle.y));
    throw StepFailure("the middle of the view is crowded");
}

void tapGeneral(Player& player, const Arguments& args) {
    const HistoryActor& general = generalOf(args);
    if (!findBattle()) {
        const RedeScreen& story = storyMap();
        const std::optional<DRect> figure = RedeScreen::figureBounds(general);
        // The queue is searched by address, which works because generalOf returns the element of
        // history->actors itself and not a copy.
        if (!figure || std::ranges::find(story.actorQueue, &general) == story.actorQueue.end())
            throw StepFailure("that general is not on the stage");
        return tapMiddle(player, *figure);
    }
    if (!standsOnField(general)) throw StepFailure("that general is not on the field");
    player.tap(bringIntoView(general.x, general.y));
}

void tapAction(Player& player, const Arguments& args) {
    // The ring may still be opening, so this lets ticks pass until its screen is current; the wait
    // after it gives the ring time to spread, so that the buttons are in place when their
    // rectangles are read.
    player.until(Arguments::split("screen SelectActionScreen"), [&] { player.wait(1); });
    player.wait(kButtonTicks);
    // The position in kActions is the number of the choice: "item" gives 3. An unknown word gives
    // 7, one past the last entry.
    const auto choice = static_cast<int>(std::ranges::find(kActions, args.word(0)) - std::begin(kActions));
    const auto* ring = dynamic_cast<SelectActionScreen*>(&currentScreen());
    const DImageButton* button = ring ? ring->buttonFor(choice) : nullptr;
    // "tap-action attack greyed" taps a button that the ring shows greyed, as a player may.
    const bool greyed = args.size() > 1 && args.word(1) == "greyed";
    // Equality means a mismatch here: an enabled button fails when a greyed one was asked for, and
    // a disabled one fails when it was not.
    if (!button || button->enabled == greyed)
        throw StepFailure(greyed ? "the ring has no greyed button for that" : "the ring does not offer that");
    tapMiddle(player, button->rect);
}

void autoPlay(Player&, const Arguments&) {
    if (!findBattle()) throw StepFailure("no battle shows");
    menu::setAutoPlay(true);
}

// Lists each general of the battle, those off the field included, in lines such as "cao-cao at 3
// 4, hp 80/100, mp 12". The names are in the form that generalOf accepts.
void printField(Player&, const Arguments&) {
    const BattleScreen* battle = findBattle();
    if (!battle) throw StepFailure("no battle shows");
    fmt::print("round {}, {}\n", history->GetCurRound(), stateOf(*battle));
    for (const HistoryActor* general : history->battleActors())
        fmt::print("  {} at {} {}, hp {}/{}, mp {}{}\n", nameOf(*general), general->x, general->y, general->GetCurHp(),
                   general->getTotalHP(), general->GetCurMp(), standsOnField(*general) ? "" : ", off the field");
}

// Arguments are the general, then x and y. An unknown general throws rather than merely failing to
// match, as in the other conditions that call generalOf.
std::string standsAt(const Arguments& args) {
    const HistoryActor& general = generalOf(args);
    const bool there = general.x == args.number(1) && general.y == args.number(2);
    return there ? "" : fmt::format("the cell is {} {}", general.x, general.y);
}

std::string hasHp(const Arguments& args) {
    const auto hp = generalOf(args).GetCurHp();
    return hp == args.number(1) ? "" : fmt::format("it is {}", hp);
}

std::string hasMp(const Arguments& args) {
    const auto mp = generalOf(args).GetCurMp();
    return mp == args.number(1) ? "" : fmt::format("it is {}", mp);
}

// Holds from the first lost point on, for when the exact loss is not known beforehand; hasHp wants
// the exact number.
std::string isHurt(const Arguments& args) {
    const HistoryActor& general = generalOf(args);
    return general.GetCurHp() < general.getTotalHP() ? "" : "the HP are full";
}

std::string hasActed(const Arguments& args) {
    return generalOf(args).turn.actionFinished ? "" : "the general can still act";
}

std::string isOnField(const Arguments& args) {
    return standsOnField(generalOf(args)) ? "" : "the general is not on the field";
}

// Holds only while missTicks is above 0, so it must be asked while the miss still shows.
std::string wasMissed(const Arguments& args) {
    const BattleActor* view = BattleControler::getBattleActor(generalOf(args).actorId);
    return view && view->missTicks > 0 ? "" : "no missed blow shows over the general";
}

// The words need only be part of a line, but of a single one: they cannot run from the main effect
// into a blow that follows. A follow-up reads as its label, loss and chance, such as "12 80%"
// after the label.
std::string showsOutcome(const Arguments& args) {
    const BattleScreen* battle = findBattle();
    if (!battle) return "no battle shows";
    const auto* panel = dynamic_cast<const AttackGainInfo*>(battle->infoPopup);
    if (!panel || !panel->visible) return "no outcome of an action shows";
    // Its lines as they read on the screen: the main effect, then each blow that may follow.
    const AttackGainInfo::Summary summary = panel->summary();
    std::vector<std::string> lines{fmt::format("{} {}", LL(summary.key), summary.detail)};
    for (const AttackGainInfo::FollowUp& blow : panel->followUps())
        lines.push_back(fmt::format("{} {} {}%", LL(blow.key), blow.loss, blow.percent));
    const std::string words = args.joined();
    const bool held =
        std::ranges::any_of(lines, [&](const std::string& line) { return line.find(words) != std::string::npos; });
    return held ? "" : fmt::format("the outcome reads \"{}\"", fmt::join(lines, "\" \""));
}

// Expects the exact spelling of kStates, such as "ChooseUnit".
std::string isInState(const Arguments& args) {
    const BattleScreen* battle = findBattle();
    if (!battle) return "no battle shows";
    return stateOf(*battle) == args.word(0) ? "" : "it is " + stateOf(*battle);
}

/// What the hand-drawn box shows of its page, as far as it has typed it, a line to a line.
std::string shownOf(const RichLabel& box) {
    const TalkItem* item = box.currentItem();
    if (!item) return {};
    const TalkPager& pager = box.getPager();
    const int first = std::min<int>(pager.pageIndex * TalkPager::kLinesPerPage, std::ssize(item->lines));
    const int count = std::min<int>(TalkPager::kLinesPerPage, std::ssize(item->lines) - first);
    std::string shown;
    for (int line = 0; line < count && (pager.complete || line <= pager.typedLine); ++line) {
        const std::string& text = item->lines[first + line];
        shown += pager.complete || line < pager.typedLine ? text : text.substr(0, pager.typedBytes);
        shown += '\n';
    }
    return shown;
}

std::string says(const Arguments& args) {
    const std::string words = args.joined();
    const BattleScreen* battle = findBattle();
    const RedeScreen* story = RedeScreen::find();
    // The battle's label comes first, then the story's. Without either, the talk is shown by
    // widgets, whose text findText searches once awaitedInput confirms that a talk is on.
    if (const RichLabel* box = battle && battle->talkLabel ? battle->talkLabel : story ? story->talkLabel : nullptr) {
        const std::string shown = shownOf(*box);
        return shown.find(words) != shown.npos ? "" : fmt::format("the talk shows \"{}\"", shown);
    }
    if (awaitedInput() != "talk") return fmt::format("no talk shows: it awaits {}", awaitedInput());
    return findText(words) ? "" : "the talk shows " + describeScene();
}

// In a battle the complaint adds the state, as in "it awaits nothing in MoveUnit", which tells why
// no input is taken.
std::string waitsFor(const Arguments& args) {
    if (awaitedInput() == args.word(0)) return "";
    const BattleScreen* battle = findBattle();
    return fmt::format("it awaits {}{}", awaitedInput(), battle ? " in " + stateOf(*battle) : "");
}

}  // namespace play::battle
