#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/PatientClient.h"

namespace support {

/// The same account on a second device, which is another game on a copy of the data folder: it speaks to the service
/// with the running game's account id and token, signed as that game signs, and holds a payment's question open for
/// as long as a test likes.
class SecondDevice {
public:
    explicit SecondDevice(const std::string& address) : client_(address) { waitForEveryAnswer(client_); }

    /// The order's id once the service has recorded it, priced `price` (in fen), with the goods that `goods` names
    /// ("&buyid=...&goldID=..."); empty when it was refused.
    std::string hold(int price, const std::string& charge, const std::string& goods);
    /// Pays the order, as the channel's answer would; whether the service took it.
    bool pay(const std::string& payId);

    /// A form of the account, its code made as the game makes it.
    nlohmann::json form(const std::string& path, const std::string& fields);
    /// A JSON body of the account, signed as the game signs it.
    nlohmann::json signedPost(const std::string& path, const nlohmann::json& fields);

private:
    httplib::Client client_;
};

}  // namespace support
