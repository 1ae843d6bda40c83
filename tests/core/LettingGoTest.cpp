#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CodeText.h"

// What the game keeps for the service until its word comes, a payment, a receipt, a gift's completion, the try of a
// login or of a stage's start, goes only on that word: its yes or a refusal that it marks final, as the one reader of
// every kept entry reads it (`kept_list::wordOn`, `kept_list::dropsTheEntry`). Let go on any other answer, JSON of
// another shape, a list or a refusal that may pass, after the service acted, and the next send is a new request that
// the service pays, counts or makes again. This check finds, anywhere in src/, a kept entry let go where a reply is
// read and fails unless the letting go stands under that reader: in the statement of an `if` whose condition reads
// it, or after an `if` of it that returns, directly or by a name bound to it or a function of the file that calls it.
//
// A letting go is an entry of a kept list let go (`letGo`, the one door out of `kept_list::Entries`, which has no
// erase, clear or pop, no list of none to store, no writer of a list that another made and no entry written over
// another), a setting removed (`UserDefault::remove`), an entry erased, cleared or popped from what the same block
// then writes back to the settings (`UserDefault::set...`, `store`, `writeList`, or a function of the file that does),
// or a call of a function of the file that does any of these.

namespace {

using code_text::codeOf;
using code_text::holdsWord;

/// The names that the function or the place writes what is kept by.
const code_text::Regex kKeepingWrite(R"(\b(UserDefault::set\w*|store|writeList)\s*\()");
const code_text::Regex kRemoval(R"(\bUserDefault::remove\s*\()");
const code_text::Regex kErasure(
    R"((\b\w+)\s*(?:\.|->)\s*(?:erase|clear|pop_back|pop_front)\s*\(|\berase_if\s*\(\s*(\w+))");
const code_text::Regex kLetGo(R"(\b\w+\s*(?:\.|->)\s*letGo\s*\()");

/// Where a call of one of the names opens, by the name's place.
std::vector<size_t> callsOf(const std::string& code, const std::set<std::string>& names) {
    std::vector<size_t> at;
    if (names.empty()) return at;
    std::string alternatives;
    for (const std::string& name : names) alternatives += (alternatives.empty() ? "" : "|") + name;
    const code_text::Regex call("\\b(" + alternatives + ")\\s*\\(");
    for (code_text::RegexIterator found(code.begin(), code.end(), call), end; found != end; ++found)
        at.push_back(found->position());
    return at;
}

/// The names of the file's functions that hold one of the places, or a call of one of `names`, or of one of those,
/// found again until none is added. `outsideReaders` counts only what stands in no reader of a reply within the
/// function: what a reader does is its own, and the check reads it there.
std::set<std::string> holdingFunctions(const std::string& code, const std::vector<code_text::Function>& functions,
                                       std::set<std::string> names, const std::vector<size_t>& places = {},
                                       bool outsideReaders = false) {
    std::set<std::string> found;
    const auto hold = [&](size_t at) {
        const code_text::Function* function = code_text::functionAt(functions, at);
        if (!function || (outsideReaders && code_text::replysReaderAt(code, at, function->open) != std::string::npos))
            return false;
        return found.insert(function->name).second;
    };
    for (size_t at : places) hold(at);
    for (bool added = true; added;) {
        added = false;
        for (size_t at : callsOf(code, names)) added = hold(at) || added;
        names.insert(found.begin(), found.end());
    }
    return found;
}

/// The places where the code lets go of what it keeps, as the header above reads it, but for the calls of the
/// functions that do.
std::vector<size_t> lettingsGoIn(const std::string& code, const std::set<std::string>& keepers) {
    std::vector<size_t> found;
    for (code_text::RegexIterator removal(code.begin(), code.end(), kRemoval), end; removal != end; ++removal)
        found.push_back(removal->position());
    for (code_text::RegexIterator letGo(code.begin(), code.end(), kLetGo), end; letGo != end; ++letGo)
        found.push_back(letGo->position());
    for (code_text::RegexIterator erasure(code.begin(), code.end(), kErasure), end; erasure != end; ++erasure) {
        const std::string erased = (*erasure)[1].matched ? (*erasure)[1] : (*erasure)[2];
        // The rest of the block that holds the erasure: a write there that names what was erased keeps it so.
        size_t close = erasure->position();
        for (int depth = 0; close < code.size(); ++close) {
            depth += (code[close] == '{') - (code[close] == '}');
            if (depth < 0) break;
        }
        const std::string rest = code.substr(erasure->position(), close - erasure->position());
        std::set<std::string> writers = keepers;
        for (code_text::RegexIterator write(rest.begin(), rest.end(), kKeepingWrite), done; write != done; ++write)
            writers.insert((*write)[1]);
        for (size_t call : callsOf(rest, writers)) {
            const size_t open = rest.find('(', call);
            const std::vector<std::string> arguments = code_text::argumentsAt(rest, open);
            if (std::ranges::any_of(arguments,
                                    [&](const std::string& argument) { return holdsWord(argument, erased); })) {
                found.push_back(erasure->position());
                break;
            }
        }
    }
    return found;
}

/// The conditions that the place stands under within the body that opens at `open`: the words of its own statement
/// before it, those of each `if` whose statement holds it, and those of each `if` before it whose statement returns.
std::string guardsOf(const std::string& code, size_t open, size_t at) {
    static const code_text::Regex anIf(R"(\bif\s*\()");
    // The statement's own words before it, as `settled && take(id)`.
    const size_t statement = code.find_last_of(";{}", at);
    std::string guards = code.substr(statement + 1, at - statement - 1) + "\n";
    const std::string within = code.substr(open, at - open);
    for (code_text::RegexIterator found(within.begin(), within.end(), anIf), end; found != end; ++found) {
        const size_t condition = open + found->position() + found->length() - 1;
        const size_t close = code_text::closing(code, condition);
        const size_t first = code.find_first_not_of(" \t\n", close + 1);
        if (first == std::string::npos) continue;
        size_t statementEnd = first;
        if (code[first] == '{') {
            statementEnd = code_text::closing(code, first);
        } else {
            for (int depth = 0; statementEnd < code.size(); ++statementEnd) {
                depth += code_text::nesting(code[statementEnd]);
                if (depth < 0 || (depth == 0 && code[statementEnd] == ';')) break;
            }
        }
        const std::string statement = code.substr(first, statementEnd - first);
        const bool holds = first <= at && at < statementEnd;
        // A statement that returns, alone or as the last of its block.
        static const code_text::Regex returns(R"((^|[;{}]\s*)return\b[^;]*;?\s*\}?\s*$)");
        if (holds || (statementEnd < at && std::regex_search(statement, returns)))
            guards += code.substr(condition, close + 1 - condition) + "\n";
    }
    return guards;
}

/// A letting go in a reply's reader: its function, its line, and whether it stands under the service's word.
struct LettingGo {
    std::string function;
    size_t line;
    bool underTheWord;

    std::string fault() const {
        return fmt::format(
            "{} ({}): a kept entry let go on a reply that may not be the service's word: let it go only "
            "under kept_list::wordOn or kept_list::dropsTheEntry",
            function, line);
    }
};

/// Every letting go in a reply's reader of the source.
std::vector<LettingGo> lettingsGoInReadersOf(const std::string& text) {
    const std::string code = codeOf(text);
    std::vector<LettingGo> found;
    // Most sources read no reply, and the rest let go of little: a look for the words spares them the expressions
    // below.
    static constexpr std::string_view kReplies[] = {"ServiceReply", "FormReply", "CloudReply"};
    static constexpr std::string_view kLettingsGo[] = {"UserDefault::remove", "erase", "letGo", "clear", "pop_"};
    const auto holdsAny = [&](std::span<const std::string_view> words) {
        return std::ranges::any_of(words, [&](std::string_view word) { return code.find(word) != code.npos; });
    };
    if (!holdsAny(kReplies) || !holdsAny(kLettingsGo)) return found;
    const std::vector<code_text::Function> functions = code_text::functionsIn(code);

    std::vector<size_t> writes;
    for (code_text::RegexIterator write(code.begin(), code.end(), kKeepingWrite), end; write != end; ++write)
        writes.push_back(write->position());
    const std::set<std::string> keepers = holdingFunctions(code, functions, {}, writes);
    std::vector<size_t> lettingsGo = lettingsGoIn(code, keepers);
    const std::set<std::string> lettersGo = holdingFunctions(code, functions, {}, lettingsGo, true);
    // A function's own definition stands in no reader, and is passed over below with the other places outside them.
    for (size_t at : callsOf(code, lettersGo)) lettingsGo.push_back(at);

    // The word of the service, and the names that the file binds to it or reads it by.
    std::set<std::string> word = {"wordOn", "dropsTheEntry"};
    word.merge(holdingFunctions(code, functions, word));
    static const code_text::Regex bound(R"(\b(\w+)\s*(?:=|\{)([^;{}]*);)");
    for (code_text::RegexIterator binding(code.begin(), code.end(), bound), end; binding != end; ++binding) {
        const std::string value = (*binding)[2];
        if (std::ranges::any_of(word, [&](const std::string& name) { return holdsWord(value, name); }))
            word.insert((*binding)[1]);
    }

    std::set<size_t> told;
    for (size_t at : lettingsGo) {
        const size_t open = code_text::replysReaderAt(code, at);
        if (open == std::string::npos || !told.insert(at).second) continue;
        const std::string guards = guardsOf(code, open, at);
        const code_text::Function* function = code_text::functionAt(functions, at);
        found.push_back({function ? function->name : "a reader outside every function", code_text::lineOf(code, at),
                         std::ranges::any_of(word, [&](const std::string& name) { return holdsWord(guards, name); })});
    }
    return found;
}

/// The faults among them.
std::vector<std::string> lettingsGoOnAnyReplyIn(const std::string& text) {
    std::vector<std::string> faults;
    for (const LettingGo& lettingGo : lettingsGoInReadersOf(text))
        if (!lettingGo.underTheWord) faults.push_back(lettingGo.fault());
    return faults;
}

TEST(LettingGo, NoKeptEntryGoesOnAnAnswerThatIsNotTheServicesWord) {
    std::vector<std::string> found;
    std::set<std::string> underTheWord;
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        for (const LettingGo& lettingGo : lettingsGoInReadersOf(text)) {
            if (!lettingGo.underTheWord) found.push_back("src/" + relative + ": " + lettingGo.fault());
            if (lettingGo.underTheWord) underTheWord.insert(relative + ": " + lettingGo.function);
        }
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // The check finds what it is meant to: the try of a stage's start, a kept receipt and a save's cloud copy that
    // waits, each let go in its reply's reader. The login's try goes on no reply of the login's own, but once the
    // service answers under the token of its yes.
    EXPECT_THAT(underTheWord,
                testing::IsSupersetOf({"screens/classic/sortie/StageStart.cpp: send", "net/OwedReceipts.cpp: post",
                                       "ui/account/cloud/store/StoreManager.cpp: answered"}));
}

// Each shape of a letting go is found where it stands under no word of the service's, and named by its function: the
// start's try dropped on any answer, a setting removed, an entry erased and written back. Under the word, directly,
// by a name bound to it, by a function that reads it or after an `if` of it that returns, none is; nor an erasure of
// what is not written back, nor a letting go outside a reply's reader.
TEST(LettingGo, EveryShapeOfALettingGoOnAnyReplyIsFound) {
    constexpr const char* kStartTries = R"(
void keepStartTries(const json& tries) {
    engine::UserDefault::setString(kStartTriesKey, tries.dump());
}
void answeredStartTry(int stage, const std::string& id) {
    json tries = keptStartTries();
    tries.erase(std::to_string(stage));
    keepStartTries(tries);
}
)";
    const struct {
        std::string text;
        const char* function;
    } cases[] = {
        {std::string(kStartTries) + R"(void send(int stage, const std::string& startTry) {
    post(body, [stage, startTry](const ServiceReply& reply) {
        if (!startTry.empty() && reply.answered()) answeredStartTry(stage, startTry);
        done(parse(reply));
    });
})",
         "send"},
        {R"(void Login::send() {
    form.sendWhateverStatus([this, loginTry](const FormReply& reply) {
        if (!loginTry.empty() && reply.answer.answered()) engine::UserDefault::remove(kLoginTryKey);
    });
})",
         "send"},
        {R"(void confirm(const std::string& payId) {
    post([payId](const FormReply& reply) {
        auto payments = kept_list::load<Kept>();
        if (reply.code() == 1 && payments.letGo([&](const Kept& kept) { return kept.payId == payId; }) > 0)
            kept_list::store(payments);
    });
})",
         "confirm"},
        // A kept list has no other door out: `payments.clear()`, `payments.pop_back()` or `kept_list::store({})`
        // does not build. The tries kept in the settings are cleared or popped as they are erased.
        {std::string(kStartTries) + R"(void send(int stage) {
    post(body, [stage](const ServiceReply& reply) {
        json tries = keptStartTries();
        if (reply.answered()) tries.clear();
        keepStartTries(tries);
    });
})",
         "send"},
        {R"(void Login::send() {
    form.sendWhateverStatus([this](const FormReply& reply) {
        json tries = json::parse(engine::UserDefault::getString(kLoginTriesKey));
        tries.pop_back();
        engine::UserDefault::setString(kLoginTriesKey, tries.dump());
    });
})",
         "send"},
        {std::string(kStartTries) + R"(void send(int stage, const std::string& startTry) {
    post(body, [stage, startTry](const ServiceReply& reply) {
        if (!startTry.empty() && kept_list::dropsTheEntry(reply, kStartYesCarries)) answeredStartTry(stage, startTry);
    });
})",
         nullptr},
        {R"(kept_list::Word wordOnLogin(const FormReply& reply) {
    return kept_list::wordOn(reply, kLoginYesCarries);
}
void Login::send() {
    form.sendWhateverStatus([this, loginTry](const FormReply& reply) {
        if (!loginTry.empty() && wordOnLogin(reply) != kept_list::Word::None) {
            engine::UserDefault::remove(kLoginTryKey);
        }
    });
})",
         nullptr},
        {R"(void confirm(const std::string& payId) {
    post([payId](const FormReply& reply) {
        const bool settled = reply.answered() && kept_list::dropsTheEntry(reply);
        std::vector<Kept> payments = load();
        if (settled && std::erase_if(payments, [&](const Kept& kept) { return kept.payId == payId; }) > 0)
            kept_list::store(payments);
    });
})",
         nullptr},
        {R"(void confirm(const std::string& payId) {
    post([payId](const FormReply& reply) {
        if (kept_list::wordOn(reply) != kept_list::Word::Yes) return;
        auto payments = kept_list::load<Kept>();
        payments.letGo([&](const Kept& kept) { return kept.payId == payId; });
        kept_list::store(payments);
    });
})",
         nullptr},
        {R"(void sendHeard(const std::string& id) {
    post([id](const FormReply& reply) {
        run().underWay.erase(id);
        kept_list::store(load());
    });
})",
         nullptr},
        {std::string(kStartTries) + R"(void forget(int stage) {
    answeredStartTry(stage, keptStartTryOf(stage));
})",
         nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = lettingsGoOnAnyReplyIn(c.text);
        if (!c.function) {
            EXPECT_THAT(found, testing::IsEmpty()) << c.text;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_THAT(found[0], testing::StartsWith(std::string(c.function) + " (")) << c.text;
    }
}

}  // namespace
