#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "ShopGame.h"
#include "support/StandInAnswers.h"

namespace shop_screens {

/// A shop, the steps from its opening to a good's Buy, and the tap on Buy, which asks the service a check before any
/// order goes.
struct CheckedShop {
    const char* name;
    const char* screen;
    const char* reach;
    const char* buy;
};

/// A shop whose check meets one answer in place of the service's yes.
struct CheckCase {
    CheckedShop shop;
    support::Answer answer;
};

inline std::string nameOf(const CheckCase& c) {
    return std::string(c.shop.name) + "_" + support::nameOf(c.answer);
}

inline void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << nameOf(c);
}

/// Every shop with every answer, the table of a suite of `CheckAtBuy`.
inline std::vector<CheckCase> everyCase(std::span<const CheckedShop> shops, std::span<const support::Answer> answers) {
    std::vector<CheckCase> all;
    for (const CheckedShop& shop : shops)
        for (const support::Answer answer : answers) all.push_back({shop, answer});
    return all;
}

/// The game of the case's shop, whose Buy the test taps as the check meets the case's answer.
class CheckAtBuy : public ShopGame, public testing::WithParamInterface<CheckCase> {
protected:
    CheckAtBuy() : ShopGame(GetParam().shop.screen) {}

    void TearDown() override {
        told.reset();
        ShopGame::TearDown();
    }

    /// Opens the shop up to its Buy, `atTheMenu` run at the menu when given, and taps Buy while the check on `path`
    /// meets the case's answer, up to a word of it in `told`; then holds what every such tap must: the check was
    /// asked, the player was told why in words and no word was empty, and no order went.
    void tapBuyAnsweredBy(const char* path, const std::function<void()>& atTheMenu = {}) {
        openAndReach(GetParam().shop.reach, atTheMenu);
        support::answerWith(service(), path, GetParam().answer);
        told.emplace(support::Told::Looking::EveryTick);
        tapUntilTold(GetParam().shop.buy, *told);
        shot(nameOf(GetParam()));
        support::answerNormally(service(), path);
        EXPECT_TRUE(service().received("/createpay").empty()) << "an order";
        ASSERT_FALSE(service().received(path).empty()) << "the check, asked";
        ASSERT_FALSE(told->words().empty()) << "a word of why";
        for (const std::string& words : told->words()) EXPECT_FALSE(words.empty()) << "an empty word or dialog";
    }

    /// What the player was told from the tap on Buy on.
    std::optional<support::Told> told;
};

}  // namespace shop_screens
