#pragma once

#include <functional>
#include <string>

#include <json/value.h>

class FormPost;
struct FormReply;
struct DrawExchange;

/// The forms of the lucky wheel (xing yun zhuan pan), which the activity centre and the activity screen send alike.
namespace lucky_draw {

/// A form that names no draw: the wheel's information.
inline constexpr int kNoDraw = -1;

/// The player's package and token, the draw unless it is `kNoDraw`, and the platform.
FormPost drawForm(const std::string& url, const char* tag, int drawId);

/// Whether the wheel's information came (code 1). A bare code 0 is the service's word that no wheel turns now, which
/// needs no word; any other answer tells the player why it did not come, in the service's words or the network's.
bool infoCame(const FormReply& reply);

/// Brings what a draw or an exchange won, which the service booked as it answered: the goods task hears of the goods
/// of the mall at once, and a receipt kept until its answer comes fetches them, so that a draw's answer lost on its way
/// loses none (the next Collect All fetches them). Gold comes with the ledger, and a special item in the service's
/// counts, so `goldId` of no row of the mall brings nothing here.
void fetchGoods(int goldId, int count, const std::string& reason);

/// Exchanges `count` pieces of an offer of the exchange table. When the service books it, the reply's "saveInfo" goes
/// to the ledger, `exchanged(reply)` runs, whether or not a screen still shows (grant there), and the toast says so; a
/// refusal shows why and grants nothing. The goods are the service's to owe (`fetchGoods`).
void exchangeItem(int drawId, const DrawExchange& offer, int count,
                  std::function<void(const Json::Value& reply)> exchanged);

}  // namespace lucky_draw
