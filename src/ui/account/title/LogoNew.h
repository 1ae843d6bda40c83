#pragma once

/// The title made from a UI package. Initialising it shows it.
class LogoNew {
public:
    static LogoNew* getInstance();
    void init();
};
