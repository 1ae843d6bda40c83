#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "HubGame.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RecordingSink.h"
#include "support/SampleWorld.h"
#include "support/StandInAnswers.h"
#include "ui/generals/hub/rules/ClassChange.h"
#include "ui/generals/hub/rules/SkinChange.h"
#include "ui/generals/hub/rules/WashFruit.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;
using testing::Pair;

// Rows of the sample's class-change, skin and item tables.
enum Change { kToLancer, kToMarksman, kToTactician, kToGuardsman, kToWarlord, kToPaladin };
enum Skin { kCrimsonGuard, kAshWanderer, kFrostRider };
constexpr int kIronroot = 27, kMindmoss = 36, kStarfruit = 40, kBannerOfArms = 41, kCrimsonMantle = 42, kAshCloak = 43,
              kFrostHarness = 44, kWildIronroot = 45;
constexpr int kLancer = 4, kLancerImage = 2;
constexpr const char* kToken = "hub-rules-token";

class HubRules : public support::HubGame {
protected:
    HubRules() : HubGame(12, kToken) {}

    static JobChange& change(int row) { return *qvData->dicJobchange.find(row); }
    static HeroSkin& skin(int row) { return *qvData->heroSkin.find(row); }

    /// Aren's wash, on the service's terms, of the twenty points of attack that he holds above his table's start.
    wash::Wash arensWash(const wash::Configs& configs) {
        const ActorAttr& stats = qvData->dicHero[kAren];
        const FiveValues start{stats.atk, stats.ints, stats.def, stats.burst, stats.fortune};
        const FiveValues before{stats.atk + 20, stats.ints, stats.def, stats.burst, stats.fortune};
        const FiveValues excess{20, 0, 0, 0, 0};
        const WashFruitConfig& terms = configs.at(kAren);
        return wash::Wash(general(kAren), terms, before, start, wash::fruitsFor(terms, excess, {}), excess);
    }
};

// Aren's own images open every change but the one he has no picture for; the marks follow his job, level, abilities
// and items, and a refused change only gives the row's text.
TEST_F(HubRules, ClassChangeOffersAndMarks) {
    HistoryActor& aren = general(kAren);
    ClassChange rules(aren);
    std::vector<int> offered;
    for (const ClassChange::Candidate& candidate : rules.candidates()) offered.push_back(candidate.row->changeid);
    EXPECT_THAT(offered, ElementsAre(kToLancer, kToMarksman, kToTactician, kToWarlord, kToPaladin));
    EXPECT_TRUE(ClassChange(general(kIlvane)).candidates().empty());

    const ClassChange::Abilities abilities = rules.storedAbilities();
    rules.mark(change(kToLancer), abilities);
    EXPECT_TRUE(change(kToLancer).isOffered());
    rules.mark(change(kToWarlord), abilities);
    EXPECT_FALSE(change(kToWarlord).generalMatches);
    EXPECT_FALSE(change(kToWarlord).abilitiesMet);
    rules.mark(change(kToMarksman), abilities);
    EXPECT_FALSE(change(kToMarksman).itemHeld);
    history->setConsumeGoodNum(kBannerOfArms, 0, 0);
    EXPECT_EQ(rules.change(change(kToMarksman), *rules.candidates()[kToMarksman].images), change(kToMarksman).info);
    EXPECT_EQ(aren.jobId, kFootman);

    // Levels are lower bounds.
    aren.SetActorLv(change(kToLancer).level - 1);
    EXPECT_FALSE(rules.meetsRequirements(change(kToLancer), abilities));
    aren.SetActorLv(change(kToLancer).level);
    EXPECT_TRUE(rules.meetsRequirements(change(kToLancer), abilities));
}

// The change takes the job and the class's image, puts the three pieces into the store room without the levels the old
// effects lent them, and reports the two jobs.
TEST_F(HubRules, ClassChangeTakesOffGearAndReports) {
    support::RecordingSink sink;
    HistoryActor& aren = general(kAren);
    aren.weapon = HistoryGood(kIronSword, 2);
    aren.coat = HistoryGood(kLeatherMail, 1);
    aren.assist = HistoryGood(kSpurs, 1);
    aren.UpdataGoodEffect(1);
    const size_t stored = history->goods.size();
    ClassChange rules(aren);
    rules.mark(change(kToLancer), rules.storedAbilities());
    const auto candidates = rules.candidates();
    ASSERT_FALSE(rules.change(change(kToLancer), *candidates[kToLancer].images));

    EXPECT_EQ(aren.jobId, kLancer);
    EXPECT_EQ(aren.initialJobId, kRider);
    EXPECT_EQ(aren.unitImageId, kLancerImage);
    EXPECT_EQ(aren.forceSave, 1);
    for (const HistoryGood* slot : {&aren.weapon, &aren.coat, &aren.assist}) EXPECT_FALSE(slot->isNormalGood());
    ASSERT_EQ(history->goods.size(), stored + 3);
    EXPECT_EQ(history->goods[stored]->GetGoodID(), kIronSword);
    EXPECT_EQ(history->goods[stored]->GetGoodLevel(), 2);
    EXPECT_EQ(history->goods[stored + 1]->GetGoodID(), kLeatherMail);
    EXPECT_EQ(history->goods[stored + 2]->GetGoodID(), kSpurs);
    const auto reports = sink.named("hero_job_change");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("job_change_before"), host::Property("1"));
    EXPECT_EQ(reports[0].at("job_change_after"), host::Property("5"));
}

// A change that uses its item up takes a consumable when one is held, else the piece in the store room that met the
// requirement; once neither is left it is refused.
TEST_F(HubRules, ClassChangeSpendsItsItemOnce) {
    HistoryActor& aren = general(kAren);
    aren.SetBaseExplosion(40);
    history->setConsumeGoodNum(kBannerOfArms, 1, 0);
    ClassChange rules(aren);
    const auto candidates = rules.candidates();
    rules.mark(change(kToMarksman), rules.storedAbilities());
    ASSERT_FALSE(rules.change(change(kToMarksman), *candidates[kToMarksman].images));
    EXPECT_EQ(history->getConsumeGoodNum(kBannerOfArms), 0);

    HistoryActor& tovik = general(kTovik);
    tovik.SetBaseExplosion(40);
    history->addGood(HistoryGood(kBannerOfArms, 1));
    ClassChange other(tovik);
    other.mark(change(kToMarksman), other.storedAbilities());
    ASSERT_TRUE(change(kToMarksman).isOffered());
    history->setConsumeGoodNum(kBannerOfArms, 0, 0);
    ASSERT_FALSE(other.change(change(kToMarksman), *other.candidates()[kToMarksman].images));
    EXPECT_TRUE(
        std::ranges::none_of(history->goods, [](const auto& good) { return good->GetGoodID() == kBannerOfArms; }));

    // The marks still say yes, but the banner has gone.
    HistoryActor& sefa = general(kSefa);
    sefa.jobId = kFootman;
    ClassChange last(sefa);
    last.mark(change(kToMarksman), last.storedAbilities());
    change(kToMarksman).itemHeld = true;
    change(kToMarksman).abilitiesMet = true;
    EXPECT_EQ(last.change(change(kToMarksman), *qvData->dicJobimgid[0].images.find(kToMarksman)),
              change(kToMarksman).info);
    EXPECT_EQ(sefa.jobId, kFootman);
}

// An exclusive skin is in use while a general it names wears it, a generic one while anybody of the army does; a skin
// without an item to hold counts as owned.
TEST_F(HubRules, SkinMarksFollowRecordsAndItems) {
    EXPECT_TRUE(skins::isOwned(skin(kCrimsonGuard)));
    EXPECT_FALSE(skins::isOwned(skin(kAshWanderer)));
    history->setConsumeGoodNum(kAshCloak, 0, 1);
    EXPECT_TRUE(skins::refreshMarks(skin(kAshWanderer)));
    EXPECT_FALSE(skins::isOwned(skin(kFrostRider)));
    history->addGood(HistoryGood(kFrostHarness, 1));
    EXPECT_TRUE(skins::isOwned(skin(kFrostRider)));

    skins::wear(general(kBrisa), skin(kAshWanderer));
    EXPECT_TRUE(skins::isInUse(skin(kAshWanderer)));
    EXPECT_FALSE(skins::isInUse(skin(kCrimsonGuard)));
    // A record of a general whom the exclusive skin does not name does not count.
    history->actorskin_list.push_back({static_cast<int16_t>(kCorwen), 401, 1, kCrimsonMantle});
    EXPECT_FALSE(skins::isInUse(skin(kCrimsonGuard)));
    skins::wear(general(kAren), skin(kCrimsonGuard));
    EXPECT_TRUE(skins::isInUse(skin(kCrimsonGuard)));
    EXPECT_FALSE(skins::refreshMarks(skin(kCrimsonGuard)));
}

// The first change writes the general's record quietly; a later one rewrites that record and reports both looks; the
// battle draws him in the skin.
TEST_F(HubRules, SkinChangeKeepsOneRecordPerGeneral) {
    support::RecordingSink sink;
    HistoryActor& aren = general(kAren);
    EXPECT_EQ(skins::wornSkin(aren), nullptr);
    skins::wear(aren, skin(kAshWanderer));
    ASSERT_EQ(history->actorskin_list.size(), 1u);
    EXPECT_TRUE(sink.named("hero_skin_change").empty());
    EXPECT_EQ(skins::wornSkin(aren), &skin(kAshWanderer));

    history->actorskin_list.insert(history->actorskin_list.begin(), {static_cast<int16_t>(kBrisa), 403, 1, 44});
    skins::wear(aren, skin(kCrimsonGuard));
    ASSERT_EQ(history->actorskin_list.size(), 2u);
    const ActorChangeSkinInfo* record = history->findSkin(aren.actorId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->skindata_first, 401);
    // The Crimson Guard asks for no item.
    EXPECT_EQ(record->itemid, -1);
    EXPECT_EQ(aren.unitImageId, 401);
    EXPECT_EQ(skins::wornSkin(aren), &skin(kCrimsonGuard));
    const auto reports = sink.named("hero_skin_change");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("skin_change_before"), host::Property("402&1"));
    EXPECT_EQ(reports[0].at("skin_change_after"), host::Property("401&1"));
    const auto notes = sink.named("Skin-change");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("p1"), host::Property("1"));

    // An older record that carries no item matches the first row of its look.
    history->findSkin(aren.actorId)->itemid = 0;
    EXPECT_EQ(skins::wornSkin(aren), &skin(kCrimsonGuard));
}

// Shown points become stored ones; each fruit takes what its step allows, all-five fruit only the smallest share, and
// an ability below its start value takes nothing from the others.
TEST_F(HubRules, WashGivesFruitBackStepByStep) {
    ASSERT_NE(modConst->IS_HALF_BASEABILITY, 0);
    WashFruitConfig config;
    config.power_order = {kStarfruit + 1, kIronroot + 1, kWildIronroot + 1, 0, 999};
    config.intellegence_order = {kMindmoss + 1};
    struct Case {
        FiveValues excess, extra;
        std::map<int, int> fruits;
    };
    const Case cases[] = {
        // Ironroot steps 2 stored points: 30 shown are 15 stored, 7 fruit, and the last point goes to Wild Ironroot.
        {{30, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {{kIronroot, 7}, {kWildIronroot, 1}}},
        // Extra points pay back too, and a shortfall of the base counts against them.
        {{-10, 0, 0, 0, 0}, {12, 0, 0, 0, 0}, {{kIronroot, 4}}},
        // Starfruit (1 stored point for all five) takes the smallest share of the five, before the others.
        {{8, 10, 6, 12, 20}, {0, 0, 0, 0, 0}, {{kStarfruit, 3}, {kMindmoss, 1}, {kWildIronroot, 1}}},
        // One ability below its start value: no Starfruit, and nothing taken from the others.
        {{8, 10, -6, 12, 20}, {0, 0, 0, 0, 0}, {{kIronroot, 2}, {kMindmoss, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(wash::fruitsFor(config, c.excess, c.extra), c.fruits);

    config.reversible = 0;
    EXPECT_EQ(wash::priceUnits(config, 0, {4, 2, 0, -1, 0}), 5);
    config.reversible = 1;
    config.count = 1;
    EXPECT_EQ(wash::priceUnits(config, 0, {}), 0);
    EXPECT_EQ(wash::priceUnits(config, 1, {}), 1);
}

// The services' terms arrive with the account's gold; a wash is charged by the service, gives the fruits and returns
// the five bases to their start values.
TEST_F(HubRules, WashIsChargedByTheService) {
    support::RecordingSink sink;
    std::optional<wash::Configs> configs;
    wash::requestConfigs([&](wash::Configs received) { configs = std::move(received); });
    play("wait 10");
    ASSERT_TRUE(configs);
    EXPECT_EQ(configs->count(kIlvane), 0u);
    ASSERT_EQ(configs->count(kAren), 1u);
    EXPECT_EQ(history->GetGold(), 500);

    HistoryActor& aren = general(kAren);
    const ActorAttr& row = qvData->dicHero[kAren];
    aren.SetBasepower(row.atk / 2 + 10);
    const WashFruitConfig& terms = configs->at(kAren);
    wash::Wash washing = arensWash(*configs);
    ASSERT_EQ(washing.check(), wash::Wash::Check::Ready);
    std::optional<wash::Wash::Result> result;
    washing.send([&](const wash::Wash::Result& r) { result = r; });
    play("wait 10");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, wash::Wash::Outcome::Washed);
    EXPECT_THAT(result->received, ElementsAre(Pair(kIronroot, 5)));
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 5);
    EXPECT_EQ(aren.GetBasePower(false), row.atk / 2);
    EXPECT_EQ(serviceGold(), 500 - 20 * terms.price_gold);
    EXPECT_EQ(sink.named("item_changed").size(), 1u);
    EXPECT_EQ(sink.named("hero_wash_fruit").size(), 1u);
}

// The service keeps its own price: a figure of the game's that disagrees is refused with a message, and a wash it
// refuses spends no free wash and changes nothing.
TEST_F(HubRules, WashRefusalsChargeNothing) {
    std::optional<wash::Configs> configs;
    wash::requestConfigs([&](wash::Configs received) { configs = std::move(received); });
    play("wait 10");
    ASSERT_TRUE(configs);
    const ActorAttr& row = qvData->dicHero[kAren];
    nlohmann::json lies = {{"hid", kAren + 1},
                           {"num", 1},
                           {"attribute",
                            {{"prePowerAttribute", row.atk + 40},
                             {"afterPowerAttribute", row.atk},
                             {"preIntellegenceAttribute", row.ints},
                             {"afterIntellegenceAttribute", row.ints},
                             {"preDefenceAttribute", row.def},
                             {"afterDefenceAttribute", row.def},
                             {"preExplosionAttribute", row.burst},
                             {"afterExplosionAttribute", row.burst},
                             {"preFortuneAttribute", row.fortune},
                             {"afterFortuneAttribute", row.fortune}}}};
    nlohmann::json answer;
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::ReduceUserXiguoGold), lies,
                                            [&](const ServiceReply& reply) { answer = reply.body(); });
    play("wait 10");
    EXPECT_EQ(answer.value("status", -1), 0);
    EXPECT_TRUE(answer.value("message", "").size() > 0);
    EXPECT_EQ(serviceGold(), 500);

    // Brisa's first wash is free; the service refuses it here, so it stays free.
    HistoryActor& brisa = general(kBrisa);
    const WashFruitConfig& terms = configs->at(kBrisa);
    service().setHandler("/reduceUserXiguoGold", [](service::Call&) {
        return service::Reply(nlohmann::json{{"status", 0}, {"message", "Not today."}});
    });
    const FiveValues excess{4, 0, 0, 0, 0};
    wash::Wash washing(brisa, terms, {}, {}, wash::fruitsFor(terms, excess, {}), excess);
    ASSERT_EQ(washing.check(), wash::Wash::Check::Ready);
    EXPECT_EQ(brisa.washFruitCount, 1);
    std::optional<wash::Wash::Result> result;
    const support::Told told(support::Told::Looking::EveryTick);
    washing.send([&](const wash::Wash::Result& r) { result = r; });
    play("wait 10");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, wash::Wash::Outcome::Refused);
    EXPECT_EQ(told.count("Not today."), 1) << "the service's refusal in its words";
    EXPECT_EQ(brisa.washFruitCount, 0);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 0);

    // Paid washes need the gold on the game's side too; the count is taken back.
    brisa.washFruitCount = 1;
    history->SetGold(terms.price_gold - 1);
    wash::Wash paid(brisa, terms, {}, {}, wash::fruitsFor(terms, excess, {}), excess);
    EXPECT_EQ(paid.check(), wash::Wash::Check::GoldShort);
    EXPECT_EQ(brisa.washFruitCount, 1);
}

// A paid wash that does not go never says that it may have gone through, nor, once the terms are read again, that it
// was never made: without a login the player hears why it could not go, and one turned away as the same wash is still
// out is that one, whose answer tells it. The service charges what went alone, and the game holds what it charged.
TEST_F(HubRules, AWashThatDoesNotGoNeverSaysThatItMayHaveGoneThrough) {
    struct Row {
        const char* name;
        bool loggedIn;
    };
    for (const Row& row : {Row{"a repeat while out", true}, Row{"no login", false}}) {
        SCOPED_TRACE(row.name);
        std::optional<wash::Configs> configs;
        wash::requestConfigs([&](wash::Configs received) { configs = std::move(received); });
        play("wait 10");
        ASSERT_TRUE(configs);
        const int64_t gold = serviceGold();
        const int fruit = history->getConsumeGoodNum(kIronroot);
        HistoryActor& aren = general(kAren);
        aren.SetBasepower(qvData->dicHero[kAren].atk / 2 + 10);
        const WashFruitConfig& terms = configs->at(kAren);
        const int washes = aren.washFruitCount;

        const support::Told told(support::Told::Looking::EveryTick);
        int answered = 0;
        const auto sendOne = [&] {
            wash::Wash washing = arensWash(*configs);
            ASSERT_EQ(washing.check(), wash::Wash::Check::Ready);
            washing.send([&](const wash::Wash::Result&) { ++answered; });
        };
        if (row.loggedIn) sendOne();
        HttpManager::getInstance()->setToken(row.loggedIn ? kToken : "");
        sendOne();
        HttpManager::getInstance()->setToken(kToken);
        play("wait 10");
        // As the page does after a wash, the terms are read again: once unheard, and once heard.
        support::answerWith(service(), "/getXiguoConfig", support::Answer::Portal);
        wash::requestConfigs({});
        play("wait 10");
        support::answerNormally(service(), "/getXiguoConfig");
        wash::requestConfigs({});
        play("wait 10");

        EXPECT_EQ(answered, row.loggedIn ? 1 : 0) << "only the wash that went is answered";
        EXPECT_EQ(told.count(LL("wash_unheard")), 0) << "that it may have gone through";
        EXPECT_EQ(told.count(LL("wash_not_made")), 0) << "that the service never made it";
        EXPECT_EQ(told.count(LL("wangluocuowuqingchongshi")), row.loggedIn ? 0 : 1) << "why it could not go";
        const int64_t charged = row.loggedIn ? 20 * terms.price_gold : 0;
        EXPECT_EQ(serviceGold(), gold - charged) << "the wash that went charged once";
        EXPECT_EQ(history->GetGold(), serviceGold()) << "the purse";
        EXPECT_EQ(history->getConsumeGoodNum(kIronroot), fruit + (row.loggedIn ? 5 : 0)) << "the fruit once";
        EXPECT_EQ(aren.washFruitCount, washes);
    }
}

// A wash named as one that the game could not apply gets back what the service's own record of the charge holds, once:
// figures beside the name, a name that the service never charged or already let go, and a second naming give nothing
// more, and the answer lists only what the service gave back.
TEST_F(HubRules, AWashNotAppliedGivesBackTheServicesOwnPriceOnce) {
    const ActorAttr& row = qvData->dicHero[kAren];
    const auto post = [this](Endpoint endpoint, const nlohmann::json& body) {
        nlohmann::json answer;
        HttpManager::getInstance()->postJsonNew(online::addressOf(endpoint), body,
                                                [&](const ServiceReply& reply) { answer = reply.body(); });
        play("wait 10");
        return answer;
    };
    const auto attribute = [&](int raised) {
        return nlohmann::json{{"prePowerAttribute", row.atk + raised}, {"afterPowerAttribute", row.atk},
                              {"preIntellegenceAttribute", row.ints},  {"afterIntellegenceAttribute", row.ints},
                              {"preDefenceAttribute", row.def},        {"afterDefenceAttribute", row.def},
                              {"preExplosionAttribute", row.burst},    {"afterExplosionAttribute", row.burst},
                              {"preFortuneAttribute", row.fortune},    {"afterFortuneAttribute", row.fortune}};
    };
    const nlohmann::json charged =
        post(Endpoint::ReduceUserXiguoGold, {{"hid", kAren + 1}, {"num", 6}, {"attribute", attribute(6)}});
    ASSERT_EQ(charged.value("status", -1), 1) << charged;
    const std::string id = charged.value("washId", "");
    const int64_t afterTheCharge = serviceGold();
    ASSERT_EQ(afterTheCharge, 500 - 6 * 2);

    struct Naming {
        const char* what;
        nlohmann::json body;
        int64_t gold;
        size_t listed;
    };
    const Naming namings[] = {
        {"a wash never charged", {{"notAppliedWashes", {"never-charged"}}}, afterTheCharge, 0},
        {"a word of the wrong shape", {{"notAppliedWashes", id}}, afterTheCharge, 0},
        {"the wash, with a price of the game's beside it",
         {{"notAppliedWashes", {id}}, {"price", 400}, {"returnedWashes", {{{"id", id}, {"price", 400}}}}},
         500,
         1},
        {"the wash again", {{"notAppliedWashes", {id, id}}}, 500, 1},
        {"no word of it", nlohmann::json::object(), 500, 0},
    };
    for (const Naming& naming : namings) {
        const nlohmann::json answer = post(Endpoint::GetXiguoConfig, naming.body);
        EXPECT_EQ(serviceGold(), naming.gold) << naming.what;
        const nlohmann::json returned = answer["data"].value("returnedWashes", nlohmann::json::array());
        ASSERT_EQ(returned.size(), naming.listed) << naming.what << ": " << answer;
        if (naming.listed > 0) {
            EXPECT_EQ(returned[0].value("price", -1), 12) << naming.what;
        }
        EXPECT_EQ(answer["data"].value("owedWashes", nlohmann::json::array()).size(),
                  naming.gold == afterTheCharge ? 1u : 0u)
            << naming.what << ": owed until it is given back";
    }
}

}  // namespace
