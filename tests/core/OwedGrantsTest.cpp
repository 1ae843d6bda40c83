#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CodeText.h"

// A reward that the service grants reaches the bag by a goods receipt: the service owes what it booked until a receipt
// fetches it, and the receipt is kept until its answer comes (`owed_receipts`), so that an answer lost, late or never
// heard loses nothing and a receipt sent twice grants once. A screen that puts goods in the bag straight from the
// service's answer loses them with the answer. This check finds, anywhere in src/, the grants that put goods of a gold
// id in the bag at once (`KQDa::getGoodsToBackpack`, the battle's own, and `checkinGoodsToBag`) outside the few
// places that are allowed them, each named below with its reason.

namespace {

using code_text::codeOf;
using code_text::Function;

/// The doors of the bag (`code_text::goodsDoorsIn`): the grants themselves, the battle's, which hands its goods to the
/// first, the goods' effect in the bag (`GenerateGoodsEffect`, by whatever class it is named: the screens' own hand
/// theirs to the one of `KQDa`), the bag's check-in and the older store's grant, called or held to be called later;
/// and the bag's own doors (`setConsumeGoodNum`, `addGood`, `addGoodInFront`, ...) where a reply is read, as the game's
/// own rules open them elsewhere. In a file of the hub or of the battle a grant named without its class is theirs too.
const code_text::Regex kOwnGrant(R"((^|[^:\w>.])getGoodsToBackpack\s*\()");
const code_text::Regex kGrantsOwnFile(R"(\b(KQDa|BattleControler)::\w+\s*\([^()]*\)\s*(const\s*)?\{)");

/// The places, by file and function, that may grant at once, and why.
const std::map<std::string, std::string, std::less<>> kAllowed = {
    // The grants, which their callers are held to.
    {"battle/control/rewards/Goods.cpp: getGoodsToBackpack", "the battle's grant, whose callers are checked"},
    {"net/KQDaGoods.cpp: getGoodsToBackpack", "the grant itself"},
    {"net/GoodsReceipt.cpp: grantUnits", "the receipt, which grants what the service has accepted of it"},
    {"net/OwedReceipts.cpp: fetchPieces",
     "the receipts of pieces, beside which what the service counts itself goes into its counts at once"},
    {"battle/control/rewards/Goods.cpp: GenerateGoodsEffect",
     "the battle's effect of goods, whose callers are checked"},
    {"data/tables/GoodsLookups.cpp: checkinGoodsToBag", "the bag's grant itself, whose callers are checked"},
    {"screens/classic/store/StoreRules.cpp: grant", "the older store's grant, whose callers are checked"},
    {"ui/activities/screen/ActivityGoods.cpp: GenerateGoodsEffect",
     "the activity screen's effect of goods, whose callers are checked"},
    {"ui/shop/gifts/PurchaseLimitGiftView.cpp: GenerateGoodsEffect",
     "the limited gifts' effect of goods, whose callers are checked"},
    {"screens/classic/store/StorePurchases.cpp: GenerateGoodsEffect",
     "the older store's effect of goods, whose callers are checked"},
    {"ui/shop/mall_view/MallViewPayment.cpp: generateGoodsEffect",
     "the mall view's effect of goods, whose callers are checked"},
    // Goods that the player paid for: the purchases' ledger counts them received, and what a lost answer left
    // waiting, bought and not received, Collect All brings.
    {"net/data/Goods.cpp: getExtraPayGiftItems", "a payment's goods, received against the ledger's purchases"},
    {"ui/shop/mall/ShopPurchases.cpp: buyCommonMallItem", "a purchase in the mall, received against the ledger"},
    {"ui/events/world_boss/WorldBossExchangeShop.cpp: onBuyCommonMallItemReply",
     "a purchase with the boss's currency, received against the ledger"},
    {"ui/shop/mall/ShopPurchases.cpp: buyGoldMallItem",
     "a purchase with gold in the mall, received against the ledger"},
    {"ui/shop/mall/ShopPurchases.cpp: purchaseDiscount",
     "a purchase of the discount mall, received against the ledger"},
    {"screens/classic/shop/EggsScreen.cpp: getGood", "an egg bought with gold, counted in the ledger's purchases"},
    {"screens/classic/store/StorePurchases.cpp: onCellPressed",
     "a purchase of the immortal's shop collected, received against the ledger"},
    {"screens/classic/store/StorePurchases.cpp: onPayResult", "a payment's goods, received against the ledger"},
    {"screens/classic/store/StorePurchases.cpp: receiveMallGoods",
     "a purchase of the older mall, received against the ledger"},
    {"ui/activities/MoneyPurchase.cpp: complete", "a payment's goods, kept as an order until its result"},
    {"ui/events/treasure_hunt/TreasureHuntMarket.cpp: recordCharge", "the market's charge goods, paid"},
    {"ui/events/treasure_hunt/TreasureHuntReplies.cpp: takeGoodsBy",
     "the market's goods of an order paid in money, received against the ledger"},
    {"ui/shop/GoodsCollect.cpp: grantWaiting", "Collect All of the purchases, received against the ledger"},
    {"ui/shop/mall_view/MallViewCollect.cpp: onCollectAllConfirm",
     "Collect All of the mall view, which hands its effect of goods to the purchases' Collect All"},
    {"ui/shop/gifts/PopGiftPurchase.cpp: onPayResult", "a pop gift's payment, received against the ledger"},
    {"ui/shop/gifts/PopGiftService.cpp: grantYuanbaoGift", "a pop gift bought with gold, counted in the ledger"},
    {"ui/shop/gifts/PurchaseLimitGiftCollect.cpp: confirmCollectAll",
     "the limited gifts bought, collected against the ledger"},
    {"ui/shop/gifts/PurchaseLimitGiftView.cpp: collectOne", "a limited gift bought, collected against the ledger"},
    {"ui/shop/recharge/RechargeCollect.cpp: collectLiBao", "the packs bought, collected against the ledger"},
    {"ui/shop/recharge/RechargePurchase.cpp: onPayResult", "a payment's goods, received against the ledger"},
    {"ui/shop/recharge/ShenMiKouDai.cpp: onShenMiDetailCollectClick",
     "a purchase of the secret pouch collected, received against the ledger"},
    {"ui/shop/recharge/XianGouLiBao.cpp: onXianGouDetailCollectClick",
     "a limited pack bought, collected against the ledger"},
    {"ui/shop/recharge/ZhiGouLiBao.cpp: onZhiGouDetailCollectClick",
     "a direct pack bought, collected against the ledger"},
    {"ui/shop/mall_view/BuyPanel.cpp: grantGoldMallPurchase",
     "a purchase with gold in the mall view, counted in the ledger"},
    {"ui/shop/mall_view/MallViewPayment.cpp: grantPurchase",
     "a payment's goods in the mall view, received against the ledger"},
    {"ui/shop/mall_view/SecretShop.cpp: onSecretGoodsCollectClick",
     "a purchase of the mall view's secret shop collected, received against the ledger"},
    // Claims of the client's choosing, which must never make the service owe anything.
    {"battle/control/rewards/Results.cpp: payOut",
     "a decisive battle's end, and a victory that an older service paid in its answer alone, on purpose"},
    {"screens/classic/store/StorePurchases.cpp: OnExGiftResponse",
     "an exchange gift, which the service only checks, granted once against its kept word to the service"},
    {"ui/shop/mall_view/SecretShop.cpp: grantGift",
     "an exchange gift, which the service only checks, granted once against its kept word to the service"},
    {"ui/codex/IllustratedScoreView.cpp: collect",
     "the codex's grades, whose score is the game's own report of what it holds, which the service cannot check"},
    {"battle/control/rewards/Results.cpp: onTowerResultReply",
     "a tower floor reported again after its clear, paid in its answer alone on purpose"},
    {"ui/generals/hub/rules/WashFruit.cpp: applyWash",
     "the fruits that a wash gives back, applied once by the wash's id, as the service lists a charged wash with the "
     "wash's terms until the game names it had"},
};

struct Found {
    std::string place;  ///< "file: function"
    size_t line;
};

/// Whether the name at `at`, whose parameters open at `open`, is declared or defined there: it follows its type, the
/// grants all being void, or a body follows its parameters.
bool isDeclared(const std::string& code, size_t at, size_t open) {
    static const code_text::Regex typed(R"(\bvoid\s+(\w+::)?$)");
    if (std::regex_search(code.substr(at < 40 ? 0 : at - 40, at < 40 ? at : 40), typed)) return true;
    size_t after = code.find_first_not_of(" \t\n", code_text::closing(code, open) + 1);
    if (after != std::string::npos && code.compare(after, 5, "const") == 0)
        after = code.find_first_not_of(" \t\n", after + 5);
    return after != std::string::npos && code[after] == '{';
}

/// The functions that read what the readers of replies kept for later, as a frame that grants it, each with the
/// calls that led to it: one of a folder that names what a reader of its folder kept (`owed_`), or that calls a
/// function of the folder that gives it back (`owed()`, whose body returns `owed_`), and what those call, as the graph
/// of the folder's calls resolves it (`code_text::CallGraph`: a helper of their file, or of another file of their
/// folder), to three calls.
std::set<const code_text::Defined*> readersOfWhatRepliesKept(const code_text::CallGraph& graph,
                                                             const std::vector<code_text::Source>& sources) {
    std::map<std::string, std::set<std::string>> keptInFolder;
    const auto folderOf = [](const std::string& relative) { return relative.substr(0, relative.rfind('/') + 1); };
    for (const code_text::Source& source : sources)
        for (const std::string& name : code_text::keptFromReplies(graph.codeOf(source)))
            keptInFolder[folderOf(source.relative)].insert(name);
    std::vector<std::pair<const code_text::Defined*, int>> next;
    std::set<std::string> getters;
    for (const code_text::Defined& function : graph.functions()) {
        const auto kept = keptInFolder.find(folderOf(function.source->relative));
        if (kept == keptInFolder.end()) continue;
        const std::string body = graph.codeOf(*function.source).substr(function.open, function.close - function.open);
        for (const std::string& name : kept->second) {
            if (!code_text::holdsWord(body, name)) continue;
            next.emplace_back(&function, 0);
            static const code_text::Regex returned(R"(\breturn\s+(?:this\s*->\s*)?(\w+)\s*;)");
            if (std::smatch given; std::regex_search(body, given, returned) && given[1] == name)
                getters.insert(folderOf(function.source->relative) + function.name);
            break;
        }
    }
    static const code_text::Regex called(R"(\b([A-Za-z_]\w*)\s*\()");
    // A function that calls a getter of what was kept reads it too.
    if (!getters.empty())
        for (const code_text::Defined& function : graph.functions()) {
            const std::string folder = folderOf(function.source->relative);
            const std::string body =
                graph.codeOf(*function.source).substr(function.open, function.close - function.open);
            for (code_text::RegexIterator match(body.begin(), body.end(), called), end; match != end; ++match)
                if (getters.contains(folder + (*match)[1].str()) && (*match)[1] != function.name) {
                    next.emplace_back(&function, 0);
                    break;
                }
        }
    std::set<const code_text::Defined*> readers;
    for (size_t at = 0; at < next.size(); ++at) {
        const auto [function, depth] = next[at];
        if (!readers.insert(function).second || depth == 3) continue;
        const std::string body =
            graph.codeOf(*function->source).substr(function->open, function->close - function->open);
        for (code_text::RegexIterator match(body.begin(), body.end(), called), end; match != end; ++match)
            for (const code_text::Defined* callee : graph.callees((*match)[1], "", *function->source, true))
                next.emplace_back(callee, depth + 1);
    }
    return readers;
}

/// Every grant that the sources make, by the function that makes it; a grant's own definition is none.
std::vector<Found> grantsIn(const std::vector<code_text::Source>& sources) {
    std::vector<Found> found;
    // The folders where a reply's reader keeps something for later, the only ones whose readers of it may grant
    // where no reply is read.
    std::set<std::string> folders;
    std::vector<std::vector<code_text::GoodsDoor>> doors;
    for (const code_text::Source& source : sources) {
        doors.push_back(code_text::goodsDoorsIn(codeOf(source.text)));
        if (source.text.find("Reply") != std::string::npos && !code_text::keptFromReplies(codeOf(source.text)).empty())
            folders.insert(source.relative.substr(0, source.relative.rfind('/') + 1));
    }
    std::vector<code_text::Source> kept;
    for (const code_text::Source& source : sources)
        if (folders.contains(source.relative.substr(0, source.relative.rfind('/') + 1))) kept.push_back(source);
    const code_text::CallGraph graph(kept);
    const std::set<const code_text::Defined*> readers = readersOfWhatRepliesKept(graph, kept);
    std::set<std::pair<std::string, std::string>> reading;
    for (const code_text::Defined* reader : readers) reading.emplace(reader->source->relative, reader->name);
    for (size_t each = 0; each < sources.size(); ++each) {
        if (doors[each].empty() && sources[each].text.find("getGoodsToBackpack") == std::string::npos) continue;
        const auto& [relative, text] = sources[each];
        const std::string code = codeOf(text);
        const bool ownFile = std::regex_search(code, kGrantsOwnFile);
        const std::vector<Function> functions = code_text::functionsIn(code);
        const auto readsWhatARepliesKept = [&](size_t at) {
            const Function* within = code_text::functionAt(functions, at);
            return within && reading.contains({relative, within->name});
        };
        std::vector<size_t> calls;
        for (const code_text::GoodsDoor& door : doors[each])
            if (!door.count || code_text::inAReplysReader(code, door.at) || readsWhatARepliesKept(door.at))
                calls.push_back(door.at);
        if (ownFile)
            for (code_text::RegexIterator match(code.begin(), code.end(), kOwnGrant), end; match != end; ++match)
                calls.push_back(match->position() + match->length(1));
        for (const size_t at : calls) {
            const size_t open = code.find_first_not_of(" \t\n", code.find_first_of(" \t\n(", at));
            if (open != std::string::npos && code[open] == '(' && isDeclared(code, at, open)) continue;
            const Function* within = code_text::functionAt(functions, at);
            found.push_back(
                {relative + ": " + (within ? within->name : "(outside every function)"), code_text::lineOf(code, at)});
        }
    }
    return found;
}

std::vector<Found> grantsIn(const std::string& relative, const std::string& text) {
    return grantsIn(std::vector<code_text::Source>{{relative, text}});
}

TEST(OwedGrants, NoScreenPutsAServicesGrantInTheBagWithoutAReceipt) {
    std::vector<std::string> unlisted;
    std::set<std::string, std::less<>> seen;
    for (const Found& grant : grantsIn(code_text::sourcesIn("src"))) {
        seen.insert(grant.place);
        if (!kAllowed.contains(grant.place))
            unlisted.push_back("src/" + grant.place.substr(0, grant.place.find(':')) + ":" +
                               std::to_string(grant.line) + " (" + grant.place +
                               "): fetch the service's grant by a receipt (owed_receipts::fetchReward), which the "
                               "service owes until it comes");
    }
    EXPECT_THAT(unlisted, testing::IsEmpty());
    // A place that no longer grants leaves the list, so that the list says what still does.
    std::vector<std::string> stale;
    for (const auto& [place, why] : kAllowed)
        if (!seen.contains(place)) stale.push_back(place + " (" + why + ")");
    EXPECT_THAT(stale, testing::IsEmpty()) << "listed, but grants no more";
}

// A grant from a reply is found, qualified or named by a file of the battle, where a lambda or a wrapper of another
// class holds it; a receipt, a grant's own definition and words in a comment are none.
TEST(OwedGrants, EveryShapeOfAGrantIsFound) {
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"void View::claim() {\n    send([](const FormReply& reply) {\n"
         "        KQDa::getGoodsToBackpack(id, 1, \"x\");\n    });\n}",
         "a.cpp: claim"},
        {"void View::open() {\n    post([](const ServiceReply& reply) { qvData->checkinGoodsToBag(goods, 1); });\n}",
         "a.cpp: open"},
        {"void BattleControler::end() {\n    getGoodsToBackpack(id, 1);\n}", "a.cpp: end"},
        {"void pay() {\n    BattleControler::getGoodsToBackpack(id, 1);\n}", "a.cpp: pay"},
        {"void View::claim() {\n    owed_receipts::fetchReward(id, 1, \"x\");\n}", nullptr},
        {"void View::getGoodsToBackpack(int id, int count) {\n    lucky_draw::fetchGoods(id, count, \"x\");\n}\n"
         "void View::draw() {\n    getGoodsToBackpack(id, 1);\n}",
         nullptr},
        {"void KQDa::getGoodsToBackpack(int goldId, int count, const std::string& reason) {\n    grant();\n}", nullptr},
        {"void f() {\n    // KQDa::getGoodsToBackpack(id, 1) no more\n}", nullptr},
        // The goods' effect in the bag, as a newcomer takes it for a claim's answer, and a screen's own of it.
        {"void View::claim() {\n    post([](const ServiceReply& reply) {\n"
         "        KQDa::GenerateGoodsEffect(id, 1, 0);\n    });\n}",
         "a.cpp: claim"},
        {"void View::onReply(const FormReply& reply) {\n    GenerateGoodsEffect(goods.goodIndex, goods.num, 0);\n}",
         "a.cpp: onReply"},
        {"void View::claim() {\n    store::grant(item, 1, 0);\n}", "a.cpp: claim"},
        {"struct View {\n    static void GenerateGoodsEffect(int goodsIndex, int count, int level);\n};", nullptr},
        // The bag's other doors: its counts set where a reply is read, and a grant held in a pointer or called
        // through std::invoke. A count that takes goods away, or that the game's own rules set, is none.
        {"void View::claim() {\n    post([](const ServiceReply& reply) {\n"
         "        history->setConsumeGoodNum(kHerb, js::getInt(reply.body(), \"num\"), 0);\n    });\n}",
         "a.cpp: claim"},
        {"void View::onClaimReply(const FormReply& reply) {\n    history->addGood(HistoryGood(id, -1));\n}",
         "a.cpp: onClaimReply"},
        {"void View::claim() {\n    const auto give = &KQDa::getGoodsToBackpack;\n"
         "    post([give](const ServiceReply& reply) { give(id, 1, \"x\"); });\n}",
         "a.cpp: claim"},
        {"void View::claim() {\n    post([](const ServiceReply& reply) {\n"
         "        std::invoke(KQDa::GenerateGoodsEffect, id, 1, 0);\n    });\n}",
         "a.cpp: claim"},
        // The bag's other doors of its own: the door for received goods, the script's gift of items and a piece
        // pushed into the list itself. The counts are private, so `history->consume_goods[id] += n` does not build.
        {"void View::claim() {\n    post([](const ServiceReply& reply) {\n"
         "        history->addGoodInFront(HistoryGood(js::getInt(reply.body(), \"id\"), -1));\n    });\n}",
         "a.cpp: claim"},
        {"void View::onClaimReply(const FormReply& reply) {\n    history->getItem(kHerb + 1, 2);\n}",
         "a.cpp: onClaimReply"},
        {"void View::onClaimReply(const FormReply& reply) {\n"
         "    history->goods.emplace_back(std::make_unique<HistoryGood>(id));\n}",
         "a.cpp: onClaimReply"},
        // A reply's goods kept for a later frame, which grants them there or in a helper of the file that it calls,
        // and a piece pushed by another name of the list.
        {"void View::claim() {\n    send([this](const FormReply& reply) { owed_.read(reply); });\n}\n"
         "void View::update(float) {\n    for (const auto& [id, count] : owed_.take()) history->getItem(id, count);\n}",
         "a.cpp: update"},
        {"void View::claim() {\n    send([this](const FormReply& reply) { owedId_ = js::getInt(reply.json, \"id\"); "
         "});\n}\n"
         "void View::update(float) {\n    if (owedId_ == 0) return;\n    history->getItem(owedId_, 1);\n    owedId_ = "
         "0;\n}",
         "a.cpp: update"},
        {"void View::claim() {\n    send([this](const FormReply& reply) { owed_.read(reply); });\n}\n"
         "void View::update(float) {\n    for (const auto& [id, count] : owed_.take()) give(id, count);\n}\n"
         "void View::give(int id, int count) {\n    history->getItem(id, count);\n}",
         "a.cpp: give"},
        {"void View::onClaimReply(const FormReply& reply) {\n    auto& bag = history->goods;\n"
         "    bag.push_back(std::make_unique<HistoryGood>(js::getInt(reply.json, \"id\")));\n}",
         "a.cpp: onClaimReply"},
        {"void View::onPageReply(const FormReply& reply) {\n    rows.getItem(2)->show();\n}", nullptr},
        {"void View::list() {\n    send([this](const FormReply& reply) { page_ = js::getInt(reply.json, \"page\"); "
         "});\n}\n"
         "void View::update(float) {\n    label_->setText(std::to_string(page_));\n}\n"
         "void Bag::use(int book) {\n    history->getItem(book, 1);\n}",
         nullptr},
        {"void View::buy() {\n    post([](const ServiceReply& reply) { history->setConsumeGoodNum(kGold, -price, 0); "
         "});\n}",
         nullptr},
        {"void Bag::use(int book) {\n    history->setConsumeGoodNum(book, 1, 0);\n}", nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<Found> found = grantsIn("a.cpp", c.text);
        if (!c.found) {
            EXPECT_TRUE(found.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(found.size(), 1u) << c.text;
        if (found.size() == 1) {
            EXPECT_EQ(found.front().place, c.found) << c.text;
        }
    }
}

// A reply's goods kept for a later frame and put in the bag there by a helper of another file of the folder, or read
// there through a getter of what was kept, are found where the bag's door opens; a helper of that name in another
// folder, and a getter of what no reply kept, are none.
TEST(OwedGrants, AGrantKeptForALaterFrameIsFoundInItsFolderAndThroughAGetter) {
    const std::vector<code_text::Source> sources = {
        {"ui/lanterns/LanternView.h",
         "class LanternView {\npublic:\n    Owed& owed() {\n        return owed_;\n    }\n"
         "    int page() const {\n        return page_;\n    }\n};"},
        {"ui/lanterns/LanternView.cpp",
         "void LanternView::claim() {\n    send([this](const FormReply& reply) { owed_.read(reply); });\n}\n"
         "void LanternView::update(float) {\n    for (const auto& [id, count] : owed_.take()) give(id, count);\n}"},
        {"ui/lanterns/LanternGoods.cpp",
         "void LanternView::give(int id, int count) {\n    history->getItem(id, count);\n}"},
        {"ui/lanterns/LanternFrame.cpp",
         "void LanternFrame::update(float) {\n"
         "    for (const auto& [id, count] : view_->owed().take()) history->addGood(HistoryGood(id, count));\n}\n"
         "void LanternFrame::draw() {\n    if (view_->page() > 1) history->getItem(kBook, 1);\n}"},
        {"ui/lamps/LampView.cpp", "void LampView::give(int id, int count) {\n    history->getItem(id, count);\n}"},
    };
    std::vector<std::string> places;
    for (const Found& found : grantsIn(sources)) places.push_back(found.place + ":" + std::to_string(found.line));
    EXPECT_THAT(places, testing::UnorderedElementsAre("ui/lanterns/LanternGoods.cpp: give:2",
                                                      "ui/lanterns/LanternFrame.cpp: update:2"));
}

}  // namespace
