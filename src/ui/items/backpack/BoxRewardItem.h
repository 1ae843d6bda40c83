#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

/// One of the rewards of a blind box.
class BoxRewardItem {
public:
    BoxRewardItem() = default;
    /// Absent members read 0, or empty.
    explicit BoxRewardItem(const nlohmann::json& value);

    const std::string& getID() const { return id; }
    void setID(std::string value) { id = std::move(value); }
    int getGID() const { return gid; }
    void setGID(int value) { gid = value; }
    int getNum() const { return num; }
    void setNum(int value) { num = value; }
    /// The chance in percent.
    int getOdd() const { return odd; }
    void setOdd(int value) { odd = value; }
    /// The gold that naming it as the custom award costs; it cannot be named at 0 or less.
    int getPrice() const { return price; }
    void setPrice(int value) { price = value; }
    int getPropType() const { return propType; }
    void setPropType(int value) { propType = value; }

private:
    std::string id;
    int gid = 0, num = 0, odd = 0, price = 0, propType = 0;
};
