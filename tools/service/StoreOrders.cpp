#include "service/Store.h"

#include "service/Database.h"
#include "service/StoreRows.h"

namespace service {

using namespace rows;

const Json& rows::ordersIn(const Json& account) {
    static const Json none = Json::object();
    const auto found = account.is_object() ? account.find(kOrders) : account.end();
    return found != account.end() && found->is_object() ? *found : none;
}

std::string rows::paidAtOf(const Json& order) {
    const auto found = order.is_object() ? order.find(kPaidAt) : order.end();
    return found != order.end() && found->is_number_integer() ? std::to_string(found->get<int64_t>()) : std::string();
}

Json& Store::order(const std::string& token, const std::string& id) {
    hold(token);
    Json& orders = accounts_[token][kOrders];
    if (const auto found = orders.find(id); found != orders.end()) {
        touchedOrders_.emplace(token, id);
        return *found;
    }
    const OrderKey key(token, id);
    if (const auto reread = reread_.find(key); reread != reread_.end()) return reread->second.order;
    if (std::optional<std::string> text = settledRow(token, id)) {
        Reread& reread = reread_[key];
        reread.order = parsed(*text);
        reread.text = std::move(*text);
        return reread.order;
    }
    touchedOrders_.emplace(token, id);
    touchedAccounts_.insert(token);
    Json& counted = accounts_[token][kOrderRows];
    if (!counted.is_number_integer()) counted = static_cast<int64_t>(orders.size()) + settledRowsOf(token);
    counted = counted.get<int64_t>() + 1;
    return accounts_[token][kOrders][id];
}

int64_t Store::settledRowsOf(const std::string& token) const {
    int64_t rows = 0;
    if (database_ && !replacedAccounts_.contains(token))
        database_->run("SELECT count(*) FROM orders WHERE token = ? AND settled = 1", {token},
                       [&](const Database::Row& row) { rows = std::stoll(row[0]); });
    return rows;
}

std::optional<Json> Store::findOrder(const std::string& token, const std::string& id) const {
    hold(token);
    if (const auto account = accounts_.find(token); account != accounts_.end())
        if (const Json& orders = ordersIn(*account); orders.contains(id)) return orders.at(id);
    if (const auto reread = reread_.find({token, id}); reread != reread_.end()) return reread->second.order;
    if (const std::optional<std::string> text = settledRow(token, id))
        if (Json order = parsed(*text); !order.is_discarded()) return order;
    return std::nullopt;
}

std::optional<std::string> Store::settledRow(const std::string& token, const std::string& id) const {
    std::optional<std::string> text;
    if (database_)
        database_->run("SELECT data FROM orders WHERE token = ? AND id = ? AND settled = 1", {token, id},
                       [&](const Database::Row& row) { text = row[0]; });
    return text;
}

void Store::settledOrdersPaid(const std::string& token, int64_t first, int64_t last,
                              const std::function<void(const Json& order)>& each) const {
    // The rows of an account made anew go with the next commit.
    if (!database_ || first > last || replacedAccounts_.contains(token)) return;
    database_->run(
        "SELECT data FROM orders WHERE token = ? AND settled = 1 AND paidAt BETWEEN CAST(? AS INTEGER) AND CAST(? AS "
        "INTEGER)",
        {token, std::to_string(first), std::to_string(last)}, [&](const Database::Row& row) {
            if (const Json order = parsed(row[0]); order.is_object()) each(order);
        });
}

void Store::dropOrder(const std::string& token, const std::string& id) {
    hold(token);
    touchedOrders_.emplace(token, id);
    const auto account = accounts_.find(token);
    if (account == accounts_.end() || !account->contains(kOrders) || (*account)[kOrders].erase(id) == 0) return;
    touchedAccounts_.insert(token);
    if (Json& counted = (*account)[kOrderRows]; counted.is_number_integer() && counted.get<int64_t>() > 0)
        counted = counted.get<int64_t>() - 1;
}

void Store::diffOrder(const std::string& token, const std::string& id, bool settle, std::vector<Write>& writes) {
    ++rowsCompared_;
    const std::string* written = nullptr;
    if (const auto orders = writtenOrders_.find(token); orders != writtenOrders_.end())
        if (const auto found = orders->second.find(id); found != orders->second.end()) written = &found->second;
    const auto account = accounts_.find(token);
    Json* held = nullptr;
    if (account != accounts_.end())
        if (const auto orders = account->find(kOrders); orders != account->end() && orders->is_object())
            if (const auto found = orders->find(id); found != orders->end()) held = &*found;
    if (!held) {
        if (written) writes.push_back({Write::Order, token, id, {}});
        return;
    }
    Json& order = *held;
    // Written whatever its text, as its row now says that it is settled; its account is written with it.
    if (settle && settle_ && settle_(*account, id, order, false)) {
        settling_.emplace(token, id);
        if (!allAccountsTouched_) touchedAccounts_.insert(token);
        writes.push_back({Write::Order, token, id, toText(order), true, paidAtOf(order)});
        return;
    }
    std::string text = toText(order);
    if (!written || *written != text) writes.push_back({Write::Order, token, id, std::move(text)});
}

void Store::diffOrders(const std::string& token, bool settle, std::vector<Write>& writes) {
    const auto account = accounts_.find(token);
    // The orders of a row that cannot be read stay as they are, with it, for whoever mends it.
    if (account == accounts_.end() && unreadable_.contains(token)) return;
    std::vector<std::string> held;
    if (account != accounts_.end())
        for (const auto& order : ordersIn(*account).items()) held.push_back(order.key());
    for (const std::string& id : held) diffOrder(token, id, settle, writes);
    if (const auto written = writtenOrders_.find(token); written != writtenOrders_.end())
        for (const auto& [id, ignored] : written->second)
            if (account == accounts_.end() || !ordersIn(*account).contains(id))
                writes.push_back({Write::Order, token, id, {}});
}

void Store::diffRereadOrders(bool settle, std::vector<Write>& writes) {
    for (auto& [key, reread] : reread_) {
        const auto account = accounts_.find(key.first);
        if (account == accounts_.end()) continue;
        // Its payment is in the sums already; what else the settling takes of it, such as a tie made since, is not.
        if (settle && settle_) {
            settle_(*account, key.second, reread.order, true);
            if (!allAccountsTouched_) touchedAccounts_.insert(key.first);
        }
        if (std::string text = toText(reread.order); text != reread.text)
            writes.push_back({Write::Order, key.first, key.second, std::move(text), true, paidAtOf(reread.order)});
    }
}

}  // namespace service
