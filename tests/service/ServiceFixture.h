#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "service/Service.h"
#include "support/Paths.h"

namespace support {

/// The account with its settled orders, which are only in their rows, among the others.
service::Json withSettledOrders(service::Json account, const std::filesystem::path& dataFolder,
                                const std::string& token);

/// The local service alone on loopback, over the sample's tables, at a fixed hour, with one account; and a client
/// that speaks its envelopes.
class ServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kToken = "token-of-the-test";
    static constexpr const char* kPackage = "com.example.lanternmarch";  // the sample's
    static constexpr int64_t kNow = 1'748'865'600;                       // 2025-06-02, 20:00 in China

    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Answer {
        int status = 0;  ///< 0 when no reply came.
        std::string text;
        service::Json body;  ///< Null unless the reply was JSON.
    };

    /// The service starts on that clock; its connections have `wholeRequest` to send their requests whole.
    explicit ServiceFixture(int64_t startClock = kNow,
                            std::chrono::milliseconds wholeRequest = service::Config{}.wholeRequest);
    ~ServiceFixture() override;

    Answer post(const std::string& path, const std::string& body, const httplib::Headers& headers = {},
                const std::string& type = "application/x-www-form-urlencoded");
    /// A JSON body, signed with the token as the game signs its calls to the endpoint table.
    Answer postSigned(const std::string& path, const service::Json& body, const std::string& token = kToken);
    /// A form to the endpoint table, as the game makes them: signed, with a code over the headers and then each of
    /// `coded`, and then the fields that the code leaves out.
    Answer postCodedForm(const std::string& path, const Fields& coded, const Fields& more = {},
                         const std::string& token = kToken);
    /// A player's form: the verify token, then "gameToken" and the fields, coded with the salt of such forms.
    Answer postPlayerForm(const std::string& path, const Fields& fields, const std::string& token = kToken);

    static std::string playerForm(const Fields& fields, const std::string& token = kToken);
    static std::string formText(const Fields& fields);
    std::string signatureOf(const std::string& path, const std::string& token, const std::string& body) const;

    /// A copy of the account as the service keeps it, with all its orders, those settled too.
    service::Json account(const std::string& token = kToken);
    void changeAccount(const std::function<void(service::Json&)>& change, const std::string& token = kToken);

    TempDir folder;
    int64_t now = kNow;
    service::Service service;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace support
