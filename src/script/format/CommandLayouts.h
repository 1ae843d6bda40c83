/*
 * Ties each command code to its name in scene text, its role in a block, its pace and the struct
 * that lays out its parameters. `forEachCommand` stores nothing: it hands the rows one by one to
 * the callable, which can build a lookup by code or by name from them. The last argument is an
 * empty struct of a type that changes from row to row, so the callable has to be generic, and it
 * reaches the parameters through the struct's `fields`. A command in a scene file carries no
 * length, so the struct named here also decides where the next command begins.
 */
#pragma once

#include "script/format/BattleParams.h"
#include "script/format/FlowParams.h"
#include "script/format/PartyParams.h"
#include "script/format/ScriptCode.h"
#include "script/format/StoryParams.h"

namespace params {

/// A test can fail, which skips the rest of its block.
enum class Role { Action, Test };

/// Whether a command may hold its list: wait for the player or for ticks to pass, or leave the list. An `Instant` one
/// is done within the tick in every scene, so the list runs on to the next command and the game draws nothing in
/// between: a jump back to a label with only instant commands on the way loops for ever, which the bake warns of.
/// `set-flag` of the store's flag opens the store, which takes a tick; the bake knows that flag. An `InstantOnAMap` one
/// is done within the tick on a stage that shows a map or a background, as every battle and drawn story does, and
/// waits one tick on a bare stage: a loop through it there goes round once a tick, and the story never goes on either.
enum class Pace { Holds, Instant, InstantOnAMap };

/// Calls `row(code, name in scene text, role, pace, parameters)` for every command but the two block marks.
template <class Row>
void forEachCommand(Row&& row) {
    using enum Role;
    using enum Pace;
    // The codes stay qualified because many share their name with a parameter struct:
    // `ScriptCode::ChildInfo` is the code, `ChildInfo{}` the layout. Bringing the codes in with
    // `using enum`, as is done for the role and the pace, would hide the structs.
    row(ScriptCode::ChildInfo, "note", Action, Instant, ChildInfo{});
    // Being a test, `else` can fail and skip the rest of its block. It has no parameters, so its
    // answer has to come from state outside the command.
    row(ScriptCode::Else, "else", Test, Instant, None{});
    // Role and pace are independent: this is the one test that may hold the list, while the other
    // tests are answered within the tick.
    row(ScriptCode::TestAsk, "ask", Test, Holds, TestAsk{});
    row(ScriptCode::TestValue, "flags", Test, Instant, TestValue{});
    row(ScriptCode::ForceLimit, "sortie-limit", Action, Instant, ForceLimit{});
    row(ScriptCode::TestStartBattle, "battle-chosen", Test, Instant, None{});
    row(ScriptCode::MenuVisible, "menu", Action, Holds, MenuVisible{});
    // The pace belongs to the command and not to its values: `wait` counts as holding for one tick
    // as for a hundred.
    row(ScriptCode::DelaySet, "wait", Action, Holds, DelaySet{});
    row(ScriptCode::InitValue, "clear-flags", Action, Instant, None{});
    row(ScriptCode::SetValue, "set-flag", Action, Instant, SetValue{});
    row(ScriptCode::SectionEnd, "restart", Action, Holds, None{});
    row(ScriptCode::BattleEnd, "end", Action, Holds, None{});
    // Unlike `end` above, this one is instant, so the list runs on and the commands after it are
    // still carried out in the same tick.
    row(ScriptCode::BattleFail, "lose", Action, Instant, None{});
    row(ScriptCode::GameEnding, "ending", Action, Holds, GameEnding{});
    // A code without an effect of its own still needs its row, or a scene that contains it could
    // not be read past it. The rows keep the order of the numbers in these names: `Unused30`
    // stands fourteen rows after `Unused16`. A new row should keep to that.
    row(ScriptCode::Unused16, "unused-16", Action, Instant, None{});
    row(ScriptCode::SceneChange, "scene", Action, Holds, SceneChange{});
    row(ScriptCode::ShowChoice, "choice", Action, Holds, ShowChoice{});
    // The value is a line number, to go with the lines of text that `choice` offers. `choice` does
    // the waiting, so the cases after it cost no tick.
    row(ScriptCode::Case, "case", Test, Instant, Case{});
    row(ScriptCode::ActorTalk, "talk", Action, Holds, Talk{});
    row(ScriptCode::ActorTalk2, "say", Action, Holds, ActorTalk2{});
    // `Text` serves several rows, from here to `timed-info`. Its type therefore does not identify
    // a command, and whatever acts on one has to go by the code.
    row(ScriptCode::Info, "info", Action, Holds, Text{});
    row(ScriptCode::SceneName, "place-name", Action, Instant, Text{});
    row(ScriptCode::EventName, "event-name", Action, Instant, Text{});
    row(ScriptCode::WinConditionText, "win-text", Action, Instant, Text{});
    row(ScriptCode::ShowWinCondition, "show-win-text", Action, Holds, Text{});
    row(ScriptCode::LeaveMsgShowOrNot, "last-words", Action, Instant, LeaveMsg{});
    row(ScriptCode::Draw, "open-battle", Action, Holds, None{});
    row(ScriptCode::PaletteSet, "palette", Action, Instant, None{});
    row(ScriptCode::Unused30, "unused-30", Action, Instant, None{});
    row(ScriptCode::ChangeViewPoint, "look-at", Action, Instant, ChangeViewPoint{});
    row(ScriptCode::HeadStateSet, "head-state", Action, Instant, HeadStateSet{});
    row(ScriptCode::AddMapElem, "fire", Action, Holds, AddMapElem{});
    row(ScriptCode::MovieSet, "movie", Action, Holds, MovieSet{});
    // Instant, so the list does not wait for the sound to finish; the same goes for `music`. A
    // scene that needs the pause has to add a command that holds.
    row(ScriptCode::SoundSet, "sound", Action, Instant, SoundSet{});
    row(ScriptCode::MusicSet, "music", Action, Instant, MusicSet{});
    row(ScriptCode::TestActorPos, "at", Test, Instant, TestActorPos{});
    row(ScriptCode::TestActorArea, "inside", Test, Instant, TestActorArea{});
    row(ScriptCode::BGSet, "background", Action, Holds, BGSet{});
    row(ScriptCode::FreeMove, "free-walk", Action, Holds, FreeMove{});
    // `face-appear` and `face-move` have one layout and differ in the code alone. `face-leave`
    // needs no position and makes do with a general.
    row(ScriptCode::MapFaceAppear, "face-appear", Action, Holds, MapFace{});
    row(ScriptCode::MapFaceMove, "face-move", Action, Holds, MapFace{});
    row(ScriptCode::MapFaceDisAppear, "face-leave", Action, Holds, General{});
    row(ScriptCode::MapTellInfo, "map-text", Action, Holds, MapTellInfo{});
    // This asks whether there was a click and does not wait for one. A loop that polls it needs a
    // command that holds on its way, or it never leaves the tick.
    row(ScriptCode::TestActorClicked, "clicked", Test, Instant, General{});
    row(ScriptCode::TestActorBorder, "adjacent", Test, Instant, TestActorBorder{});
    row(ScriptCode::ClearActor, "clear-stage", Action, Instant, None{});
    // Appearing is instant but disappearing may hold, so swapping one for the other in a loop
    // changes whether the loop lets the tick end.
    row(ScriptCode::ActorAppear, "appear", Action, Instant, ActorAppear{});
    row(ScriptCode::ActorDisappear, "disappear", Action, Holds, ActorDisappear{});
    row(ScriptCode::ActorMove, "walk", Action, Holds, ActorMove{});
    row(ScriptCode::ActorTurn, "turn", Action, Instant, ActorTurn{});
    row(ScriptCode::ActorAction, "pose", Action, Holds, ActorAction{});
    row(ScriptCode::ActorChangeImage, "story-image", Action, Instant, ActorChangeImage{});
    row(ScriptCode::TestActorState, "general-is", Test, Instant, TestActorState{});
    row(ScriptCode::MoneyTest, "purse-is", Test, Instant, MoneyTest{});
    row(ScriptCode::SetActorAbility, "ability", Action, Instant, SetActorAbility{});
    row(ScriptCode::ActorLevelUp, "level-up", Action, Instant, ActorLevelUp{});
    // The only row whose pace depends on the stage. Marking it `Instant` would hide the tick it
    // waits on a bare stage, and marking it `Holds` would hide a loop that never ends its tick on
    // a map.
    row(ScriptCode::MoneyChange, "purse", Action, InstantOnAMap, MoneyChange{});
    row(ScriptCode::ArmyChange, "army", Action, Instant, ArmyChange{});
    row(ScriptCode::TestArmyCome, "in-army", Test, Instant, TestArmyCome{});
    // Giving an item may hold the list, whereas `take` further down is instant, so the two are not
    // mirror images in a loop.
    row(ScriptCode::GetGood, "give", Action, Holds, GetGood{});
    row(ScriptCode::GoodSet, "equip", Action, Instant, GoodSet{});
    row(ScriptCode::TestRound, "round", Test, Instant, TestRound{});
    row(ScriptCode::TestActionSide, "phase", Test, Instant, TestActionSide{});
    row(ScriptCode::TestActorNum, "units", Test, Instant, TestActorNum{});
    row(ScriptCode::TestVictory, "victory", Test, Instant, None{});
    row(ScriptCode::TestFail, "defeat", Test, Instant, None{});
    row(ScriptCode::Unused68, "unused-68", Action, Instant, None{});
    row(ScriptCode::SetBattleValue, "battle", Action, Instant, SetBattleValue{});
    row(ScriptCode::DispatchFriend, "friends", Action, Holds, DispatchFriend{});
    row(ScriptCode::DispatchEnemy, "enemies", Action, Holds, DispatchEnemy{});
    row(ScriptCode::SetEnemyGoods, "equip-unit", Action, Instant, SetEnemyGoods{});
    row(ScriptCode::Unused73, "unused-73", Action, Instant, None{});
    row(ScriptCode::ConfigOwnForce, "own-force", Action, Holds, ConfigOwnForce{});
    row(ScriptCode::DispatchOwn, "place", Action, Holds, DispatchOwn{});
    row(ScriptCode::SetActorVisible, "reveal", Action, Holds, SetActorVisible{});
    row(ScriptCode::ChangeActorState, "state", Action, Holds, ChangeActorState{});
    row(ScriptCode::ChangeActorAI, "ai", Action, Instant, ChangeActorAI{});
    row(ScriptCode::BattleActorTurn, "unit-turn", Action, Holds, BattleActorTurn{});
    row(ScriptCode::BattleActorAction, "unit-act", Action, Holds, BattleActorAction{});
    row(ScriptCode::BattleFightEnd, "refresh-units", Action, Instant, None{});
    row(ScriptCode::ChangeActorOccu, "job", Action, Instant, ChangeActorOccu{});
    row(ScriptCode::BattleActorLeave, "withdraw", Action, Holds, BattleActorLeave{});
    // Takes no parameters and is instant, unlike `withdraw` before it, which may hold the list.
    row(ScriptCode::BattleLeaveComform, "confirm-withdraw", Action, Instant, None{});
    row(ScriptCode::BattleActorRelive, "revive", Action, Holds, BattleActorRelive{});
    row(ScriptCode::SetAirType, "climate", Action, Instant, SetAirType{});
    row(ScriptCode::SetCurAir, "weather", Action, Instant, SetCurAir{});
    row(ScriptCode::SetBattleBarrier, "barrier", Action, Holds, SetBattleBarrier{});
    row(ScriptCode::SetBattleBonus, "bonus", Action, Holds, SetBattleBonus{});
    row(ScriptCode::BattleStart, "start-banner", Action, Holds, None{});
    row(ScriptCode::BattleHighlightArea, "highlight-area", Action, Holds, HighlightArea{});
    row(ScriptCode::BattleHighlightActor, "highlight", Action, Holds, HighlightActor{});
    row(ScriptCode::SetMaxRound, "round-limit", Action, Instant, SetMaxRound{});
    row(ScriptCode::TestActorNotSame, "differ", Test, Instant, TestActorNotSame{});
    row(ScriptCode::PKEnd, "duel-end", Action, Holds, None{});
    row(ScriptCode::PKActorAppear, "duel-enter", Action, Holds, PKActorAppear{});
    row(ScriptCode::PKShowKO, "duel-ko", Action, Holds, None{});
    row(ScriptCode::PKActorDie, "duel-fall", Action, Holds, PKActorDie{});
    row(ScriptCode::PKActorTalk, "duel-say", Action, Holds, PKActorTalk{});
    row(ScriptCode::PKActorAction, "duel-pose", Action, Holds, PKActorAction{});
    // Both attacks read the same parameters, so the code has to be kept beside the decoded struct
    // to tell a strike from a charge.
    row(ScriptCode::PKActorAttack1, "duel-strike", Action, Holds, PKActorAttack{});
    row(ScriptCode::PKActorAttack2, "duel-charge", Action, Holds, PKActorAttack{});
    row(ScriptCode::ChapterName, "chapter", Action, Holds, ChapterName{});
    row(ScriptCode::PKStart, "duel", Action, Holds, PKStart{});
    row(ScriptCode::Notice, "notice", Action, Holds, Text{});
    row(ScriptCode::Unused106, "unused-106", Action, Instant, None{});
    row(ScriptCode::CallMagic, "magic", Action, Holds, CallMagic{});
    row(ScriptCode::ActorAbilityCopy, "copy-general", Action, Instant, ActorAbilityCopy{});
    row(ScriptCode::RelaReviveOrMove, "move-beside", Action, Holds, RelaReviveOrMove{});
    row(ScriptCode::TestProbality, "chance", Test, Instant, TestProbality{});
    row(ScriptCode::GoodThrow, "take", Action, Instant, GoodThrow{});
    row(ScriptCode::AbilityChooseCopy, "copy-value", Action, Instant, AbilityChooseCopy{});
    row(ScriptCode::AskEffects, "ask-effects", Action, Instant, AskEffects{});
    row(ScriptCode::MsgTransmit, "message", Action, Holds, MsgTransmit{});
    // The parameters have no effect, but they do take up room in the file, so `None` here would
    // make the decoder read them as the next command.
    row(ScriptCode::ActorProperty, "general-property", Action, Instant, ActorProperty{});
    row(ScriptCode::SwitchSavefile, "save-lock", Action, Instant, SwitchSavefile{});
    row(ScriptCode::AssignSImage, "battle-image", Action, Instant, AssignSImage{});
    // Not instant, since the list does not run on to the next row's command but goes on at the
    // label. Whether a loop ends its tick is decided by the commands between the label and the
    // jump.
    row(ScriptCode::SkipUncondition, "goto", Action, Holds, SkipUncondition{});
    row(ScriptCode::ValueOperation, "var", Action, Instant, ValueOperation{});
    row(ScriptCode::ValueIntValuation, "property", Action, Instant, ValueIntValuation{});
    row(ScriptCode::TestValuePlus, "var-is", Test, Instant, TestValuePlus{});
    // The text is the only parameter: the scene has no separate value for how long it stays.
    row(ScriptCode::TimedInfo, "timed-info", Action, Holds, Text{});
    row(ScriptCode::HideBattleActor, "hide-unit", Action, Holds, HideBattleActor{});
    // Its one member exists in the replay record only, so in a scene file this code is followed
    // directly by the next command.
    row(ScriptCode::SetGoodImage, "item-icon", Action, Instant, SetGoodImage{});
    row(ScriptCode::Unused125, "unused-125", Action, Instant, None{});
    row(ScriptCode::Unused126, "unused-126", Action, Instant, None{});
    row(ScriptCode::Unused127, "unused-127", Action, Instant, None{});
    // The star is part of the name and keeps it apart from the plain command, since a name may
    // stand for one code only. Where `at` takes bare coordinates, `at*` puts a kind before each of
    // them, so the two layouts are not interchangeable.
    row(ScriptCode::TestActorPosNew, "at*", Test, Instant, TestActorPosNew{});
    row(ScriptCode::TestActorAreaNew, "inside*", Test, Instant, TestActorAreaNew{});
    row(ScriptCode::TestValueNew, "flags*", Test, Instant, TestValueNew{});
    row(ScriptCode::SetValueNew, "set-flag*", Action, Instant, SetValueNew{});
    row(ScriptCode::ActorAppearNew, "appear*", Action, Instant, ActorAppearNew{});
    row(ScriptCode::TestActorNumNew, "units*", Test, Instant, TestActorNumNew{});
    row(ScriptCode::BattleActorReliveNew, "revive*", Action, Holds, BattleActorReliveNew{});
    row(ScriptCode::SetBattleBarrierNew, "barrier*", Action, Holds, SetBattleBarrierNew{});
    row(ScriptCode::BattleHighlightAreaNew, "highlight-area*", Action, Holds, HighlightAreaNew{});
    row(ScriptCode::ValueOperationNew, "var*", Action, Instant, ValueOperationNew{});
    row(ScriptCode::ValueIntValuationNew, "property*", Action, Instant, ValueIntValuationNew{});
    row(ScriptCode::TestValuePlusNew, "var-is*", Test, Instant, TestValuePlusNew{});
    row(ScriptCode::ItemCalcCheck, "items", Test, Instant, ItemCalcCheck{});
    row(ScriptCode::SkillCalcCheck, "knows", Test, Instant, SkillCalcCheck{});
    // A separate command with its own layout and name, not a starred form of `reveal`.
    row(ScriptCode::SetActorVisibleNew, "reveal-area", Action, Holds, SetActorVisibleNew{});
    row(ScriptCode::BattleActorReliveArea, "revive-area", Action, Holds, BattleActorReliveArea{});
    row(ScriptCode::Unused144, "unused-144", Action, Instant, None{});
}

}  // namespace params
