// Messages that set up the battlefield, and those that open screens.
#include <fmt/format.h>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "battle/BattleScreen.h"
#include "core/CutText.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "scenes/SceneSkipperController.h"
#include "screens/classic/generals/AttributeAddScreen.h"
#include "screens/classic/generals/RenameLayer.h"
#include "screens/classic/menu/MenuActions.h"
#include "script/Operands.h"
#include "script/commands/messages/Messages.h"
#include "state/History.h"
#include "ui/battle/GuideSController.h"

namespace messages {
namespace {

engine::Scene* mainScene() {
    return ChessApplication::getInstance()->getSceneBySelf();
}

void setTimeOfDay(Call& call) {
    history->msg_value_a = static_cast<int16_t>(call.number(0));
}

void setFormation(Call& call) {
    // The script counts formations from 1 and the field from 0, so 3 is stored as 2.
    history->msg_value_b = static_cast<int16_t>(call.number(0) - 1);
    history->msg_value_c = 0;
}

// A cell takes two neighbouring values, x first: the armoury has 0 and 1, the shop 2 and 3.
// Another cell would have to start at an even index that is still free.
constexpr int kArmouryCell = 0, kShopCell = 2;

// The cell is a template parameter because the table below holds plain handlers that take nothing
// but the call.
template <int Cell>
void placeCell(Call& call) {
    const auto comma = call.lines[0].find(',');
    // A line without a comma changes neither value.
    if (comma == std::string::npos) return;
    // The first number ends at the comma and the second starts after it: "12,7" stores 12 and 7.
    history->facelift_values[Cell] = call.number(0);
    history->facelift_values[Cell + 1] = StringToInt(call.lines[0].substr(comma + 1));
}

// The variables keep the next two across a save.

void showWeatherImage(Call& call) {
    BattleScreen* screen = script::battleScreen();
    // Without a battle screen the variables stay as they were too, so they do not record an image
    // that was never shown.
    if (!screen) return;
    screen->windImage = CreateGlobalImageFile(fmt::format("WeatherEffect/{}.png", call.number(0)));
    // The screen's field is assigned first and the variable takes its value from it, so both hold
    // the same number even if the field's type changes it.
    history->var(Var::WindMarker) = screen->windMarker = BattleScreen::kWindOn;
    history->var(Var::WindImage) = call.number(0);
    history->var(Var::WindX) = screen->windX = call.number(1);
    history->var(Var::WindY) = screen->windY = call.number(2);
}

void darken(Call& call) {
    BattleScreen* screen = script::battleScreen();
    if (!screen) return;
    history->var(Var::DarkenMarker) = screen->darkMarker = BattleScreen::kDarkOn;
    // The level is on the second line; this handler does not read the first.
    history->var(Var::DarkenPercent) = screen->darkLevel = call.number(1);
}

/// Stage 0 starts the mode. A third line claims the medal of the stage.
void advanceDecisiveBattle(Call& call) {
    const int stage = call.number(0);
    history->var(Var::DecisiveStage) = stage;
    // The score starts again with each stage, while DecisiveStageScore is cleared at stage 0 and
    // adds up from there. If stage 1 claims a medal worth 3 and stage 2 sends no third line, the
    // sum stays 3.
    history->var(Var::DecisiveScore) = 0;
    if (stage == 0) {
        history->battle_mode = BattleKind::Decisive;
        history->var(Var::DecisiveStageScore) = 0;
        history->var(Var::DecisiveBoss) = call.number(1);
    } else if (call.lines.size() > 2) {
        // Looked up by the battle first and then by the stage. A battle without medals gives an
        // empty row instead of an error.
        const auto& medals = qvData->juezhanMedal.rowOrEmpty(history->var(Var::DecisiveBattle));
        history->var(Var::DecisiveStageScore) += medals.rowOrEmpty(stage).score;
    }
}

void renameGeneral(Call& call) {
    constexpr int kByScript = 1;
    // The variable counts from 1 and says whose name is awaited. If it leads to a row, the
    // message's text becomes the name at once; otherwise the player is asked through the layer.
    if (ActorAttr* row = qvData->dicHero.find(history->var(Var::RenameGeneral) - 1)) {
        row->name = cutText(call.text, ActorAttr::kMaxNameBytes);
        // Marks the request as used, so that the next message does not rename the same general.
        history->var(Var::RenameGeneral) = -1;
        return;
    }
    SceneSkipperController::getInstance()->skipEnd();
    if (RenameLayer* layer = RenameLayer::create()) layer->setActorId(call.number(0), kByScript);
    call.opensScreen = true;
}

void offerAttributePoints(Call& call) {
    Chess::getInstance()->open<AttributeAddScreen>(call.number(0), call.number(1));
    call.opensScreen = true;
}

void setButtonStatus(Call& call) {
    if (!modConst->GUIDE_UI) return;
    // The first line lists buttons, as in "1|4", and all of them get the status on the second
    // line.
    for (const std::string& entry : split(call.lines[0], '|')) {
        const int button = StringToInt(entry);
        // The numbers come from the script, so those outside the array are passed over.
        if (button >= 0 && button < std::ssize(history->array_50)) history->array_50[button] = call.number(1);
    }
}

void startGuide(Call& call) {
    GuideSController* guide = GuideSController::getInstance();
    // The controller is a shared instance, so it is put under the present main scene before it is
    // shown.
    guide->addParent(mainScene());
    guide->show(true);
    guide->setGuide(call.number(0));
}

void showSkipButton(Call& call) {
    SceneSkipperController::getInstance()->showSkipSceneButton(call.number(0) != 0);
}

void endSkip(Call&) {
    SceneSkipperController::getInstance()->skipEnd();
}

/// The script's own way back from the challenge hall to the story, as the menu's Return: one road, so that what the
/// hall leaves behind, a boss's battle never fought among it, is given up on both.
void returnFromChallenge(Call&) {
    constexpr int kAnalyticsTag = 27;
    // If the hall was not left, the menu bar's flag keeps its value.
    if (menu::leaveChallengeHall(kAnalyticsTag)) Chess::getInstance()->menuBarReshow = false;
}

// A row holds the message's number, the count of lines its handler reads without checking, and the
// handler. Raise the count when a handler comes to read a further line; `advanceDecisiveBattle`
// checks for its optional third line itself.
constexpr Handler kHandlers[] = {
    {7, 1, setTimeOfDay},
    {8, 1, setFormation},
    {11, 1, placeCell<kArmouryCell>},
    {12, 1, placeCell<kShopCell>},
    {13, 1, renameGeneral},
    {14, 2, offerAttributePoints},
    {16, 3, showWeatherImage},
    {17, 2, darken},
    {22, 2, setButtonStatus},
    {23, 1, startGuide},
    {27, 1, showSkipButton},
    {28, 0, endSkip},
    {37, 2, advanceDecisiveBattle},
    {99, 0, returnFromChallenge},
};

}  // namespace

std::span<const Handler> fieldMessages() {
    return kHandlers;
}

}  // namespace messages
