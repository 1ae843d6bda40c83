#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"
#include "support/Paths.h"

// What a request is declared to be, beside its path (src/data/EndpointPaths.h), is held here to the code that sends
// it, so that a wrong kind is named before any test of its kind's table lets it through. Two rules:
// - A request that a tap sends is never the game's own: sent in the handler of a button's click (`onClick`,
//   `addClickEventListener`, `addTouchEventListener`, a function named as a click's, `on...Click`), or in a function
//   that such a handler calls, or one that that one calls, by its name or handed on, among the functions of its file
//   first and then of its folder. It is a request of the player's, or a grant.
// - A request whose reply's goods reach the bag is no read: its callback, or a function of its file that the callback
//   calls, opens a door of the bag (`code_text::goodsDoorsIn`) or fetches a receipt. It is a grant, owed or paid in its
//   answer, or the purchase of the player's that buys them.
// A request is found where its endpoint (`Endpoint::Name`) or its path as a text is named in a function. What a screen
// reads as it opens is the game's own, whichever tap opened it: the walk from a tap stops at a screen's opening
// (`show`, `init`, `create`, ...: `kOpenings`), at a tab's click, which opens its page, and at what a reply's reader
// in the tap calls, as a list read again once a claim is answered. It leaves, by design: a path named outside every
// function, in a table of constants; a call that reaches the request through a function of another folder; and a
// callback kept in a member and called later.

namespace {

using code_text::codeOf;

std::string readSource(const std::string& relative) {
    std::ifstream file(support::sourceDir() / relative);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The requests as the declarations give them: each endpoint's path, and each path's kind ("GamesOwn", "Players",
/// "OwedGrant", "PaidInItsAnswer").
struct Declarations {
    std::map<std::string, std::string, std::less<>> pathOf;
    std::map<std::string, std::string, std::less<>> kindOf;
};

Declarations declarationsIn(const std::string& text) {
    static const std::regex endpoint(R"re(\{Endpoint::(\w+),\s*"([^"]+)",\s*Request::(\w+)\})re");
    static const std::regex posted(R"re(\{"(/[^"]*)",\s*Request::(\w+)\})re");
    Declarations declared;
    for (std::sregex_iterator row(text.begin(), text.end(), endpoint), end; row != end; ++row) {
        declared.pathOf[(*row)[1]] = (*row)[2];
        declared.kindOf[(*row)[2]] = (*row)[3];
    }
    for (std::sregex_iterator row(text.begin(), text.end(), posted), end; row != end; ++row)
        declared.kindOf[(*row)[1]] = (*row)[2];
    return declared;
}

/// The functions of a folder's sources, by name, with their bodies.
struct Body {
    const code_text::Source* source;
    size_t open, close;
};
using Bodies = std::multimap<std::string, Body, std::less<>>;

/// The names that a stretch of code calls, or hands on to be called, as `onClick(button, claim)` or
/// `std::bind(&View::claim, this)`.
std::set<std::string> namesUsedIn(const std::string& code) {
    static const std::regex used(R"(\b([A-Za-z_]\w*)\s*\(|[(,]\s*&?\s*(?:\w+::)*([A-Za-z_]\w*)\s*(?=[,)]))");
    static const std::set<std::string, std::less<>> keywords = {"if",   "for",   "while",  "switch", "return",
                                                                "this", "catch", "sizeof", "true",   "false"};
    std::set<std::string> names;
    for (std::sregex_iterator match(code.begin(), code.end(), used), end; match != end; ++match) {
        const std::string name = (*match)[1].matched ? (*match)[1] : (*match)[2];
        if (!keywords.contains(name)) names.insert(name);
    }
    return names;
}

/// The names that a tap's code calls as it runs: those that a reply's reader in it calls are the reply's, as a list
/// read again once a claim is answered.
std::set<std::string> namesTappedIn(const std::string& code, size_t open, size_t close) {
    static const std::regex used(R"(\b([A-Za-z_]\w*)\s*\(|[(,]\s*&?\s*(?:\w+::)*([A-Za-z_]\w*)\s*(?=[,)]))");
    std::set<std::string> names;
    const std::string body = code.substr(open, close - open);
    const std::set<std::string> all = namesUsedIn(body);
    if (body.find("Reply") == std::string::npos) return all;
    for (std::sregex_iterator match(body.begin(), body.end(), used), end; match != end; ++match) {
        const std::string name = (*match)[1].matched ? (*match)[1] : (*match)[2];
        if (all.contains(name) && !code_text::inAReplysReader(code, open + match->position(), open)) names.insert(name);
    }
    return names;
}

/// How a tap reaches a function: the click's place, and the functions on the way.
using Reached = std::map<std::string, std::string, std::less<>>;

/// The places in a folder's sources that a tap runs: the handlers handed to a click, as "src/x.cpp:12", each with
/// where it opens and closes.
struct Tap {
    const code_text::Source* source;
    size_t open, close;
    std::string place;
};

std::vector<Tap> tapsIn(const std::vector<const code_text::Source*>& folder,
                        const std::map<const code_text::Source*, std::string>& codes) {
    static const std::regex click(R"(\b(onClick|addClickEventListener|addTouchEventListener|onTap)\s*\()");
    static const std::regex handler(R"(^on\w*(Click|Clicked|Tapped|Pressed)\w*$|^onTouchEnded$)");
    static const std::regex tab(R"(Tab)");
    std::vector<Tap> taps;
    for (const code_text::Source* source : folder) {
        const std::string& code = codes.at(source);
        if (code.find("lick") == code.npos && code.find("Tap") == code.npos && code.find("Touch") == code.npos)
            continue;
        for (std::sregex_iterator call(code.begin(), code.end(), click), end; call != end; ++call) {
            const size_t open = call->position() + call->length() - 1;
            // A declaration of a click's helper, `void onClick(ui::Object* widget, ...)`, runs nothing.
            const size_t before = code.find_last_not_of(" \t\n", call->position() == 0 ? 0 : call->position() - 1);
            if (before != std::string::npos && code_text::isWordCharacter(code[before]) &&
                !code.substr(0, before + 1).ends_with("return"))
                continue;
            taps.push_back({source, open, code_text::closing(code, open),
                            "src/" + source->relative + ":" + std::to_string(code_text::lineOf(code, open))});
        }
        for (const code_text::Function& function : code_text::functionsIn(code))
            if (std::regex_match(function.name, handler) && !std::regex_search(function.name, tab))
                taps.push_back(
                    {source, function.open, function.close, "src/" + source->relative + ": " + function.name});
    }
    return taps;
}

/// The functions that open a screen, or make one: what they send is what the screen reads as it opens, the game's
/// own, whichever tap opened it.
const std::set<std::string, std::less<>> kOpenings = {"show",         "init",    "create",   "getInstance", "open",
                                                      "initcsbFiles", "onEnter", "instance", "layer"};

/// The functions that a name in `source` calls: those of its own source, else those of its folder.
std::vector<const Body*> calledBy(const std::string& name, const code_text::Source* source, const Bodies& bodies) {
    std::vector<const Body*> own, folder;
    const auto [first, last] = bodies.equal_range(name);
    for (auto body = first; body != last; ++body)
        (body->second.source == source ? own : folder).push_back(&body->second);
    return own.empty() ? folder : own;
}

/// The functions that the folder's taps run, each with the way from its tap, as "src/x.cpp:12 -> claim -> send": those
/// that a click's handler calls, and those that they call in turn.
Reached reachedByTaps(const std::vector<Tap>& taps, const Bodies& bodies,
                      const std::map<const code_text::Source*, std::string>& codes) {
    constexpr int kCallsFromTheTap = 2;
    Reached reached;
    struct Next {
        std::string name, way;
        const code_text::Source* from;
        int depth;
    };
    std::vector<Next> next;
    for (const Tap& tap : taps)
        for (const std::string& name : namesTappedIn(codes.at(tap.source), tap.open, tap.close))
            next.push_back({name, tap.place + " -> " + name, tap.source, 1});
    for (size_t at = 0; at < next.size(); ++at) {
        const Next each = next[at];
        // A tab's click opens its page, whose reads are its opening's.
        if (reached.contains(each.name) || kOpenings.contains(each.name) || each.name.find("Tab") != std::string::npos)
            continue;
        const std::vector<const Body*> called = calledBy(each.name, each.from, bodies);
        if (called.empty()) continue;
        reached[each.name] = each.way;
        if (each.depth == kCallsFromTheTap) continue;
        for (const Body* body : called) {
            const std::string& code = codes.at(body->source);
            for (const std::string& name : namesTappedIn(code, body->open, body->close))
                next.push_back({name, each.way + " -> " + name, body->source, each.depth + 1});
        }
    }
    return reached;
}

/// A request that a source sends: its path, and where.
struct Send {
    std::string path;
    const code_text::Source* source;
    size_t at;
    std::string function;
};

/// The code that hears a request's reply: the statement that names it, and where that statement only makes the
/// request under a name, as "FormPost form(Endpoint::X, tag);", every later statement of its function that names it;
/// with the bodies of the lambdas that they name, as "postJsonNew(address, body, onReply)".
std::string replyOf(const std::string& code, size_t at, const code_text::Function& within) {
    const auto statementAround = [&](size_t from) {
        // Back to the statement's start, out of the calls that hold the place but not out of its block.
        size_t begin = from;
        for (int depth = 0; begin > within.open + 1; --begin) {
            const char c = code[begin - 1];
            if (depth == 0 && (c == ';' || c == '{' || c == '}')) break;
            depth = std::max(0, depth - code_text::nesting(c));
        }
        size_t end = begin;
        for (int depth = 0; end < within.close; ++end) {
            depth += code_text::nesting(code[end]);
            if (depth < 0 || (depth == 0 && code[end] == ';')) break;
        }
        return std::pair(begin, end);
    };
    const auto [begin, end] = statementAround(at);
    std::string reply = code.substr(begin, end - begin);
    static const std::regex named(R"(^\s*(?:const\s+)?[\w:<>]+\s+(\w+)\s*(\(|\{|=))");
    if (std::smatch form; std::regex_search(reply, form, named) && form[1] != "return") {
        const std::regex use("\\b" + form[1].str() + "\\b");
        const std::string rest = code.substr(end, within.close - end);
        for (std::sregex_iterator used(rest.begin(), rest.end(), use), last; used != last; ++used) {
            const auto [from, to] = statementAround(end + used->position());
            reply += "\n" + code.substr(from, to - from);
        }
    }
    // A lambda bound to a name before the request, which the request hands on.
    const std::string function = code.substr(within.open, within.close - within.open);
    for (const std::string& name : namesUsedIn(reply)) {
        const std::regex bound("\\b" + name + R"(\s*=\s*\[)");
        if (std::smatch lambda; std::regex_search(function, lambda, bound)) {
            const size_t from = within.open + lambda.position();
            reply += "\n" + code.substr(from, statementAround(from).second - from);
        }
    }
    return reply;
}

/// Whether the reply, or a function of its source that it calls, or one that that one calls, opens a door of the bag
/// or fetches a receipt; gives the door and the function that opens it.
std::string goodsDoorReached(const std::string& reply, const std::string& code,
                             const std::vector<code_text::Function>& functions) {
    static const std::regex receipt(R"(\bowed_receipts::fetch\w*\s*\(|\blucky_draw::fetchGoods\s*\()");
    struct Reading {
        std::string body, name;
        int depth;
    };
    std::vector<Reading> bodies = {{reply, "", 0}};
    std::set<std::string> seen;
    for (size_t at = 0; at < bodies.size(); ++at) {
        const Reading each = bodies[at];
        const std::string in = each.name.empty() ? "" : " in " + each.name;
        for (const code_text::GoodsDoor& door : code_text::goodsDoorsIn(each.body)) return door.name + in;
        if (std::smatch fetched; std::regex_search(each.body, fetched, receipt))
            return fetched.str().substr(0, fetched.str().find_first_of(" (")) + in;
        if (each.depth == 2) continue;
        for (const std::string& used : namesUsedIn(each.body)) {
            if (!seen.insert(used).second) continue;
            for (const code_text::Function& function : functions)
                if (function.name == used)
                    bodies.push_back(
                        {code.substr(function.open, function.close - function.open), used, each.depth + 1});
        }
    }
    return {};
}

/// Every request whose declared kind the code that sends it disagrees with, with what to do.
std::vector<std::string> kindsThatDisagree(const std::vector<code_text::Source>& sources,
                                           const Declarations& declared) {
    static const std::regex endpoint(R"(\bEndpoint::(\w+)\b)");
    static const std::regex path(R"re("(/[\w/.-]*)")re");
    std::map<const code_text::Source*, std::string> codes;
    std::map<std::string, std::vector<const code_text::Source*>> folders;
    for (const code_text::Source& source : sources) {
        codes[&source] = codeOf(source.text);
        folders[source.relative.substr(0, source.relative.rfind('/') + 1)].push_back(&source);
    }
    std::vector<std::string> found;
    for (const auto& [folder, members] : folders) {
        // The requests of the folder, by the endpoints and the paths that its functions name.
        std::vector<Send> sends;
        std::map<const code_text::Source*, std::vector<code_text::Function>> functionsOf;
        for (const code_text::Source* source : members) {
            const std::string& code = codes[source];
            const std::string withTexts = code_text::codeWithTextsOf(source->text);
            std::vector<std::pair<size_t, std::string>> named;
            for (std::sregex_iterator match(code.begin(), code.end(), endpoint), end; match != end; ++match)
                if (const auto row = declared.pathOf.find((*match)[1].str()); row != declared.pathOf.end())
                    named.emplace_back(match->position(), row->second);
            if (withTexts.find("\"/") != std::string::npos)
                for (std::sregex_iterator match(withTexts.begin(), withTexts.end(), path), end; match != end; ++match)
                    if (declared.kindOf.contains((*match)[1].str())) named.emplace_back(match->position(), (*match)[1]);
            if (named.empty()) continue;
            const std::vector<code_text::Function>& functions = functionsOf[source] = code_text::functionsIn(code);
            for (const auto& [at, requestPath] : named)
                if (const code_text::Function* within = code_text::functionAt(functions, at))
                    sends.push_back({requestPath, source, at, within->name});
        }
        if (sends.empty()) continue;
        Bodies bodies;
        for (const code_text::Source* source : members) {
            if (!functionsOf.contains(source)) functionsOf[source] = code_text::functionsIn(codes[source]);
            for (const code_text::Function& function : functionsOf[source])
                bodies.emplace(function.name, Body{source, function.open, function.close});
        }
        const std::vector<Tap> taps = tapsIn(members, codes);
        const Reached reached = reachedByTaps(taps, bodies, codes);
        std::set<std::string> named;
        for (const Send& send : sends) {
            const std::string kind = declared.kindOf.at(send.path);
            const std::string place = "src/" + send.source->relative + ": " + send.function;
            const std::string& code = codes[send.source];
            std::string tappedBy;
            for (const Tap& tap : taps)
                if (tap.source == send.source && tap.open < send.at && send.at < tap.close) tappedBy = tap.place;
            if (const auto way = reached.find(send.function); tappedBy.empty() && way != reached.end())
                tappedBy = way->second;
            if (kind == "GamesOwn" && !tappedBy.empty() && named.insert(send.path + " tap").second)
                found.push_back(send.path + " (" + place + "): declared Request::GamesOwn, and a tap sends it (" +
                                tappedBy +
                                "): declare it Request::Players, whose refusal the player is told, or the grant that "
                                "it is, in src/data/EndpointPaths.h");
            const code_text::Function* within = code_text::functionAt(functionsOf[send.source], send.at);
            const std::string door = goodsDoorReached(replyOf(code, send.at, *within), code, functionsOf[send.source]);
            if (kind == "GamesOwn" && !door.empty() && named.insert(send.path + " goods").second)
                found.push_back(send.path + " (" + place +
                                "): declared Request::GamesOwn, and its reply's goods "
                                "reach the bag (" +
                                door +
                                "): declare it the grant that it is, Request::OwedGrant, whose route owes the goods "
                                "until a receipt fetches them, or Request::PaidInItsAnswer with its reason");
        }
    }
    return found;
}

/// The place of a disagreement, "/path (src/file.cpp: function)", which a list below names.
std::string placeOf(const std::string& fault) {
    return fault.substr(0, fault.find("): ") + 1);
}

/// The requests that a tap sends, or whose reply fills the bag, that are the game's own all the same, each with why.
const std::map<std::string, std::string, std::less<>> kTheGamesOwnAllTheSame = {
    {"/getreplaylist (src/ui/account/cloud/ReplayController.cpp: sendHttpGetReplayList)",
     "the replays' list, read again in the filter or the order that the tap chose, as its opening reads it"},
    {"/getusergoldnumbyplatform (src/ui/shop/recharge/RechargeView.cpp: setGoldNum)",
     "the gold that the shop shows, read again once a purchase is collected"},
    {"/getGoods_new (src/ui/shop/recharge/ShenMiKouDai.cpp: getShenMiData)",
     "the secret pouch's purchases, listed again once one is collected"},
    {"/getuserlimitgift (src/ui/shop/recharge/XianGouLiBao.cpp: getXianGouData)",
     "the limited packs, listed again once one is collected"},
    {"/getActDirectShop (src/ui/shop/recharge/ZhiGouLiBao.cpp: getZhiGouData)",
     "the direct packs, listed again once one is collected"},
    {"/checkitemlist (src/ui/shop/GoodsCollect.cpp: collectPurchases)",
     "Collect All of the purchases, which the purchases' ledger counts received (OwedGrants names its places)"},
    {"/checkitemlist (src/ui/shop/gifts/PurchaseLimitGiftCollect.cpp: confirmCollectAll)",
     "the limited gifts bought, collected against the purchases' ledger (OwedGrants names its places)"},
};

TEST(RequestKinds, EachIsDeclaredAsTheCodeThatSendsItIs) {
    const std::vector<code_text::Source> sources = code_text::sourcesIn("src");
    const Declarations declared = declarationsIn(readSource("src/data/EndpointPaths.h"));
    EXPECT_GT(declared.pathOf.size(), 100u);
    EXPECT_GT(declared.kindOf.size(), 200u);
    std::vector<std::string> found;
    std::set<std::string> stillFound;
    for (const std::string& fault : kindsThatDisagree(sources, declared)) {
        stillFound.insert(placeOf(fault));
        if (!kTheGamesOwnAllTheSame.contains(placeOf(fault))) found.push_back(fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // A place that the check no longer finds leaves the list, so that the list says what still stands so.
    for (const auto& [place, why] : kTheGamesOwnAllTheSame)
        EXPECT_TRUE(stillFound.contains(place)) << place << " (" << why << "): found no more, it leaves the list";
}

/// The declarations of the cases below: a claim, a change of the motto and the lists that a screen reads.
constexpr const char* kDeclared = R"(
    {Endpoint::ClaimLantern, "/claimLantern", Request::GamesOwn},
    {Endpoint::SetMotto, "/setMotto", Request::GamesOwn},
    {Endpoint::ListLanterns, "/listLanterns", Request::GamesOwn},
    {"/lanternBoard", Request::GamesOwn},
)";

// A newcomer's claim declared the game's own whose reply puts its goods in the bag, and a change of the player's
// declared so that a button sends, are named with the way that shows it, by whatever door the goods go and however
// the tap reaches the request; the same requests rightly declared pass, and so do the reads that a screen makes as it
// opens, as a tab opens or once a reply is heard.
TEST(RequestKinds, AWrongKindIsNamed) {
    const struct {
        const char* name;
        const char* text;
        const char* found;  ///< the start of what the check says, or none
    } cases[] = {
        {"claim whose goods are counted into the bag",
         "void LanternView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [](const FormReply& reply) {\n            if (reply.code() != 1) return "
         "online::sayNotGranted(reply);\n"
         "            history->setConsumeGoodNum(kLantern, js::getInt(reply.json, \"num\"), 0);\n        });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(setConsumeGoodNum)"},
        {"claim whose goods go in by the door for received goods",
         "void LanternView::claim() {\n    FormPost(Endpoint::ClaimLantern, \"claim\").addPlayer().send(\n"
         "        [](const FormReply& reply) { history->addGoodInFront(HistoryGood(kLantern, -1)); });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(addGoodInFront)"},
        {"claim whose reply adds a piece by a function of its file",
         "void give(const Json::Value& json) {\n    history->addGood(HistoryGood(js::getInt(json, \"id\"), -1));\n}\n"
         "void LanternView::claim() {\n    FormPost form(Endpoint::ClaimLantern, \"claim\");\n    form.addPlayer();\n"
         "    form.send([](const FormReply& reply) { give(reply.json); });\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(addGood in give)"},
        {"claim whose grant is called through std::invoke",
         "void LanternView::claim() {\n    const auto onReply = [](const ServiceReply& reply) {\n"
         "        std::invoke(&KQDa::getGoodsToBackpack, kLantern, 1, \"x\");\n    };\n"
         "    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::ClaimLantern), {}, onReply);\n}",
         "/claimLantern (src/ui/a/View.cpp: claim): declared Request::GamesOwn, and its reply's goods reach the bag "
         "(KQDa::getGoodsToBackpack)"},
        {"motto sent by a button's click",
         "void MottoView::init() {\n    onClick(\"btn_queDing\", [this] { sendMotto(); });\n}\n"
         "void MottoView::sendMotto() {\n    FormPost(Endpoint::SetMotto, \"motto\").add(\"motto\", motto_).send(\n"
         "        [](const FormReply& reply) { if (reply.code() == 1) shown = true; });\n}",
         "/setMotto (src/ui/a/View.cpp: sendMotto): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2 -> sendMotto)"},
        {"motto sent by a click's handler, through its controller in another file of the folder",
         "void MottoView::onConfirmClick() {\n    controller_->change(motto_);\n}",
         "/setMotto (src/ui/a/Controller.cpp: change): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp: onConfirmClick -> change)"},
        {"motto posted to its path by a click's lambda itself",
         "void MottoView::init() {\n    button->addClickEventListener([this](widgets::Widget*) {\n"
         "        HttpManager::getInstance()->postJson(\"/lanternBoard\", {}, [](const ServiceReply&) {}, host());\n"
         "    });\n}",
         "/lanternBoard (src/ui/a/View.cpp: init): declared Request::GamesOwn, and a tap sends it "
         "(src/ui/a/View.cpp:2)"},
        {"lists read as the screen opens, as its tab opens and once a claim is answered",
         "void LanternView::init() {\n    list();\n    onClick(\"tab_2\", [this] { onTabClick(2); });\n"
         "    onClick(\"btn_lingQu\", [this] { claimed(); });\n}\n"
         "void LanternView::onTabClick(int tab) {\n    list();\n}\n"
         "void LanternView::claimed() {\n    post(kClaim, [this](const ServiceReply& reply) { list(); });\n}\n"
         "void LanternView::list() {\n    FormPost(Endpoint::ListLanterns, \"list\").send(fill);\n}",
         nullptr},
    };
    const std::string controller =
        "void MottoController::change(const std::string& motto) {\n    FormPost form(Endpoint::SetMotto, \"motto\");\n"
        "    form.add(\"motto\", motto).send([](const FormReply&) {});\n}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<code_text::Source> sources = {{"ui/a/View.cpp", c.text}};
        if (std::string_view(c.text).find("controller_") != std::string_view::npos)
            sources.push_back({"ui/a/Controller.cpp", controller});
        std::vector<std::string> found = kindsThatDisagree(sources, declarationsIn(kDeclared));
        if (!c.found) {
            EXPECT_THAT(found, testing::IsEmpty());
            continue;
        }
        EXPECT_THAT(found, testing::ElementsAre(testing::StartsWith(c.found)));
        // Declared as what it is, the same code passes.
        std::string right = kDeclared;
        for (const char* path : {"\"/claimLantern\", Request::GamesOwn", "\"/setMotto\", Request::GamesOwn",
                                 "\"/lanternBoard\", Request::GamesOwn"})
            if (const size_t at = right.find(path); at != std::string::npos)
                right.replace(right.find("GamesOwn", at), 8,
                              std::string_view(path).starts_with("\"/claim") ? "OwedGrant" : "Players");
        EXPECT_THAT(kindsThatDisagree(sources, declarationsIn(right)), testing::IsEmpty());
    }
}

}  // namespace
