#include <gmock/gmock.h>

#include <filesystem>

#include "ServiceFixture.h"
#include "service/GameSecrets.h"
#include "support/Paths.h"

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

// The account's own record decides that the gift was had: a claim passes once, and again only as the same claim, as
// one sent again after its answer was lost; any other claim, as a new playthrough's whose device lost its file, and
// an older game's without an id, is refused in words, and the lists leave the gift out but for the claim that the
// game names. The word that the game granted it changes none of that.
TEST_F(ExchangeGifts, AClaimPassesOnceForTheAccountWhateverTheDeviceKept) {
    ASSERT_TRUE(offered());
    EXPECT_EQ(claim("first").body.value("code", 0), 1);
    EXPECT_EQ(account()["passedGifts"].value(std::to_string(kGift), ""), "first");
    EXPECT_EQ(claim("first").body.value("code", 0), 1) << "the same claim, its answer lost";
    for (const char* other : {"another", ""}) {
        const Answer refused = claim(other);
        EXPECT_EQ(refused.body.value("code", 0), -1) << other;
        EXPECT_EQ(refused.body.value("message", ""), "You have had this gift.") << other;
    }
    EXPECT_FALSE(offered());
    EXPECT_FALSE(offered("another"));
    EXPECT_TRUE(offered("x,first")) << "for the claim whose pass the game never heard";

    post("/userdhcomplete2017", formText({{"qvid", "q"}, {"token", kToken}, {"giftID", std::to_string(kGift)}}));
    EXPECT_NE(claim("first").body.value("code", 0), 1) << "had, once the game said it granted it";
    EXPECT_FALSE(offered("first"));
}

// The service's record of a claim that it passed outlives the service: started again on its folder, it passes only the
// same claim and leaves the gift out of the lists, as before.
TEST_F(ExchangeGifts, AClaimThatPassedStaysTheAccountsAfterTheServiceStartsAgain) {
    ASSERT_EQ(claim("first").body.value("code", 0), 1);
    // The folder as the service left it, copied whole while nothing writes, since the service holds its own.
    service.stop();
    const std::filesystem::path restarted = folder.path() / "restarted";
    std::filesystem::copy(folder.path() / "service", restarted, std::filesystem::copy_options::recursive);
    service::Service again({restarted, support::contentDir("classic"), service::gameSecrets(), [this] { return now; }});
    ASSERT_TRUE(again.start()) << again.fault();
    client = std::make_unique<httplib::Client>(again.address());
    EXPECT_EQ(claim("another").body.value("message", ""), "You have had this gift.");
    EXPECT_FALSE(offered());
    EXPECT_EQ(claim("first").body.value("code", 0), 1) << "the same claim, its answer lost before the restart";
    client.reset();
    again.stop();
}

}  // namespace
