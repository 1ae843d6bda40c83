// The autosave after a won battle.
#include <algorithm>
#include <map>

#include "battle/BattleReplay.h"
#include "battle/control/states/States.h"
#include "core/ChessFile.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/base/Immortal.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"

namespace {

constexpr const char* kWatchKey = "laterGoodsOfTheWin";

/// What of the bag goods that come later change, as the bag stood when the autosave was last written.
struct Bag {
    std::map<int, int> consumables;
    size_t items = 0;
    int money = 0;

    static Bag now() { return {history->getConsumeGoodList(), history->goods.size(), history->GetMoney()}; }
    bool operator==(const Bag&) const = default;
    /// Whether this bag holds at least what `earlier` held: goods came and none went.
    bool holdsAllOf(const Bag& earlier) const {
        return items >= earlier.items && money >= earlier.money &&
               std::ranges::all_of(earlier.consumables, [this](const auto& held) {
                   const auto found = consumables.find(held.first);
                   return found != consumables.end() && found->second >= held.second;
               });
    }
};

/// The story that the win went on in, as its screen first shows after the autosave, and its bag.
struct Watch {
    const RedeScreen* story = nullptr;
    Bag bag;
};
Watch& watch() {
    return engine::immortal<Watch>();
}

void writeAutosave() {
    // The slot's replay is the battle's, and goes with it.
    if (history->SaveHistory(SaveSlot::Auto)) ChessRemoveFile(BattleReplay::fileName(SaveSlot::Auto));
    watch().bag = Bag::now();
}

bool storyRests() {
    return history->inStory() && MenuBarController_yv::getInstance()->viewIsVisible();
}

/// Goods of the win that reach the bag after its autosave, as a report's whose answer was lost do once the service
/// answers again, are kept as the story next shows its menu, where a hand save is made. The watch ends with that
/// story, at the next battle, a load or the title, and as soon as anything leaves the bag: what the player does with
/// it is his to save, and a game loaded in the story's place holds another bag.
void keepLaterGoods(float) {
    const RedeScreen* story = RedeScreen::find();
    if (!watch().story) watch().story = story;
    const Bag bag = Bag::now();
    if (history->inBattle() || story != watch().story || !bag.holdsAllOf(watch().bag)) {
        engine::Scheduler::getInstance()->unschedule(kWatchKey, &watch());
        return;
    }
    if (!story || history->save_busy || !storyRests() || bag == watch().bag) return;
    writeAutosave();
}

}  // namespace

void states::keepTheWin() {
    if (history->save_busy || replay.mode == BattleReplay::Mode::Playing) return;
    writeAutosave();
    watch().story = nullptr;
    engine::Scheduler::getInstance()->schedule(keepLaterGoods, &watch(), 0, kWatchKey);
}
