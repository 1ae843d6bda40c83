/*
 * Draws one bonus from a weighted table, gives the item to the player and, in a battle, shows a
 * line of text about it. The weights are percentages, so whatever they leave short of 100 is the
 * chance of getting nothing. The item is given before it is announced, and outside a battle it is
 * given silently.
 */
#include "screens/classic/missions/RandomBonus.h"

#include <numeric>
#include <vector>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "graphics/controls/RichLabel.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "scenes/RichLabelController.h"
#include "state/History.h"
#include "state/HistoryGood.h"

namespace {

constexpr int kPercent = 100;
constexpr int kMoneyBonus = 100;
constexpr int kLevelOfTheArmy = -1;
constexpr int kTalkControlId = 10, kTalkStyle = 1;

}  // namespace

void RandomBonus::showAndSetRandomBonus() {
    engine::log::debug("enter func showRandomBonus");
    const YoumiVideoBonus* bonus = qvData->dicYoumiVideoBonus.find(getRandomBonusID());
    // The text depends on setGoodGot succeeding, so an item missing from the table is not
    // announced.
    if (bonus && setGoodGot(bonus->good_id)) displayGoodGotByRichlabel(bonus->good_id);
}

int RandomBonus::getRandomBonusID() {
    std::vector<int> weights;
    for (const YoumiVideoBonus& bonus : qvData->dicYoumiVideoBonus) weights.push_back(bonus.bonus_probability);
    // The result is the row's place in this walk, counted from 0, and the caller looks the bonus
    // up by it.
    return getRandomID(weights);
}

int RandomBonus::getRandomID(std::span<const int> weights) {
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    // Weights that add up to nothing or to more than 100 give no bonus at all.
    if (total < 1 || total > kPercent) return kNoBonus;
    int roll = engine::Random::below(kPercent);
    // Takes the weights off the roll until it falls below zero. With weights 20 and 30, a roll of
    // 35 goes to 15 and then -15, which picks row 1; a roll of 50 ends at 0 and wins nothing.
    for (int row = 0; row < std::ssize(weights); ++row)
        if ((roll -= weights[row]) < 0) return row;
    return kNoBonus;
}

bool RandomBonus::setGoodGot(int goodIndex) {
    const GoodAttr* item = qvData->dicItem.find(goodIndex);
    if (!item) return false;
    // An item that is not a consumable gets a record of its own, money becomes a fixed sum, and
    // other consumables raise their count by one.
    if (!item->useItem)
        history->goods.push_back(std::make_unique<HistoryGood>(goodIndex, kLevelOfTheArmy));
    else if (item->ueid == ItemKind::Money)
        history->SetMoney(-1, kMoneyBonus);
    else
        history->setConsumeGoodNum(goodIndex, 1, 0);
    return true;
}

void RandomBonus::displayGoodGotByRichlabel(int goodIndex) {
    const GoodAttr* item = qvData->dicItem.find(goodIndex);
    if (!item || !history->inBattle()) return;
    const std::string text = LL("恭喜获得") + item->name;

    if (modConst->IS_USING_RICHLABEL_CCS) {
        RichLabelController* talk = RichLabelController::getInstance();
        talk->setInfo(text, kTalkControlId, kTalkStyle);
        talk->setDelay(1);
        talk->addToParent(ChessApplication::getInstance()->getSceneBySelf(), 0);
    } else if (auto* screen = static_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle))) {
        // The old label goes first, because talkLabel can point to only one.
        screen->removeControl(screen->talkLabel);
        screen->talkLabel = screen->appendActiveControl(std::make_unique<RichLabel>(text, kTalkControlId, kTalkStyle));
        screen->talkLabel->setDelay(1);
    }
}
