#pragma once

/// The spinner that is up while a request is out. Shows and closes nest.
class WaitingView {
public:
    static WaitingView* getInstance();

    void show();
    void close();
    bool isWaiting() const;
};
