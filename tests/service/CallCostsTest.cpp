#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"

namespace {

using service::Json;

class CallCosts : public support::ServiceFixture {
protected:
    static std::string kqForm(const Fields& fields) {
        const std::string text = formText(fields);
        return text + "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text);
    }
};

// Among many visitors, each with a number and an account, and many of them with achievements, the calls of the camp,
// the payments' check and the achievement screen read and compare what they answer from, not every account or every
// number that the service gave out.
TEST_F(CallCosts, EachCallReadsAndComparesWhatItAnswersFromAndNoMore) {
    constexpr int kVisitors = 20'000, kRanked = 100;
    service.withStore([&](service::Store& store) {
        for (int visitor = 0; visitor < kVisitors; ++visitor) {
            const std::string token = "visitor-" + std::to_string(visitor);
            Json account{{"createTime", now}, {"gold", 500}, {"playerID", 1'000'000 + visitor}};
            if (visitor % 4 == 0) account["achievements"] = {{"1", now}, {"2", now + visitor % 7}};
            if (visitor % 8 == 0) account["achievements"]["3"] = now;
            service::RowsForTests(store).addAccount(token, account);
            store.entry("visitors", std::to_string(19'900'000'000LL + visitor)) = token;
        }
    });
    const struct {
        const char* name;
        std::function<Answer()> send;
        size_t mostRead;
    } calls[] = {
        {"the payment check",
         [&] {
             return post("/addiction_prevention/canPay",
                         kqForm({{"money", "6.000000"}, {"account", kToken}, {"package", kPackage}}));
         },
         1},
        {"the tower",
         [&] {
             return postCodedForm("/getTowerInfo", {{"towerID", "1"}});
         },
         1},
        {"the world boss", [&] { return postCodedForm("/getMwWorldBoss", {}); }, 1},
        {"the older world boss list", [&] { return postPlayerForm("/worldboss/list", {}); }, 1},
        {"the achievements' counts",
         [&] {
             return postSigned("/gameglobalachievement", {{"gamePackage", kPackage}});
         },
         1},
        {"the achievements' ranking",
         [&] {
             return postSigned("/rankinglist",
                               {{"gamePackage", kPackage}, {"mode", 0}, {"platform", "android"}, {"version", "1"}});
         },
         kRanked + 1},
        {"a profile by its id",
         [&] {
             return postSigned("/getprofile", {{"gamePlayerID", 1'000'004}});
         },
         2},
    };
    for (const auto& [name, send, mostRead] : calls) {
        SCOPED_TRACE(name);
        size_t readBefore = 0, comparedBefore = 0, read = 0, compared = 0;
        service.withStore([&](service::Store& store) {
            readBefore = store.accountRowsRead();
            comparedBefore = store.rowsCompared();
        });
        const Answer answer = send();
        service.withStore([&](service::Store& store) {
            read = store.accountRowsRead() - readBefore;
            compared = store.rowsCompared() - comparedBefore;
        });
        EXPECT_EQ(answer.status, 200) << answer.text;
        EXPECT_LE(read, mostRead);
        EXPECT_LE(compared, 8u);
        if (std::string(name) == "the achievements' ranking") {
            const Json& list = answer.body["data"];
            ASSERT_EQ(list.size(), size_t(kRanked));
            // The best first, and beside the sample's players the visitors with three achievements, before any with
            // two.
            for (size_t at = 1; at < list.size(); ++at)
                EXPECT_GE(list[at - 1].value("totalScore", 0), list[at].value("totalScore", 0));
            EXPECT_EQ(list.back().value("totalScore", 0), 30);
        }
    }
}

/// Many players, each of whom takes part in every feature that ranks or counts the accounts, in the rows beside the
/// one that asks: floors of the tower, a score, a recharge and gold spent on the boards, blows on the world boss, the
/// group buy's items, a ranking name, achievements, and the sections that keep a member for each player. Their
/// standings tie often, with each other and with the boards' sample players.
class Crowd : public support::ServiceFixture {
protected:
    static constexpr int kPlayers = 3'000;
    /// A board's page and its player, and a few of the players that its rows show.
    static constexpr size_t kMostRowsOfACall = 64;
    static constexpr size_t kMostRowsComparedByACall = 16;

    /// The player's own replays, one short of what an account keeps, and the others', up to what the list of every
    /// player's keeps (`Shares::kSharedLists`): the next upload takes the oldest one's place in the list.
    static constexpr int kOwnReplays = 99, kOthersReplays = 1000 - kOwnReplays;

    static std::string tokenOf(int player) { return fmt::format("player-{:04}", player); }

    static Json playerOf(int player, int64_t now) {
        Json clears = Json::object();
        for (int floor = 0; floor <= player % 4; ++floor) clears[std::to_string(101 + floor)] = Json::array();
        // A few above the sample players of the score board, many among or below them, some on none.
        const int64_t score = player < 40 ? 100 * (player % 10 + 1) : player % 160;
        Json account{{"createTime", now},
                     {"gold", 500},
                     {"name", fmt::format("P{}", player)},
                     {"rankingName", fmt::format("R{}", player)},
                     {"playerID", 2'000'000 + player},
                     {"towerClears", {{"1", clears}}},
                     {"boardScores", {{"1", {{"best", score}, {"at", now - 3600 * (player % 3)}}}}},
                     {"paidOrders", {{"fen", 1000 * (player % 9)}}},
                     {"goldSpent", 100 * (player % 50)},
                     {"worldBossDamage", {{"1", 1000 * (player % 60)}}},
                     {"worldBossLastHit", {{"1", now - 7200 * (player % 2)}}},
                     {"achievements", {{"1", now}}}};
        Json bought = Json::array();
        if (player % 2 == 0) bought.push_back({{"itemID", 28}, {"costNum", 80}, {"tickNum", 0}});
        if (player % 3 == 0) bought.push_back({{"itemID", 11}, {"costNum", 300}, {"tickNum", 0}});
        account["groupBuys"]["1"] = {{"tickets", 0}, {"bought", bought}};
        return account;
    }

    Crowd() {
        service.withStore([&](service::Store& store) {
            for (int player = 0; player < kPlayers; ++player) {
                const std::string token = tokenOf(player);
                service::RowsForTests(store).addAccount(token, playerOf(player, now));
                store.entry("visitors", std::to_string(19'800'000'000LL + player)) = token;
                store.entry("onlineTime", token) = {{"minutes", 5}};
                store.entry("paySpent", token) = {{"month", 0}, {"yuan", 1}};
                store.entry("activityClaims", token) = {{"1", true}};
                // As many replays as the list of every player's keeps, with the player's own.
                if (player < kOthersReplays)
                    store.entry("replays", token + ".rpl") = {
                        {"replayFile", token + ".rpl"}, {"time", now}, {"viewers", 0}};
            }
            Json& own = *service::RowsForTests(store).account(kToken);
            own = playerOf(kPlayers / 2, now);
            own["name"] = "Own";
            own["rankingName"] = "Own";
            own["gold"] = 10'000;
            for (int replay = 0; replay < kOwnReplays; ++replay) {
                const std::string name = fmt::format("own-{}.rpl", replay);
                own["replays"].push_back(name);
                store.entry("replays", name) = {{"replayFile", name}, {"time", now}, {"viewers", 0}};
            }
        });
    }

    struct Cost {
        size_t read = 0, compared = 0;
    };
    /// What the store read and compared while `send` ran.
    Cost costOf(const std::function<void()>& send) {
        Cost before, after;
        service.withStore([&](service::Store& store) { before = {store.accountRowsRead(), store.rowsCompared()}; });
        send();
        service.withStore([&](service::Store& store) { after = {store.accountRowsRead(), store.rowsCompared()}; });
        return {after.read - before.read, after.compared - before.compared};
    }
};

/// The envelopes that the routes read, each made as the game makes it.
enum class Envelope { SignedJson, PlayerForm, BuyerForm, SignedCode, CodedForm, TokenOnly, Count };

constexpr const char* kPackageOfTheSample = "com.example.lanternmarch";

/// What a fair request carries in the fields that the routes ask for, where "1" would not reach as far.
const std::map<std::string, std::string> kFairValues = {{"lbNum", "1"},
                                                        {"towerID", "1"},
                                                        {"rankID", "1"},
                                                        {"bossID", "1"},
                                                        {"itemID", "28"},
                                                        {"nickName", "Zed"},
                                                        {"integralNum", "5000"},
                                                        {"cardno", "MTIzNDU2Nzg5MDEyMzQ1Njc4"},
                                                        {"name", "Zed Q"},
                                                        {"phone", "19800000007"},
                                                        {"version", "1"},
                                                        {"gamePlayerID", "2000007"},
                                                        {"gamePackage", kPackageOfTheSample},
                                                        {"replayFile", "AAAA"}};

class EveryRoute : public Crowd {
protected:
    EveryRoute() {
        service::addFeatures(routes);
        // Learn the fields that each route asks for and the text that its code covers, as it asks, so that a fair
        // request of each reaches as far into it as the game's own would.
        service.setHandler("*", [this](service::Call& call) {
            const service::Routes::Handler* handler = routes.find(call.path);
            if (!handler) throw service::Refusal(service::kNotFound, "no such endpoint");
            struct Learn {
                service::Call& call;
                EveryRoute& test;
                ~Learn() {
                    test.asked[call.path].insert(call.fieldsAsked.begin(), call.fieldsAsked.end());
                    test.coded = call.lastCoded;
                }
            } learn{call, *this};
            return (*handler)(call);
        });
    }

    Answer sendOnce(const std::string& path, Envelope envelope, const Fields& fields, const std::string& code,
                    const std::string& token) {
        const std::string headerText = "gamePackage=" + std::string(kPackage) + "&gameToken=" + token + "&platform=1";
        const httplib::Headers codeHeaders{{"token", token}, {"gamepackage", kPackage}, {"platform", "1"}};
        const auto codeOr = [&](const std::string& own) { return code.empty() ? own : code; };
        switch (envelope) {
            case Envelope::SignedJson: {
                Json body = Json::object();
                for (const auto& [name, value] : fields)
                    body[name] = Json::parse(value, nullptr, false).is_discarded() ? Json(value) : Json::parse(value);
                if (!code.empty()) body["validateCode"] = code;
                httplib::Headers headers = codeHeaders;
                headers.emplace("signature", signatureOf(path, token, body.dump()));
                return post(path, body.dump(), headers, "application/json");
            }
            case Envelope::PlayerForm:
            case Envelope::BuyerForm: {
                const bool buyer = envelope == Envelope::BuyerForm;
                Fields coded = buyer ? Fields{{"qvid", "1"}, {"gameToken", token}}
                                     : Fields{{"gameToken", token}, {"gamePackage", kPackage}, {"platform", "1"}};
                coded.insert(coded.end(), fields.begin(), fields.end());
                const std::string text = formText(coded);
                const auto& secrets = service::gameSecrets();
                return post(path, "playerToken=verify&" + text + "&validateCode=" +
                                      codeOr(service::md5((buyer ? secrets.md5Salt : secrets.kqMd5Salt) + text)));
            }
            case Envelope::SignedCode:
            case Envelope::CodedForm: {
                Fields form = fields;
                form.emplace_back("validateCode", codeOr(service::md5(service::gameSecrets().kqMd5Salt + headerText)));
                const std::string body = formText(form);
                httplib::Headers headers = codeHeaders;
                if (envelope == Envelope::CodedForm) headers.emplace("signature", signatureOf(path, token, body));
                return post(path, body, headers);
            }
            default: {
                Fields form = fields;
                form.emplace_back("gameToken", token);
                if (!code.empty()) form.emplace_back("validateCode", code);
                return post(path, formText(form));
            }
        }
    }

    /// A request in the envelope under the token, sent again with the code that the route checks over a text of its
    /// own, as the game makes it, where the envelope's own code did not pass.
    Answer send(const std::string& path, Envelope envelope, const Fields& fields, const std::string& token = kToken) {
        coded.reset();
        const Answer first = sendOnce(path, envelope, fields, {}, token);
        if (!coded || first.status != service::kForbidden) return first;
        const auto& secrets = service::gameSecrets();
        const std::string& salt = coded->salt == service::Call::Salt::Kq ? secrets.kqMd5Salt : secrets.md5Salt;
        return sendOnce(path, envelope, fields, service::md5(salt + coded->text), token);
    }

    /// The fields that the route asked for so far, each with a fair value.
    Fields fairFields(const std::string& path) {
        static const std::set<std::string> envelopeNames = {"gameToken",    "token", "playerToken",
                                                            "validateCode", "qvid",  "platform"};
        Fields fields;
        for (const std::string& name : asked[path])
            if (!envelopeNames.contains(name)) {
                const auto fair = kFairValues.find(name);
                fields.emplace_back(name, fair != kFairValues.end() ? fair->second : "1");
            }
        return fields;
    }

    service::Routes routes;
    std::map<std::string, std::set<std::string>> asked;
    std::optional<service::Call::CodedText> coded;
};

// Every route of the service, asked in every envelope, bare and then with the fields that it reads, reads and compares
// what it answers from: a page of a board and its players, the caller's account, a count kept beside the rows; never
// every account, nor every member of a section that keeps one for each player. A route added later that walks them
// fails here by itself.
TEST_F(EveryRoute, ReadsAndComparesWhatItAnswersFromAmongPlayersWhoAllTakePart) {
    std::vector<std::string> costly;
    size_t answered = 0;
    for (std::string path : routes.paths()) {
        if (path.ends_with('/')) path += "x";
        Cost most;
        for (int round = 0; round < 2; ++round)
            for (int envelope = 0; envelope < static_cast<int>(Envelope::Count); ++envelope) {
                const Fields fields = round == 0 ? Fields{} : fairFields(path);
                Answer answer;
                const Cost cost = costOf([&] { answer = send(path, static_cast<Envelope>(envelope), fields); });
                answered += answer.status == 200;
                most = {std::max(most.read, cost.read), std::max(most.compared, cost.compared)};
            }
        if (most.read > kMostRowsOfACall || most.compared > kMostRowsComparedByACall)
            costly.push_back(
                fmt::format("{} read {} accounts' rows and compared {} rows", path, most.read, most.compared));
    }
    EXPECT_THAT(costly, ::testing::IsEmpty()) << "among " << kPlayers << " players";
    EXPECT_GT(answered, routes.paths().size()) << "the fair requests reached the routes";
}

// Every route that names its account by a token refuses, in every envelope, one that the service never gave, before
// it reads anything else, with the words that the game knows ("unknown token"): an answer under it, a list or a
// refusal in other words, would read to the game as the service's knowing the token, as it takes an answer under the
// token of a login's yes for the service's word that the yes was its own. Each route is first asked under the
// player's token, so that the stranger's request is as fair as the game's own would be; a route added later that
// answers a stranger's token fails here by itself.
TEST_F(EveryRoute, RefusesATokenThatTheServiceNeverGaveBeforeAnythingElse) {
    constexpr const char* kStranger = "0000000000000000000000000000f0f0";
    std::vector<std::string> answered;
    for (std::string path : routes.paths()) {
        if (!routes.namesAnAccount(path)) continue;
        if (path.ends_with('/')) path += "x";
        for (int envelope = 0; envelope < static_cast<int>(Envelope::Count); ++envelope) {
            send(path, static_cast<Envelope>(envelope), {});
            const Answer answer = send(path, static_cast<Envelope>(envelope), fairFields(path), kStranger);
            if (answer.status != service::kForbidden || !answer.body.is_object() ||
                answer.body.value("message", "") != "unknown token")
                answered.push_back(
                    fmt::format("{} in envelope {}: {} {}", path, envelope, answer.status, answer.text.substr(0, 80)));
        }
    }
    EXPECT_THAT(answered, ::testing::IsEmpty());
}

/// What the boards answer, worked out as a walk of every account would: the boards' own rules, from the rows
/// themselves.
class Rankings : public Crowd {
protected:
    struct Standing {
        std::string name;
        int64_t value = 0, at = 0;
        std::string token;  ///< empty for a sample player
    };
    using Board = std::vector<Standing>;

    /// The sample players first, then the accounts by token; the higher value first, then the earlier.
    static Board ranked(Board rivals, const std::map<std::string, Standing>& accounts) {
        for (const auto& [token, standing] : accounts)
            if (standing.value > 0) rivals.push_back(standing);
        std::ranges::stable_sort(rivals, [](const Standing& a, const Standing& b) {
            return a.value != b.value ? a.value > b.value : a.at < b.at;
        });
        return rivals;
    }
    static size_t placeOf(const Board& board, const std::string& token) {
        for (size_t at = 0; at < board.size(); ++at)
            if (board[at].token == token) return at + 1;
        return 0;
    }

    /// The tables as the service reads them, its sample's dates moved as it moves them.
    Json tableOf(service::Service& running, const std::string& name) {
        Json rows;
        running.setHandler("/tableOf", [&](service::Call& call) {
            rows = service::table(call, name);
            return Json::object();
        });
        post("/tableOf", "");
        running.setHandler("/tableOf", {});
        return rows;
    }

    struct Expected {
        std::map<int, Board> boards;  ///< by lbNum
        Board boss, tower;
        std::map<int, int64_t> buyers;  ///< by item
    };

    Expected expected(service::Service& running) {
        Json accounts;
        running.withStore([&](service::Store& store) { accounts = service::RowsForTests(store).allAccounts(); });
        Expected expected;
        const Json boards = tableOf(running, "ranking_boards");
        for (const int lbNum : {1, 2, 3}) {
            const Json board = service::findRow(boards, "lbNum", lbNum);
            Board rivals;
            for (const Json& rival : board["rivals"])
                rivals.push_back({rival["nickName"].get<std::string>(), rival["sumNum"].get<int64_t>(),
                                  service::chinaTimeSeconds(rival.value("at", std::string()))});
            std::map<std::string, Standing> standings;
            for (const auto& [token, account] : accounts.items()) {
                const std::string name = account.value("rankingName", account.value("name", "Visitor"));
                const Json score = account.value("boardScores", Json::object()).value("1", Json::object());
                standings[token] = lbNum == 1   ? Standing{name, score.value("best", 0), score.value("at", 0), token}
                                   : lbNum == 2 ? Standing{name, service::fenPaid(account) / 100, 0, token}
                                                : Standing{name, account.value("goldSpent", 0), 0, token};
            }
            expected.boards[lbNum] = ranked(rivals, standings);
        }
        const Json boss = service::findRow(tableOf(running, "dic_worldboss_info"), "boss_id", 1);
        Board rivals;
        for (const Json& rival : boss["rivals"])
            rivals.push_back({rival["nickName"].get<std::string>(), rival["sumNum"].get<int64_t>(),
                              service::chinaTimeSeconds(boss["start_time"].get<std::string>()) +
                                  rival.value("hoursIn", int64_t{0}) * 3600});
        std::map<std::string, Standing> hurt, floors;
        const std::vector<std::string> warIds = {"101", "102", "103", "104"};
        for (const auto& [token, account] : accounts.items()) {
            const std::string name = account.value("name", "Visitor");
            hurt[token] = {name, account.value("worldBossDamage", Json::object()).value("1", 0),
                           account.value("worldBossLastHit", Json::object()).value("1", 0), token};
            const Json clears = account.value("towerClears", Json::object()).value("1", Json::object());
            for (size_t floor = 0; floor < warIds.size(); ++floor)
                if (clears.contains(warIds[floor])) floors[token] = {name, static_cast<int64_t>(floor) + 1, 0, token};
            for (const Json& bought :
                 account.value("groupBuys", Json::object()).value("1", Json::object()).value("bought", Json::array()))
                ++expected.buyers[bought.value("itemID", 0)];
        }
        expected.boss = ranked(rivals, hurt);
        expected.tower = ranked({}, floors);
        const Json buys = tableOf(running, "group_buy");
        for (const Json& item : buys[0]["items"]) expected.buyers[item["itemID"]] += item.value("buyers", 0);
        return expected;
    }

    static std::vector<std::pair<std::string, int64_t>> firstOf(const Board& board) {
        std::vector<std::pair<std::string, int64_t>> first;
        for (const Standing& standing : board)
            if (first.size() < 50) first.emplace_back(standing.name, standing.value);
        return first;
    }

    /// Each board as the players see it, of the player and of others at its top, in its middle, at its end and off
    /// it, against the walk; and what each of those calls cost.
    void expectRankingsAsAWalkWould(service::Service& running, const char* when) {
        SCOPED_TRACE(when);
        const Expected walk = expected(running);
        const auto cheap = [&](const char* what, const std::function<Answer()>& send) {
            return cheaply(running, what, send);
        };
        const std::vector<std::string> askers = {kToken,        tokenOf(0),    tokenOf(7),           tokenOf(1234),
                                                 tokenOf(2160), tokenOf(2340), tokenOf(kPlayers - 1)};
        for (const std::string& asker : askers) {
            SCOPED_TRACE(asker);
            for (const auto& [lbNum, board] : walk.boards) {
                const Json detail = cheap("a board", [&] {
                    return postSigned("/ranksys/lbInfo", {{"lbNum", lbNum}}, asker);
                })["message"];
                std::vector<std::pair<std::string, int64_t>> shown;
                for (const Json& row : detail["userlbList"]) shown.emplace_back(row["nickName"], row["sumNum"]);
                EXPECT_EQ(shown, firstOf(board)) << "board " << lbNum;
                EXPECT_EQ(detail["userRank"]["rankNum"], placeOf(board, asker)) << "board " << lbNum;
                EXPECT_EQ(detail["userRank"]["isRanking"], placeOf(board, asker) > 0) << "board " << lbNum;
            }
            const Json hurt = cheap("the world boss's board", [&] {
                return postCodedForm("/ranksys/getMwWorldBossLb", {}, {{"bossID", "1"}}, asker);
            })["message"];
            std::vector<std::pair<std::string, int64_t>> shown;
            for (const Json& row : hurt["userlbList"])
                shown.emplace_back(row["nickName"], std::stoll(row["sumNum"].get<std::string>()));
            EXPECT_EQ(shown, firstOf(walk.boss));
            const size_t place = placeOf(walk.boss, asker);
            EXPECT_EQ(hurt["userRank"]["rankNum"], place);
            if (place > 1)
                EXPECT_EQ(hurt["userOther"],
                          (Json{{"rankNum", place - 1}, {"sumNum", std::to_string(walk.boss[place - 2].value)}}));
            else
                EXPECT_EQ(hurt["userOther"], Json::object());
        }
        const Json tower = cheap("the tower's highest floors", [&] {
            return postCodedForm("/getTowerRank", {}, {{"towerID", "1"}, {"rankID", "1"}});
        })["message"]["tower"]["rankList"];
        std::vector<std::pair<std::string, int64_t>> floors;
        for (size_t index = 1; index <= tower.size(); ++index)
            floors.emplace_back(tower[std::to_string(index)]["nickName"], tower[std::to_string(index)]["num"]);
        EXPECT_EQ(floors, firstOf(walk.tower));
        const Json buy = cheap("the group buy", [&] {
            return post(
                "/getgroupbuyinfo",
                formText({{"gamePackage", kPackage}, {"gameToken", kToken}, {"platForm", "1"}, {"groupBuyID", "1"}}));
        });
        std::map<int, int64_t> buyers;
        for (const Json& item : buy["groupItemList"]) buyers[item["itemID"]] = item["nowBuyNumber"];
        for (auto& [item, count] : buyers) EXPECT_EQ(count, walk.buyers.contains(item) ? walk.buyers.at(item) : 0);
        EXPECT_EQ(cheap("a name that another player holds",
                        [&] {
                            return postSigned("/ranksys/setUserInfo", {{"nickName", "R1234"}});
                        })["message"],
                  "That name is taken.");
    }

    /// The body of the answer to `send`, which reads and compares no more than a call answers from.
    Json cheaply(service::Service& running, const char* what, const std::function<Answer()>& send) {
        Answer answer;
        const Cost cost = costOf(running, [&] { answer = send(); });
        EXPECT_LE(cost.read, kMostRowsOfACall) << what;
        EXPECT_LE(cost.compared, kMostRowsComparedByACall) << what;
        EXPECT_EQ(answer.status, 200) << what << ": " << answer.text.substr(0, 200);
        return answer.body;
    }

    Cost costOf(service::Service& running, const std::function<void()>& send) {
        Cost before, after;
        running.withStore([&](service::Store& store) { before = {store.accountRowsRead(), store.rowsCompared()}; });
        send();
        running.withStore([&](service::Store& store) { after = {store.accountRowsRead(), store.rowsCompared()}; });
        return {after.read - before.read, after.compared - before.compared};
    }
};

// The boards' pages, the player's own place and the one just ahead of him, the tower's highest floors, the group
// buy's buyers and the names taken answer as a walk of every account would, and read no more than they answer with:
// as the players' standings were written, after the player's own calls change them, after a restart, and on a folder
// of an older service that kept no standings beside its rows.
TEST_F(Rankings, AnswerAsAWalkOfEveryAccountWouldAndReadWhatTheyAnswerWith) {
    expectRankingsAsAWalkWould(service, "as written");

    // To the top of the score board, a new buyer of the group buy, and a player's tower reset.
    EXPECT_EQ(cheaply(service, "a score",
                      [&] {
                          return postSigned("/ranksys/integralSetUser", {{"lbNum", 1}, {"integralNum", 5000}});
                      })["status"],
              0);
    EXPECT_EQ(cheaply(service, "a purchase of the group buy",
                      [&] {
                          return post("/buygroupbuyitem", formText({{"gamePackage", kPackage},
                                                                    {"gameToken", kToken},
                                                                    {"platForm", "1"},
                                                                    {"groupBuyID", "1"},
                                                                    {"itemID", "21"}}));
                      })["code"],
              1);
    EXPECT_EQ(cheaply(service, "a reset of the tower",
                      [&] {
                          return postCodedForm("/resetTower", {{"towerID", "1"}}, {}, tokenOf(3));
                      })["status"],
              1);
    EXPECT_EQ(cheaply(service, "a name",
                      [&] {
                          return postSigned("/ranksys/setUserInfo", {{"nickName", "Zed"}});
                      })["status"],
              0);
    expectRankingsAsAWalkWould(service, "after the players' own calls");
    EXPECT_EQ(postSigned("/ranksys/lbInfo", {{"lbNum", 1}}).body["message"]["userRank"]["rankNum"], 1);

    // The folder as the service left it, copied whole while nothing writes, since the service holds its own.
    service.stop();
    const auto copied = [&](const char* name) {
        const std::filesystem::path copy = folder.path() / name;
        std::filesystem::copy(folder.path() / "service", copy, std::filesystem::copy_options::recursive);
        return copy;
    };
    const auto startedOn = [&](const std::filesystem::path& data) {
        auto started = std::make_unique<service::Service>(
            service::Config{data, support::contentDir("classic"), service::gameSecrets(), [this] { return now; }});
        EXPECT_TRUE(started->start()) << started->fault();
        client = std::make_unique<httplib::Client>(started->address());
        support::waitForEveryAnswer(*client);
        return started;
    };
    const std::filesystem::path restarted = copied("restarted"), older = copied("older");
    expectRankingsAsAWalkWould(*startedOn(restarted), "after a restart");
    {
        service::Database rows(older / "service.db");
        for (const char* table : {"standings", "standingRule", "accountNames"})
            ASSERT_TRUE(rows.run(std::string("DROP TABLE ") + table)) << rows.error();
    }
    expectRankingsAsAWalkWould(*startedOn(older), "on a folder of an older service");
}

}  // namespace
