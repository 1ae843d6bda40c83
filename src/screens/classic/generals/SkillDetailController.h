#pragma once

#include "screens/classic/generals/ViewHost.h"

/// The popup with a strategy's details. Any touch closes it.
class SkillDetailController final : public ViewHost {
public:
    SkillDetailController();
    static SkillDetailController* getInstance();

    /// Takes effect with the next `show`.
    void setInfo(int skillIndex, int generalId);
    void show(bool visible) override;

private:
    explicit SkillDetailController(widgets::Widget* card);

    widgets::Widget* card_;
    int skillIndex_ = -1, generalId_ = -1;
};
