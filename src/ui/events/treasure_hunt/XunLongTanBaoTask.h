#pragma once

#include "ui/common/Popup.h"

namespace ui {
class List;
}

/// The treasure hunt's tasks, a group to a tab: a finished task pays the hunt's currency once claimed.
class XunLongTanBaoTask : public Popup {
public:
    /// Builds and shows the panel when there is none; an open one is returned as it is.
    static XunLongTanBaoTask* getInstance();

    bool init() override;
    void close() override;
    void show(bool visible);
    /// The tasks of the selected group.
    void renderUI();

    int selectedGroup() const { return selected; }

private:
    void loadResource();
    void getTaskItem(int group, int taskId);

    int selected = 1;
    ui::List* groupList = nullptr;
    ui::List* taskList = nullptr;
};
