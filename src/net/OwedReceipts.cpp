#include "net/OwedReceipts.h"

#include <json/value.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/GoldMallRow.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KeptList.h"
#include "net/LoginRefusal.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/HeldGrants.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kAccepted = 1;
constexpr const char* kOwedReason = "owed goods";
/// Long enough to read what arrived, as the word of a payment confirmed later is.
constexpr float kArrivalSeconds = 6;

/// A `resend`: the kept receipts sent again, the list of what is still owed, and the receipts that fetch what it
/// lists. It ends once each of them has its answer, or none came, and whoever asked for it hears then what it brought.
struct Round {
    bool open = false;
    /// Its requests out, with no answer yet.
    int out = 0;
    owed_receipts::Fetched fetched;
    std::vector<std::function<void(const owed_receipts::Fetched&)>> waiting;
};

/// What this run knows of the receipts: those out, by id; the round under way; the accounts whose goods owed from
/// earlier runs this run has fetched; and whether a Load has put a playthrough in play.
struct Run {
    std::set<std::string> underWay;
    Round round;
    std::set<std::string> fetchedAtStart;
    bool loaded = false;
    /// A report's answer did not come: what the service owes for it is fetched as it next answers, or as the story's
    /// menu shows again, until a list of what is owed has come.
    bool onTheNextAnswer = false;
    /// The playthrough that the last Load put in play: a game that the player goes on with from a save, to which what
    /// an earlier game had and no save holds is granted again.
    std::string loadedPlaythrough;
};

Run& run() {
    return engine::immortal<Run>();
}

/// A receipt of the account whose rewards it fetches, under an id of its own.
struct Kept {
    static constexpr KeptListId kList = KeptListId::OwedReceipts;
    std::string id;
    std::string owner;
    int goldId = 0;
    int itemId = -1;
    int getNum = 0;
    int units = 0;
    bool task = false;
    int report = 0;
    std::string reason;
    bool rounds = false;
    bool pieces = false;
    /// Its goods are in the bag, and the service holds it until it hears so: the word that goes with the next list of
    /// what is owed, after which it leaves the file.
    bool had = false;
    /// Had by a game that no save of the player's holds yet: the service is not told, and keeps it, until one does
    /// (`written_grants`). A receipt had in an older game's file has no such mark: that game told the service at once,
    /// so its goods count as held by a save, as the service counts them.
    bool unsaved = false;
    /// The playthrough whose stage's win owes the goods, the stage and the battle won: they reach only a game whose
    /// save names that battle. A receipt of what the account is owed, as a letter's or an older game's, names none.
    std::string game;
    int stage = 0;
    std::string win;

    void fields(auto& f) {
        f("id", id);
        f("owner", owner);
        f("goldId", goldId);
        f("itemId", itemId);
        f("getNum", getNum);
        f("units", units);
        f("task", task);
        f("report", report);
        f("reason", reason);
        f("rounds", rounds);
        f.ifSet("pieces", pieces);
        f.ifSet("had", had);
        f.ifSet("unsaved", unsaved);
        f.ifSet("game", game);
        f.ifSet("stage", stage);
        f.ifSet("win", win);
    }
};

/// The account whose rewards a receipt fetches.
std::string owner() {
    return kept_list::ownerNow();
}

/// An id that no other receipt of the device has had, in this run or another: the clock of a headless run stands still
/// and its rolls repeat, so the id comes from the system's own randomness.
std::string newReceiptId() {
    std::random_device device;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
}

using Receipts = kept_list::Entries<Kept>;

/// The receipts, in their file and in a copy in the settings. A receipt whose goods are in the bag stays known as had
/// where the file is lost, removed, emptied or set aside, before the service took that word: the list that the service
/// holds names it, and fetched again by it, its goods would come twice.
bool store(const Receipts& kept) {
    if (!engine::UserDefault::setString(owed_receipts::kCopyKey, js::dump(kept_list::toList(kept))))
        engine::log::warn("cannot keep the copy of {}", kept_list::nameOf(Kept::kList).file);
    return kept_list::store(kept);
}

/// What of the copy the file lacks, by id: an entry leaves both at once, so that only what the file lost is in the
/// copy alone.
void restoreFromTheCopy(Receipts& kept) {
    Json::Value copy;
    if (!js::parse(engine::UserDefault::getString(owed_receipts::kCopyKey), copy) || !copy.isArray()) return;
    bool damaged = false, unchecked = false;
    size_t restored = 0;
    for (Kept& entry : kept_list::fromList<Kept>(copy, damaged, unchecked))
        if (!entry.id.empty() && std::ranges::find(kept, entry.id, &Kept::id) == kept.end()) {
            kept.add(std::move(entry));
            ++restored;
        }
    if (restored == 0) return;
    engine::log::warn("{} lacked {} of its entries: they are taken from its copy", kept_list::nameOf(Kept::kList).file,
                      restored);
    kept_list::store(kept);
}

Receipts load() {
    Receipts kept = kept_list::load<Kept>();
    restoreFromTheCopy(kept);
    // A receipt kept by an older game has neither id nor owner: it was the account's that logs in, and is sent with an
    // id from then on. Read before any login, as the game starts, it stays as it is.
    if (qvData->playerToken.empty()) return kept;
    bool named = false;
    for (Kept& entry : kept) {
        if (!entry.id.empty()) continue;
        entry.id = newReceiptId();
        entry.owner = owner();
        named = true;
    }
    if (named) store(kept);
    return kept;
}

Kept entryOf(const GoodsReceipt& receipt, const std::string& id) {
    return {.id = id,
            .owner = owner(),
            .goldId = receipt.goods->gold_id,
            .itemId = receipt.itemId,
            .getNum = receipt.getNum,
            .units = receipt.surplusNum,
            .task = receipt.recordsTask,
            .report = static_cast<int>(receipt.report),
            .reason = receipt.reason,
            .rounds = receipt.grant.buysRounds,
            .pieces = receipt.inPieces,
            .game = receipt.game,
            .stage = receipt.stage,
            .win = receipt.win};
}

/// The receipt of a kept entry; none when its goods have left the tables.
std::optional<GoodsReceipt> receiptOf(const Kept& entry) {
    const GoldMall* row = goldMallRow(entry.goldId);
    if (!row) return std::nullopt;
    return GoodsReceipt{.goods = row,
                        .getNum = std::max(entry.getNum, 0),
                        .surplusNum = entry.units,
                        .itemId = entry.itemId,
                        .recordsTask = entry.task,
                        .inPieces = entry.pieces,
                        .report = static_cast<GoodsReceipt::Report>(entry.report),
                        .reason = entry.reason,
                        .grant = {.buysRounds = entry.rounds},
                        .game = entry.game,
                        .stage = entry.stage,
                        .win = entry.win};
}

/// Whether the receipt's goods are the playthrough's in play: it names that one, or none, as an older game's.
bool ofTheGame(const std::string& game) {
    return game.empty() || game == history->playthrough_id;
}

/// Whether the goods that a win owes are the game's in play, which its playthrough's must be too: its save names the
/// battle won (`GrantKind::Won`), from that battle's first turn on. A game from before the battle, or one that went
/// another way since, never fought it. What the account is owed names no battle, and neither does a win that an older
/// service listed by its stage alone.
bool wonByTheGame(const std::string& game, const std::string& win) {
    return ofTheGame(game) && (win.empty() || history->held_grants.holds(GrantKind::Won, win));
}

/// Grants a receipt's goods to the playthrough in play, which its saves then name as held, with the win whose goods
/// they are.
void grantToTheGame(const GoodsReceipt& receipt, const std::string& id) {
    receipt.grantUnits();
    history->held_grants.add(GrantKind::Receipt, id);
    if (receipt.stage > 0) history->held_grants.add(GrantKind::Win, std::to_string(receipt.stage));
}

/// Whether the playthrough in play holds the receipt's goods: a save that it was loaded from names it, or this run
/// granted it.
bool heldByTheGame(const std::string& id) {
    return history->held_grants.holds(GrantKind::Receipt, id);
}

/// Settles the receipt of that id by the service's last word: its yes marks it had by the game in play, to be told
/// once a save holds it, and its final no takes it out of the file. False when it was settled before: another answer
/// has granted it.
bool settle(const std::string& id, bool yes) {
    Receipts kept = load();
    const auto found = std::ranges::find(kept, id, &Kept::id);
    if (found == kept.end() || found->had) return false;
    if (yes)
        found->had = found->unsaved = true;
    else
        kept.letGo(*found);
    return store(kept);
}

/// The ids of the account's receipts whose goods a save of the player's holds, for the word that tells the service
/// so; as many as it holds at most.
std::vector<std::string> hadIds(const std::string& account) {
    constexpr size_t kMostTold = 64;
    std::vector<std::string> ids;
    for (const Kept& entry : load())
        if (entry.owner == account && entry.had && !entry.unsaved && ids.size() < kMostTold) ids.push_back(entry.id);
    return ids;
}

/// Whether the game in play goes on from a save that the player loaded, rather than from a new game of this run.
bool goesOnFromALoad() {
    return !run().loadedPlaythrough.empty() && run().loadedPlaythrough == history->playthrough_id;
}

/// The form that asks what is owed, telling of the receipts `had`.
FormPost owedForm(const std::vector<std::string>& had, const std::string& game) {
    const StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::OwedGoods, "Owed_Goods");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("packageName", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform());
    if (!had.empty()) form.add("hadReceipts", fmt::format("{}", fmt::join(had, ",")));
    if (!game.empty()) form.add("game", game);
    form.sign();
    return form;
}

/// Lets go of the receipts that the service's word on a list names as had.
void letGoOfTold(const std::vector<std::string>& told) {
    if (told.empty()) return;
    Receipts kept = load();
    if (kept.letGo(
            [&told](const Kept& entry) { return entry.had && std::ranges::find(told, entry.id) != told.end(); }) > 0)
        store(kept);
}

/// Tells the player of goods that arrived where no screen shows them: neither the reward's that granted them nor a
/// Collect All's.
void tellArrival(const std::vector<CollectResult>& goods) {
    std::vector<std::string> names;
    for (const auto& [item, pieces] : goods)
        if (std::string name = HistoryGood(item).GetGoodsName(pieces); !name.empty()) names.push_back(std::move(name));
    if (!names.empty())
        GlobalPrompt::showGlobalPrompt(
            checkedFormat(LL("owed_goods_arrived"), fmt::format("{}", fmt::join(names, ", "))), {}, kArrivalSeconds);
}

/// Adds what a granted receipt brought to the round's goods, a line for each item.
void bring(const GoodsReceipt& receipt) {
    const int item = receipt.goods->good_id;
    const int pieces = receipt.inPieces ? receipt.surplusNum : receipt.goods->num * receipt.surplusNum;
    std::vector<CollectResult>& goods = run().round.fetched.goods;
    const auto line = std::ranges::find(goods, item, &CollectResult::id);
    if (line == goods.end())
        goods.push_back({item, pieces});
    else
        line->num += pieces;
}

/// Notes a reply of the round that brought no answer, or the service's refusal; the first is the one told.
void noteUnanswered(const FormReply& reply) {
    if (!run().round.fetched.unanswered) run().round.fetched.unanswered = reply;
}

void tellHad();

/// Ends the round once its last request has its answer. The first who asked for it with a callback hears what it
/// brought, and those after it only how it ended, so that nothing is told twice; where nobody did, as at the start,
/// what arrived is told in a word of its own.
void roundAnswered() {
    if (--run().round.out > 0) return;
    Round ended = std::exchange(run().round, {});
    bool told = false;
    for (auto& done : ended.waiting) {
        if (!done) continue;
        done(told ? owed_receipts::Fetched{.unanswered = ended.fetched.unanswered} : ended.fetched);
        told = true;
    }
    if (!told) tellArrival(ended.fetched.goods);
    // What the list's own receipts brought is told to the service as they end, so that it holds them no more.
    tellHad();
}

/// Sends a form of the receipts, whose callback hears every reply: one that says to drop it, or that the account is
/// logged in elsewhere, is no answer, and a round waits for none that never comes.
void sendHeard(FormPost form, std::function<void(const FormReply&, bool answered)> heard) {
    form.sendWhateverStatus([heard = std::move(heard)](const FormReply& reply) {
        if (reply.status() == HttpManager::kLoggedInElsewhere) online::showAndQuit(LL("yididenglu"));
        const bool withheld =
            reply.status() == HttpManager::kLoggedInElsewhere || reply.status() == HttpManager::kSilent;
        heard(reply, reply.transferred && reply.parsed && !withheld);
    });
}

/// Sends a kept receipt, as one of the round's requests or of a screen's. Only the service's last word takes it out of
/// the file, and only the yes that takes it grants.
void post(const GoodsReceipt& receipt, const std::string& id, bool ofTheRound, std::function<void(bool)> done) {
    if (!run().underWay.insert(id).second) {
        if (done) done(false);
        return;
    }
    if (ofTheRound) ++run().round.out;
    sendHeard(receipt.form(id),
              [receipt, id, ofTheRound, done = std::move(done)](const FormReply& reply, bool answered) {
                  run().underWay.erase(id);
                  const bool settled = answered && kept_list::dropsTheEntry(reply);
                  const bool taken = settled && settle(id, reply.code() == kAccepted);
                  // Taken while a game of another playthrough is in play, as after a Load, the goods wait, had by
                  // no save, for a game of theirs (`resend`).
                  const bool granted = taken && reply.code() == kAccepted && wonByTheGame(receipt.game, receipt.win);
                  if (granted) grantToTheGame(receipt, id);
                  if (granted && !ofTheRound) tellHad();
                  if (ofTheRound) {
                      // A receipt that another answer took has been granted there; one that the service refused for
                      // good owes nothing, and one still kept waits for the next send, but the player hears why
                      // nothing came.
                      if (granted)
                          bring(receipt);
                      else if (!settled || taken)
                          noteUnanswered(reply);
                      roundAnswered();
                  }
                  if (done) done(granted);
              });
}

/// Tells the service of the account's receipts whose goods are in the bag, so that it holds them no more; they leave
/// the file on its yes. Until then each list of what is owed names them again.
void tellHad() {
    if (qvData->playerToken.empty()) return;
    const std::vector<std::string> had = hadIds(owner());
    if (had.empty()) return;
    sendHeard(owedForm(had, history->playthrough_id), [had](const FormReply& reply, bool answered) {
        if (answered && kept_list::dropsTheEntry(reply)) letGoOfTold(had);
    });
}

/// Keeps a new receipt and sends it, under a new id or under the one that the service holds it by.
void keepAndPost(const GoodsReceipt& receipt, bool ofTheRound, std::function<void(bool)> done,
                 std::string id = newReceiptId()) {
    if (!receipt.goods || receipt.surplusNum < 1) return;
    Receipts kept = load();
    kept.add(entryOf(receipt, id));
    // A receipt that cannot be kept still goes out: only its answer, should it be lost, is then lost with it.
    store(kept);
    post(receipt, id, ofTheRound, std::move(done));
}

/// What the account's kept receipts are still to fetch for the playthrough `game`, by whether they count pieces, by
/// the stage and the battle whose win owes them (0 and none for what the account is owed) and by gold id: units of
/// the rows, or pieces.
using KeptUnits = std::map<std::tuple<bool, int, std::string, int>, int>;
KeptUnits keptUnits(const std::string& game) {
    KeptUnits units;
    const std::string account = owner();
    for (const Kept& entry : load())
        if (entry.owner == account && !entry.had && (entry.stage == 0 || entry.game == game))
            units[{entry.pieces, entry.stage, entry.win, entry.goldId}] += std::max(entry.units, 0);
    return units;
}

/// Whether the device keeps the receipt of that id, to send or as had.
bool keeps(const std::string& id) {
    const Receipts kept = load();
    return std::ranges::find(kept, id, &Kept::id) != kept.end();
}

/// The receipt that fetches what is owed, in units of the row or in pieces: to the account, or to the playthrough
/// `game` for its win of `stage` in the battle `win`.
GoodsReceipt owedReceipt(const GoldMall& row, int units, bool inPieces, const std::string& game, int stage,
                         const std::string& win) {
    return GoodsReceipt{.goods = &row,
                        .surplusNum = units,
                        .recordsTask = !inPieces,
                        .inPieces = inPieces,
                        .report = inPieces ? GoodsReceipt::Report::None : GoodsReceipt::Report::Once,
                        .reason = kOwedReason,
                        .game = game,
                        .stage = stage,
                        .win = win};
}

/// Asks the service what rewards still owe, and fetches what no kept receipt fetches already, as the round's last
/// requests. An account whose list came counts as fetched at the start.
/// The list names the receipts whose goods are in the bag, which the service then holds no more, and lists those that
/// it still holds: a receipt that the device lost with its answer, its file removed or damaged, goes again under its
/// id, answered as it was the first time.
void fetchOwed() {
    const std::vector<std::string> had = hadIds(owner());
    const std::string game = history->playthrough_id;
    sendHeard(owedForm(had, game), [account = owner(), had, game](const FormReply& reply, bool answered) {
        // The service's word on the list, whatever it is, ends the start's fetch for that account; a list of the
        // account that was logged in as it was asked for grants: another that has logged in since gets its own.
        if (answered) {
            run().fetchedAtStart.insert(account);
            run().onTheNextAnswer = false;
        }
        if (!answered || reply.code() != kAccepted) noteUnanswered(reply);
        if (answered && kept_list::dropsTheEntry(reply)) letGoOfTold(had);
        // A list of another playthrough than the one now in play, after a Load, is not this one's.
        if (answered && reply.code() == kAccepted && account == owner() && game == history->playthrough_id) {
            for (const Json::Value& held : js::getArray(reply.json, "heldList")) {
                const std::string id = js::getString(held, "receiptID");
                const GoldMall* row = goldMallRow(js::getInt(held, "itemID"));
                const int units = js::getInt(held, "num");
                const std::string of = js::getString(held, "game"), win = js::getString(held, "win");
                if (id.empty() || !row || units < 1 || keeps(id) || !wonByTheGame(of, win)) continue;
                const int stage = js::getInt(held, "stage");
                const GoodsReceipt receipt = owedReceipt(*row, units, js::getBool(held, "pieces"), of, stage, win);
                // The save that the playthrough was loaded from holds its goods, where the device lost its word of
                // them: kept as had, they are not granted again, and the service hears so as the round ends, or once
                // a save holds them where only this run has. So does a save of the older game, which names nothing,
                // of a receipt that names no playthrough, as that game took them: its saves hold what it took.
                const bool ofTheOlderGame = of.empty() && stage == 0 && game == kOlderPlaythrough;
                // A receipt of a battle that the save names is held by the receipt's own id alone: another win of the
                // stage, as a signed start's before it, holds its own goods.
                const bool winHeld =
                    stage > 0 && win.empty() && history->held_grants.holds(GrantKind::Win, std::to_string(stage));
                if (heldByTheGame(id) || winHeld || ofTheOlderGame) {
                    Receipts kept = load();
                    Kept entry = entryOf(receipt, id);
                    entry.had = true;
                    entry.unsaved = !ofTheOlderGame && !written_grants::held().holds(GrantKind::Receipt, id);
                    kept.add(std::move(entry));
                    store(kept);
                    // The older playthrough holds it from now on, and its saves name it.
                    if (ofTheOlderGame) history->held_grants.add(GrantKind::Receipt, id);
                    continue;
                }
                keepAndPost(receipt, true, {}, id);
            }
            const auto kept = keptUnits(game);
            for (const bool inPieces : {false, true})
                for (const Json::Value& owed : js::getArray(reply.json, inPieces ? "piecesList" : "owedList")) {
                    const int goldId = js::getInt(owed, "itemID");
                    const int stage = inPieces ? 0 : std::max(js::getInt(owed, "stage"), 0);
                    const std::string win = stage > 0 ? js::getString(owed, "win") : std::string();
                    // What a win owes is the game's that fought it: a save from before the battle, or of another
                    // line of the playthrough, leaves it for the save that names the battle.
                    if (stage > 0 && !wonByTheGame(game, win)) continue;
                    const auto keptOfIt = kept.find({inPieces, stage, win, goldId});
                    const int units = js::getInt(owed, "num") - (keptOfIt == kept.end() ? 0 : keptOfIt->second);
                    if (const GoldMall* row = goldMallRow(goldId); row && units > 0)
                        keepAndPost(owedReceipt(*row, units, inPieces, stage > 0 ? game : "", stage, win), true, {});
                }
        }
        roundAnswered();
    });
}

/// A save of the player's was written or loaded holding these grants: the receipts whose goods it holds are told to the
/// service as had, which then holds them no more.
void heldByASave(const HeldGrants& grants) {
    Receipts kept = load();
    bool marked = false;
    for (Kept& entry : kept) {
        if (!entry.had || !entry.unsaved || !grants.holds(GrantKind::Receipt, entry.id)) continue;
        entry.unsaved = false;
        marked = true;
    }
    if (marked && store(kept)) tellHad();
}

[[maybe_unused]] const bool kHeard = written_grants::hear(GrantKind::Receipt, heldByASave);

}  // namespace

namespace owed_receipts {

void send(const GoodsReceipt& receipt, std::function<void(bool granted)> done) {
    keepAndPost(receipt, false, std::move(done));
}

void fetchReward(int goldId, int count, const std::string& reason) {
    grantReward(goldId, count, [&reason](const GoldMall& row, int units) {
        send(GoodsReceipt{.goods = &row, .surplusNum = units, .report = GoodsReceipt::Report::Once, .reason = reason});
    });
}

void resend(std::function<void(const Fetched&)> done) {
    Round& round = run().round;
    round.waiting.push_back(std::move(done));
    if (round.open) return;
    round.open = true;
    const std::string account = qvData->playerToken.empty() ? std::string() : owner();
    std::vector<std::pair<GoodsReceipt, std::string>> again;
    if (!account.empty()) {
        Receipts kept = load();
        bool changed = false;
        for (Kept& entry : kept) {
            // A receipt of another playthrough, or of a battle that the game in play never fought, waits for a game
            // of its own.
            if (entry.owner != account || !wonByTheGame(entry.game, entry.win)) continue;
            const bool winHeld = entry.stage > 0 && entry.win.empty() &&
                                 history->held_grants.holds(GrantKind::Win, std::to_string(entry.stage));
            if (entry.had) {
                // Had by a game that no save holds, which the player left for a save that lacks it: the service still
                // holds it, and sent again under its id it is answered as the first time, its goods granted to the
                // game that he goes on with, once: a game that holds the win's goods by another receipt, as that of
                // the battle won again, is not granted them by this one. A new game of this run is no game that held
                // it; a receipt that names its playthrough, taken while another was in play, waits for one of its
                // own.
                if (!entry.unsaved || heldByTheGame(entry.id) || winHeld) continue;
                if (entry.game.empty() && !goesOnFromALoad()) continue;
                entry.had = entry.unsaved = false;
                changed = true;
            } else if (heldByTheGame(entry.id)) {
                // Kept as though it were still out, where the playthrough in play holds its goods: a copy of the
                // device's file from before its answer came.
                entry.had = true;
                entry.unsaved = !written_grants::held().holds(GrantKind::Receipt, entry.id);
                changed = true;
                continue;
            }
            if (const auto receipt = receiptOf(entry)) again.emplace_back(*receipt, entry.id);
        }
        if (changed) store(kept);
    }
    // The list is the round's last request, asked for once every kept receipt has its answer, so that what they fetch
    // is not fetched again by it. Counted from the start, it holds the round open until then.
    ++round.out;
    auto left = std::make_shared<size_t>(again.size() + 1);
    const auto toTheList = [left, account] {
        if (--*left > 0) return;
        if (!account.empty() && account == owner()) return fetchOwed();
        roundAnswered();
    };
    for (const auto& [receipt, id] : again) post(receipt, id, true, [toTheList](bool) { toTheList(); });
    toTheList();
}

void readAtTheStart() {
    load();
}

void fetchAtTheStart() {
    if (qvData->playerToken.empty() || (!run().onTheNextAnswer && run().fetchedAtStart.contains(owner()))) return;
    // The goods join the playthrough's bag: its story shows its menu, which no talk or battle stands over, or a Load
    // has restored it, whatever shows.
    const RedeScreen* hub = RedeScreen::find();
    if (!run().loaded && (!hub || !history->inStory() || !MenuBarController_yv::getInstance()->viewIsVisible())) return;
    resend();
}

void fetchAfterALoad() {
    run().loaded = true;
    run().loadedPlaythrough = history->playthrough_id;
    // What a game left unsaved had, which the loaded one lacks, comes now, as what an earlier run left owing comes at
    // the start, though this run has fetched that already.
    const std::string account = owner();
    if (std::ranges::any_of(load(), [&account](const Kept& entry) {
            return entry.owner == account && entry.had && entry.unsaved && wonByTheGame(entry.game, entry.win) &&
                   !heldByTheGame(entry.id);
        }))
        run().fetchedAtStart.erase(account);
    fetchAtTheStart();
}

void fetchOnTheNextAnswer() {
    run().onTheNextAnswer = true;
}

void serviceAnswered(const engine::HttpResponse& answer) {
    if (!run().onTheNextAnswer || run().round.open || qvData->playerToken.empty() ||
        !online::answeredByTheService(answer))
        return;
    resend();
}

int waiting() {
    return static_cast<int>(std::ranges::count(load(), false, &Kept::had));
}

void fetchPieces(const std::map<int, int>& goods) {
    std::map<int, int> counted;
    for (const auto& [goldId, pieces] : goods) {
        // The ids below gold's are the mall's goods, which a reward leaves owing.
        const GoldMall* row = goldId > 0 && goldId < GoldId::kGold ? goldMallRow(goldId) : nullptr;
        if (row)
            send(GoodsReceipt{.goods = row, .surplusNum = pieces, .inPieces = true});
        else
            counted[goldId] += pieces;
    }
    if (!counted.empty()) qvData->checkinGoodsToBag(std::move(counted), ChessData::kNoPurchase);
}

}  // namespace owed_receipts
