#include <gmock/gmock.h>

#include <filesystem>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

class CloudSaves : public support::ServiceFixture {
protected:
    /// An upload to slot 2 as the game makes it, with the fields of the summary changed as given.
    Answer upload(const std::string& file, const Fields& changed = {}) {
        Fields fields{{"gameToken", kToken}, {"gamePackage", kPackage},
                      {"platform", "1"},     {"sceneName", "Ford"},
                      {"eventName", "Dawn"}, {"lv", "3"},
                      {"qvid", "1"},         {"index", "2"},
                      {"battleName", ""},    {"chapterName", ""},
                      {"gameState", "2"},    {"curRound", "1"}};
        for (const auto& [name, value] : changed)
            std::ranges::find(fields, name, &Fields::value_type::first)->second = value;
        const std::string text = formText(fields);
        return post("/cloudsave/upload", text + "&playerToken=verify&saveFile=" + file +
                                             "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text));
    }
    std::string download(const std::string& slot = "2") {
        return postPlayerForm("/cloudsave/download", {{"qvid", "1"}, {"index", slot}}).text;
    }
    Json listed() {
        const Json list = postPlayerForm("/cloudsave/getCloud", {}).body["data"]["cloudList"];
        return list.empty() ? Json() : list[0];
    }
    size_t slotsListed() { return postPlayerForm("/cloudsave/getCloud", {}).body["data"]["cloudList"].size(); }
    size_t filesKept() const {
        const fs::path blobs = folder.path() / "service" / "blobs";
        return fs::exists(blobs) ? std::ranges::distance(fs::directory_iterator(blobs), fs::directory_iterator()) : 0;
    }
};

// A refused upload changes nothing: the download gives the bytes that the listing describes.
TEST_F(CloudSaves, ARefusedUploadLeavesTheStoredSaveAsItWas) {
    ASSERT_EQ(upload("AAAA").body["code"], 1);
    ASSERT_EQ(filesKept(), 1u);
    for (const Fields& spoiled :
         {Fields{{"lv", "abc"}}, {{"curRound", "1.5"}}, {{"gameState", "99999999999999999999"}}}) {
        EXPECT_EQ(upload("BBBB", spoiled).status, service::kBadRequest) << spoiled[0].first;
        EXPECT_EQ(download(), "AAAA") << spoiled[0].first;
        EXPECT_EQ(listed()["lv"], 3);
        EXPECT_EQ(filesKept(), 1u);
    }

    ASSERT_EQ(upload("CCCC", {{"lv", "4"}}).body["code"], 1);
    EXPECT_EQ(download(), "CCCC");
    EXPECT_EQ(listed()["lv"], 4);
    EXPECT_EQ(filesKept(), 1u) << "the file replaced goes with its row";
}

// The game copies its slots 1 to 100 and the one save of the older form; no other slot takes a file.
TEST_F(CloudSaves, OnlyTheSlotsThatTheGameUsesTakeAFile) {
    for (const char* slot : {"1", "100"}) EXPECT_EQ(upload("AAAA", {{"index", slot}}).body["code"], 1) << slot;
    for (const char* slot : {"0", "-1", "101", "300", "", "9999999999"}) {
        EXPECT_EQ(upload("BBBB", {{"index", slot}}).status, service::kBadRequest) << slot;
        EXPECT_EQ(postPlayerForm("/cloudsave/download", {{"qvid", "1"}, {"index", slot}}).status, service::kBadRequest)
            << slot;
    }
    EXPECT_EQ(slotsListed(), 2u);
    EXPECT_EQ(filesKept(), 2u);
    EXPECT_EQ(download("100"), "AAAA");

    // The save server names its files by the same slots.
    const auto named = [&](const char* slot) {
        return postSigned("/uploadsavefile", {{"gamePackage", kPackage}, {"index", slot}, {"saveFile", "QUJD"}});
    };
    EXPECT_EQ(named("7").body["status"], 0);
    EXPECT_EQ(named("101").status, service::kBadRequest);
    EXPECT_EQ(postSigned("/getsavefilelist", {{"gamePackage", kPackage}}).body["data"].size(), 1u);
}

}  // namespace
