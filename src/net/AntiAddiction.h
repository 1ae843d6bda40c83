#pragma once

#include <functional>
#include <string>

class FormPost;

/// The minors' payment check of the anti-addiction service, which every real-money purchase passes when
/// "Open_addiction_prevention" is on.
namespace anti_addiction {

/// "money" in yuan, "account" (the account of the online-time reports) and "package", signed with the second digest;
/// the service knows no player, so no player token.
FormPost canPayForm(int priceFen);

/// `allowed` runs when the service lets the purchase go on, `refused` with its reason otherwise. A reply without both
/// an integer "code" and a text "msg" is dropped, as is a failed one: the purchase just does not start.
void canPay(int priceFen, std::function<void()> allowed, std::function<void(const std::string& reason)> refused);

/// How the shops show a refusal: the service's text in the two-button dialog, whose buttons only close it.
void showRefusal(const std::string& reason);

}  // namespace anti_addiction
