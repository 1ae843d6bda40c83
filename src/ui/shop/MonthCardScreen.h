#pragma once

/// The month cards (yue ka).
class MonthCardScreen {
public:
    static MonthCardScreen* getInstance();
    void init();
};
