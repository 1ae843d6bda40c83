#pragma once

/// The purchase ledger.
class QvAccountBuy {
public:
    int GetGoldNum() const;

    bool LoadExchangeGift();
    bool LoadConfig();
    /// Reads the failed payments.
    bool ParsePayIDs();
    int GetFailRecordSize() const;

    int GetPayTimes(int goodsId) const;
    void SetGoldNum(int gold, bool save);
};
