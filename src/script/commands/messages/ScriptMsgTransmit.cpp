/*
 * Carries out one message: the first tick splits the text into lines, takes the fields of a
 * strategy message from them or runs the matching handlers, and then works through the targets.
 * SelectActor turns each target entry into selected, pointX and pointY, which the animation, HP
 * and pose steps read, so it has to come before them. The duration stays 0 unless an animation
 * starts or a handler opens a screen. On the last tick of a longer run the targets are looked up
 * again to end their poses.
 */
#include "script/commands/messages/ScriptMsgTransmit.h"

#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "script/Operands.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/messages/Messages.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace messages {

std::vector<std::string> split(std::string_view text, char separator) {
    // The first entry has to exist before the loop, because back() on an empty vector is
    // undefined. An empty text gets none, but then the loop doesn't run either.
    std::vector<std::string> entries(text.empty() ? 0 : 1);
    for (char c : text) {
        if (c == separator)
            entries.emplace_back();
        else
            entries.back() += c;
    }
    return entries;
}

int listedGeneral(std::string_view entry) {
    const int number = StringToInt(entry);
    return history->var(Var::IndirectMessageGenerals) == 1 ? history->var(number) : number;
}

std::vector<HistoryActor*> battleGenerals() {
    std::vector<HistoryActor*> all;
    for (Side side : {Side::Enemy, Side::Friend, Side::Own})
        all.insert(all.end(), history->sideList(side).begin(), history->sideList(side).end());
    return all;
}

}  // namespace messages

namespace {

constexpr int kMagicOnGenerals = 1, kMagicOnCells = 2;

// Searches in the order of battleGenerals, so an enemy is found before a friend or an own general
// that also matches. Generals who aren't on the field are passed over, and the result is null if
// nobody is left.
HistoryActor* firstPresent(auto matches) {
    for (HistoryActor* actor : messages::battleGenerals())
        if (actor->battleState == Presence::OnField && matches(*actor)) return actor;
    return nullptr;
}

}  // namespace

int ScriptMsgTransmit::HandleScript() {
    if (tick == 0) {
        duration = 0;
        // Other messages, and strategy messages with fewer than four lines, leave this list empty,
        // so neither loop over the targets does anything for them and values left from an earlier
        // run aren't used.
        targets.clear();
        GetStringList();
        for (const std::string& entry : targets) {
            SelectActor(entry);
            // Must come before HPChange: the pose is shown only while the target has HP. With the
            // order reversed, a general brought down to 0 would never show the hit.
            CallMagic();
            HPChange();
        }
    } else if (tick == duration) {
        for (const std::string& entry : targets) {
            SelectActor(entry);
            // A general whose HP fell to 0 fails changesHp now, so it isn't put back into the
            // standing pose.
            if (changesHp()) showPose(ViewState::Standing, 0);
        }
    }
    return keepWaiting();
}

void ScriptMsgTransmit::GetStringList() {
    messages::Call call{msgText, messages::split(msgText, '\n')};
    // The lines are HP change, strategy, centring and targets. For generals, the lines "-50", "7",
    // "1" and "3|5" take 50 HP from the generals listed as 3 and 5, with strategy 7 and the view
    // centred.
    if ((msgType == kMagicOnGenerals || msgType == kMagicOnCells) && call.lines.size() >= 4) {
        hpChange = call.number(0);
        magicId = call.number(1);
        centerView = call.number(2) != 0;
        GetActorOrPoint(call.lines[3]);
    }
    // The search goes on after a match, so a number present in two families would run in both. An
    // unknown number, or a text with too few lines, is ignored silently.
    for (auto family : {messages::generalMessages(), messages::fieldMessages(), messages::reportMessages()}) {
        const auto handler = std::ranges::find(family, msgType, &messages::Handler::number);
        if (handler != family.end() && call.lines.size() >= handler->linesNeeded) handler->run(call);
    }
    if (call.opensScreen) duration = 1;
}

void ScriptMsgTransmit::GetActorOrPoint(const std::string& line) {
    targets = messages::split(line, '|');
}

void ScriptMsgTransmit::SelectActor(const std::string& entry) {
    selected = nullptr;
    if (msgType == kMagicOnGenerals) {
        // Scripts count generals from 1 and actorId counts from 0, so entry "3" looks for id 2.
        const int id = messages::listedGeneral(entry) - 1;
        selected = firstPresent([&](const HistoryActor& actor) { return actor.actorId == id; });
        return;
    }
    const auto comma = entry.find(',');
    if (comma == std::string::npos) return;
    // The whole entry is passed, so this relies on the conversion stopping at the comma: "12,7"
    // gives 12 here and 7 on the next line.
    pointX = StringToInt(entry);
    pointY = StringToInt(entry.substr(comma + 1));
    // In this mode both numbers name variables: "12,7" means the cell whose coordinates are held
    // in variables 12 and 7.
    if (history->var(Var::IndirectMessagePoints) == 1) {
        pointX = history->var(pointX);
        pointY = history->var(pointY);
    }
    selected = firstPresent([&](const HistoryActor& actor) { return actor.x == pointX && actor.y == pointY; });
}

void ScriptMsgTransmit::CallMagic() {
    constexpr int kTicksAfterAnimation = 10;
    const bool onGeneral = selected && selected->GetCurHp() > 0;
    // A cell can be hit with nobody standing on it: the animation still plays there, while the HP
    // steps find no general and do nothing.
    const bool onCell = msgType == kMagicOnCells && pointX >= 0 && pointY >= 0;
    const SkillActAttr* animation = magicId < qvData->dicSkill.size() ? qvData->dicSkillAct.find(magicId) : nullptr;
    BattleScreen* screen = script::battleScreen();
    if (screen && animation && (onGeneral || onCell)) {
        const int x = onGeneral ? selected->x : pointX, y = onGeneral ? selected->y : pointY;
        screen->skillEffects.addElement(std::make_unique<SkillEffect>(magicId, x, y, 0));
        // Every target uses the same strategy, so setting this again for each of them gives the
        // same length. A maxindex of 15 makes the script wait until tick 25.
        duration = animation->maxindex + kTicksAfterAnimation;
        if (centerView) history->CenterPos(x, y);
    }
    // Not tied to the animation: a strategy without one still shows the pose and changes the HP.
    if (changesHp()) showPose(hpChange > 0 ? ViewState::Cheering : ViewState::Hit, hpChange);
}

void ScriptMsgTransmit::HPChange() const {
    if (!changesHp()) return;
    // Keeps HP between 0 and the total: with 30 of 100, a change of +90 gives 100 and one of -50
    // gives 0.
    selected->SetCurHp(std::max<int64_t>(std::min(selected->GetCurHp() + hpChange, selected->getTotalHP()), 0));
}

bool ScriptMsgTransmit::changesHp() const {
    return selected && hpChange != 0 && selected->GetCurHp() > 0;
}

void ScriptMsgTransmit::showPose(int state, int64_t shownChange) const {
    ScriptBattleActorAction pose(selected->actorId, state, 0, 0, shownChange, 0, 0.0f);
    // Runs the pose command to its end within this tick, so the pose adds no waiting time to the
    // message.
    while (pose.HandleScript() > 0) {
    }
}
