#include <gmock/gmock.h>

#include <filesystem>

#include "ServiceFixture.h"
#include "service/GameSecrets.h"
#include "support/Paths.h"
#include "support/PatientClient.h"

namespace {

using service::Json;

/// The sample's one exchange gift.
constexpr int kGift = 1;

class ExchangeGifts : public support::ServiceFixture {
protected:
    /// A claim of the gift under that claim's id, as the game sends it; none for an older game's.
    Answer claim(const std::string& claimId) {
        return post("/userdh2017", formText({{"qvid", "q"},
                                             {"token", kToken},
                                             {"giftID", std::to_string(kGift)},
                                             {"claimID", claimId},
                                             {"platForm", "1"}}));
    }
    /// Whether the list of gifts on offer holds the gift, for a game that names those claims.
    bool offered(const std::string& claims = {}) {
        const Answer listed = post("/getGoods_new", formText({{"qvid", "q"}, {"token", kToken}, {"claims", claims}}));
        for (const Json& gift : listed.body)
            if (gift.value("giftID", 0) == kGift) return true;
        return false;
    }
};

// The account's own record decides that the gift was had: a claim passes once, and again as the same claim, as one sent
// again after its answer was lost. Another claim, as a new playthrough's whose device lost its file with the pass's
// answer, passes once more only where the game never told that it granted the gift, and then no third one, nor an
// older game's without an id, nor the first claim again. The lists offer the gift for as long as a claim of it may
// pass. Once the game has told that it granted the gift, no claim passes and no list offers it.
TEST_F(ExchangeGifts, AClaimPassesOnceForTheAccountWhateverTheDeviceKept) {
    ASSERT_TRUE(offered());
    EXPECT_EQ(claim("first").body.value("code", 0), 1);
    EXPECT_EQ(account()["passedGifts"].value(std::to_string(kGift), ""), "first");
    EXPECT_EQ(claim("first").body.value("code", 0), 1) << "the same claim, its answer lost";
    EXPECT_TRUE(offered()) << "never told as granted: the pass may have reached no bag";
    EXPECT_EQ(claim("another").body.value("code", 0), 1) << "the pass once more, its answer lost with the file";
    EXPECT_EQ(claim("another").body.value("code", 0), 1) << "the same claim again";
    for (const char* other : {"third", "", "first"}) {
        const Answer refused = claim(other);
        EXPECT_EQ(refused.body.value("code", 0), -1) << other;
        EXPECT_EQ(refused.body.value("message", ""), "You have had this gift.") << other;
    }
    EXPECT_FALSE(offered());
    EXPECT_FALSE(offered("first"));
    EXPECT_TRUE(offered("x,another")) << "for the claim whose pass the game never heard";

    post("/userdhcomplete2017", formText({{"qvid", "q"}, {"token", kToken}, {"giftID", std::to_string(kGift)}}));
    EXPECT_NE(claim("another").body.value("code", 0), 1) << "had, once the game said it granted it";
    EXPECT_FALSE(offered("another"));
}

// A gift whose grant the game told passes no other claim, however the device lost its record after.
TEST_F(ExchangeGifts, AGiftToldAsGrantedPassesNoOtherClaim) {
    ASSERT_EQ(claim("first").body.value("code", 0), 1);
    post("/userdhcomplete2017", formText({{"qvid", "q"}, {"token", kToken}, {"giftID", std::to_string(kGift)}}));
    for (const char* other : {"another", "", "first"})
        EXPECT_EQ(claim(other).body.value("message", ""), "You have had this gift.") << other;
    EXPECT_FALSE(offered());
}

// An account's record of its gifts of another shape than the service writes, each member alone: its claims and its
// word that a gift was granted are refused in words, never with a library's error, and change nothing; its lists
// offer nothing and still answer.
TEST_F(ExchangeGifts, ARecordOfAnotherShapeIsRefusedInWords) {
    const Json shapes[] = {
        {{"passedGifts", "1"}}, {{"passedGifts", Json::array({1})}},    {{"passedGifts", {{"1", 7}}}},
        {{"usedGifts", 5}},     {{"passedAgainGifts", {{"1", "yes"}}}},
    };
    for (const Json& shape : shapes) {
        SCOPED_TRACE(shape.dump());
        changeAccount([&](Json& kept) {
            for (const char* member : {"passedGifts", "usedGifts", "passedAgainGifts"}) kept.erase(member);
            kept.update(shape);
        });
        const Json before = account();
        for (const Answer& answer :
             {claim("first"), post("/userdhcomplete2017",
                                   formText({{"qvid", "q"}, {"token", kToken}, {"giftID", std::to_string(kGift)}}))}) {
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.body.value("code", 0), -1);
            EXPECT_EQ(answer.body.value("message", ""),
                      "This account's record of its exchange gifts cannot be read now. Nothing of it is lost; try "
                      "again later.");
        }
        EXPECT_EQ(account(), before);
        EXPECT_FALSE(offered());
    }
}

// The service's record of a claim that it passed outlives the service: started again on its folder, it passes the
// same claim, and another only once, as before.
TEST_F(ExchangeGifts, AClaimThatPassedStaysTheAccountsAfterTheServiceStartsAgain) {
    ASSERT_EQ(claim("first").body.value("code", 0), 1);
    // The folder as the service left it, copied whole while nothing writes, since the service holds its own.
    service.stop();
    const std::filesystem::path restarted = folder.path() / "restarted";
    std::filesystem::copy(folder.path() / "service", restarted, std::filesystem::copy_options::recursive);
    service::Service again({restarted, support::contentDir("classic"), service::gameSecrets(), [this] { return now; }});
    ASSERT_TRUE(again.start()) << again.fault();
    client = std::make_unique<httplib::Client>(again.address());
    support::waitForEveryAnswer(*client);
    EXPECT_EQ(claim("first").body.value("code", 0), 1) << "the same claim, its answer lost before the restart";
    ASSERT_EQ(claim("another").body.value("code", 0), 1);
    client.reset();
    again.stop();
    std::filesystem::copy(restarted, folder.path() / "again", std::filesystem::copy_options::recursive);
    service::Service third(
        {folder.path() / "again", support::contentDir("classic"), service::gameSecrets(), [this] { return now; }});
    ASSERT_TRUE(third.start()) << third.fault();
    client = std::make_unique<httplib::Client>(third.address());
    support::waitForEveryAnswer(*client);
    EXPECT_EQ(claim("third").body.value("message", ""), "You have had this gift.");
    EXPECT_FALSE(offered());
    EXPECT_EQ(claim("another").body.value("code", 0), 1) << "the claim passed once more, its answer lost";
    client.reset();
    third.stop();
}

}  // namespace
