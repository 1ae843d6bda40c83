#include <sstream>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

/// The forges that an account keeps, the latest.
constexpr size_t kForgesKept = 64;

/// The numbers of a table cell such as "1,36".
std::vector<int64_t> numbersOf(const Json& cell) {
    std::vector<int64_t> numbers;
    if (cell.is_number_integer()) return {cell.get<int64_t>()};
    std::stringstream text(cell.is_string() ? cell.get<std::string>() : "");
    for (std::string part; std::getline(text, part, ',');)
        if (!part.empty()) numbers.push_back(std::stoll(part));
    return numbers;
}

/// How many forges of the recipe the report stands for, or 0 when it is not this recipe's.
int64_t forgesOf(const Json& recipe, const Json& report) {
    const int64_t perForge = recipe.value("hechengcount", int64_t{0});
    const int64_t made = memberOf(report, "hechengcount", int64_t{0});
    if (recipe.value("hecheng", int64_t{0}) - 1 != memberOf(report, "hecheng", int64_t{-1})) return 0;
    if (perForge <= 0 || made <= 0 || made % perForge != 0) return 0;
    const int64_t times = made / perForge;
    const std::vector<int64_t> ids = numbersOf(recipe.value("good_id", Json()));
    const std::vector<int64_t> counts = numbersOf(recipe.value("good_count", Json()));
    const Json materials = memberOf(report, "material", Json::array());
    if (!materials.is_array() || materials.size() != ids.size()) return 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int64_t count = i < counts.size() ? counts[i] : 0;
        if (memberOf(materials[i], "goodid", int64_t{-1}) != ids[i] ||
            memberOf(materials[i], "goodcount", int64_t{-1}) != costOf(times, count))
            return 0;
    }
    return times;
}

/// The smith's side keeps a record of what was forged; the game works out the rest from the same recipes. Unlike the
/// other signed requests, a forge that is accepted answers 0.
Reply recordForge(Call& call) {
    const Json& report = call.json();
    if (!report.is_object()) return Json{{"status", 1}, {"message", "The forge report is unreadable."}};
    for (const Json& recipe : table(call, "dic_hecheng")) {
        const int64_t times = forgesOf(recipe, report);
        if (times == 0) continue;
        Account account = call.account();
        RecordEntry kept = listRecordToChange(account, kForges);
        Json forges = *kept;
        forges.push_back({{"recipe", recipe.value("id", 0)}, {"times", times}, {"at", call.now()}});
        // For the record only, so the latest are enough.
        if (forges.size() > kForgesKept)
            forges.erase(forges.begin(), forges.end() - static_cast<std::ptrdiff_t>(kForgesKept));
        kept = std::move(forges);
        return Json{{"status", 0}};
    }
    return Json{{"status", 1}, {"message", "No recipe makes that from those materials."}};
}

}  // namespace

void addForging(Routes& routes) {
    routes.addSigned(RouteKind::Players, "/savecomposeinfo", recordForge);
}

}  // namespace service
