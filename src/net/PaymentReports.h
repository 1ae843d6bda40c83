#pragma once

#include <functional>
#include <string>

namespace engine {
struct HttpResponse;
}

/// Payments that a channel has reported as made and that the service has not yet acknowledged. Each is kept in the
/// writable folder from the channel's result until the service answers its report ("/setClentResult"); a report that
/// finds the service unreachable is made again as soon as the service answers any call of the run, at the next start
/// and login, and before the lists of the shops, the welfare funds and the daily tasks are asked for, and the service
/// credits an order once however often it hears of it.
/// The player is told that the payment waits, what it brought once the service has it, and why, when the service
/// refuses it.
namespace payment_reports {

/// What became of a report.
enum class Outcome {
    Credited,  ///< The service has the order paid.
    Refused,   ///< The service refused the order for good and credits nothing for it; the player has been told why.
    /// No last word came, as no answer or a refusal that the service did not mark final: the payment stays kept, for
    /// the service to credit later.
    Unreached,
};

/// Keeps the payment of the order, which bought the goods of that gold id, named `goods` as the payment named them,
/// for the account that is logged in, and reports it. `answered` runs once the report has its answer, whatever it is,
/// or has found no service: from then on what the service says of the account counts the payment, if the service took
/// it.
void report(const std::string& payId, int goldId, const std::string& goods = {},
            std::function<void(Outcome)> answered = {});
/// Reports again every kept payment of the account that is logged in, then asks the service about the orders that an
/// earlier run left open, but those whose payments are kept. `answered` runs once each of those reports has its
/// answer, or has found no service; at once when none waits.
void resend(std::function<void()> answered = {});
/// How many payments of any account wait.
int waiting();
/// Reads what is kept as the game starts, online or not: a damaged file is set aside then, to be told once the
/// service can be asked about the open orders, and an older game's list gains the check of each entry.
void readKept();
/// Hears every answer of the run: once the service answers whole again after a report found it unreachable, the
/// payments kept are reported at once, whichever call it answered, not only at the next start or shop.
void serviceAnswered(const engine::HttpResponse& answer);

}  // namespace payment_reports
