#pragma once

#include "screens/classic/generals/ViewHost.h"

class ActorInfoImpl_yv;
class HistoryActor;

/// The general that it shows. Whoever opens it sets this, and clears the flag below.
inline HistoryActor* current_actor_yv = nullptr;
inline int CHANGEACTOR_YV = 0;

/// Opens the layout screen with a general's details. Both live for the whole run.
class ActorInfoController_yv final : public ViewHost {
public:
    ActorInfoController_yv();
    static ActorInfoController_yv* getInstance();

    /// The screen is only filled when it was closed.
    void show(bool visible) override;

private:
    explicit ActorInfoController_yv(ActorInfoImpl_yv* screen);

    ActorInfoImpl_yv* screen_;
};
