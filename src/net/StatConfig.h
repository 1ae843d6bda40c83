#pragma once

/// The client of the web services.
class StatConfig {
public:
    void onUserLevelChanged(int /*level*/) {}
};
