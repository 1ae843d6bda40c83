#pragma once

#include "app/DialogScreen.h"

class NewListView;

/// The equipment sets (suits), with a way to the page of the gold mall that sells one.
class SuitInfoScreen : public DialogScreen {
public:
    SuitInfoScreen();

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    void InitControl();
    void buySelected();

    ImagePtr m_background, m_rowImage, m_rowPressImage, m_buyImage, m_buyPressImage, m_closeImage, m_closePressImage;
    NewListView* m_list = nullptr;
};
