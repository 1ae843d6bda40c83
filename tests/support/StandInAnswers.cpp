/*
 * Makes a service give a chosen wrong, late or lost answer to a path, and reads back from the
 * game's scene what the player is told about it. Each kind of answer is played by one of three
 * means: a fault set on the service, a handler that replies in place of its own, or a reply filter
 * that rewrites what it answered after it acted. The filter's forms lie in one table for the whole
 * process, guarded by a mutex because the service's thread reads it while a test changes it.
 * Whatever was set stays until the path is put back to normal.
 */
#include "support/StandInAnswers.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include "app/Chess.h"
#include "app/Localization.h"

#include "platform/engine/Director.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/text/Label.h"
#include "platform/ui/Ui.h"
#include "service/Service.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace support {

namespace {

// The text goes into the title and the heading as it stands, unescaped, so it must be plain words.
service::Reply page(int status, const char* text) {
    service::Reply reply = service::Reply::bytes(std::string("<html><head><title>") + text +
                                                 "</title></head><body><h1>" + text + "</h1></body></html>");
    reply.status = status;
    reply.type = "text/html";
    return reply;
}

/// The words of the yes-or-no dialog while it stands on the running scene, or none.
std::optional<std::string> questionWords() {
    // A dialog that exists but is off the screen counts as no question, so Told::look hears the
    // same words again when it next opens.
    const ComformScreenController* dialog = singleNodeSlot<ComformScreenController>();
    if (!dialog || !dialog->isOnScreen()) return std::nullopt;
    return dialog->getMessage();
}

// Searches depth first in the order of the children, without testing the node itself. The pointer
// is borrowed from the tree; null where no label lies below.
const engine::Label* firstLabel(const engine::Node& node) {
    for (const engine::Node* child : node.getChildren()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child)) return label;
        if (const engine::Label* below = firstLabel(*child)) return below;
    }
    return nullptr;
}

/// What reaches the game in place of the service's own answer, `answer`.
std::string reshaped(Answer form, const std::string& answer) {
    switch (form) {
        // The answer is pasted in as text, not parsed: {"code":0} goes out as
        // {"result":{"code":0},"ok":true}. The outcome is JSON only if the answer was.
        case Answer::OtherShapeAfterActing: return R"({"result":)" + answer + R"(,"ok":true})";
        case Answer::ListAfterActing: return "[" + answer + "]";
        default: return service::Json{{"code", -1}, {"message", kRefusalWords}}.dump();
    }
}

/// The paths of each service whose answers go out reshaped, which its reply filter reads on the service's thread.
struct Reshaping {
    std::mutex mutex;
    // The inner map is shared with the filter, so a filter still running keeps it alive after its
    // entry is erased. The service's address is only a key here and is not followed.
    std::map<const service::Service*, std::shared_ptr<std::map<std::string, Answer>>> paths;
};

Reshaping& reshaping() {
    static Reshaping all;
    return all;
}

/// Reshapes the service's answers to `path` so, or no longer for none; the reply filter goes once no path is left.
void reshapeAnswers(service::Service& service, const std::string& path, std::optional<Answer> form) {
    Reshaping& all = reshaping();
    std::unique_lock lock(all.mutex);
    auto held = all.paths.find(&service);
    if (!form) {
        // A service with no reshaped path keeps its filter untouched, so answerNormally may be
        // called for a path that was never reshaped.
        if (held == all.paths.end()) return;
        held->second->erase(path);
        if (!held->second->empty()) return;
        all.paths.erase(held);
        // Released before calling into the service, because the filter takes this same mutex.
        lock.unlock();
        return service.setReplyFilter({});
    }
    if (held == all.paths.end())
        held = all.paths.emplace(&service, std::make_shared<std::map<std::string, Answer>>()).first;
    (*held->second)[path] = *form;
    // The filter captures this pointer, not the iterator, which erasing the entry would
    // invalidate. Forms added later go into the same map.
    const std::shared_ptr<std::map<std::string, Answer>> paths = held->second;
    lock.unlock();
    service.setReplyFilter([paths](const std::string& to, std::string& body) {
        const std::scoped_lock reading(reshaping().mutex);
        if (const auto found = paths->find(to); found != paths->end()) body = reshaped(found->second, body);
    });
}

}  // namespace

std::string nameOf(Answer answer) {
    switch (answer) {
        case Answer::None: return "none";
        case Answer::TimeOut: return "time_out";
        case Answer::ErrorPage: return "bad_gateway";
        case Answer::Portal: return "portal";
        case Answer::Refusal: return "refusal";
        case Answer::OtherJson: return "other_json";
        case Answer::Empty: return "empty";
        case Answer::Late: return "late";
        case Answer::Lost: return "lost";
        // Count is a number and no answer, so it falls through to the name for unknown values.
        case Answer::Count: break;
        case Answer::Overdue: return "overdue";
        case Answer::RefusalInMessage: return "refusal_in_message";
        case Answer::RefusalWithoutWords: return "refusal_without_words";
        case Answer::OtherShapeAfterActing: return "other_shape_after_acting";
        case Answer::ListAfterActing: return "list_after_acting";
        case Answer::RefusalAfterActing: return "refusal_after_acting";
        case Answer::PageAfterActing: return "page_after_acting";
    }
    return "unknown";
}

void answerWith(service::Service& service, const std::string& path, Answer answer) {
    using Fault = service::Service::Fault;
    switch (answer) {
        case Answer::None: return service.setFault(path, Fault::Drop);
        // The shortened time-out belongs to the whole HTTP client, not to this path, and lasts
        // until answerNormally.
        case Answer::TimeOut: engine::HttpClient::limitTimeouts(1); return service.setFault(path, Fault::Stall);
        case Answer::ErrorPage:
            return service.setHandler(path, [](service::Call&) { return page(502, "502 Bad Gateway"); });
        case Answer::Portal:
            // With status 200, only the type and the body show that this is not the service's
            // answer.
            return service.setHandler(path, [](service::Call&) { return page(200, "Welcome to the lobby's network"); });
        case Answer::Refusal:
            return service.setHandler(path, [](service::Call&) {
                return service::Reply(service::Json{{"code", -1}, {"message", kRefusalWords}});
            });
        case Answer::OtherJson:
            return service.setHandler(path, [](service::Call&) {
                return service::Reply(service::Json{{"result", "ok"}, {"items", {1, 2}}});
            });
        case Answer::Empty:
            return service.setHandler(path, [](service::Call&) {
                service::Reply reply = service::Reply::bytes("");
                reply.type = "application/json";
                return reply;
            });
        case Answer::Late: return service.setFault(path, Fault::Slow);
        case Answer::Lost: return service.setFault(path, Fault::Lost);
        case Answer::Count: return;
        case Answer::Overdue: engine::HttpClient::limitTimeouts(1); return service.setFault(path, Fault::Overdue);
        case Answer::RefusalInMessage:
            return service.setHandler(path, [](service::Call&) {
                return service::Reply(service::Json{{"status", 0}, {"message", {{"err_msg", kRefusalInMessageWords}}}});
            });
        case Answer::RefusalWithoutWords:
            return service.setHandler(path, [](service::Call&) { return service::Reply(service::Json{{"code", -1}}); });
        case Answer::OtherShapeAfterActing:
        case Answer::ListAfterActing:
        // No handler is set, so the service's own one runs and acts; only the body it returns is
        // rewritten.
        case Answer::RefusalAfterActing: return reshapeAnswers(service, path, answer);
        case Answer::PageAfterActing: return service.setFault(path, Fault::PageAfterActing);
    }
}

// Undoes all three means without asking which was used. The time-out limit is reset for the whole
// client, so a path still stalled elsewhere loses its short wait too.
void answerNormally(service::Service& service, const std::string& path) {
    service.setFault(path, service::Service::Fault::None);
    service.setHandler(path, {});
    reshapeAnswers(service, path, std::nullopt);
    engine::HttpClient::limitTimeouts(0);
}

std::vector<Answer> answersThatAreNoYes() {
    std::vector<Answer> answers;
    for (const Answer answer : kEveryAnswer)
        if (answer != Answer::Late) answers.push_back(answer);
    answers.insert(answers.end(), std::begin(kOtherRefusals), std::end(kOtherRefusals));
    return answers;
}

// TimeOut is left out although the game sees the same as with Overdue: only in the latter does the
// service act.
bool actsUnheard(Answer answer) {
    return answer == Answer::Lost || answer == Answer::Overdue || answer == Answer::PageAfterActing ||
           std::ranges::find(kNoWordAfterActing, answer) != std::end(kNoWordAfterActing);
}

// RefusalAfterActing is not among these, though it carries the words of Refusal: the service had
// acted by then.
bool refusedByTheService(Answer answer) {
    return answer == Answer::Refusal || answer == Answer::RefusalInMessage || answer == Answer::RefusalWithoutWords;
}

std::optional<std::string> refusalWordsOf(Answer answer) {
    switch (answer) {
        case Answer::Refusal: return kRefusalWords;
        case Answer::RefusalInMessage: return kRefusalInMessageWords;
        default: return std::nullopt;
    }
}

bool bringBack(service::Service& service) {
    const std::string address = service.address();
    // The port is what follows the last colon: an address ending in ":8080" gives 8080. Without
    // digits there, stoi throws.
    return service.start(std::stoi(address.substr(address.rfind(':') + 1)));
}

std::optional<std::string> noticeWords() {
    // Looks only at the scene's direct children, and passes over an open popup that lacks this
    // text.
    for (const engine::Node* child : mainScene()->getChildren()) {
        const auto* popup = dynamic_cast<const CommonPopScreen*>(child);
        if (!popup || !popup->isOpen() || !popup->isVisibleInTree() || !popup->component()) continue;
        if (const ui::Object* text = ui::find(popup->component(), "view_xinXi/text_xinXi")) return text->getText();
    }
    return std::nullopt;
}

std::vector<std::string> networkWords() {
    return {LL("wanluocuowuqingchongshi"), LL("wangluocuowuqingchongshi"), LL("wangluocuowu"), LL("net_unreachable"),
            LL("meiyouwangluo")};
}

Told::Told(Looking looking) : looking_(looking) {
    // The callback holds this object's address, which is why it cannot be copied and why the
    // destructor must unschedule it under the same name and target.
    if (looking_ == Looking::EveryTick)
        engine::Scheduler::getInstance()->schedule([this](float) { look(); }, this, 0, "told");
}

Told::~Told() {
    if (looking_ == Looking::EveryTick) engine::Scheduler::getInstance()->unschedule("told", this);
}

void Told::look() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) lookBelow(*scene);
    const std::optional<std::string> notice = noticeWords();
    // Compared with the last look alone: "A", "A", none, "A" over four looks is told twice. A
    // notice that closes and reopens with the same words between two looks is told once.
    if (notice && notice != notice_) words_.push_back(*notice);
    notice_ = notice;
    const std::optional<std::string> question = questionWords();
    if (question && question != question_) words_.push_back(*question);
    question_ = question;
}

long Told::count(const std::string& words) const {
    return std::ranges::count(words_, words);
}

bool Told::stillShows(const std::string& words) const {
    // The references in seen_ keep removed toasts alive, so asking for a parent is valid; none
    // means the toast was taken away. The caption is read now, not as it was when first seen.
    return std::ranges::any_of(seen_, [&words](const engine::Ref<GlobalPrompt>& toast) {
        const engine::Label* caption = firstLabel(*toast);
        return toast->getParent() && caption && caption->getString() == words;
    });
}

void Told::lookBelow(engine::Node& node) {
    if (auto* toast = dynamic_cast<GlobalPrompt*>(&node);
        toast && std::ranges::count(seen_, toast, &engine::Ref<GlobalPrompt>::get) == 0) {
        // Marked as seen even if it has no label yet, so a caption given to it later is not told.
        seen_.emplace_back(toast);
        if (const engine::Label* caption = firstLabel(*toast)) words_.push_back(caption->getString());
    }
    for (engine::Node* child : node.getChildren()) lookBelow(*child);
}

}  // namespace support
