#include "support/StandInAnswers.h"

#include "platform/engine/net/HttpClient.h"
#include "service/Service.h"

namespace support {

namespace {

service::Reply page(int status, const char* text) {
    service::Reply reply = service::Reply::bytes(std::string("<html><head><title>") + text +
                                                 "</title></head><body><h1>" + text + "</h1></body></html>");
    reply.status = status;
    reply.type = "text/html";
    return reply;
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
        case Answer::Late: return "late";
        case Answer::Count: break;
    }
    return "unknown";
}

void answerWith(service::Service& service, const std::string& path, Answer answer) {
    using Fault = service::Service::Fault;
    switch (answer) {
        case Answer::None: return service.setFault(path, Fault::Drop);
        case Answer::TimeOut: engine::HttpClient::limitTimeouts(1); return service.setFault(path, Fault::Stall);
        case Answer::ErrorPage:
            return service.setHandler(path, [](service::Call&) { return page(502, "502 Bad Gateway"); });
        case Answer::Portal:
            return service.setHandler(path, [](service::Call&) { return page(200, "Welcome to the lobby's network"); });
        case Answer::Refusal:
            return service.setHandler(path, [](service::Call&) {
                return service::Reply(service::Json{{"code", -1}, {"message", kRefusalWords}});
            });
        case Answer::OtherJson:
            return service.setHandler(path, [](service::Call&) {
                return service::Reply(service::Json{{"result", "ok"}, {"items", {1, 2}}});
            });
        case Answer::Late: return service.setFault(path, Fault::Slow);
        case Answer::Count: return;
    }
}

void answerNormally(service::Service& service, const std::string& path) {
    service.setFault(path, service::Service::Fault::None);
    service.setHandler(path, {});
    engine::HttpClient::limitTimeouts(0);
}

}  // namespace support
