// Giving, equipping and taking away items.
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "core/Arithmetic.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/RichLabel.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/scene/Scene.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/party/GeneralChanges.h"
#include "script/commands/party/PartyCommands.h"
#include "script/commands/party/ScriptSetGoodImage.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/account/achievements/AchievementsManager.h"

namespace {

using namespace script;

/// How many items the script has asked the next command to handle.
std::optional<int> requestedCount() {
    constexpr int kMostItems = 9999;
    const int count = history->var(Var::ItemCount);
    // A number outside 1 to 9999 counts as no request, and isn't cut to the limit. Most callers
    // then take 1, but ScriptGoodThrow also uses the difference between no request and a request
    // for 1. The variable isn't reset here.
    return count >= 1 && count <= kMostItems ? std::optional(count) : std::nullopt;
}

/// Older scripts can only name the first items, and reach the others in steps of that many.
int shiftedItem(int itemId) {
    constexpr int kMostSteps = 10;
    const int steps = history->var(Var::ListPlaceOrItemStep);
    // With OLD_GOOD_NUM at 100 and 2 steps, item 5 becomes 205; with 0 or 11 steps it stays 5.
    return steps >= 1 && steps <= kMostSteps ? itemId + modConst->OLD_GOOD_NUM * steps : itemId;
}

void uploadAchievements() {
    if (!replayIsPlaying()) AchievementsManager::getInstance()->uploadAllAchievements(1);
}

// Gives items in story scripts through HandleRScript and in battle through HandleScript. Both
// start with grant, which stores the shifted item number in item_; animate and announce read it
// later, so they must not run before a successful grant.
class ScriptGetGood : public Command<ScriptCode::GetGood, params::GetGood> {
public:
    int HandleRScript(RedeScreen* screen) override {
        // The first call grants and announces, the second uploads the achievements and ends.
        // Counting up in the test keeps the items from being given twice.
        if (tick++ != 0) {
            uploadAchievements();
            return kDone;
        }
        if (!grant(true)) return kDone;
        if (screen) announce(*screen, screen->dialogueBox);
        return kBusy;
    }

    int HandleScript() override {
        BattleScreen* battle = battleScreen();
        if (tick == 0) {
            if (!grant(false)) return kDone;
            duration = show != 0 ? animate(battle) : 0;
        }
        // Falls on the tick before the last: with a length of 20 it is tick 19. A length of 0
        // never meets the condition, so without an animation nothing is announced in battle.
        if (battle && duration == tick + 1) announce(*battle, battle->talkController);
        // Met once, on the last tick, which is the first one when there is no animation.
        if (duration == tick) uploadAchievements();
        return keepWaiting();
    }

private:
    static constexpr int kItemGainedTask = 5, kHoldUpItem = 20, kTalkControl = 10;

    bool grant(bool inStory) {
        const int count = requestedCount().value_or(1);
        item_ = shiftedItem(itemNumber);
        const GoodAttr* attr = qvData->dicItem.find(item_);
        if (!attr) return false;

        // Has to be read before the items are added, or the report would count them as owned
        // already. Consumables are kept as a number per item, other items as separate objects with
        // their own level.
        const int before = attr->useItem ? history->getConsumeGoodNum(item_) : qvData->getGoodCountFromBag(item_);
        if (attr->useItem) {
            history->setConsumeGoodNum(item_, count, 0);
        } else {
            for (int i = 0; i < count; ++i)
                history->goods.emplace_back(std::make_unique<HistoryGood>())->init(item_, level);
        }
        if (!replayIsPlaying()) qvData->saveTaskProgressByType(kItemGainedTask, item_, count, 0, true);
        // Story gains are always reported, battle gains only for items with isThinking at 1. Item
        // ids are sent counted from 1.
        if (inStory || attr->isThinking == 1)
            analytics::post("item_changed", {{"good_id", item_ + 1},
                                             {"gold_id", qvData->getGoldIDFromGoodID(item_ + 1)},
                                             {"change_type", LL("huoqu")},
                                             {"change_num", count},
                                             {"change_before", before},
                                             {"change_after", qvData->getGoodCountFromBag(item_)},
                                             {"change_reason", inStory ? "R剧本获取" : "S剧本获取"},
                                             {"good_name", attr->name}});
        return true;
    }

    /// The player's general in the fight that has just taken place, or the one that the script names.
    HistoryActor* receiver(const BattleScreen* battle) const {
        HistoryActor* selected = history->cur_actor;
        if (animatedGeneral != kOwnOrFriend && animatedGeneral != kSelectedUnit) {
            HistoryActor* named = history->FindBattleActor(animatedGeneral);
            // A named general who isn't in this battle is replaced by the selected one.
            return named ? named : selected;
        }
        // An enemy is selected when the enemy side has acted. The player's general is then the
        // AI's actor, if that one isn't an enemy, or else the first target of the enemy's action.
        // A null result means that nobody holds up the item.
        if (!selected || selected->side != Side::Enemy) return selected;
        if (!battle) return nullptr;
        const BattleAI& ai = battle->controler.ai;
        if (!ai.actor || ai.actor->side != Side::Enemy) return ai.actor;
        return ai.curGain ? ai.curGain->firstTarget() : nullptr;
    }

    /// The animation's length.
    int animate(const BattleScreen* battle) const {
        // Set before the pose starts, so that the unit holds up this item and not the one from an
        // earlier gain.
        BattleActor::SetGoodImage(item_);
        const HistoryActor* actor = receiver(battle);
        BattleActor* unit = actor ? BattleControler::getBattleActor(actor->actorId) : nullptr;
        return unit ? unit->setState(kHoldUpItem) : 0;
    }

    void announce(auto& screen, RichLabelController* box) const {
        if (history->var(Var::SilentItemGain) == 1) return;
        std::string text = checkedFormat(LL("dedaos"), qvData->dicItem[item_].name);
        // The format writes the sign too: 3 items append "+3", and a single item appends nothing.
        if (const int count = requestedCount().value_or(1); count > 1) text += fmt::format("{:+}", count);

        if (modConst->IS_USING_RICHLABEL_CCS) {
            box->setInfo(text, kTalkControl, 0);
            box->addToParent(ChessApplication::getInstance()->getSceneBySelf(), 0);
            // A replay gives the text a delay of 1 in both branches.
            if (replayIsPlaying()) box->setDelay(1);
        } else {
            screen.talkLabel = screen.appendActiveControl(std::make_unique<RichLabel>(text, kTalkControl, 0));
            if (replayIsPlaying()) screen.talkLabel->setDelay(1);
        }
    }

    int item_ = 0;
};

class ScriptGoodSet : public Command<ScriptCode::GoodSet, params::GoodSet> {
public:
    int HandleScript() override {
        if (HistoryActor* actor = history->actor(general)) {
            equip(*actor, GearSlot::Weapon, weapon, 0, weaponLevel);
            // Scripts number each slot's items from the start, while the item list holds weapons,
            // then coats, then assist items. With 70 weapons, coat choice 2 becomes 70 + 2 - 2 =
            // 70, the first coat.
            equip(*actor, GearSlot::Coat, coat, modConst->WEAPON_NUM, coatLevel);
            equip(*actor, GearSlot::Assist, assist, modConst->WEAPON_NUM + modConst->COAT_NUM, 1);
            actor->clearTempHP_MP(static_cast<int>(GearSlot::Assist));
            // Done whatever the choice was, so a default assist item also starts at level 1. The
            // effects are rebuilt after it, once for all three slots.
            actor->assist.init(actor->assist.GetGoodID(), 1);
            actor->UpdataGoodEffect(1);
        }
        uploadAchievements();
        return kDone;
    }

private:
    static constexpr int kNothing = 1, kFirstItem = 2;

    static void equip(HistoryActor& actor, GearSlot slot, int choice, int itemsBefore, int level) {
        // Choices below 1 ask for the default item, 1 empties the slot, and 2 is the slot's first
        // item. The slot goes in as a bit, 1 for weapon, 2 for coat and 4 for assist, which
        // depends on the order of GearSlot.
        if (choice < kNothing) return actor.SetDefaultGood(1 << static_cast<int>(slot), true);
        if (choice == kNothing) return takeOff(actor, slot);
        const int item = itemsBefore + choice - kFirstItem;
        // An unknown item leaves the slot as it is, since the old item is taken off inside wear. A
        // level of 0 or less asks for one that suits the general.
        if (const GoodAttr* attr = qvData->dicItem.find(item))
            wear(actor, slot, item, level > 0 ? level : fittingLevel(*attr, actor.GetActorLv()));
    }

    static int fittingLevel(const GoodAttr& item, int generalLevel) {
        const ModConst& rules = *modConst;
        // Items start at level 1 and gain one for each full step: 25 levels at 10 per step give 25
        // / 10 + 1 = 3.
        const auto steps = [](int levels, int perStep) {
            return static_cast<int8_t>(divideOrZero(levels, perStep) + 1);
        };
        if (item.isSpecial())
            return std::min<int>(steps(generalLevel, rules.NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL),
                                 rules.MAX_SPECIAL_GOOD_LEVEL);
        // A general beyond the last item class gets the highest level. With 20 levels to a class
        // and MAX_GOOD_STEP at 1, level 45 gives 2 and ends here.
        if (rules.MAX_GOOD_STEP < divideOrZero(generalLevel, rules.NEW_EQUIPMENT_CLASS)) return rules.MAX_GOOD_LEVEL;
        // Counts just the levels within the current class: level 25 with classes of 20 leaves 5,
        // and at 3 per step the item gets level 5 / 3 + 1 = 2.
        return steps(remainderOrSelf(generalLevel, rules.NEW_EQUIPMENT_CLASS),
                     rules.NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL);
    }
};

/// Takes the best copy of an item, from the store room or off a general, and leaves its level and experience in two
/// variables.
class ScriptGoodThrow : public Command<ScriptCode::GoodThrow, params::GoodThrow> {
public:
    int HandleScript() override {
        const auto count = requestedCount();
        const int item = shiftedItem(throwItemId);
        const GoodAttr* attr = qvData->dicItem.find(item);
        if (!attr) return kDone;

        // Without a count, and outside strict mode, a consumable isn't handled here but goes
        // through the search for single copies below.
        if (attr->useItem && (count || modConst->EDITION_STRICT_SCRIPTS)) {
            // Passes the number that remains: 5 held and 3 asked for leave 2, and asking for 10
            // leaves 0.
            history->setConsumeGoodNum(item, 0, std::max(history->getConsumeGoodNum(item) - count.value_or(1), 0));
            return kDone;
        }
        // The work is done in the condition, and the loop ends at the first failure: asking for 5
        // copies when 3 exist takes 3.
        for (int i = 0; i < count.value_or(1) && takeOne(item, *attr); ++i) {
        }
        return kDone;
    }

private:
    struct Worn {
        HistoryActor* actor;
        GearSlot slot;
    };

    static bool takeOne(int item, const GoodAttr& attr) {
        // Must run before findWorn: it leaves the best stored copy's level and experience in the
        // two variables, and worn copies are compared with those.
        const HistoryGood* stored = findStored(item, attr);
        if (const auto worn = findWorn(item, stored != nullptr)) {
            takeOff(*worn->actor, worn->slot);
            // takeOff leaves rebuilding the effects to its caller. The stored copy stays where it
            // is in this case.
            worn->actor->UpdataGoodEffect(1);
            return true;
        }
        return stored && history->removeGood(stored);
    }

    static const HistoryGood* findStored(int item, const GoodAttr& attr) {
        const HistoryGood* best = nullptr;
        for (const auto& good : history->goods) {
            if (good->GetGoodID() != item) continue;
            if (attr.useItem) return good.get();
            if (attr.isAssist()) return noteAssist(*good), good.get();
            // The first copy is noted without a comparison, which overwrites what an earlier
            // command left in the variables. Copies at (level 3, exp 10), (3, 40) and (2, 90) end
            // with the second one.
            if (!best || IsMaxLevel(*good)) note(*(best = good.get()));
        }
        return best;
    }

    /// A worn copy that beats the stored one.
    static std::optional<Worn> findWorn(int item, bool isStored) {
        std::optional<Worn> best;
        for (HistoryActor* actor : history->armyActors()) {
            const auto beats = [&](GearSlot slot) {
                const HistoryGood& good = gear(*actor, slot);
                // With nothing stored and nothing found yet, the first worn copy wins outright.
                // After that a copy has to be strictly better, so a tie stays with the stored or
                // earlier one.
                if (good.GetGoodID() != item || ((isStored || best) && !IsMaxLevel(good))) return false;
                note(good);
                best = Worn{actor, slot};
                return true;
            };
            // Calling beats also records the winner. The tests stop at the first success, so a
            // general whose weapon wins isn't checked further.
            if (beats(GearSlot::Weapon) || beats(GearSlot::Coat) || actor->assist.GetGoodID() != item) continue;
            // Assist items all count as fully grown, so a worn one can't beat a stored one and
            // stays on the general.
            if (isStored) return best;
            noteAssist(actor->assist);
            return Worn{actor, GearSlot::Assist};
        }
        return best;
    }

    // Compares with the copy noted last, not with a fixed maximum. Level decides first and
    // experience breaks ties: (4, 0) beats (3, 90).
    static bool IsMaxLevel(const HistoryGood& good) {
        return std::pair(good.GetGoodLevel(), good.GetGoodExp()) >
               std::pair(history->var(Var::TakenItemLevel), history->var(Var::TakenItemExp));
    }

    // The two variables are both the running best of the search and the result that the script
    // reads, so note a copy only when it becomes the choice.
    static void note(const HistoryGood& good) {
        history->var(Var::TakenItemLevel) = good.GetGoodLevel();
        history->var(Var::TakenItemExp) = good.GetGoodExp();
    }

    /// An assist item does not grow, and counts as fully grown.
    static void noteAssist(const HistoryGood& good) {
        history->var(Var::TakenItemLevel) = modConst->MAX_GOOD_LEVEL;
        history->var(Var::TakenItemExp) = modConst->getLevelExp(ModConst::kPlainItemLevel, good.GetGoodLevel());
    }
};

}  // namespace

int ScriptSetGoodImage::HandleScript() {
    BattleActor::SetGoodImage(itemNumber);
    return kDone;
}

void addItemCommands(CommandRegistry& registry) {
    registry.add<ScriptGetGood, ScriptGoodSet, ScriptGoodThrow, ScriptSetGoodImage>();
}
