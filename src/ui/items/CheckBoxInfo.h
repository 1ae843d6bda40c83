#pragma once

#include <string>

/// Goods on offer in a list to tick, with their price.
class CheckBoxInfo {
public:
    const std::string& getId() const { return id; }
    void setId(std::string value) { id = std::move(value); }
    int getGId() const { return gId; }
    void setGId(int value) { gId = value; }
    int getNum() const { return num; }
    void setNum(int value) { num = value; }
    /// The goods id of the currency.
    int getPriceGId() const { return priceGId; }
    void setPriceGId(int value) { priceGId = value; }
    int getPrice() const { return price; }
    void setPrice(int value) { price = value; }

private:
    std::string id;
    int gId = 0, num = 0, priceGId = 0, price = 0;
};
