#include <gmock/gmock.h>

#include "ServiceFixture.h"

namespace {

using TestFaults = support::ServiceFixture;

// A fault meant for a later call passes the calls before it by, meets every call after them, and a fault set again
// for the path meets them all. The hearer hears each call that the service acts on, as it acts, and none that it
// refuses by the fault.
TEST_F(TestFaults, AFaultFromALaterCallMeetsThatCallAndTheHearerHearsWhatTheServiceActsOn) {
    const int normal = post("/getVer", "").status;
    std::vector<std::string> heard;
    service.hearAnswers([&heard](const std::string& path, service::Store&) { heard.push_back(path); });
    service.setFault("/getVer", service::Service::Fault::ServerError, 2);
    std::vector<int> statuses;
    for (int call = 0; call < 4; ++call) statuses.push_back(post("/getVer", "").status);
    EXPECT_THAT(statuses, testing::ElementsAre(normal, normal, service::kServerError, service::kServerError));
    EXPECT_THAT(heard, testing::ElementsAre("/getVer", "/getVer"));

    service.setFault("/getVer", service::Service::Fault::ServerError);
    EXPECT_EQ(post("/getVer", "").status, service::kServerError) << "set again without a count, it meets every call";
    service.setFault("/getVer", service::Service::Fault::None);
    service.hearAnswers({});
    EXPECT_EQ(post("/getVer", "").status, normal);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
