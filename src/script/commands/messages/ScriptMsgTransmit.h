#pragma once

#include <string>
#include <vector>

#include "script/Command.h"
#include "script/format/StoryParams.h"

class HistoryActor;

/// The scripts' way into the rest of the game: a message number and its arguments, one to a line.
class ScriptMsgTransmit : public Command<ScriptCode::MsgTransmit, params::MsgTransmit> {
public:
    int HandleScript() override;

private:
    /// Splits the text into lines and carries the message out.
    void GetStringList();

    // A strategy's animation with a change of HP, on generals or on cells: the only messages that take time.
    void GetActorOrPoint(const std::string& line);
    void SelectActor(const std::string& entry);
    void CallMagic();
    void HPChange() const;
    bool changesHp() const;
    void showPose(int state, int64_t shownChange) const;

    int magicId = 0;
    int64_t hpChange = 0;
    bool centerView = false;
    std::vector<std::string> targets;
    int pointX = -1, pointY = -1;
    HistoryActor* selected = nullptr;
};
