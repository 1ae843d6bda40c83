#pragma once

#include <functional>
#include <string>

class FormPost;

/// The minors' payment check of the anti-addiction service, which every real-money purchase passes when
/// "Open_addiction_prevention" is on.
namespace anti_addiction {

/// How a shop reads the service's answer, an object with a "code" (1 lets the purchase go on) and a "msg". The shops
/// were written apart and read it each in their own way; any reply but an object, and a failed one, is dropped.
enum class Reading {
    /// Only an integer "code" with a text "msg" counts.
    Strict,
    /// Both are converted as the JSON reader converts them: a missing "code" is 0, true 1, a fraction is cut; a
    /// missing "msg" is empty, a number or a boolean its text. A "code" of text, or either one an array or an object,
    /// drops the reply.
    Converted,
    /// A "code" that is no number (text, an array, ...) reads as 0, true as 1, a fraction is cut; a "msg" of a number
    /// or a boolean is its text, anything else but text is empty: every object counts.
    Loose,
};

/// How a shop asks and reads.
struct Manner {
    bool playerToken = false;  ///< The player's verify token goes in front of the signed fields.
    Reading reading = Reading::Strict;
};

inline constexpr Manner kRechargeShop{.playerToken = false, .reading = Reading::Strict};
inline constexpr Manner kGiftOffers{.playerToken = true, .reading = Reading::Loose};
inline constexpr Manner kTreasureHunt{.playerToken = false, .reading = Reading::Converted};
inline constexpr Manner kMallView{.playerToken = true, .reading = Reading::Converted};
inline constexpr Manner kDailyTasks{.playerToken = true, .reading = Reading::Converted};
inline constexpr Manner kWelfareFunds{.playerToken = false, .reading = Reading::Converted};

/// "money" in yuan, "account" (the account of the online-time reports) and "package", signed with the second digest;
/// the player's token goes in front when the manner asks for it, outside what is signed.
FormPost canPayForm(int priceFen, const Manner& manner);

/// `allowed` runs when the service lets the purchase go on, `refused` with its reason otherwise, or the word that the
/// purchase is not allowed now where it gives none; a reply that the manner's reading drops, and none, run neither:
/// the purchase does not start, and the player hears why in the network's words (`online::sayRefused`).
void canPay(int priceFen, const Manner& manner, std::function<void()> allowed,
            std::function<void(const std::string& reason)> refused);

/// How the shops show a refusal: the service's text in the two-button dialog, whose buttons only close it.
void showRefusal(const std::string& reason);

}  // namespace anti_addiction
