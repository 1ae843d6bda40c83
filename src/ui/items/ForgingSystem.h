#pragma once

/// The newest forge.
class ForgingSystem {
public:
    /// Opens it.
    static ForgingSystem* getInstance();
};
