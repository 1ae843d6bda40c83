/*
 * Checks what the sortie reports send about the army's effects, the skill books held and the
 * spirit items. The fixture passes analytics events on to KQDa, the sink records what arrives, and
 * report() parses an event's JSON text back into a value. The same two calls run with the reports
 * switched off and then on.
 */
#include <gmock/gmock.h>
#include <json/reader.h>

#include "data/codes/ItemKind.h"
#include "net/KQDa.h"
#include "platform/engine/input/EventDispatcher.h"
#include "screens/classic/sortie/SortieReports.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RecordingSink.h"
#include "support/SampleWorld.h"

namespace {

using namespace support::sample;

class SortieReports : public support::SampleWorld {
protected:
    SortieReports() {
        history->InitHistory();
        // Emptied first, so that Aren is entry 0 and Brisa entry 1 of the report.
        history->army.clear();
        history->ArmyCome(kAren, 0, false);
        history->ArmyCome(kBrisa, 0, false);
        engine::EventDispatcher::getInstance()->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent);
    }
    // The dispatcher is shared, so a listener left on it would outlive this test.
    ~SortieReports() override { engine::EventDispatcher::getInstance()->removeAllEventListeners(); }

    /// The one report of that name, read back from its text.
    Json::Value report(const char* event, const char* property) const {
        const auto found = sink.named(event);
        Json::Value value;
        // With no event of that name, or several, the value stays null and the size checks of the
        // test fail.
        if (found.size() == 1) Json::Reader().parse(found[0].at(property).asText(), value);
        return value;
    }

    support::RecordingSink sink;
};

TEST_F(SortieReports, EffectsStopAtTheFirstGapAndSpiritItemsNeedAShopId) {
    constexpr int kSpiritShopId = 35953, kUnknownSpiritShopId = 35952;
    const int effect = qvData->dicSeid.rbegin()->second.seid;
    // The 0 ends the list, so the effect behind it is not reported. Brisa's 9999 yields no list at
    // all.
    history->actor(kAren)->seidList = {static_cast<int16_t>(effect), 0, static_cast<int16_t>(effect)};
    history->actor(kBrisa)->seidList = {9999};
    qvData->dicItem.find(kHerb)->ueid = ItemKind::SpecialSkillBook;
    history->setConsumeGoodNum(kHerb, 2, 0);
    GoldMall spirit{.gold_id = kSpiritShopId, .good_id = kElixir};
    // The table keeps a pointer to this local, which has to live until the reports are sent.
    qvData->goldMallById[kSpiritShopId] = &spirit;
    qvData->goldMallById.erase(kUnknownSpiritShopId);
    // Drops what the setup recorded, so that the empty check covers the two calls below.
    sink.events.clear();

    modConst->OPEN_SPECIAL_DATA = 0;
    sortie_reports::checkSeidFromAllActor();
    sortie_reports::checkSpiritFromAllActor();
    EXPECT_TRUE(sink.events.empty()) << "the reports are switched off";

    modConst->OPEN_SPECIAL_DATA = 1;
    sortie_reports::checkSeidFromAllActor();
    sortie_reports::checkSpiritFromAllActor();
    const Json::Value heroes = report("seid_check", "heroList");
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0]["seidList"].size(), 1u);
    EXPECT_EQ(heroes[0]["seidList"][0].asInt(), effect);
    EXPECT_EQ(heroes[1]["heroName"].asString(), "Brisa Vane");
    EXPECT_TRUE(heroes[1]["seidList"].isNull());
    const Json::Value books = report("seid_item_check", "seidItemList");
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]["good_id"].asInt(), kHerb);
    EXPECT_EQ(books[0]["consume_num"].asInt(), 2);
    const Json::Value spirits = report("spirit_check", "spiritList");
    EXPECT_EQ(spirits.getMemberNames(), std::vector<std::string>{std::to_string(kSpiritShopId)});
    EXPECT_EQ(spirits[std::to_string(kSpiritShopId)].asInt(), 0);
}

}  // namespace
