// What the player decides: yes or no, a choice and its cases, and going to battle.
#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "graphics/controls/ChoiceBox.h"
#include "graphics/controls/Message.h"
#include "scenes/PKScreen.h"
#include "scenes/RedeScreen.h"
#include "scenes/SceneSkipperController.h"
#include "screens/classic/menu/MenuBarController.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/flow/FlowCommands.h"
#include "script/format/FlowParams.h"
#include "ui/common/ComformScreenController.h"

namespace {

// Asks on the first call and judges on a later one. `askAnswer` is cleared before the dialog
// opens, so an earlier answer cannot be taken for this one.
class ScriptTestAsk : public Command<ScriptCode::TestAsk, params::TestAsk> {
public:
    int HandleScript() override {
        if (tick++ == 0) {
            chess->askAnswer = 0;
            // With no battle screen no dialog opens and `open_` stays false. The next call then
            // judges an answer of 0, unless something else has set it.
            if (script::battleScreen()) ask(ScreenId::Battle);
            return kBusy;
        }
        // The battle screen does not pause for the dialog, so the command does.
        if (*open_ && !script::replayIsPlaying()) return kBusy;
        // A replay does not wait for the dialog: its second call comes straight here.
        return verdict();
    }

    int HandleRScript(RedeScreen* screen) override {
        // In a story the wait rests on the screen's `paused`, which the callback clears, so
        // `open_` is not consulted here.
        if (tick++ != 0) return verdict();
        chess->askAnswer = 0;
        screen->paused = true;
        ask(ScreenId::Rede);
        return kBusy;
    }

private:
    /// The answer can come after this command and its screen are gone.
    void ask(ScreenId askerId) {
        *open_ = true;
        // Captures the screen's id and a share of the flag, not `this` or a screen pointer. The
        // screen is looked up again when the answer comes, and if it is gone the callback clears
        // the flag and stops.
        const auto answered = [askerId, open = open_](ComformScreenController::EventType event) {
            *open = false;
            Screen* asker = Chess::getInstance()->getScreenByID(askerId);
            if (!asker) return;
            Message confirmed(Chess::kAskConfirmed, nullptr);
            // Only a confirmation is sent on; another event leaves `askAnswer` as it was. The
            // pause is lifted after the message, so the script cannot go on before the asker has
            // handled it.
            if (event == ComformScreenController::CONFIRM) asker->onMessage(&confirmed);
            if (askerId == ScreenId::Rede) static_cast<RedeScreen*>(asker)->paused = false;
        };
        auto* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(LL("keyima"), answered, ComformScreenController::TWO_BUTTONS);
        dialog->show(true);
    }

    int verdict() {
        if (chess->askAnswer == expected) return kDone;
        // Back to the start, so that the next call asks anew instead of judging the old answer.
        tick = 0;
        return kFailed;
    }

    // Shared with the dialog's callback, which may write to it after the command has been
    // destroyed.
    std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
};

class ScriptTestStartBattle : public Command<ScriptCode::TestStartBattle> {
public:
    int HandleRScript(RedeScreen* screen) override {
        // Asks nothing itself: it passes if the story screen has already been put in the state
        // that requests a battle.
        return screen->state == RedeScreen::State::BattleRequested ? kDone : kFailed;
    }
};

/// The screen holds the script while the box shows, and then leaves the answer in `Chess::choiceAnswers`.
class ScriptShowChoice : public Command<ScriptCode::ShowChoice, params::ShowChoice> {
public:
    int HandleRScript(RedeScreen* screen) override {
        SceneSkipperController::getInstance()->skipEnd();
        // The first call shows the box and gives kBusy, the second is done. Ending the skip comes
        // before this test and so happens on both calls.
        if (tick++ != 0) return kDone;
        if (screen) {
            MenuBarController::getInstance()->setViewShowChoiceBox(true);
            showOn(*screen, face);
        }
        return kBusy;
    }

    int HandleScript() override {
        // Here the face is an operand that has to be resolved to a general's id, while the story
        // path above passes `face` on as it stands.
        const int faceShown = script::generalId(face);
        if (tick++ != 0) return kDone;
        // A replay could not repeat the player's pick.
        if (replay.mode != BattleReplay::Mode::Requested && !script::replayIsPlaying())
            replay.mode = BattleReplay::Mode::Off;

        // The duel is looked for first, so with both screens present the box goes to the duel.
        // With neither, no box is shown and the command still takes its two calls.
        if (auto* duel = static_cast<PKScreen*>(chess->getScreenByID(ScreenId::PK))) {
            showOn(*duel, faceShown);
        } else if (BattleScreen* battle = script::battleScreen()) {
            MenuBarController::getInstance()->setViewShowChoiceBox(true);
            auto* battleBar = MenuBarController_xv_yv::getInstance();
            if (battleBar->viewIsVisible()) battleBar->setViewVisible(false);
            showOn(*battle, faceShown);
        }
        return kBusy;
    }

private:
    void showOn(auto& screen, int faceShown) const {
        // The control is handed over to the screen, which owns it from then on. A negative face
        // becomes 0.
        screen.choiceBox = screen.appendActiveControl(std::make_unique<ChoiceBox>(std::max(faceShown, 0), choices, 0));
    }
};

class ScriptCase : public Command<ScriptCode::Case, params::Case> {
public:
    int HandleScript() override {
        auto& answers = chess->choiceAnswers;
        // With no answer left the case fails.
        if (answers.empty()) return conclude(false);
        const int answer = answers.back();
        // The answer is used up whether it matches or not. With answers {1, 2}, a case for 2
        // passes and leaves {1} for the next test.
        answers.pop_back();
        return conclude(answer == caseValue);
    }
};

}  // namespace

void addQuestionCommands(CommandRegistry& registry) {
    registry.add<ScriptTestAsk, ScriptTestStartBattle, ScriptShowChoice, ScriptCase>();
}
