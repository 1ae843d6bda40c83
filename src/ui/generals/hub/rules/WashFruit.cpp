#include "ui/generals/hub/rules/WashFruit.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KeptList.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "state/HeldGrants.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/goods/GoodsTexts.h"

using nlohmann::json;

namespace {

std::vector<int> numbersOf(const json& entry, std::string_view key) {
    std::vector<int> numbers;
    const json& list = js::getArray(entry, key);
    for (int i = 0; i < js::size(list); ++i) numbers.push_back(js::asInt(js::at(list, i)));
    return numbers;
}

WashFruitConfig configOf(const json& entry) {
    WashFruitConfig config;
    config.isdisplay = js::getInt(entry, "isdisplay");
    config.hid = js::getInt(entry, "hid") - 1;
    config.level_limit = js::getInt(entry, "level_limit");
    config.reversible = js::getInt(entry, "reversible");
    config.currency_type = js::getInt(entry, "currency_type");
    config.currency_id = js::getInt(entry, "currency_id");
    config.price_gold = js::getInt(entry, "price_gold");
    config.price_specialItem = js::getInt(entry, "price_specialItem");
    config.power_order = numbersOf(entry, "power_order");
    config.intellegence_order = numbersOf(entry, "intellegence_order");
    config.defence_order = numbersOf(entry, "defence_order");
    config.explosion_order = numbersOf(entry, "explosion_order");
    config.fortune_order = numbersOf(entry, "fortune_order");
    config.count = js::getInt(entry, "count");
    if (const json& warning = js::member(entry, "warnInfo"); warning.is_string())
        config.warnInfo = js::asString(warning);
    return config;
}

/// The stored value of a shown one.
int stored(int shown) {
    return shown / baseAbilityStep();
}

using Setter = void (HistoryActor::*)(int, int);
struct AbilitySetters {
    Setter base, current, extra;
};
constexpr AbilitySetters kSetters[] = {
    {&HistoryActor::SetBasepower, &HistoryActor::SetCurpower, &HistoryActor::SetExtraPower},
    {&HistoryActor::SetBaseIntellegence, &HistoryActor::SetCurIntellegence, &HistoryActor::SetExtraIntellegence},
    {&HistoryActor::SetBaseDefence, &HistoryActor::SetCurDefence, &HistoryActor::SetExtraDefence},
    {&HistoryActor::SetBaseExplosion, &HistoryActor::SetCurExplosion, &HistoryActor::SetExtraExplosion},
    {&HistoryActor::SetBaseFortune, &HistoryActor::SetCurFortune, &HistoryActor::SetExtraFortune},
};
constexpr const char* kAbilityNames[] = {"power", "intellegence", "defence", "explosion", "fortune"};
constexpr const char* kAttributeKeys[] = {"Power", "Intellegence", "Defence", "Explosion", "Fortune"};

void reportFruit(int item, int count) {
    const int held = history->getConsumeGoodNum(item);
    analytics::post("item_changed", {{"good_id", item + 1},
                                     {"gold_id", qvData->getGoldIDFromGoodID(item) + 1},
                                     {"change_type", LL("huoqu")},
                                     {"change_num", count},
                                     {"change_before", held - count},
                                     {"change_after", held},
                                     {"change_reason", "洗果果子发放"},
                                     {"good_name", qvData->getNameFromGoodID(item + 1)}});
}

/// The washes, by the service's id, that a save of the player's holds while the service may still list them as owed:
/// the next read of the terms names them had, after which the service lets them go. A wash applied to a game that no
/// save holds is not named, so that the service lists it until one does, and a game loaded from a save that lacks it
/// is given it then. The device keeps them by the account that they were applied under (`kept_list::ownerNow`), so
/// that another account's read of the terms lets none go. An older game named every wash that it applied: it counts
/// as held by a save, as that game's saves were its only witness.
constexpr const char* kHadWashesKey = "washesHad";

/// The washes that this run applied, by id, with the account that they were applied under, until a save holds them.
struct AppliedWashes {
    std::map<std::string, std::string> owners;
};

std::map<std::string, std::string>& appliedHere() {
    return engine::immortal<AppliedWashes>().owners;
}

/// Every account's had washes, by owner. An older game kept one list for the device: it goes to the account now in.
json allHadWashes() {
    json all = json::parse(engine::UserDefault::getString(kHadWashesKey), nullptr, false);
    if (all.is_array()) return json{{kept_list::ownerNow(), all}};
    return all.is_object() ? all : json::object();
}

json hadWashesOf(const json& all, const std::string& owner) {
    const auto had = all.find(owner);
    return had != all.end() && had->is_array() ? *had : json::array();
}

void keepAllHadWashes(const json& all) {
    if (!engine::UserDefault::setString(kHadWashesKey, all.dump()))
        engine::log::warn("cannot keep the washes that the saves hold");
}

void keepHadWashes(const json& had) {
    json all = allHadWashes();
    if (had.empty())
        all.erase(kept_list::ownerNow());
    else
        all[kept_list::ownerNow()] = had;
    keepAllHadWashes(all);
}

/// The word of the washes had that goes with a read of the terms: those that the settings keep, and those that a save
/// written or loaded in this run holds, which the settings may have lost. An id that the service does not list as
/// owed changes nothing there.
json hadWashes() {
    json had = hadWashesOf(allHadWashes(), kept_list::ownerNow());
    for (const HeldGrant& grant : written_grants::held().all())
        if (grant.kind == GrantKind::Wash && std::find(had.begin(), had.end(), json(grant.id)) == had.end())
            had.push_back(grant.id);
    return had;
}

/// Notes a wash applied to the game in play, which the service lists until a save holds it.
void applied(const std::string& id) {
    history->held_grants.add(GrantKind::Wash, id);
    appliedHere().insert_or_assign(id, kept_list::ownerNow());
}

/// The owed washes that the game could not apply, its general changed since the wash was asked for, by the service's
/// id and by owner, as the washes had are kept: each read of the terms names them (`notAppliedWashes`) until the
/// service answers that it gave back their price, so that a wash whose word of it was lost is not kept for nothing.
constexpr const char* kNotAppliedKey = "washesNotApplied";

json allNotApplied() {
    const json all = json::parse(engine::UserDefault::getString(kNotAppliedKey), nullptr, false);
    return all.is_object() ? all : json::object();
}

json notAppliedWashes() {
    return hadWashesOf(allNotApplied(), kept_list::ownerNow());
}

void keepNotApplied(const json& ids) {
    json all = allNotApplied();
    if (ids.empty())
        all.erase(kept_list::ownerNow());
    else
        all[kept_list::ownerNow()] = ids;
    if (!engine::UserDefault::setString(kNotAppliedKey, all.dump()))
        engine::log::warn("cannot keep the washes that could not be applied");
}

/// The body of every read of the terms.
json termsRequest() {
    return json{
        {"hadWashes", hadWashes()}, {"notAppliedWashes", notAppliedWashes()}, {"game", history->playthrough_id}};
}

/// Tells the player of each wash that the game named as not applied and the service answers given back, once: by the
/// general's name and the price that the service's own record of the charge gave back.
void tellReturnedWashes(const json& returned) {
    json waiting = notAppliedWashes();
    if (!returned.is_array() || waiting.empty()) return;
    for (const json& wash : returned) {
        const json& id = js::member(wash, "id");
        const auto named = std::ranges::find(waiting, id);
        if (!id.is_string() || named == waiting.end()) continue;
        waiting.erase(named);
        const std::string general = qvData->getNameFromHeroID(js::getInt(wash, "hid"));
        const int64_t price = js::getInt64(wash, "price");
        if (price <= 0) {
            GlobalPrompt::showGlobalPrompt(checkedFormat(LL("wash_returned_free"), general));
            continue;
        }
        const std::string currency = js::member(wash, "gold") == false
                                         ? goodsTexts::treasure(js::getInt(wash, "goods"), false).name
                                         : LL("yuanbao");
        GlobalPrompt::showGlobalPrompt(checkedFormat(LL("wash_returned"), general, price, currency));
    }
    keepNotApplied(waiting);
}

/// A save of the player's was written or loaded holding these grants: the washes of this run that it holds are had,
/// under the account that each was applied under.
void heldByASave(const HeldGrants& grants) {
    if (appliedHere().empty()) return;
    json all = allHadWashes();
    bool named = false;
    for (auto wash = appliedHere().begin(); wash != appliedHere().end();) {
        if (!grants.holds(GrantKind::Wash, wash->first)) {
            ++wash;
            continue;
        }
        json& had = all[wash->second];
        if (!had.is_array()) had = json::array();
        if (std::find(had.begin(), had.end(), json(wash->first)) == had.end()) had.push_back(wash->first);
        named = true;
        wash = appliedHere().erase(wash);
    }
    if (named) keepAllHadWashes(all);
}

[[maybe_unused]] const bool kHeard = written_grants::hear(GrantKind::Wash, heldByASave);

/// The five values of a wash's attribute that are named `prefix` (pre or after), in shown units.
FiveValues attributeValues(const json& attribute, const std::string& prefix) {
    FiveValues values{};
    for (int ability = 0; ability < 5; ++ability)
        values[ability] = js::getInt(attribute, prefix + kAttributeKeys[ability] + "Attribute");
    return values;
}

/// The fruits, by item index, that a wash as it was asked for gives back.
std::map<int, int> fruitsOf(const json& given) {
    std::map<int, int> fruits;
    for (const json& fruit : js::getArray(given, "guoziInfo")) {
        const int item = js::getInt(fruit, "guoziGoodId", -1),
                  count = js::getInt(fruit, "afterNum") - js::getInt(fruit, "preNum");
        if (qvData->dicItem.find(item) && count > 0) fruits[item] += count;
    }
    return fruits;
}

/// Whether the general stands as a wash found him, his shown bases those that it started from, as the newer page or
/// the older one showed them: only then has the game in play spent the fruit that the wash gives back. A save made
/// before the fruit went on, loaded after the wash was charged, holds the fruit in the bag and none of it on him.
bool standsAsTheWashFoundHim(const HistoryActor& general, const FiveValues& before) {
    FiveValues capped{}, uncapped{};
    for (int ability = 0; ability < 5; ++ability) {
        capped[ability] = general.baseAbility(ability, true) * baseAbilityStep();
        uncapped[ability] = general.baseAbility(ability, false) * baseAbilityStep();
    }
    return before == capped || before == uncapped;
}

/// A wash that came to no word of the service's is told once the terms read after it say whether it went through: one
/// that comes with them is told by the fruit that it brings, as an answered wash is, or by its price given back where
/// it can no longer be applied, and one that the service's list does not hold as one that was never made. Where the
/// read itself goes unheard, the wash is told as one that may have gone through, and the next read that is heard says
/// which it was.
struct UnheardWash {
    bool waits = false;
    /// Whether the player has heard that it may have gone through.
    bool told = false;
};

/// The washes that the service charged and lists as owed, which the game applies once each where it holds none: those
/// whose answer never reached it, lost after the service charged them, and those applied to a game that was left with
/// no save holding them. A wash that the playthrough holds, as the save that it was loaded from names it, is not
/// applied again whatever the settings lost of their word. One whose general does not stand as it found him, changed
/// since or in a save made before its fruit went on, cannot be applied as it was paid: the game names it not applied,
/// and the service gives back its price and its free wash. The list read, the word that went with it is kept only for
/// what it still names.
struct OwedRead {
    bool fruitCame = false;
    bool notApplied = false;
};

OwedRead applyOwedWashes(const json& owed) {
    OwedRead read;
    if (!owed.is_array()) return read;
    json had = hadWashes(), listed = json::array(), notApplied = notAppliedWashes();
    std::vector<CollectResult> received;
    for (const json& wash : owed) {
        const json& id = js::member(wash, "id");
        if (!id.is_string()) continue;
        if (std::ranges::find(had, id) != had.end()) {
            listed.push_back(id);
            continue;
        }
        if (history->held_grants.holds(GrantKind::Wash, id.get<std::string>())) continue;
        if (std::ranges::find(notApplied, id) != notApplied.end()) {
            read.notApplied = true;
            continue;
        }
        const int generalId = js::getInt(wash, "hid") - 1;
        HistoryActor* general = history->actor(generalId);
        const json& attribute = js::member(wash, "attribute");
        const FiveValues before = attributeValues(attribute, "pre");
        if (!general || !standsAsTheWashFoundHim(*general, before)) {
            notApplied.push_back(id);
            read.notApplied = true;
            continue;
        }
        const std::map<int, int> fruits = fruitsOf(wash);
        wash::applyWash(generalId, before, attributeValues(attribute, "after"), fruits);
        for (const auto& [item, count] : fruits) received.push_back({item, count});
        if (js::member(wash, "counted") == true) ++general->washFruitCount;
        applied(id.get<std::string>());
    }
    keepHadWashes(listed);
    keepNotApplied(notApplied);
    if (!received.empty()) CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoodId(received);
    read.fruitCame = !received.empty();
    return read;
}

void tellTheUnheardWash(bool heard, const OwedRead& owed) {
    UnheardWash& unheard = engine::immortal<UnheardWash>();
    if (!unheard.waits) return;
    if (!heard) {
        // Said once: the reads that fail after it add nothing, and the first that is heard tells the rest.
        if (!std::exchange(unheard.told, true))
            online::sayPurchaseUnheard(ServiceReply::notSent(), LL("wangluocuowu"), LL("wash_unheard"));
        return;
    }
    const bool toldUnheard = unheard.told;
    unheard = {};
    if (owed.fruitCame || owed.notApplied) return;
    if (toldUnheard) GlobalPrompt::withdraw(LL("wash_unheard"));
    GlobalPrompt::showGlobalPrompt(LL("wash_not_made"));
}

/// The purse and the special goods, as a read of the terms gives them.
void takePurse(const json& data) {
    // A negative figure means the services keep no gold of the account.
    history->SetGold(js::getInt(data, "goldNum", -1), 0);
    const json& items = js::getArray(data, "spItemList");
    for (int i = 0; i < js::size(items); ++i)
        qvData->specialItemCounts[js::getInt(js::at(items, i), "goodID")] = js::getInt(js::at(items, i), "count");
}

/// Reads the terms again at once, only to name the washes that could not be applied: the service gives back their
/// price, and the purse is taken from its answer. One whose answer is lost is named again at the next read.
void returnNotApplied() {
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::GetXiguoConfig), termsRequest(),
                                            [](const ServiceReply& reply) {
                                                if (js::getInt(reply.body(), "status", -1) != 1) return;
                                                const json& data = js::member(reply.body(), "data");
                                                tellReturnedWashes(js::member(data, "returnedWashes"));
                                                if (wash::readConfigs(reply.body())) takePurse(data);
                                            });
}

}  // namespace

const std::vector<int>& WashFruitConfig::order(int ability) const {
    const std::vector<int>* orders[] = {&power_order, &intellegence_order, &defence_order, &explosion_order,
                                        &fortune_order};
    return *orders[std::clamp(ability, 0, 4)];
}

namespace wash {

std::optional<Configs> readConfigs(const json& reply) {
    if (js::getInt(reply, "status", -1) != 1) return std::nullopt;
    const json& data = js::member(reply, "data");
    const json& entries = js::getArray(data, "configList");
    if (js::size(entries) == 0) return std::nullopt;
    Configs configs;
    for (int i = 0; i < js::size(entries); ++i) {
        const json& entry = js::at(entries, i);
        if (js::getInt(entry, "isdisplay") != 1) continue;
        WashFruitConfig config = configOf(entry);
        configs.insert_or_assign(config.hid, std::move(config));
    }
    return configs;
}

void requestConfigs(std::function<void(Configs)> done, std::function<void(const ServiceReply&)> none) {
    HttpManager::getInstance()->postJsonNew(
        online::addressOf(Endpoint::GetXiguoConfig), termsRequest(),
        [done = std::move(done), none = std::move(none)](const ServiceReply& reply) {
            const bool heard = js::getInt(reply.body(), "status", -1) == 1;
            const json& data = js::member(reply.body(), "data");
            if (heard) tellReturnedWashes(js::member(data, "returnedWashes"));
            // A wash charged whose answer was lost is applied now, before the terms are shown.
            const OwedRead owed = heard ? applyOwedWashes(js::member(data, "owedWashes")) : OwedRead{};
            tellTheUnheardWash(heard, owed);
            if (owed.notApplied) returnNotApplied();
            std::optional<Configs> configs = readConfigs(reply.body());
            if (!configs) {
                if (none) none(reply);
                return;
            }
            takePurse(data);
            if (done) done(std::move(*configs));
        });
}

// Shown points become stored ones; each listed fruit of the ability, or of all five, takes what it can, and what is
// left below every step is not given back.
std::map<int, int> fruitsFor(const WashFruitConfig& config, FiveValues excess, FiveValues extra) {
    std::map<int, int> fruits;
    for (int& points : excess) points = stored(points);
    for (int ability = 0; ability < 5; ++ability) {
        for (const int id : config.order(ability)) {
            const GoodAttr* fruit = qvData->dicItem.find(id - 1);
            if (!fruit) continue;
            const int step = std::max<int>(fruit->special_power, 1) * stored(fruit->power);
            if (fruit->ueid == ItemKind::PowerFruit + ability) {
                const int fromBase = divideOrZero(excess[ability], step),
                          fromExtra = divideOrZero(extra[ability], step);
                excess[ability] -= fromBase * step;
                extra[ability] -= fromExtra * step;
                if (fromBase + fromExtra > 0) fruits[id - 1] += fromBase + fromExtra;
            } else if (fruit->ueid == ItemKind::AllFruit) {
                // An ability below its start value gives nothing back, and takes nothing from the others.
                const int each = divideOrZero(*std::ranges::min_element(excess), step);
                if (each <= 0) continue;
                for (int& points : excess) points -= each * step;
                fruits[id - 1] += each;
            }
        }
    }
    return fruits;
}

int priceUnits(const WashFruitConfig& config, int washes, const FiveValues& excess) {
    if (!config.isFlatFee()) return std::accumulate(excess.begin(), excess.end(), 0);
    return config.count <= washes ? 1 : 0;
}

Wash::Wash(HistoryActor& general, WashFruitConfig config, FiveValues before, FiveValues after,
           std::map<int, int> fruits, FiveValues excess)
    : generalId_(general.actorId),
      config_(std::move(config)),
      before_(before),
      after_(after),
      excess_(excess),
      fruits_(std::move(fruits)) {}

Wash::Check Wash::check() {
    HistoryActor* general = history->actor(generalId_);
    if (!general || fruits_.empty()) return Check::NothingToGive;
    units_ = priceUnits(config_, general->washFruitCount, excess_);
    if (!config_.isFlatFee() && units_ < 1) return Check::NoPoints;
    if (config_.isFlatFee()) {
        ++general->washFruitCount;
        counted_ = true;
    }
    const int64_t price = static_cast<int64_t>(config_.unitPrice()) * units_;
    const int64_t held =
        config_.isGold() ? history->GetGold() : qvData->specialItemCounts.rowOrEmpty(config_.currency_id);
    if (held >= price) return Check::Ready;
    if (std::exchange(counted_, false)) --general->washFruitCount;
    return config_.isGold() ? Check::GoldShort : Check::ItemShort;
}

json Wash::body() const {
    json attribute = json::object();
    for (int ability = 0; ability < 5; ++ability) {
        attribute["pre" + std::string(kAttributeKeys[ability]) + "Attribute"] = before_[ability];
        attribute["after" + std::string(kAttributeKeys[ability]) + "Attribute"] = after_[ability];
    }
    // The wash is its playthrough's: only its games are listed it as owed, or given back its price.
    json body = {{"hid", generalId_ + 1}, {"num", units_}, {"attribute", attribute}, {"game", history->playthrough_id}};
    for (const auto& [item, count] : fruits_) {
        const int held = history->getConsumeGoodNum(item);
        body["guoziInfo"].push_back({{"guoziGoodId", item}, {"preNum", held}, {"afterNum", held + count}});
    }
    return body;
}

void Wash::send(std::function<void(const Result&)> done) {
    auto finish = [wash = *this, done = std::move(done)](const ServiceReply& reply) {
        const json& body = reply.body();
        Result result{Outcome::Unheard, {}};
        if (kept_list::wordOn(reply) == kept_list::Word::Yes) {
            wash.apply();
            // The service lists the wash as owed until the game names it had, once a save holds it.
            if (const json& id = js::member(body, "washId"); id.is_string()) applied(id.get<std::string>());
            result = {Outcome::Washed, {wash.fruits_.begin(), wash.fruits_.end()}};
        } else {
            // A wash that the services did not take spends no free wash; one that they took unheard comes with the
            // terms, its free wash counted then.
            if (HistoryActor* general = history->actor(wash.generalId_); general && wash.counted_)
                --general->washFruitCount;
            if (online::refusedByTheService(reply)) {
                result.outcome = Outcome::Refused;
                online::sayPurchaseUnheard(reply, LL("wangluocuowu"), LL("wash_unheard"));
            } else {
                engine::immortal<UnheardWash>() = {.waits = true};
            }
        }
        if (done) done(result);
    };
    HttpManager* http = HttpManager::getInstance();
    const bool loggedIn = http->hasToken();
    // A paid wash is a purchase, which goes with its key, so that the service answers it once.
    if (http->postJsonNew(
            online::addressOf(Endpoint::ReduceUserXiguoGold), body(),
            [finish](const ServiceReply& reply) { finish(reply); }, {}, {},
            units_ > 0 ? HttpManager::Posting::Purchase : HttpManager::Posting::Plain))
        return;
    // Nothing went out, so nothing was charged: the free wash that this one counted is given back.
    if (HistoryActor* general = history->actor(generalId_); general && counted_) --general->washFruitCount;
    // The same wash is still out, and its own answer tells the player what became of it.
    if (loggedIn) return;
    // Without a login the player hears why the wash could not go, never that it may have gone through.
    online::sayNotSent();
}

void Wash::apply() const {
    applyWash(generalId_, before_, after_, fruits_);
}

void applyWash(int generalId, const FiveValues& before, const FiveValues& after, const std::map<int, int>& fruits) {
    HistoryActor* general = history->actor(generalId);
    for (const auto& [item, count] : fruits) {
        history->setConsumeGoodNum(item, count, 0);
        reportFruit(item, count);
    }
    if (!general) return;
    for (int ability = 0; ability < 5; ++ability) {
        const AbilitySetters& set = kSetters[ability];
        const int start = stored(after[ability]);
        (general->*set.base)(start, 0);
        (general->*set.current)(start, 0);
        (general->*set.extra)(0, 0);
    }
    general->forceSave = 1;
    const int hero = generalId + 1;
    analytics::Properties properties{{"hero_id", std::to_string(hero)}, {"hero_name", qvData->getNameFromHeroID(hero)}};
    for (int ability = 0; ability < 5; ++ability) {
        properties.emplace(std::string("pre_") + kAbilityNames[ability], before[ability]);
        properties.emplace(std::string("after_") + kAbilityNames[ability], after[ability]);
    }
    analytics::post("hero_wash_fruit", std::move(properties));
}

}  // namespace wash
