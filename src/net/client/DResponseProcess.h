#pragma once

#include <functional>

#include "core/DRunnable.h"
#include "core/Lifetime.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"

/// One reply of `StatConfig`, waiting for the next frame: there it updates the game's data and goes on to the screens.
class DResponseProcess : public DRunnable {
public:
    using Process = std::function<void(DResponseProcess&)>;

    DResponseProcess(StatConfig& client, FormReply reply, Process process);
    void run() override;

    void processGetNoticeMessage();
    void processGetEggsMessage();
    void processGetAccessMessage();
    void processDownLoadBannerInfo();
    /// Whether the ledger took the service's records.
    bool processPayDownLoad();
    void processExchangeGiftList();
    void processTransactionOrder(const StatConfig::ResponseHandler& first);
    void processRecordPayInfo(const StatConfig::Order& order);

    /// Hands the reply's text to the screens.
    void respond(ResponseType type, bool succeeded);
    const FormReply& reply() const { return reply_; }

private:
    StatConfig& client_;
    Lifetime::Watch clientLives_;
    FormReply reply_;
    Process process_;
};
