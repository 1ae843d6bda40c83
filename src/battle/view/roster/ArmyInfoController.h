#pragma once

#include "state/Side.h"
#include "ui/common/Popup.h"

class HistoryActor;
namespace widgets {
class ListView;
}

/// The roster: the three sides on tabs in a battle, else the army. A tap on a row opens that general's details.
class ArmyInfoController : public SinglePopup<ArmyInfoController> {
public:
    void show(bool visible);
    void addParent(engine::Node* parent);
    void close() override;

private:
    void reloadArmy();
    void selectSide(Side side);
    void DisplayActorInfo(HistoryActor* actor, widgets::ListView* list);

    engine::Ref<widgets::Widget> rowTemplate;
};
