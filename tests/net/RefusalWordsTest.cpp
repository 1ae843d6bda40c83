#include <gmock/gmock.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "core/Settings.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "support/OnlineWorld.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

/// A screen's own word for the service's refusal of its request.
constexpr const char* kMottoRefused = "The motto was refused.";

class RefusalWords : public support::OnlineWorld {
protected:
    RefusalWords() {
        service.setHandler("/setMotto", [](service::Call&) { return service::Json{{"code", 1}, {"status", 0}}; });
    }

    /// What the player is told when the screen tells the reply to a request of the form or of the signed post by
    /// `tell`, the request met by `answer`.
    std::vector<std::string> told(Answer answer, bool signedPost, const std::function<void(const FormReply&)>& tellForm,
                                  const std::function<void(const ServiceReply&)>& tellPost) {
        // The words of the case before are gone first: a toast stands for two seconds.
        runtime.step(3 * 60);
        support::answerWith(service, "/setMotto", answer);
        support::Told words;
        if (signedPost)
            HttpManager::getInstance()->postJson("/setMotto", {}, tellPost, settings::get(settings::kApiHost));
        else
            FormPost(service.address() + "/setMotto", "Set_Motto").addPlayer().send(tellForm);
        for (int tick = 0; tick < 120; ++tick) {
            runtime.step(1);
            words.look();
        }
        support::answerNormally(service, "/setMotto");
        return words.words();
    }
};

// A screen's word for a refusal is told for the service's own refusal that gives no words of its own, and never for
// what is not the service's answer: a proxy's or a portal's page, other JSON, an empty answer and no answer are told in
// the network's words, once, by a form's reply and a signed post's alike, as are they by the word of a request that
// failed (`sayNotGranted`). A screen that shows the words in a panel of its own (`refusalWords`) shows those same
// words.
TEST_F(RefusalWords, AScreensWordIsForTheServicesOwnRefusalAlone) {
    const std::vector<std::string> network = support::networkWords();
    for (const Answer answer : support::answersThatAreNoYes())
        for (const bool signedPost : {false, true})
            for (const bool ownWord : {true, false}) {
                const std::string word = ownWord ? kMottoRefused : LL("qingqiushibai");
                SCOPED_TRACE(fmt::format("{} {} {}", support::nameOf(answer), signedPost ? "post" : "form", word));
                std::string inAPanel;
                const std::vector<std::string> words =
                    ownWord ? told(
                                  answer, signedPost,
                                  [&inAPanel](const FormReply& r) {
                                      inAPanel = online::refusalWords(r, kMottoRefused);
                                      online::sayRefused(r, kMottoRefused);
                                  },
                                  [&inAPanel](const ServiceReply& r) {
                                      inAPanel = online::refusalWords(r, kMottoRefused);
                                      online::sayRefused(r, kMottoRefused);
                                  })
                            : told(
                                  answer, signedPost, [](const FormReply& r) { online::sayNotGranted(r); },
                                  [](const ServiceReply& r) { online::sayNotGranted(r); });
                if (support::refusedByTheService(answer)) {
                    EXPECT_THAT(words, testing::ElementsAre(support::refusalWordsOf(answer).value_or(word)));
                } else {
                    ASSERT_EQ(words.size(), 1u) << fmt::format("{}", fmt::join(words, " | "));
                    EXPECT_THAT(network, testing::Contains(words.front())) << "the network's words";
                }
                if (ownWord) {
                    EXPECT_EQ(inAPanel, words.front()) << "the words of a panel, as the toast's";
                }
            }
}

}  // namespace
