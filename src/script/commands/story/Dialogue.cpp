// Talk, messages and titles. A command opens its box and is busy once; the screen holds the script until it closes.
#include <regex>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "battle/BattleScreen.h"
#include "battle/view/banners/BattleWinConditionController.h"
#include "battle/view/effects/BannerTimers.h"
#include "core/CutText.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/RichLabel.h"
#include "scenes/PKScreen.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/WinConditionPromptController.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/story/ScriptActorTalk.h"
#include "script/commands/story/ScriptActorTalk2.h"
#include "script/commands/story/ScriptCommonInfo.h"
#include "script/commands/story/StoryCommands.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

// Passed to the boxes as their style.
constexpr int kBattleTalk = 0, kStoryTalk = 1, kInfoBox = 5;
// Stands in the place where showLine passes a speaker, for a text that has no single one.
constexpr int kWholeTalkList = -1;

engine::Scene* mainScene() {
    return ChessApplication::getInstance()->getSceneBySelf();
}

/// Both kinds of box take the same `form` after the text and the control id.
void showBox(auto& screen, bool selfAdvancing, const std::string& text, auto... form) {
    // One control id serves every screen, so a box is known by the same number in battle, duel and
    // story.
    constexpr int kControl = BattleScreen::kTalk;
    if (modConst->IS_USING_RICHLABEL_CCS) {
        RichLabelController* box = RichLabelController::getInstance();
        box->setInfo(text, kControl, form...);
        box->addToParent(mainScene(), 0);
        if (selfAdvancing) box->setDelay(1);
    } else {
        // The screen keeps a pointer to the plain label so that removeLabel can take it away
        // later. The shared box above leaves talkLabel untouched and has to be removed by its own
        // calls.
        screen.talkLabel = screen.appendActiveControl(std::make_unique<RichLabel>(text, kControl, form...));
        if (selfAdvancing) screen.talkLabel->setDelay(1);
    }
}

void removeLabel(auto& screen) {
    // The pointer is cleared before the control goes, so the screen does not hold on to a label
    // that was removed.
    if (screen.talkLabel) screen.removeControl(std::exchange(screen.talkLabel, nullptr));
}

void showConversation(auto& screen, const std::string& text, int style) {
    // The long form is used here only for the value 1, while showLine takes it for any nonzero
    // value.
    if (modConst->IS_USING_NEW_TALK == 1)
        showBox(screen, replayIsPlaying(), text, style, true, kWholeTalkList, false);
    else
        showBox(screen, replayIsPlaying(), text, style);
}

// The two forms order their arguments differently: the new one has the speaker after the style and
// a flag, the old one has the speaker before the style.
void showLine(auto& screen, bool selfAdvancing, const std::string& text, int speaker, int style) {
    if (modConst->IS_USING_NEW_TALK)
        showBox(screen, selfAdvancing, text, style, true, speaker, false);
    else
        showBox(screen, selfAdvancing, text, speaker, style);
}

/// A friend spoken to on a free walk answers in a box that the menu bar would cover, so the bar makes way; the tap that
/// closes the box brings it back.
void clearTheBarForAWalkTalk(const RedeScreen& screen) {
    if (screen.state == RedeScreen::State::Free) MenuBarController_yv::getInstance()->setViewVisible(false);
}

void showWinCondition(BattleScreen& screen, const std::string& text) {
    winConditionInfo = text;
    screen.fill<BattleWinCondition>(screen.bannerPanel, text, BattleScreen::kBanner);
    BattleWinConditionController* popup = BattleWinConditionController::getInstance();
    popup->show(true);
    popup->addParent(mainScene());
}

class ScriptLeaveMsgShowOrNot : public Command<ScriptCode::LeaveMsgShowOrNot, params::LeaveMsg> {
public:
    int HandleScript() override {
        // Shows nothing; the operand is overwritten with the general it resolves to.
        general = generalId(general);
        return kDone;
    }
};

}  // namespace

int ScriptActorTalk::HandleScript() {
    // Empty text ends the command at once. With text it is busy for one run even when there is no
    // battle screen to show it.
    if (tick++ != 0 || text.empty()) return kDone;
    if (BattleScreen* screen = battleScreen()) showConversation(*screen, text, kBattleTalk);
    return kBusy;
}

int ScriptActorTalk::HandleRScript(RedeScreen* screen) {
    // Tested before the tick, so skipping also works on the run after the box was opened and hides
    // a shared box that is still up.
    if (history->getSceneSkipping()) {
        if (screen && modConst->IS_USING_RICHLABEL_CCS) RichLabelController::getInstance()->hide();
        return kDone;
    }
    if (tick++ != 0 || text.empty()) return kDone;
    if (!screen) return kBusy;
    if (screen->state == RedeScreen::State::Free && screen->clickedActor) faceForTalk(*screen->clickedActor);
    clearTheBarForAWalkTalk(*screen);
    showConversation(*screen, text, kStoryTalk);
    return kBusy;
}

// Both speakers are the same here, so the line keeps its general whether or not he is on the
// field.
ScriptActorTalk2::ScriptActorTalk2(int general, std::string line) {
    speaker = fallbackSpeaker = static_cast<int16_t>(general);
    text = std::move(line);
}

// Shared start of both handlers. True comes at most once, on the run that shows the line, and only
// then is resolvedSpeaker set. While a scene is skipped the tick does not advance.
bool ScriptActorTalk2::begin() {
    if (history->getSceneSkipping() || tick++ != 0 || text.empty()) return false;
    resolvedSpeaker = generalId(speaker);
    return true;
}

int ScriptActorTalk2::HandleScript() {
    if (!begin()) return kDone;
    BattleScreen* screen = battleScreen();
    if (!screen) return kBusy;

    const HistoryActor* general = history->FindBattleActor(resolvedSpeaker);
    // The resolved general speaks only while he stands on the field and is not leaving; in every
    // other case the line goes to fallbackSpeaker.
    if (general && general->battleState == Presence::OnField && !general->leaving) {
        showLine(*screen, replayIsPlaying(), text, resolvedSpeaker, kBattleTalk);
    } else if (modConst->IS_USING_RICHLABEL_CCS && !modConst->IS_USING_NEW_TALK) {
        const bool atViewCentre = true;
        // This form takes one flag more than showLine passes, so showBox is called directly.
        showBox(*screen, replayIsPlaying(), text, int{fallbackSpeaker}, kBattleTalk, atViewCentre);
    } else {
        showLine(*screen, replayIsPlaying(), text, fallbackSpeaker, kBattleTalk);
    }
    return kBusy;
}

int ScriptActorTalk2::HandleRScript(RedeScreen* screen) {
    if (!begin()) return kDone;
    if (!screen) return kBusy;
    clearTheBarForAWalkTalk(*screen);
    // A story line does not advance by itself, even in a replay, and uses the resolved speaker
    // without asking whether he is on the field.
    showLine(*screen, false, text, resolvedSpeaker, kStoryTalk);
    return kBusy;
}

// One class serves several commands, and the code kept in the base decides between box, popup,
// stored text and title.
ScriptCommonInfo::ScriptCommonInfo(std::string message, ScriptCode commandCode) : Command(commandCode) {
    text = std::move(message);
}

void ScriptCommonInfo::onDecoded() {
    qvData->string_replace(text);
}

/// While notes are being taken this uses up the first run of every info command, so none of them shows a box.
bool ScriptCommonInfo::takeAsNote() {
    constexpr int kLastNoteList = 4, kEditNote = 255;
    if (!modConst->OPEN_HISTORICAL_INFO) return false;
    const int mode = history->var(Var::HistoricalNoteMode);
    // The mode is tested before the tick. With no note wanted the tick stays 0, and the handler's
    // own first-run test still lets the box appear.
    if (mode < 1 || tick++ != 0) return false;
    // Notes are taken in modes 1 to 4 and 255, from plain Info with text. Anything else returns
    // false with the tick already at 1, so the handler goes on without a box.
    if (text.empty() || code != ScriptCode::Info || (mode > kLastNoteList && mode != kEditNote)) return false;
    history->setHistoricalInfo(text);
    // Back to 0, so each request takes one note and the next info command shows its box again.
    history->var(Var::HistoricalNoteMode) = 0;
    return true;
}

void ScriptCommonInfo::storeTitle() const {
    // Tokens are replaced before the cut, so the limit applies to the finished title and not to
    // the longer token text.
    const auto title = [&] { return cutText(replaceVar2Tokens(text), History::kTitleBytes - 1); };
    if (code == ScriptCode::SceneName) history->scene_name = title();
    if (code != ScriptCode::EventName) return;
    history->event_name = title();
    // An empty event name clears event_name but leaves the last chapter name standing.
    if (!history->event_name.empty()) history->chapter_name = history->event_name;
}

int ScriptCommonInfo::HandleScript() {
    if (takeAsNote()) return kBusy;
    if (tick++ != 0 || text.empty()) return kDone;
    showInBattle();
    return kBusy;
}

void ScriptCommonInfo::showInBattle() {
    auto* duel = static_cast<PKScreen*>(chess->getScreenByID(ScreenId::PK));
    BattleScreen* battle = battleScreen();
    // Past this point a missing duel means that the battle exists, which the branches below rely
    // on when they use it. An open duel takes precedence over the battle behind it.
    if (!duel && !battle) return;

    if (code == ScriptCode::WinConditionText) {
        // Only stored; this command opens no box.
        history->scene_text = cutText(text, History::kSceneTextBytes - 1);
    } else if (code == ScriptCode::ShowWinCondition) {
        if (!duel) showWinCondition(*battle, text);
    } else if (duel) {
        removeLabel(*duel);
        showBox(*duel, !manualPaging, text, code == ScriptCode::TimedInfo ? kInfoBox : kBattleTalk);
    } else {
        // showBox attaches the shared box again, so it is first taken off its old parent. The
        // plain label is cleared as well, since either kind may be in use.
        if (modConst->IS_USING_RICHLABEL_CCS) RichLabelController::getInstance()->removeFromParent();
        removeLabel(*battle);
        // Either setting suppresses the box for event names only; the title is still stored below.
        const bool noEventBox = modConst->EDITION_ACTING_PAIRS || modConst->EDITION_DIRECT_SORTIE;
        if (code != ScriptCode::EventName || !noEventBox)
            showBox(*battle, !manualPaging || replayIsPlaying(), text, kInfoBox);
    }
    storeTitle();
}

int ScriptCommonInfo::HandleRScript(RedeScreen* screen) {
    if (takeAsNote()) return kBusy;
    if (history->getSceneSkipping()) {
        // Names are stored even when the scene is skipped, so scene, event and chapter are right
        // afterwards.
        storeTitle();
        return kDone;
    }
    if (tick++ != 0 || text.empty()) return kDone;
    if (screen) showBox(*screen, !manualPaging, text, kStoryTalk);
    storeTitle();
    return kBusy;
}

std::string replaceVar2Tokens(std::string text) {
    static const std::regex kToken(R"(var2\[([0-9]+)\])");
    // The search starts afresh after each replacement, because changing the text invalidates the
    // match. Nested tokens therefore resolve from the inside: if variable 3 holds 5, var2[var2[3]]
    // becomes var2[5] and then the value of variable 5.
    for (std::smatch match; std::regex_search(text, match, kToken);)
        text.replace(match.position(), match.length(), std::to_string(history->var(StringToInt(match.str(1)))));
    return text;
}

void addDialogueCommands(CommandRegistry& registry) {
    using enum ScriptCode;
    registry.add<ScriptActorTalk, ScriptActorTalk2, ScriptLeaveMsgShowOrNot>();
    // The factory hands every object its own code, since the class alone does not tell these
    // commands apart.
    for (ScriptCode info : {Info, SceneName, EventName, WinConditionText, ShowWinCondition, Notice})
        registry.add(
            info, [](ScriptCode code) -> std::unique_ptr<Script> { return std::make_unique<ScriptCommonInfo>(code); });
    registry.add(TimedInfo, [](ScriptCode code) -> std::unique_ptr<Script> {
        return std::make_unique<ScriptCommonInfo>("", code);
    });
}
