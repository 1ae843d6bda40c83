// Drawing the player's eye to the map.
#include <algorithm>

#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/DFrameAnimation.h"
#include "platform/engine/Director.h"
#include "platform/engine/scene/Scene.h"
#include "script/CommandRegistry.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/ScriptCallMagic.h"
#include "script/commands/battle/Units.h"

using namespace script;

namespace {

// Points out cells or a general on the battle map and starts the magic animations that scripts
// call for. The area commands bring their operands to one CellArea and share highlight(), which
// either uncovers the cells for good or blinks them and may remember them in the history.
// ScriptCallMagic picks one of three animation styles on its first call, and the number of ticks
// that style returns becomes the time the script waits. Areas count both their edges, so columns 3
// to 5 are three cells wide.
void blink(BattleScreen& screen, const CellArea& area, HistoryActor* actor) {
    screen.highlight(DRect(area.left * kCellSize, area.top * kCellSize, (area.right - area.left + 1) * kCellSize,
                           (area.bottom - area.top + 1) * kCellSize),
                     actor);
}

void liftFog(const CellArea& area) {
    // Clamping to 0 and this bound keeps the loops short and the values within int16_t: columns -2
    // to 3 add only 0 to 3.
    constexpr int kLastCell = 255;  // of the largest map
    for (int x = std::max(area.left, 0); x <= std::min(area.right, kLastCell); ++x)
        for (int y = std::max(area.top, 0); y <= std::min(area.bottom, kLastCell); ++y)
            history->fog_elems.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
}

int highlight(Script& command, const CellArea& area, int remember) {
    // In this mode nothing blinks and no area is remembered. The command is done on its first
    // call, without the busy one.
    if (history->var(Var::HighlightReveals) == 1) {
        liftFog(area);
        return Script::kDone;
    }
    if (command.tick++ != 0) return Script::kDone;
    if (BattleScreen* screen = battleScreen()) {
        blink(*screen, area, nullptr);
        history->CheckPos(area.left, area.top);
        // The far corner is checked last, so where the two corners ask for different views, it has
        // the final say.
        history->CheckPos(area.right, area.bottom);
    }
    // The area is remembered for 0 and -1 alone, and even when no battle screen is open. The
    // leading 1 marks the entry as set.
    if (remember == 0 || remember == -1)
        history->highlight_area = {1, static_cast<int16_t>(area.left), static_cast<int16_t>(area.top),
                                   static_cast<int16_t>(area.right), static_cast<int16_t>(area.bottom)};
    return Script::kBusy;
}

class ScriptBattleHighlightArea : public Command<ScriptCode::BattleHighlightArea, params::HighlightArea> {
public:
    int HandleScript() override { return highlight(*this, {left, top, right, bottom}, remember); }
};

class ScriptBattleHighlightAreaNew : public Command<ScriptCode::BattleHighlightAreaNew, params::HighlightAreaNew> {
public:
    int HandleScript() override { return highlight(*this, cellsOf(area), remember); }
};

class ScriptBattleHighlightActor : public Command<ScriptCode::BattleHighlightActor, params::HighlightActor> {
public:
    int HandleScript() override {
        if (tick++ != 0) return kDone;
        HistoryActor* actor = history->FindBattleActor(generalId(actorId));
        BattleScreen* screen = battleScreen();
        // A missing or hidden general is not pointed out, so its cell is not given away, but the
        // script still waits one call.
        if (screen && actor && !isHidden(*actor)) {
            blink(*screen, {actor->x, actor->y, actor->x, actor->y}, actor);
            history->CenterActor(actor);
        }
        return kBusy;
    }
};

class ScriptAskEffects : public Command<ScriptCode::AskEffects, params::AskEffects> {
public:
    int HandleScript() override { return kDone; }
};

// Entry 0 belongs to MagicEffect::kFirstId and the rest follow by number, so the order matters. An
// entry added at the end also widens the range that magicFrames accepts.
constexpr std::array kMagicFrames{25, 25, 25, 25, 23, 30, 21, 29, 32};
constexpr int kTicksAfterAnimation = 10;

/// 0 for a number that is no summoned magic.
int magicFrames(int magic) {
    const int index = magic - MagicEffect::kFirstId;
    return index >= 0 && index < std::ssize(kMagicFrames) ? kMagicFrames[index] : 0;
}

}  // namespace

// For calls made by code instead of a scene. With waitAnimation at 0 a strategy animation starts
// without holding anything up, while the summoned magics still return their own waiting time.
ScriptCallMagic::ScriptCallMagic(int magic, int atColumn, int atRow) : waitAnimation(0) {
    magicId = static_cast<int16_t>(magic);
    column = atColumn;
    row = atRow;
    showFlag = 1;
}

int ScriptCallMagic::HandleScript() {
    // The style is chosen once, while tick is 0. Numbers below kFirstId are strategies, and the
    // mod constant decides between the two kinds of summoned magic.
    if (tick == 0) {
        duration = magicId < MagicEffect::kFirstId ? startStrategy()
                   : modConst->MCALL_SUPPORT_PNG   ? startFullScreenMagic()
                                                   : startMagic();
        // The map moves only for an animation that is waited for. A strategy with waitAnimation
        // other than 1 returns 0 and leaves the view where it is.
        if (duration > 0 && battleScreen()) history->CenterPos(column, row);
    }
    return keepWaiting();
}

int ScriptCallMagic::startStrategy() const {
    const SkillActAttr* animation = qvData->dicSkillAct.find(magicId);
    if (!animation) return 0;
    if (BattleScreen* screen = battleScreen())
        screen->skillEffects.addElement(std::make_unique<SkillEffect>(magicId, column, row, 0));
    // A negative maxindex counts as 0, so -1 waits 10 ticks and 12 waits 22.
    return waitAnimation == 1 ? std::max(animation->maxindex, 0) + kTicksAfterAnimation : 0;
}

int ScriptCallMagic::startFullScreenMagic() const {
    constexpr int kLastMagic = 150, kTicks = 45;
    if (magicId > kLastMagic) return 0;
    if (battleScreen()) playFullScreenAnimationWithType(QVAnimationType::MagicCall, magicId);
    // The wait is the same when no battle screen is there to play the animation.
    return kTicks;
}

// A number past the last magic shows or hides the one that is already loaded.
int ScriptCallMagic::startMagic() const {
    int frames = magicFrames(magicId);
    if (BattleScreen* screen = battleScreen()) {
        if (frames > 0) screen->magicEffect = std::make_unique<MagicEffect>(magicId, column, row);
        if (screen->magicEffect) {
            screen->magicEffect->running = showFlag;
            // The frames are read again from the loaded effect, because an unknown number gave 0
            // above. Showing a loaded magic of 25 frames then waits 35 ticks, and hiding it waits
            // none.
            frames = magicFrames(screen->magicEffect->magicId());
        }
    }
    return frames > 0 && showFlag != 0 ? frames + kTicksAfterAnimation : 0;
}

void ScriptCallMagic::callMallBack(engine::Node*) {
    constexpr int kFullScreenAnimationTag = 666;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kFullScreenAnimationTag);
}

void addHighlightCommands(CommandRegistry& registry) {
    registry.add<ScriptBattleHighlightArea, ScriptBattleHighlightAreaNew, ScriptBattleHighlightActor, ScriptCallMagic,
                 ScriptAskEffects>();
}
