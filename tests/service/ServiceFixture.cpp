/*
 * Runs a service on a temporary folder and talks to it over HTTP as a game client would. The
 * posting helpers build a body, compute its digests over the exact text to be sent and pass it to
 * post, which turns the reply into a status, a text and parsed JSON. Tests reach the stored
 * accounts beside the HTTP path, through withStore and the database file. The folder and the clock
 * are set up before the service, which uses both.
 */
#include "ServiceFixture.h"

#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"

namespace support {

using service::Json;

Json withSettledOrders(Json account, const std::filesystem::path& dataFolder, const std::string& token) {
    // An account that was not found arrives as null and goes back as null, so a caller can still
    // tell it is missing.
    if (!account.is_object()) return account;
    service::Database rows(dataFolder / "service.db");
    // Indexing creates the "orders" object when the account has none, so an account whose orders
    // are all settled still shows them.
    rows.run("SELECT id, data FROM orders WHERE token = ? AND settled = 1", {token},
             [&](const service::Database::Row& row) { account["orders"][row[0]] = Json::parse(row[1]); });
    return account;
}

ServiceFixture::ServiceFixture(int64_t startClock, std::chrono::milliseconds wholeRequest)
    : now(startClock),
      service({.dataFolder = folder.path() / "service",
               .resources = contentDir("classic"),
               .secrets = service::gameSecrets(),
               .now = [this] { return now; },
               .wholeRequest = wholeRequest}) {
    // The address is asked for after the start, since the client must be given the one that the
    // service listens on.
    EXPECT_TRUE(service.start());
    client = std::make_unique<httplib::Client>(service.address());
    support::waitForEveryAnswer(*client);
    // This creates the test's account if it is missing and empties it if it is there, so each test
    // begins with an empty object.
    changeAccount([](Json& account) { account = Json::object(); });
}

ServiceFixture::~ServiceFixture() {
    client.reset();
    service.stop();
}

ServiceFixture::Answer ServiceFixture::post(const std::string& path, const std::string& body,
                                            const httplib::Headers& headers, const std::string& type) {
    const httplib::Result result = client->Post(path.c_str(), headers, body, type.c_str());
    if (!result) return {};
    Answer answer{result->status, result->body, Json::parse(result->body, nullptr, false)};
    // Parsing without exceptions marks a bad text as discarded, and indexing such a value by key
    // would throw. Null can be indexed and compared.
    if (answer.body.is_discarded()) answer.body = nullptr;
    return answer;
}

ServiceFixture::Answer ServiceFixture::postSigned(const std::string& path, const Json& body, const std::string& token) {
    // The body is dumped once, so the signature covers the very bytes that are sent.
    const std::string text = body.dump();
    return post(path, text, {{"token", token}, {"signature", signatureOf(path, token, text)}}, "application/json");
}

ServiceFixture::Answer ServiceFixture::postPlayerForm(const std::string& path, const Fields& fields,
                                                      const std::string& token) {
    return post(path, playerForm(fields, token));
}

ServiceFixture::Answer ServiceFixture::postCodedForm(const std::string& path, const Fields& coded, const Fields& more,
                                                     const std::string& token) {
    // The code covers the package, token and platform, which travel as headers and not in the
    // body. A coded field a=1 adds "&a=1" after "platform=1"; the fields of `more` join the body
    // but not this text.
    std::string text = "gamePackage=" + std::string(kPackage) + "&gameToken=" + token + "&platform=1";
    for (const auto& [name, value] : coded) text += "&" + name + "=" + value;
    Fields sent = coded;
    sent.insert(sent.end(), more.begin(), more.end());
    sent.emplace_back("validateCode", service::md5(service::gameSecrets().kqMd5Salt + text));
    const std::string body = formText(sent);
    return post(path, body,
                {{"token", token},
                 {"gamepackage", kPackage},
                 {"platform", "1"},
                 {"signature", signatureOf(path, token, body)}});
}

std::string ServiceFixture::formText(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += (text.empty() ? "" : "&") + name + "=" + value;
    return text;
}

std::string ServiceFixture::playerForm(const Fields& fields, const std::string& token) {
    Fields signedFields{{"gameToken", token}, {"gamePackage", kPackage}, {"platform", "1"}};
    signedFields.insert(signedFields.end(), fields.begin(), fields.end());
    const std::string text = formText(signedFields);
    // The leading playerToken and the trailing validateCode stand outside the digested text.
    return "playerToken=verify&" + text + "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text);
}

std::string ServiceFixture::signatureOf(const std::string& path, const std::string& token,
                                        const std::string& body) const {
    return service::sha256(path + token + body + service::gameSecrets().signing);
}

Json ServiceFixture::account(const std::string& token) {
    Json copy;
    // The copy is taken inside the callback, as the store's own objects are not to be used after
    // it. An unknown token gives null.
    service.withStore(
        [&](service::Store& store) { copy = service::RowsForTests(store).allAccounts().value(token, Json()); });
    return withSettledOrders(std::move(copy), folder.path() / "service", token);
}

void ServiceFixture::changeAccount(const std::function<void(Json&)>& change, const std::string& token) {
    service.withStore([&](service::Store& store) {
        Json* found = service::RowsForTests(store).account(token);
        change(found ? *found : service::RowsForTests(store).addAccount(token, Json::object()));
    });
}

}  // namespace support
