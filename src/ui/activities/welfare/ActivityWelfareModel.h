#pragma once

#include <json/value.h>

#include <map>
#include <memory>

#include "pay/QvGoodCharge.h"
#include "ui/activities/welfare/AcData.h"

class ScreenResponse;
class ServiceReply;

/// The welfare activities (fu li) and their funds as the service last sent them; it asks for them, claims a login
/// day's reward and buys a fund. The activity centre draws its fund page from it. Records are shared, so a button
/// drawn for one stays valid after a reload.
class ActivityWelfareModel {
public:
    using Funds = std::map<int, std::shared_ptr<AcFundData>>;

    static ActivityWelfareModel* getInstance();
    bool init();

    void getAcDataNetwork();
    void getAcDataItemNetwork(int aid);
    /// Claims the reward of login day `rid` of fund `gid` of activity `aid`.
    void getAcDataRewardNetwork(int aid, int gid, int rid);
    /// Buys the goods item of a fund, named `name`; the price is the charge's, the activity and fund travel with the
    /// order.
    void startPay(const QvGoodCharge::QvGoodItem* item, int aid, int fundKey, const std::string& name);
    void onPayResult(const ScreenResponse& response);

    void setAcData(const Json::Value& activities);
    void setAcFundData(const Json::Value& goods);

    std::map<int, std::shared_ptr<AcData>> getAcData() const { return acDataMap; }
    std::map<int, Funds> getAcFundList() const { return acFundList; }
    Funds getAcFundData() const { return acFundData; }
    void setIsClick(bool clicked) { isClick = clicked; }
    bool getIsClick() const { return isClick; }
    void setAid(int id) { aid = id; }
    int getAid() const { return aid; }

private:
    void onAcDataReply(const ServiceReply& reply, bool announces);

    std::map<int, std::shared_ptr<AcData>> acDataMap;
    std::map<int, Funds> acFundList;
    Funds acFundData;
    bool isClick = false;
    int aid = 0;
};
