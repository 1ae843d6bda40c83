#pragma once

#include <string>

/// Whoever the hot-update worker reports to.
class AutoUpdateWorkerDelegate {
public:
    virtual ~AutoUpdateWorkerDelegate() = default;

    virtual void checkUpdateCB(int code) = 0;
    virtual void updateProgressingCB(float partDone, float bytesOfStep) = 0;
    virtual void updateResultCB(bool succeeded) = 0;
    virtual int getDownloadType() { return 0; }
    virtual void setDownloadType(int /*type*/) {}
    virtual std::string getDownloadPackageName() { return {}; }
    /// The name of the game that the module being downloaded is listed as; empty when no list names it.
    virtual std::string getDownloadGameName() { return {}; }
    virtual void downloadCompleteCB() {}
    /// The service does not know the token of the download: true where a login goes, or is already under way, whose
    /// end the delegate tells the worker (`AutoUpdateWorker::loginEnded`).
    virtual bool logInForTheDownload() { return false; }
};
