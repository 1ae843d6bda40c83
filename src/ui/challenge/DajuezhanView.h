#pragma once

/// The decisive battles (da jue zhan).
class DajuezhanView {
public:
    static DajuezhanView* getInstance();

    bool init();
};
