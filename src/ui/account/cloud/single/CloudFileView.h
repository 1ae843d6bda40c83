#pragma once

#include "ui/common/Popup.h"

/// The panel of the cloud save screen. Its list stays empty until `CloudFileController` has heard from the service.
class CloudFileView : public Popup {
public:
    void show(bool visible);
    void reload();

    bool popView() override;

private:
    void initcsbFiles();
    void askToUpload();
    void refreshHistoryList();
    widgets::Widget* makeCell(int slot) const;

    engine::Ref<widgets::Widget> cellTemplate_;
};
