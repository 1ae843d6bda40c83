#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Shares.h"
#include "support/PatientClient.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

class CloudSaves : public support::ServiceFixture {
protected:
    /// An upload to slot 2 as the game makes it, with the fields of the summary changed as given, and those that the
    /// code leaves out after the file.
    Answer upload(const std::string& file, const Fields& changed = {}, const std::string& unsignedAfter = {}) {
        Fields fields{{"gameToken", kToken}, {"gamePackage", kPackage},
                      {"platform", "1"},     {"sceneName", "Ford"},
                      {"eventName", "Dawn"}, {"lv", "3"},
                      {"qvid", "1"},         {"index", "2"},
                      {"battleName", ""},    {"chapterName", ""},
                      {"gameState", "2"},    {"curRound", "1"}};
        for (const auto& [name, value] : changed)
            std::ranges::find(fields, name, &Fields::value_type::first)->second = value;
        const std::string text = formText(fields);
        return post("/cloudsave/upload", text + "&playerToken=verify&saveFile=" + file + unsignedAfter +
                                             "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text));
    }
    /// A form of the cloud store as the game makes them, for the game of that package.
    Answer cloudForm(const std::string& path, const std::string& package, const Fields& own = {}) {
        Fields fields{{"gameToken", kToken}, {"gamePackage", package}, {"platform", "1"}};
        fields.insert(fields.end(), own.begin(), own.end());
        const std::string text = formText(fields);
        return post(path, "playerToken=verify&" + text +
                              "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text));
    }
    /// A world-boss fight's replay (type 2) or save (type 1).
    Answer fightFile(const std::string& package, const std::string& id, const std::string& type,
                     const std::string& file = "RklHSFQ=") {
        const std::string text =
            formText({{"gameToken", kToken}, {"gamePackage", package}, {"platform", "1"}, {"id", id}, {"type", type}});
        return post("/cloudsave/uploadWarVideo", text + "&saveFile=" + file + "&validateCode=" +
                                                     service::md5(service::gameSecrets().kqMd5Salt + text));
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

// The digests of a long save are taken as it arrives, before its call waits for the service, and the upload checks it
// and names its file by them: a save damaged on its way keeps nothing, a whole one comes back as it was sent.
TEST_F(CloudSaves, ALongSaveIsCheckedAndKeptByTheDigestsTakenAsItArrives) {
    const std::string save(100 << 10, 'Q'), md5 = service::md5(service::gameSecrets().kqMd5Salt + save);
    Json taken;
    service.setHandler("/cloudsave/upload", [&](service::Call& call) -> service::Reply {
        for (const auto& [name, digests] : call.longFieldDigests) taken[name] = {digests.sha256, digests.md5};
        return Json{{"code", 1}};
    });
    ASSERT_EQ(upload(save, {}, "&fileMd5=" + md5).status, 200);
    service.setHandler("/cloudsave/upload", {});
    EXPECT_EQ(taken, (Json{{"saveFile", {service::sha256(save), md5}}}));

    EXPECT_EQ(upload(save, {}, "&fileMd5=" + std::string(32, '0')).body.value("code", 0), -1);
    EXPECT_EQ(slotsListed(), 0u);
    EXPECT_EQ(filesKept(), 0u);
    EXPECT_EQ(upload(save, {}, "&fileMd5=" + md5).body.value("code", 0), 1);
    EXPECT_EQ(download(), save);
}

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

// A copy's refusal that no later send of it could change carries "final", on which the game lets go of the copy that
// waited: a game whose saves the service keeps none of, an empty save, a banned slot, and a copy older than the save
// that the slot keeps, which comes back with it. A copy damaged on its way may come whole the next time.
TEST_F(CloudSaves, ACopyIsRefusedForGoodOnlyWhereNoLaterSendOfItCouldPass) {
    const std::string md5 = service::md5(service::gameSecrets().kqMd5Salt + "QUFB");
    ASSERT_EQ(upload("QUFB", {}, "&saveTime=2000").body["code"], 1);
    const struct {
        const char* what;
        std::function<Answer()> send;
        int code;
        bool final;
    } refusals[] = {
        {"not served",
         [&] {
             return upload("QkJC", {{"gamePackage", "com.example.other"}});
         },
         -1, true},
        {"empty", [&] { return upload(""); }, -1, true},
        {"older", [&] { return upload("QkJC", {}, "&saveTime=1000"); }, 2, true},
        {"damaged", [&] { return upload("QkJC", {}, "&fileMd5=" + md5); }, -1, false},
        {"banned",
         [&] {
             changeAccount([](Json& account) { account["cloudSaves"][kPackage]["2"]["ban"] = true; });
             return upload("QkJC", {}, "&saveTime=3000");
         },
         -1, true},
    };
    for (const auto& refusal : refusals) {
        const Json answer = refusal.send().body;
        EXPECT_EQ(answer.value("code", 0), refusal.code) << refusal.what << ": " << answer;
        EXPECT_EQ(answer.value("final", false), refusal.final) << refusal.what << ": " << answer;
        EXPECT_EQ(download(), "QUFB") << refusal.what;
    }
}

// The save server's files too: a refused upload keeps nothing, and the file replaced goes with its row.
TEST_F(CloudSaves, ARefusedNamedUploadLeavesTheStoredFileAsItWas) {
    const auto named = [&](const char* file, const Json& changed) {
        Json body{{"gamePackage", kPackage}, {"index", 2}, {"lv", 3}, {"saveFile", file}};
        body.update(changed);
        return postSigned("/uploadsavefile", body);
    };
    const auto listedNamed = [&] { return postSigned("/getsavefilelist", {{"gamePackage", kPackage}}).body["data"]; };
    ASSERT_EQ(named("QUFB", Json::object()).body["status"], 0);
    ASSERT_EQ(listedNamed().size(), 1u);
    const std::string path = "/downloadsavefile/" + listedNamed()[0]["saveFile"].get<std::string>();
    ASSERT_EQ(postSigned(path, Json::object()).text, "AAA");
    for (const Json& spoiled :
         {Json{{"lv", "abc"}}, Json{{"curRound", 1.5}}, Json{{"gameState", "99999999999999999999"}},
          Json{{"index", 101}}, Json{{"saveFile", Json::array({"QkJC"})}}, Json{{"saveFile", "not a save"}},
          Json{{"saveFile", ""}}}) {
        EXPECT_EQ(named("QkJC", spoiled).status, service::kBadRequest) << spoiled;
        EXPECT_EQ(postSigned(path, Json::object()).text, "AAA") << spoiled;
        EXPECT_EQ(listedNamed()[0]["lv"], 3) << spoiled;
        EXPECT_EQ(filesKept(), 1u) << spoiled;
    }
    ASSERT_EQ(named("Q0ND", {{"lv", 4}}).body["status"], 0);
    EXPECT_EQ(postSigned(path, Json::object()).text, "CCC");
    EXPECT_EQ(listedNamed()[0]["lv"], 4);
    EXPECT_EQ(filesKept(), 1u);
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

// Only the games that the service serves keep saves: a package of the client's choosing would open as many sets of
// slots as it likes. What an account kept before the service told its games apart stays readable.
TEST_F(CloudSaves, OnlyTheGamesThatTheServiceServesTakeSaves) {
    ASSERT_EQ(upload("AAAA").body["code"], 1);
    const Json before = account();
    for (const char* package : {"com.example.other", "", "com.example.lanternmarch/..", "modules"}) {
        EXPECT_EQ(upload("BBBB", {{"gamePackage", package}}).body["code"], -1) << package;
        for (const char* path : {"/cloudsave/getpermission", "/cloudsave/getCloud", "/cloudsave/getsavefileinfo"})
            EXPECT_EQ(cloudForm(path, package).body["code"], -1) << path << " " << package;
        EXPECT_EQ(cloudForm("/cloudsave/download", package, {{"qvid", "1"}, {"index", "2"}}).status,
                  service::kBadRequest)
            << package;
        EXPECT_EQ(fightFile(package, "7", "2").body["code"], -1) << package;
        EXPECT_EQ(postSigned("/uploadsavefile", {{"gamePackage", package}, {"index", 7}, {"saveFile", "QUJD"}})
                      .body["status"],
                  -1)
            << package;
        EXPECT_EQ(postSigned("/getsavefilelist", {{"gamePackage", package}}).body["status"], -1) << package;
    }
    EXPECT_EQ(account(), before) << "a refused or empty answer keeps nothing";
    EXPECT_EQ(filesKept(), 1u);

    constexpr const char* kOlder = "com.example.older";
    changeAccount([&](Json& account) {
        for (const char* kept : {"cloudSaves", "cloudSaveFiles"}) account[kept] = {{kOlder, account[kept][kPackage]}};
    });
    EXPECT_EQ(cloudForm("/cloudsave/getpermission", kOlder).body["code"], 1);
    EXPECT_EQ(cloudForm("/cloudsave/getCloud", kOlder).body["data"]["cloudList"].size(), 1u);
    EXPECT_EQ(cloudForm("/cloudsave/download", kOlder, {{"qvid", "1"}, {"index", "2"}}).text, "AAAA");
    EXPECT_EQ(upload("CCCC", {{"gamePackage", kOlder}}).body["code"], -1);
    EXPECT_EQ(cloudForm("/cloudsave/download", kOlder, {{"qvid", "1"}, {"index", "2"}}).text, "AAAA");
}

// Each world-boss fight sends its replay and its save under an id of its own, and nothing reads them back: an account
// keeps the files of its latest fights, a file sent again taking its own place.
TEST_F(CloudSaves, AnAccountKeepsTheFilesOfItsLatestFights) {
    const auto fights = [&] {
        const Json kept = account()["fightFiles"][kPackage];
        std::vector<std::string> ids;
        for (const Json& file : kept) ids.push_back(file["id"].get<std::string>() + "/" + file["type"].dump());
        return ids;
    };
    for (int fight = 1; fight <= 12; ++fight)
        for (const char* type : {"2", "1"})
            ASSERT_EQ(fightFile(kPackage, std::to_string(fight), type).body["code"], 1) << fight;
    EXPECT_EQ(filesKept(), 20u);
    ASSERT_EQ(fights().size(), 20u);
    EXPECT_EQ(fights().front(), "3/2");
    EXPECT_EQ(fights().back(), "12/1");

    ASSERT_EQ(fightFile(kPackage, "12", "1", "QU5PVEhFUg==").body["code"], 1);
    EXPECT_EQ(filesKept(), 20u);
    EXPECT_EQ(fights().front(), "3/2") << "a file sent again makes no room";

    for (const char* type : {"0", "3", "", "x"})
        EXPECT_EQ(fightFile(kPackage, "13", type).status, service::kBadRequest) << type;
    // The id is kept in the account: one that no fight has is refused rather than kept whole.
    EXPECT_EQ(fightFile(kPackage, std::string(1 << 20, '7'), "1").status, service::kBadRequest);
    EXPECT_EQ(filesKept(), 20u);
    EXPECT_EQ(fights().size(), 20u);
}

// What one account keeps in files is bounded across its stores: once its cloud saves hold nearly all of it, no other
// store takes a file that would pass it, and the refusal keeps nothing; a file in place of a larger one still goes in,
// and another account is no matter.
TEST_F(CloudSaves, WhatOneAccountKeepsInFilesIsBoundedAcrossItsStores) {
    const std::string large(5 << 20, 'L');
    for (const char* slot : {"1", "2", "3"})
        ASSERT_EQ(upload(large, {{"index", slot}}).body.value("code", 0), 1) << slot;
    const size_t kept = filesKept();
    const std::string base64(3 << 19, 'A');
    const struct {
        const char* store;
        std::function<Answer()> send;
    } beyond[] = {
        {"a cloud slot",
         [&] {
             return upload(large, {{"index", "4"}});
         }},
        {"a named save",
         [&] {
             return postSigned("/uploadsavefile", {{"gamePackage", kPackage}, {"index", 9}, {"saveFile", base64}});
         }},
        {"an inspected save",
         [&] {
             return postCodedForm("/userGameDownload", {}, {{"index", "3"}, {"content", std::string(3 << 19, '{')}});
         }},
        {"a fight's file", [&] { return fightFile(kPackage, "fight-1", "2", base64); }},
        {"a replay",
         [&] {
             return postSigned("/uploadreplay", {{"gamePackage", kPackage}, {"mode", 0}, {"replayFile", base64}});
         }},
    };
    for (const auto& [store, send] : beyond) {
        const Answer refused = send();
        EXPECT_THAT(refused.text, testing::HasSubstr("16 MiB")) << store;
        // A cloud copy sent again would meet the same share: the game lets it go.
        if (std::string_view(store) == "a cloud slot") {
            EXPECT_EQ(refused.body.value("final", false), true);
        }
        EXPECT_EQ(filesKept(), kept) << store;
    }
    EXPECT_EQ(upload("SMALL", {{"index", "3"}}).body.value("code", 0), 1);
    EXPECT_EQ(upload(large.substr(0, 4 << 20), {{"index", "4"}}).body.value("code", 0), 1);
    changeAccount([](Json& account) { account = Json::object(); }, "token-of-another");
    const std::string text =
        formText({{"gameToken", "token-of-another"}, {"gamePackage", kPackage}, {"platform", "1"}, {"index", "1"}});
    EXPECT_EQ(post("/cloudsave/upload", text + "&playerToken=verify&saveFile=" + large +
                                            "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text))
                  .body.value("code", 0),
              1);
}

// What one account keeps in its row and its open orders counts with its files: once together they fill its share, no
// route keeps more, each refusing in its own words and keeping nothing, and what its row and its files hold on the
// disk stays within the share.
TEST_F(CloudSaves, WhatOneAccountKeepsInItsRowAndFilesTogetherStopsAtItsShare) {
    const std::string large(5 << 20, 'L'), name(service::kLongestText, 'n');
    for (const char* slot : {"1", "2", "3"})
        ASSERT_EQ(upload(large, {{"index", slot}}).body.value("code", 0), 1) << slot;
    // The summaries of small saves, with names as long as a request may send, until the row fills the share.
    int refusedAt = 0;
    for (int slot = 4; slot <= 100 && refusedAt == 0; ++slot) {
        const Answer answer = upload("U01BTEw=", {{"index", std::to_string(slot)},
                                                  {"sceneName", name},
                                                  {"eventName", name},
                                                  {"battleName", name},
                                                  {"chapterName", name}});
        if (answer.body.value("code", 0) == 1) continue;
        refusedAt = slot;
        EXPECT_EQ(answer.body.value("code", 0), -1);
        EXPECT_THAT(answer.text, testing::HasSubstr("16 MiB"));
    }
    ASSERT_GT(refusedAt, 4) << "the row grows as a request keeps its fields";
    const auto keptOnDisk = [&] {
        uintmax_t bytes = 0;
        service::Database rows(folder.path() / "service" / "service.db");
        rows.run(
            "SELECT length(CAST(data AS BLOB)) FROM accounts WHERE token = ? UNION ALL SELECT "
            "length(CAST(data AS BLOB)) FROM orders WHERE token = ? AND settled = 0",
            {kToken, kToken}, [&](const service::Database::Row& row) { bytes += std::stoull(row[0]); });
        for (const auto& file : fs::directory_iterator(folder.path() / "service" / "blobs")) bytes += file.file_size();
        return bytes;
    };
    EXPECT_LE(keptOnDisk(), service::kMostBytesOfAnAccount);
    // Every other route that would keep more of the account is refused too, in its own words where it has them: each
    // sends more than a summary, by which the share is full.
    const std::string file(20 << 10, 'F');
    const std::string offers = Json{{"eggs_list", std::vector<std::string>(48, std::string(400, 'o'))}}.dump();
    const auto showOffers = [&] {
        const std::string text = formText({{"qvid", "1"}, {"gameToken", kToken}, {"info", offers}});
        return post("/Upload", "playerToken=verify&" + text +
                                   "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text));
    };
    const auto statusIs = [](int status) {
        return [status](const Answer& answer) { return answer.body.value("status", 1) == status; };
    };
    const struct {
        const char* what;
        std::function<Answer()> send;
        std::function<bool(const Answer&)> refused;
    } more[] = {
        {"a named save",
         [&] {
             return postSigned("/uploadsavefile", {{"gamePackage", kPackage}, {"index", 9}, {"saveFile", file}});
         },
         statusIs(-1)},
        {"an inspected save",
         [&] {
             return postCodedForm("/userGameDownload", {}, {{"index", "3"}, {"content", file}});
         },
         statusIs(0)},
        {"a replay",
         [&] {
             return postSigned("/uploadreplay", {{"gamePackage", kPackage}, {"mode", 0}, {"replayFile", file}});
         },
         statusIs(-1)},
        {"a fight's file", [&] { return fightFile(kPackage, "fight-1", "2", file); },
         [](const Answer& answer) { return answer.body.value("code", 0) == -1; }},
        {"the offers shown", showOffers, [](const Answer& answer) { return answer.status == service::kTooLarge; }},
    };
    for (const auto& [what, send, refused] : more) {
        const Json before = account();
        const size_t files = filesKept();
        const Answer answer = send();
        EXPECT_TRUE(refused(answer)) << what << ": " << answer.status << " " << answer.text.substr(0, 200);
        EXPECT_THAT(answer.text, testing::HasSubstr("16 MiB")) << what;
        EXPECT_EQ(account(), before) << what;
        EXPECT_EQ(filesKept(), files) << what;
    }
    EXPECT_LE(keptOnDisk(), service::kMostBytesOfAnAccount);
    // A save in place of a larger one still goes in, and makes room for the rest.
    EXPECT_EQ(upload("U01BTEw=", {{"index", "1"}}).body.value("code", 0), 1);
    EXPECT_EQ(showOffers().body.value("code", 0), 1);
}

// A kept file that is no longer the one whose digest was kept, cut short or written over, is answered as damaged, not
// sent as if it were the save or the replay: a cloud copy, a named save and a replay alike.
TEST_F(CloudSaves, AKeptFileThatNoLongerFitsItsDigestIsAnsweredAsDamaged) {
    const std::string save(64 << 10, 'S'), md5 = service::md5(service::gameSecrets().kqMd5Salt + save);
    const std::string base64 = "QUJD" + std::string(4 << 10, 'A');
    const struct {
        const char* what;
        std::function<void()> keep;
        std::function<Answer()> download;
        std::string sent;
    } kept[] = {
        {"a cloud copy", [&] { ASSERT_EQ(upload(save, {}, "&fileMd5=" + md5).body.value("code", 0), 1); },
         [&] {
             return postPlayerForm("/cloudsave/download", {{"qvid", "1"}, {"index", "2"}});
         },
         save},
        {"a named save",
         [&] {
             ASSERT_EQ(postSigned("/uploadsavefile", {{"gamePackage", kPackage}, {"saveFile", base64}})
                           .body.value("status", -1),
                       0);
         },
         [&] {
             const Json list = postSigned("/getsavefilelist", {{"gamePackage", kPackage}}).body["data"];
             return postSigned("/downloadsavefile/" + list.at(0).value("saveFile", ""), {});
         },
         service::fromBase64(base64)},
        {"a replay",
         [&] {
             ASSERT_EQ(postSigned("/uploadreplay", {{"gamePackage", kPackage}, {"mode", 0}, {"replayFile", base64}})
                           .body.value("status", -1),
                       0);
         },
         [&] {
             const Json list = postSigned("/getreplaylist", {{"gamePackage", kPackage}}).body["data"];
             return postSigned("/replayfile/" + list.at(0).value("replayFile", ""), {});
         },
         service::fromBase64(base64)},
    };
    for (const auto& [what, keep, download, sent] : kept) {
        fs::remove_all(folder.path() / "service" / "blobs");
        keep();
        const Answer whole = download();
        EXPECT_EQ(whole.status, 200) << what;
        EXPECT_TRUE(whole.text == sent) << what;
        const fs::path file = fs::directory_iterator(folder.path() / "service" / "blobs")->path();
        for (const char* damage : {"cut", "written over"}) {
            const uintmax_t size = fs::file_size(file);
            if (std::string(damage) == "cut")
                fs::resize_file(file, size / 2);
            else
                std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, 'X');
            const Answer damaged = download();
            EXPECT_EQ(damaged.status, service::kServerError) << what << ", " << damage;
            EXPECT_THAT(damaged.text, testing::HasSubstr("damaged")) << what << ", " << damage;
        }
    }
}

// A copy of the folder whose files lag behind its database, as a copy of a busy folder that took the files first, lacks
// saves that its rows name: a service would answer them as no save at all. Whatever the file that it lacks, of each
// store of an account's, the copy is refused, naming the file and how to copy the folder whole; a copy taken at rest
// starts, and serves every save.
TEST_F(CloudSaves, AFolderThatLacksAFileThatItsRowsNameIsRefusedNamingItAndOneCopiedAtRestStarts) {
    const fs::path data = folder.path() / "service", blobs = data / "blobs";
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& file : fs::directory_iterator(blobs)) names.insert(file.path().filename().string());
        return names;
    };
    const std::string base64 = "QUJD" + std::string(4 << 10, 'A');
    const struct {
        const char* store;
        std::function<Answer()> send;
    } kept[] = {
        {"a cloud copy", [&] { return upload("CLOUD"); }},
        {"a named save",
         [&] {
             return postSigned("/uploadsavefile", {{"gamePackage", kPackage}, {"saveFile", base64}});
         }},
        {"an inspected save",
         [&] {
             return postCodedForm("/userGameDownload", {}, {{"index", "3"}, {"content", "{}"}});
         }},
        {"a fight's replay", [&] { return fightFile(kPackage, "fight-1", "2"); }},
        {"a fight's save", [&] { return fightFile(kPackage, "fight-1", "1"); }},
        {"a replay",
         [&] {
             return postSigned("/uploadreplay", {{"gamePackage", kPackage}, {"mode", 0}, {"replayFile", base64}});
         }},
    };
    std::vector<std::pair<std::string, std::string>> fileOf;  // store and file
    for (const auto& [store, send] : kept) {
        const std::set<std::string> before = fs::exists(blobs) ? files() : std::set<std::string>();
        const Answer answer = send();
        ASSERT_EQ(answer.status, 200) << store << ": " << answer.text;
        std::vector<std::string> added;
        std::ranges::set_difference(files(), before, std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u) << store;
        fileOf.emplace_back(store, added.front());
    }
    // No call is under way: the copy is taken at rest.
    const auto copied = [&](const std::string& name) {
        const fs::path copy = folder.path() / name;
        fs::copy(data, copy, fs::copy_options::recursive);
        fs::remove(copy / ".qvgame-lock");
        return copy;
    };
    const auto configOf = [&](const fs::path& copy) {
        return service::Config{copy, support::contentDir("classic"), service::gameSecrets(), [this] { return now; }};
    };
    {
        service::Service whole(configOf(copied("at rest")));
        ASSERT_TRUE(whole.start()) << whole.fault();
        httplib::Client client(whole.address());
        support::waitForEveryAnswer(client);
        const httplib::Result save = client.Post("/cloudsave/download", playerForm({{"qvid", "1"}, {"index", "2"}}),
                                                 "application/x-www-form-urlencoded");
        ASSERT_TRUE(save);
        EXPECT_EQ(save->body, "CLOUD");
    }
    for (const auto& [store, file] : fileOf) {
        SCOPED_TRACE(store);
        const fs::path copy = copied(file);
        fs::remove(copy / "blobs" / file);
        service::Service lacking(configOf(copy));
        EXPECT_FALSE(lacking.start());
        EXPECT_THAT(lacking.fault(), testing::HasSubstr((copy / "blobs" / file).string()));
        EXPECT_THAT(lacking.fault(), testing::HasSubstr("with the service stopped"));
    }
}

// The list of replays that every player reads keeps the latest uploads of all of them, the oldest going first, so that
// its reading costs what a full list does however many players upload.
TEST_F(CloudSaves, TheReplaysThatEveryPlayerReadsAreTheLatestWithinTheListsBound) {
    constexpr size_t kMost = service::Shares::kSharedLists[0].mostEntries;
    service.withStore([&](service::Store& store) {
        for (size_t each = 0; each < kMost; ++each)
            store.entry("replays", fmt::format("{}.rpl", each)) = {
                {"gamePackage", kPackage}, {"replayFile", fmt::format("{}.rpl", each)}, {"time", kNow - 1000 + each}};
    });
    ASSERT_EQ(postSigned("/uploadreplay", {{"gamePackage", kPackage}, {"mode", 0}, {"replayFile", "UkVQTEFZ"}})
                  .body.value("status", -1),
              0);
    const Json list = postSigned("/getreplaylist", {{"gamePackage", kPackage}}).body["data"];
    EXPECT_EQ(list.size(), kMost);
    EXPECT_EQ(list.at(0).value("time", 0), kNow) << "the new one first";
    EXPECT_EQ(list.back().value("replayFile", ""), "1.rpl") << "the oldest gone";
}

// While the data cannot be written, as on a full disk, a call that only reads answers from what is kept: a download of
// a kept save, a returning visitor's login. A call that would keep something is refused, and keeps nothing.
TEST_F(CloudSaves, WhileNothingCanBeWrittenACallThatOnlyReadsAnswersFromWhatIsKept) {
    ASSERT_EQ(upload("KEPT").body.value("code", 0), 1);
    const std::string text = "qvid=LCdevice&gamePackage=" + std::string(kPackage) + "&phone=&visitorphone=";
    const Json visitor =
        post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text)).body;
    const std::string number = visitor.value("visitorphone", "");
    ASSERT_FALSE(number.empty());

    // Another writer holds the file, so that no write of the service's goes through.
    service::Database holder(folder.path() / "service" / "service.db");
    ASSERT_TRUE(holder.run("BEGIN IMMEDIATE"));
    EXPECT_EQ(download(), "KEPT");
    const std::string again =
        "qvid=LCdevice&gamePackage=" + std::string(kPackage) + "&phone=" + number + "&visitorphone=" + number;
    const Answer login =
        post("/vlogin2017", again + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + again));
    EXPECT_EQ(login.status, 200) << login.text;
    EXPECT_EQ(login.body.value("token", ""), visitor.value("token", ""));
    EXPECT_EQ(download(), "KEPT");
    EXPECT_EQ(upload("LOST").status, service::kServerError);
    ASSERT_TRUE(holder.run("ROLLBACK"));
    EXPECT_EQ(download(), "KEPT");
}

}  // namespace
