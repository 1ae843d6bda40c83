#pragma once

#include <map>
#include <optional>
#include <vector>

#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "ui/common/CollectResult.h"

/// Goods receipts of rewards that the service has already booked: what a claim, a letter or a day's gift granted is
/// owed by the service until a receipt fetches it. Each receipt is kept in the writable folder, under an id of its own,
/// before it goes out, and stays kept until its answer comes; one whose answer was lost, came too late or never came
/// because the game was ended, goes out again with the same id at the next `resend` (every Collect All, and the
/// activities as they open), and the service answers it as it did the first time, taking nothing more. So a reward
/// reaches the bag once: never lost with an answer, never granted twice by a receipt sent twice. Only the service's
/// last word drops the receipt: its yes, which grants, or a decline that it marks final (`"final": true`), after which
/// it owes nothing for it. Any other answer, as the words of a busy service or JSON of another shape, keeps it for the
/// next send: the service may have taken the goods and its answer been lost.
///
/// What a reward left owing whose own answer never reached the game, so that no receipt was made for it, the service
/// lists (`/owedGoods`); `resend` fetches that too, once the kept receipts have their answers.
///
/// The service holds a receipt that it took until the game says that it has its goods, as the file may be lost with
/// the answer, or the game closed before any save held them: a receipt whose yes came stays kept as had, and once a
/// save that the player can load holds its goods (`written_grants`) the next list that is asked for names it, after
/// which it leaves the file. One had by a game that was left unsaved goes again after a Load to a save that lacks it,
/// under its id, and the service answers it as the first time. The list names the receipts still held, and one that the
/// device no longer keeps, its file removed or damaged, goes again under its id, answered as before. The file has a
/// copy in the settings (`kCopyKey`), which gives it back what it lost: a receipt had and saved with its goods, the
/// file lost before the service took that word, is told as had again, where the list alone would fetch it twice.
///
/// What a run left owing, its answer lost or the game ended before it came, reaches the bag at the next start
/// (`fetchAtTheStart`), quietly and once, and the player hears what arrived.
namespace engine {
struct HttpResponse;
}

namespace owed_receipts {

/// The setting that keeps a copy of the receipts beside their file, of which the file is made again where it lost
/// entries.
inline constexpr const char* kCopyKey = "owedReceipts";

/// What a `resend` brought to the bag, and how its requests ended.
struct Fetched {
    /// The goods granted, by item id, in pieces: a line for each item.
    std::vector<CollectResult> goods;
    /// The first reply that came to nothing for want of the service's answer, or by its refusal; none where every
    /// request had the service's yes.
    std::optional<FormReply> unanswered;
};

/// Sends the receipt of a reward; `done` is as `GoodsReceipt::send`'s, and hears only an answer of this run.
void send(const GoodsReceipt& receipt, std::function<void(bool granted)> done = {});
/// Takes what a reward that the service has booked names, by gold id: goods that the game counts itself go into
/// their counts at once, as the service counted them, and the mall's are fetched by a kept receipt, reported once
/// under `reason`. Goods that no row of the mall sells are dropped.
void fetchReward(int goldId, int count, const std::string& reason);
/// Sends every kept receipt of the account that is logged in again, then fetches what the service still lists as
/// owed beyond them. `done` runs once each of those requests has its answer, or none came. A call while a resend is
/// under way joins it. Its goods are told once: to the first caller with a `done`, which says what came, and the
/// callers after it hear only how it ended; where none has a `done`, the player is told what arrived in a word of its
/// own, as at the start.
void resend(std::function<void(const Fetched&)> done = {});
/// Reads the kept receipts as the game starts, so that a damaged file is named over the title, where the game tells
/// of the files that it reads then, and set aside before anything is kept.
void readAtTheStart();
/// Once a run for each account that logs in, `resend`s without a spinner or a word while the service is away, and
/// tells the player what arrives, unless a Collect All that joins it says so: at the first call that finds the login's
/// token and the story's menu showing, a playthrough in play whose bag the goods join and no talk or battle over it.
/// Called where either comes, the bar of the story's menu shown or a login's token; until the service's list has come,
/// each such call tries again.
void fetchAtTheStart();
/// After a Load: the playthrough that it restored is in play, whatever screen shows it, a battle's, a talk's or the
/// story's menu, so what an earlier run left owing joins its bag at once, as `fetchAtTheStart` brings it, with no tap
/// on the ground that shows the menu's bar again.
void fetchAfterALoad();
/// After a report whose answer did not come, as a victory's, whose goods the service then owes if it had the report:
/// they come once the service answers again in this run, whichever call it answers, or as the story's menu shows again
/// (`fetchAtTheStart`), as the player is told, with no Collect All.
void fetchOnTheNextAnswer();
/// Hears every answer of the run, for `fetchOnTheNextAnswer`.
void serviceAnswered(const engine::HttpResponse& answer);
/// How many receipts wait, of any account.
int waiting();

/// Brings what a reward counted in pieces by gold id, as the tower's do (`GoodsReceipt::inPieces`): the mall's goods,
/// which the service owes, by a kept receipt each; gold and special goods, which the service counts itself, to the
/// bag at once, as ever. None counts as a purchase received.
void fetchPieces(const std::map<int, int>& goods);

}  // namespace owed_receipts
