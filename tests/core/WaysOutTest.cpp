#include <gmock/gmock.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CodeText.h"

// Every dialog leaves the player something to do. The confirm dialog set up without a button closes only when its
// owner closes it, and while the game's data is marked unsound play stops and Back reaches no screen: either, left
// so, holds the player on a screen that nothing can leave. This check finds, anywhere in src/, the confirm dialog set
// up without a button outside the waits that close it themselves as their request ends, and a mark of unsound data in
// a function that shows no word with a button, itself or through a function of its file. The word of a verdict that
// ends the game is `online::showAndQuit`, whose button ends it.
//
// The common popup's information without buttons is none of these: a tap on its shade closes it, and so does Back.

namespace {

using code_text::codeOf;
using code_text::Function;

/// The waits that show the confirm dialog without a button, each closed by its request's callback, which every
/// answer reaches: none, a time-out and a page that is not the service's as well as the service's own.
const std::set<std::string, std::less<>> kWaits = {"ui/account/cloud/CloudForm.cpp"};

/// The dialog itself, which defines the kind.
const std::set<std::string, std::less<>> kDialog = {"ui/common/ComformScreenController.cpp",
                                                    "ui/common/ComformScreenController.h"};

/// A word that the player can answer: a dialog with a button, or the one that ends the game.
const code_text::Regex kWayOut(R"(\b(showAndQuit\s*\(|ONE_BUTTON|TWO_BUTTONS|TYPE_CONFIRM|TYPE_CONFIRM_CANCEL)\b)");

/// The names of the functions that show a way out, in their bodies or through another of them.
std::set<std::string> waysOut(const std::string& code, const std::vector<Function>& functions) {
    std::set<std::string> names;
    for (size_t before = std::string::npos; before != names.size();) {
        before = names.size();
        for (const Function& function : functions) {
            const std::string body = code.substr(function.open, function.close - function.open);
            const bool calls = std::ranges::any_of(names, [&](const std::string& name) {
                return std::regex_search(body, code_text::Regex("\\b" + name + R"(\s*\()"));
            });
            if (calls || std::regex_search(body, kWayOut)) names.insert(function.name);
        }
    }
    return names;
}

/// Every line of a source that leaves the player under a dialog that nothing can close, as "line: why".
std::vector<std::string> dialogsWithoutWayOutIn(const std::string& text, bool wait) {
    const std::string code = codeOf(text);
    std::vector<std::string> found;
    const auto fault = [&](size_t at, const char* why) {
        found.push_back(std::to_string(code_text::lineOf(code, at)) + ": " + why);
    };
    static const code_text::Regex noButton(R"(\bNO_BUTTON\b)");
    if (!wait)
        for (code_text::RegexIterator use(code.begin(), code.end(), noButton), end; use != end; ++use)
            fault(use->position(),
                  "a dialog without a button, which nothing closes: give it a button, or close it as its request "
                  "ends");

    static const code_text::Regex unsound(R"(\bisDataValid\s*=\s*false\b)");
    code_text::RegexIterator mark(code.begin(), code.end(), unsound), end;
    if (mark == end) return found;
    const std::vector<Function> functions = code_text::functionsIn(code);
    const std::set<std::string> answered = waysOut(code, functions);
    for (; mark != end; ++mark) {
        const auto at = static_cast<size_t>(mark->position());
        const Function* within = code_text::functionAt(functions, at);
        if (!within || !answered.contains(within->name))
            fault(at,
                  "play stops with no word to answer: show one with a button, or online::showAndQuit for a "
                  "verdict that ends the game");
    }
    return found;
}

TEST(WaysOut, EveryDialogAndEveryStopOfPlayHasOne) {
    std::vector<std::string> found;
    int marks = 0;
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        if (kDialog.contains(relative)) continue;
        marks += std::regex_search(codeOf(text), code_text::Regex(R"(\bisDataValid\s*=\s*false\b)"));
        for (const std::string& fault : dialogsWithoutWayOutIn(text, kWaits.contains(relative)))
            found.push_back("src/" + relative + ":" + fault);
    }
    EXPECT_THAT(found, testing::IsEmpty());
    // The check reads the sources that it is meant to: the marks of unsound data are among them.
    EXPECT_GE(marks, 3);
}

// A dialog without a button and a stop of play without a word are found, the word shown in the function itself or
// through one of its file; a stop told by a word with a button, the common popup's information and words in a comment
// are none.
TEST(WaysOut, EveryShapeWithoutOneIsFound) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"void f() {\n    dialog->setDeterminMenue(LL(\"x\"), {}, ComformScreenController::NO_BUTTON);\n}", true},
        {"void f() {\n    Chess::getInstance()->isDataValid = false;\n    dialog->show(true);\n}", true},
        {"void f() {\n    chess->isDataValid = false;\n    tell(ComformScreenController::NO_BUTTON);\n}", true},
        {"void tell() { log(); }\nvoid f() {\n    isDataValid = false;\n    tell();\n}", true},
        {"void f() {\n    isDataValid = false;\n    online::showAndQuit(LL(\"x\"));\n}", false},
        {"void refuse() {\n    dialog->setDeterminMenue(t, leave, ComformScreenController::ONE_BUTTON);\n}\n"
         "bool load() {\n    if (!data) {\n        isDataValid = false;\n        refuse();\n    }\n    return true;\n}",
         false},
        {"void f() {\n    pop->updateInfoConfirmLayer(tips, CommonPopScreen::TYPE_NO_BUTTON);\n}", false},
        {"void f() {\n    // isDataValid = false and NO_BUTTON\n    isDataValid = true;\n}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogsWithoutWayOutIn(c.text, false).empty(), !c.found) << c.text;
}

}  // namespace
