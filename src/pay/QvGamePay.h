#pragma once

/// The payment catalogue.
class QvGamePay {
public:
    /// Reads the catalogue that came with the game.
    void loadDefault();
};
