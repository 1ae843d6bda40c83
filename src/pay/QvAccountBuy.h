#pragma once

/// The purchase ledger.
class QvAccountBuy {
public:
    bool LoadExchangeGift();
    bool LoadConfig();
    /// Reads the failed payments.
    bool ParsePayIDs();
    int GetFailRecordSize() const;
};
