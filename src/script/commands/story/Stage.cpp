// Backgrounds, markers, and the strategic map with its faces and narration.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "app/Sounds.h"
#include "battle/BattleScreen.h"
#include "battle/MapElem.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/story/StoryCommands.h"
#include "script/format/StoryParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;
using State = RedeScreen::State;

constexpr int kFaceFadeTicks = 18;

class ScriptDraw : public Command<ScriptCode::Draw> {
public:
    int HandleScript() override {
        BattleScreen* screen = battleScreen();
        // The countdown is entered once, on the first tick, and only when there is a battle
        // screen; later ticks just wait.
        if (tick == 0 && screen) {
            duration = 1;
            screen->controler.enter(BattleState::OpeningCountdown, BattleControler::kOpeningTicks);
        }
        return keepWaiting();
    }
    int HandleRScript(RedeScreen*) override { return kDone; }
};

using ScriptPaletteSet = Command<ScriptCode::PaletteSet>;

class ScriptChangeViewPoint : public Command<ScriptCode::ChangeViewPoint, params::ChangeViewPoint> {
public:
    int HandleScript() override {
        history->CenterPos(x, y);
        return kDone;
    }
};

/// Gives one of the main characters another face.
class ScriptHeadStateSet : public Command<ScriptCode::HeadStateSet, params::HeadStateSet> {
public:
    int HandleScript() override {
        struct Head {
            int general, face;
        };
        // Each head state picks a general and its face: 4 gives general 1 face 217. A state that
        // is not listed falls back to general 0, whose face stays as it is but whose picture is
        // still loaded again.
        static const std::map<int, Head> kHeads = {{0, {0, 0}},    {1, {0, -3}},  {2, {0, -2}},
                                                   {3, {0, -1}},   {4, {1, 217}}, {16, {35, 207}},
                                                   {32, {8, 219}}, {128, {1, 1}}, {255, {35, 35}}};
        const auto head = kHeads.find(headState);
        HistoryActor* actor = history->actor(head != kHeads.end() ? head->second.general : 0);
        if (!actor) return kDone;
        if (head != kHeads.end()) actor->faceId = head->second.face;

        const int face = actor->faceId;
        // Faces -3 to -1 become pictures 2 to 4, face 0 becomes 1, and positive faces start at 9,
        // so 217 is picture 225.
        const int picture = face < 0 ? face + 5 : face == 0 ? 1 : face + 8;
        // The old picture has to go first, as a new one is made only for a free number.
        history->face_images.remove(picture);
        if (history->face_images.isFree(picture))
            history->face_images.set(picture, CreateImage(fmt::format("img/Face/{}", picture)));
        return kDone;
    }
};

/// Lights or puts out a fire.
class ScriptAddMapElem : public Command<ScriptCode::AddMapElem, params::AddMapElem> {
public:
    int HandleScript() override {
        delayBefore = std::max<int16_t>(delayBefore, 0);
        delayAfter = std::max<int16_t>(delayAfter, 0);
        // One tick more than the wait, so that the tick equal to delayBefore is still reached.
        // With 3 before and 5 after, duration is 4 until the marker changes on tick 3, then 8.
        if (tick == 0) duration = delayBefore + 1;
        if (tick == delayBefore) {
            changeMarker();
            duration = delayBefore + delayAfter;
        }
        return keepWaiting();
    }

private:
    void changeMarker() const {
        constexpr int kFireSound = 19;
        auto& elements = history->map_elems;
        if (!remove) {
            elements.push_back(std::make_unique<MapElem>(x, y));
            playSound(kFireSound);
            return;
        }
        // One element at most is taken away, the first at that cell; where there is none, nothing
        // happens.
        const auto found = std::ranges::find_if(elements, [&](auto& each) { return each->x == x && each->y == y; });
        if (found != elements.end()) elements.erase(found);
    }
};

// The count goes back to 0 with the lines, which makes the next narration open a line whatever its
// newLine says.
void clearNarration(RedeScreen& screen) {
    screen.tellLines = {};
    screen.tellLineCount = 0;
}

// The walking map is built from bg_id, so the background has to be set before this is called.
void beginFreeWalk() {
    MenuBarController::getInstance()->setHideHorizontal1ButtonData(false);
    history->GenerateRMapArray(history->bg_id);
}

class ScriptBGSet : public Command<ScriptCode::BGSet, params::BGSet> {
public:
    int HandleScript() override {
        int map = battleMap + setOffset();
        // A tower war takes its map from the tower table and ignores the command's own. The 1
        // taken off here is added again for bg_id: map_id 5 generates map 4 and stores 5.
        if (history->battle_mode == BattleKind::Tower)
            map = qvData->dicTowerWar.rowOrEmpty(history->tower_id).rowOrEmpty(history->tower_war_id).map_id - 1;
        history->bg_id = map + 1;
        history->GenerateMapArray(map);
        loadPicture("img/HM/");
        return kDone;
    }

    int HandleRScript(RedeScreen* screen) override {
        enum Mode { kPicture, kStrategicMap, kWalkScene };
        constexpr int kStrategicMapPicture = 115, kFirstWalkScene = 41;
        // bg_id still names the background being left. Coming from the strategic map, the generals
        // and the narration are dropped, so this test has to stay ahead of the assignments below.
        if (history->bg_id == kStrategicMapPicture) {
            history->rede_actors.clear();
            clearNarration(*screen);
            screen->tellTypedBytes = 0;
        }
        screen->state = mode == kStrategicMap ? State::Map : State::Script;
        // Numbers in the command count from 0: picture 0 is background 1 and walk scene 0 is
        // background 41, before the set's offset. The strategic map takes no offset.
        if (mode == kPicture) history->bg_id = scenePicture + setOffset() + 1;
        if (mode == kStrategicMap) history->bg_id = kStrategicMapPicture;
        if (mode == kWalkScene) history->bg_id = walkScene + setOffset() + kFirstWalkScene;
        loadPicture("img/Mmap/");
        // A free walk already under way needs the walking map of the new background.
        if (history->free_move != 0) beginFreeWalk();
        return kDone;
    }

private:
    // With the second scene set chosen, the same script numbers lead to backgrounds shifted by a
    // fixed offset.
    static int setOffset() {
        return history->var(Var::HistoricalNoteMode) == kSecondSceneSet ? kSecondSceneSetOffset : 0;
    }
    static void loadPicture(const std::string& folder) {
        history->releaseMapImages();
        history->loadMapImage(folder);
    }
};

class ScriptFreeMove : public Command<ScriptCode::FreeMove, params::FreeMove> {
public:
    int HandleRScript(RedeScreen* screen) override {
        // The player has chosen to march: a walk begun now would offer the menu again and run the march's list at
        // every tap, with the battle never reached.
        if (freeMove != 0 && screen && screen->marching) {
            engine::log::info("the player marches: the free walk of this list does not begin");
            return kDone;
        }
        // Read before it is overwritten, because only a walk that was on gets ended; a repeated 0
        // does not call endFreeWalk again.
        const bool walking = history->free_move != 0;
        history->free_move = freeMove;
        if (freeMove != 0) {
            // With this setting on, the walk is only flagged here. ScriptBGSet still calls
            // beginFreeWalk when a background is set during the walk.
            if (!modConst->EDITION_ACTING_PAIRS) beginFreeWalk();
            return kDone;
        }
        if (MenuBarController* menu = MenuBarController::getInstance(); menu->viewIsVisible())
            menu->setHideHorizontal1ButtonData(false);
        if (walking && screen && !screen->marching) screen->endFreeWalk();
        return kDone;
    }
};

/// Has the screen animate the general's face. Null, with nothing changed, for an unknown general.
HistoryActor* animateFace(RedeScreen& screen, int operand, State animation) {
    HistoryActor* actor = script::general(operand);
    if (!actor) return nullptr;
    // clickedActor tells the screen whom to animate, and tickCount restarts with the new state.
    screen.clickedActor = actor;
    screen.state = animation;
    screen.tickCount = 0;
    return actor;
}

class ScriptMapFaceAppear : public Command<ScriptCode::MapFaceAppear, params::MapFace> {
public:
    int HandleRScript(RedeScreen* screen) override {
        if (tick != 0) return keepWaiting();
        HistoryActor* actor = animateFace(*screen, general, State::FaceAppearing);
        if (!actor) return kDone;
        // Position first, then the list, then the queue: InitActorQueue has to follow the change
        // of rede_actors, as it does when a face leaves.
        actor->x = static_cast<uint16_t>(x);
        actor->y = static_cast<uint16_t>(y);
        history->rede_actors.add(actor);
        screen->InitActorQueue();
        duration = kFaceFadeTicks;
        return keepWaiting();
    }
};

class ScriptMapFaceMove : public Command<ScriptCode::MapFaceMove, params::MapFace> {
public:
    int HandleRScript(RedeScreen* screen) override {
        constexpr int kPixelsPerTick = 2;
        if (tick != 0) return keepWaiting();
        HistoryActor* actor = animateFace(*screen, general, State::FaceMoving);
        if (!actor) return kDone;
        actor->aiTargetX = static_cast<uint16_t>(x);
        actor->aiTargetY = static_cast<uint16_t>(y);
        // The longer axis sets the time: from (100, 100) to (160, 130) it is 60 / 2 + 1 = 31
        // ticks. The extra tick gives a move to the same spot a duration of 1.
        duration = std::max(std::abs(x - actor->x), std::abs(y - actor->y)) / kPixelsPerTick + 1;
        return keepWaiting();
    }
};

class ScriptMapFaceDisAppear : public Command<ScriptCode::MapFaceDisAppear, params::General> {
public:
    int HandleRScript(RedeScreen* screen) override {
        if (tick == 0) {
            if (!animateFace(*screen, general, State::FaceLeaving)) return kDone;
            duration = kFaceFadeTicks;
        }
        // The general stays listed while it fades and goes on tick 17, the last of 18. Emptying
        // clickedActor in the same step leaves the screen no pointer there to a general who has
        // left.
        if (tick + 1 == duration) {
            history->rede_actors.remove(std::exchange(screen->clickedActor, nullptr));
            screen->InitActorQueue();
        }
        return keepWaiting();
    }
};

class ScriptMapTellInfo : public Command<ScriptCode::MapTellInfo, params::MapTellInfo> {
public:
    int HandleRScript(RedeScreen* screen) override {
        constexpr int kTicksPerTimeUnit = 100;
        // While scenes are being skipped no text is added. Otherwise the first run adds it and the
        // second ends the command.
        if (history->getSceneSkipping() || tick++ != 0) return kDone;
        // The limit is two lines, or three in section mode. Once that many are there, even a text
        // that would continue the last line starts on a cleared screen.
        if (!keepLines || screen->tellLineCount >= (modConst->EDITION_SECTION_MODE ? 3 : 2)) clearNarration(*screen);
        // Only a new line resets the typed count; text added to an open line goes on from the
        // count reached.
        if (newLine || screen->tellLineCount == 0) {
            ++screen->tellLineCount;
            screen->tellTypedBytes = 0;
        }
        screen->tellLines.at(screen->tellLineCount - 1) += text;
        screen->state = State::Narration;
        // A showTime of 3 gives a countdown of 300.
        screen->countdown = showTime * kTicksPerTimeUnit;
        return kBusy;
    }

private:
    void onDecoded() override { qvData->string_replace(text); }
};

}  // namespace

// The command classes are local to this file, so the registry gets them through this call.
void addStageCommands(CommandRegistry& registry) {
    registry.add<ScriptDraw, ScriptPaletteSet, ScriptChangeViewPoint, ScriptHeadStateSet, ScriptAddMapElem, ScriptBGSet,
                 ScriptFreeMove, ScriptMapFaceAppear, ScriptMapFaceMove, ScriptMapFaceDisAppear, ScriptMapTellInfo>();
}
