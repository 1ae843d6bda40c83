#pragma once

#include "app/DialogScreen.h"

class HistoryActor;

/// The hand-drawn dialog of a general, with the tab of its stunts.
class ActorInfoWithStuntScreen : public DialogScreen {
public:
    explicit ActorInfoWithStuntScreen(HistoryActor* general)
        : DialogScreen(ScreenId::ActorInfoWithStunt), actor(general) {}

    HistoryActor* actor;
};
