#include <gmock/gmock.h>

#include <set>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"

namespace {

using service::Json;

class VisitorLogin : public support::ServiceFixture {
protected:
    /// As the game sends it: the code covers the form from "qvid" on.
    Json logIn(const std::string& number) {
        const std::string text =
            "qvid=1&gamePackage=" + std::string(kPackage) + "&phone=" + number + "&visitorphone=" + number;
        return post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text)).body;
    }
};

// A new visitor's number reads as a mobile number, eleven digits with "199" in front, and none is given twice; a
// number that the device sends back, of that length or of the longer kind that earlier services gave out, finds its
// account again.
TEST_F(VisitorLogin, ANewNumberHasElevenDigitsAndAnyNumberGivenOutStaysTheAccounts) {
    std::set<std::string> numbers;
    for (int visitor = 0; visitor < 20; ++visitor) {
        const Json reply = logIn("");
        ASSERT_EQ(reply.value("code", 0), 1) << reply;
        const std::string number = reply.value("visitorphone", "");
        EXPECT_THAT(number, testing::MatchesRegex("199[0-9]{8}"));
        numbers.insert(number);
    }
    EXPECT_EQ(numbers.size(), 20u);

    const std::string newer = *numbers.begin(), older = "1994817203365109274", olderToken = "token-of-an-older";
    const std::string token = logIn(newer).value("token", "");
    service.withStore([&](service::Store& store) {
        store.document()["visitors"][older] = olderToken;
        store.accounts()[olderToken] = {{"createTime", 1}};
    });
    for (const auto& [number, wanted] : {std::pair{newer, token}, std::pair{older, olderToken}}) {
        const Json again = logIn(number);
        EXPECT_EQ(again.value("token", ""), wanted) << number;
        EXPECT_EQ(again.value("visitorphone", ""), number);
    }
}

}  // namespace
