#pragma once

#include <string>

#include "script/Command.h"
#include "script/format/StoryParams.h"

/// A text without a speaker: a message, a notice, a title or the victory conditions.
class ScriptCommonInfo : public Command<ScriptCode::Info, params::Text> {
public:
    /// For a scene file's command, whose box waits for the player.
    explicit ScriptCommonInfo(ScriptCode commandCode) : Command(commandCode), manualPaging(true) {}
    /// These boxes turn their pages by themselves.
    explicit ScriptCommonInfo(std::string message, ScriptCode commandCode = ScriptCode::Info);

    int HandleScript() override;
    int HandleRScript(RedeScreen* screen) override;

    bool manualPaging = false;

private:
    void onDecoded() override;
    /// True when the text became a historical note instead of being shown.
    bool takeAsNote();
    void showInBattle();
    void storeTitle() const;
};

/// Puts in the value of integer variable n for every "var2[n]".
std::string replaceVar2Tokens(std::string text);
