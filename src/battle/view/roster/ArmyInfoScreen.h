#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/DialogScreen.h"

class HistoryActor;
class NewListView;

/// The hand-drawn roster: a table for each side in a battle, else one of the army.
class ArmyInfoScreen : public DialogScreen {
public:
    ArmyInfoScreen();

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    struct Page {
        NewListView* list;
        std::vector<HistoryActor*> generals;
    };

    void InitControl();
    void addPage(std::vector<HistoryActor*> generals);
    void openGeneral(const Page& page);
    const QVImage* picture(const std::string& name);

    std::map<std::string, ImagePtr> pictures;
    std::vector<Page> pages;
};
