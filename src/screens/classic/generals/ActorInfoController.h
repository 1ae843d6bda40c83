#pragma once

#include "screens/classic/generals/ViewHost.h"

class ActorInfoImpl;
class HistoryActor;

/// The general that it shows. Whoever opens it sets this and the page.
inline HistoryActor* current_actor = nullptr;
/// The page that the panel opens on, from 1 to 6; the first for any other value.
inline int CHANGEACTOR = 0;

/// Opens the older panel of a general. The panel is built for one general, so closing it ends the controller too.
/// While `current_actor` is unset the controller has no panel and ignores every call.
class ActorInfoController final : public ViewHost {
public:
    explicit ActorInfoController(ActorInfoImpl* panel);
    static ActorInfoController* getInstance();

    bool popView() override;

private:
    ActorInfoImpl* panel_;
};
