#pragma once

#include "script/format/BattleParams.h"
#include "script/format/FlowParams.h"
#include "script/format/PartyParams.h"
#include "script/format/ScriptCode.h"
#include "script/format/StoryParams.h"

namespace params {

/// A test can fail, which skips the rest of its block.
enum class Role { Action, Test };

/// Calls `row(code, name in scene text, role, parameters)` for every command but the two block marks.
template <class Row>
void forEachCommand(Row&& row) {
    using enum Role;
    row(ScriptCode::ChildInfo, "note", Action, ChildInfo{});
    row(ScriptCode::Else, "else", Test, None{});
    row(ScriptCode::TestAsk, "ask", Test, TestAsk{});
    row(ScriptCode::TestValue, "flags", Test, TestValue{});
    row(ScriptCode::ForceLimit, "sortie-limit", Action, ForceLimit{});
    row(ScriptCode::TestStartBattle, "battle-chosen", Test, None{});
    row(ScriptCode::MenuVisible, "menu", Action, MenuVisible{});
    row(ScriptCode::DelaySet, "wait", Action, DelaySet{});
    row(ScriptCode::InitValue, "clear-flags", Action, None{});
    row(ScriptCode::SetValue, "set-flag", Action, SetValue{});
    row(ScriptCode::SectionEnd, "restart", Action, None{});
    row(ScriptCode::BattleEnd, "end", Action, None{});
    row(ScriptCode::BattleFail, "lose", Action, None{});
    row(ScriptCode::GameEnding, "ending", Action, GameEnding{});
    row(ScriptCode::Unused16, "unused-16", Action, None{});
    row(ScriptCode::SceneChange, "scene", Action, SceneChange{});
    row(ScriptCode::ShowChoice, "choice", Action, ShowChoice{});
    row(ScriptCode::Case, "case", Test, Case{});
    row(ScriptCode::ActorTalk, "talk", Action, Talk{});
    row(ScriptCode::ActorTalk2, "say", Action, ActorTalk2{});
    row(ScriptCode::Info, "info", Action, Text{});
    row(ScriptCode::SceneName, "place-name", Action, Text{});
    row(ScriptCode::EventName, "event-name", Action, Text{});
    row(ScriptCode::WinConditionText, "win-text", Action, Text{});
    row(ScriptCode::ShowWinCondition, "show-win-text", Action, Text{});
    row(ScriptCode::LeaveMsgShowOrNot, "last-words", Action, LeaveMsg{});
    row(ScriptCode::Draw, "open-battle", Action, None{});
    row(ScriptCode::PaletteSet, "palette", Action, None{});
    row(ScriptCode::Unused30, "unused-30", Action, None{});
    row(ScriptCode::ChangeViewPoint, "look-at", Action, ChangeViewPoint{});
    row(ScriptCode::HeadStateSet, "head-state", Action, HeadStateSet{});
    row(ScriptCode::AddMapElem, "fire", Action, AddMapElem{});
    row(ScriptCode::MovieSet, "movie", Action, MovieSet{});
    row(ScriptCode::SoundSet, "sound", Action, SoundSet{});
    row(ScriptCode::MusicSet, "music", Action, MusicSet{});
    row(ScriptCode::TestActorPos, "at", Test, TestActorPos{});
    row(ScriptCode::TestActorArea, "inside", Test, TestActorArea{});
    row(ScriptCode::BGSet, "background", Action, BGSet{});
    row(ScriptCode::FreeMove, "free-walk", Action, FreeMove{});
    row(ScriptCode::MapFaceAppear, "face-appear", Action, MapFace{});
    row(ScriptCode::MapFaceMove, "face-move", Action, MapFace{});
    row(ScriptCode::MapFaceDisAppear, "face-leave", Action, General{});
    row(ScriptCode::MapTellInfo, "map-text", Action, MapTellInfo{});
    row(ScriptCode::TestActorClicked, "clicked", Test, General{});
    row(ScriptCode::TestActorBorder, "adjacent", Test, TestActorBorder{});
    row(ScriptCode::ClearActor, "clear-stage", Action, None{});
    row(ScriptCode::ActorAppear, "appear", Action, ActorAppear{});
    row(ScriptCode::ActorDisappear, "disappear", Action, ActorDisappear{});
    row(ScriptCode::ActorMove, "walk", Action, ActorMove{});
    row(ScriptCode::ActorTurn, "turn", Action, ActorTurn{});
    row(ScriptCode::ActorAction, "pose", Action, ActorAction{});
    row(ScriptCode::ActorChangeImage, "story-image", Action, ActorChangeImage{});
    row(ScriptCode::TestActorState, "general-is", Test, TestActorState{});
    row(ScriptCode::MoneyTest, "purse-is", Test, MoneyTest{});
    row(ScriptCode::SetActorAbility, "ability", Action, SetActorAbility{});
    row(ScriptCode::ActorLevelUp, "level-up", Action, ActorLevelUp{});
    row(ScriptCode::MoneyChange, "purse", Action, MoneyChange{});
    row(ScriptCode::ArmyChange, "army", Action, ArmyChange{});
    row(ScriptCode::TestArmyCome, "in-army", Test, TestArmyCome{});
    row(ScriptCode::GetGood, "give", Action, GetGood{});
    row(ScriptCode::GoodSet, "equip", Action, GoodSet{});
    row(ScriptCode::TestRound, "round", Test, TestRound{});
    row(ScriptCode::TestActionSide, "phase", Test, TestActionSide{});
    row(ScriptCode::TestActorNum, "units", Test, TestActorNum{});
    row(ScriptCode::TestVictory, "victory", Test, None{});
    row(ScriptCode::TestFail, "defeat", Test, None{});
    row(ScriptCode::Unused68, "unused-68", Action, None{});
    row(ScriptCode::SetBattleValue, "battle", Action, SetBattleValue{});
    row(ScriptCode::DispatchFriend, "friends", Action, DispatchFriend{});
    row(ScriptCode::DispatchEnemy, "enemies", Action, DispatchEnemy{});
    row(ScriptCode::SetEnemyGoods, "equip-unit", Action, SetEnemyGoods{});
    row(ScriptCode::Unused73, "unused-73", Action, None{});
    row(ScriptCode::ConfigOwnForce, "own-force", Action, ConfigOwnForce{});
    row(ScriptCode::DispatchOwn, "place", Action, DispatchOwn{});
    row(ScriptCode::SetActorVisible, "reveal", Action, SetActorVisible{});
    row(ScriptCode::ChangeActorState, "state", Action, ChangeActorState{});
    row(ScriptCode::ChangeActorAI, "ai", Action, ChangeActorAI{});
    row(ScriptCode::BattleActorTurn, "unit-turn", Action, BattleActorTurn{});
    row(ScriptCode::BattleActorAction, "unit-act", Action, BattleActorAction{});
    row(ScriptCode::BattleFightEnd, "refresh-units", Action, None{});
    row(ScriptCode::ChangeActorOccu, "job", Action, ChangeActorOccu{});
    row(ScriptCode::BattleActorLeave, "withdraw", Action, BattleActorLeave{});
    row(ScriptCode::BattleLeaveComform, "confirm-withdraw", Action, None{});
    row(ScriptCode::BattleActorRelive, "revive", Action, BattleActorRelive{});
    row(ScriptCode::SetAirType, "climate", Action, SetAirType{});
    row(ScriptCode::SetCurAir, "weather", Action, SetCurAir{});
    row(ScriptCode::SetBattleBarrier, "barrier", Action, SetBattleBarrier{});
    row(ScriptCode::SetBattleBonus, "bonus", Action, SetBattleBonus{});
    row(ScriptCode::BattleStart, "start-banner", Action, None{});
    row(ScriptCode::BattleHighlightArea, "highlight-area", Action, HighlightArea{});
    row(ScriptCode::BattleHighlightActor, "highlight", Action, HighlightActor{});
    row(ScriptCode::SetMaxRound, "round-limit", Action, SetMaxRound{});
    row(ScriptCode::TestActorNotSame, "differ", Test, TestActorNotSame{});
    row(ScriptCode::PKEnd, "duel-end", Action, None{});
    row(ScriptCode::PKActorAppear, "duel-enter", Action, PKActorAppear{});
    row(ScriptCode::PKShowKO, "duel-ko", Action, None{});
    row(ScriptCode::PKActorDie, "duel-fall", Action, PKActorDie{});
    row(ScriptCode::PKActorTalk, "duel-say", Action, PKActorTalk{});
    row(ScriptCode::PKActorAction, "duel-pose", Action, PKActorAction{});
    row(ScriptCode::PKActorAttack1, "duel-strike", Action, PKActorAttack{});
    row(ScriptCode::PKActorAttack2, "duel-charge", Action, PKActorAttack{});
    row(ScriptCode::ChapterName, "chapter", Action, ChapterName{});
    row(ScriptCode::PKStart, "duel", Action, PKStart{});
    row(ScriptCode::Notice, "notice", Action, Text{});
    row(ScriptCode::Unused106, "unused-106", Action, None{});
    row(ScriptCode::CallMagic, "magic", Action, CallMagic{});
    row(ScriptCode::ActorAbilityCopy, "copy-general", Action, ActorAbilityCopy{});
    row(ScriptCode::RelaReviveOrMove, "move-beside", Action, RelaReviveOrMove{});
    row(ScriptCode::TestProbality, "chance", Test, TestProbality{});
    row(ScriptCode::GoodThrow, "take", Action, GoodThrow{});
    row(ScriptCode::AbilityChooseCopy, "copy-value", Action, AbilityChooseCopy{});
    row(ScriptCode::AskEffects, "ask-effects", Action, AskEffects{});
    row(ScriptCode::MsgTransmit, "message", Action, MsgTransmit{});
    row(ScriptCode::ActorProperty, "general-property", Action, ActorProperty{});
    row(ScriptCode::SwitchSavefile, "save-lock", Action, SwitchSavefile{});
    row(ScriptCode::AssignSImage, "battle-image", Action, AssignSImage{});
    row(ScriptCode::SkipUncondition, "goto", Action, SkipUncondition{});
    row(ScriptCode::ValueOperation, "var", Action, ValueOperation{});
    row(ScriptCode::ValueIntValuation, "property", Action, ValueIntValuation{});
    row(ScriptCode::TestValuePlus, "var-is", Test, TestValuePlus{});
    row(ScriptCode::TimedInfo, "timed-info", Action, Text{});
    row(ScriptCode::HideBattleActor, "hide-unit", Action, HideBattleActor{});
    row(ScriptCode::SetGoodImage, "item-icon", Action, SetGoodImage{});
    row(ScriptCode::Unused125, "unused-125", Action, None{});
    row(ScriptCode::Unused126, "unused-126", Action, None{});
    row(ScriptCode::Unused127, "unused-127", Action, None{});
    row(ScriptCode::TestActorPosNew, "at*", Test, TestActorPosNew{});
    row(ScriptCode::TestActorAreaNew, "inside*", Test, TestActorAreaNew{});
    row(ScriptCode::TestValueNew, "flags*", Test, TestValueNew{});
    row(ScriptCode::SetValueNew, "set-flag*", Action, SetValueNew{});
    row(ScriptCode::ActorAppearNew, "appear*", Action, ActorAppearNew{});
    row(ScriptCode::TestActorNumNew, "units*", Test, TestActorNumNew{});
    row(ScriptCode::BattleActorReliveNew, "revive*", Action, BattleActorReliveNew{});
    row(ScriptCode::SetBattleBarrierNew, "barrier*", Action, SetBattleBarrierNew{});
    row(ScriptCode::BattleHighlightAreaNew, "highlight-area*", Action, HighlightAreaNew{});
    row(ScriptCode::ValueOperationNew, "var*", Action, ValueOperationNew{});
    row(ScriptCode::ValueIntValuationNew, "property*", Action, ValueIntValuationNew{});
    row(ScriptCode::TestValuePlusNew, "var-is*", Test, TestValuePlusNew{});
    row(ScriptCode::ItemCalcCheck, "items", Test, ItemCalcCheck{});
    row(ScriptCode::SkillCalcCheck, "knows", Test, SkillCalcCheck{});
    row(ScriptCode::SetActorVisibleNew, "reveal-area", Action, SetActorVisibleNew{});
    row(ScriptCode::BattleActorReliveArea, "revive-area", Action, BattleActorReliveArea{});
    row(ScriptCode::Unused144, "unused-144", Action, None{});
}

}  // namespace params
