#pragma once

#include <nlohmann/json_fwd.hpp>

#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"

class ScreenResponse;
struct GoldMall;
namespace ui {
class Root;
}

/// The month cards (yue ka) of the older menu bar: the service's cards, each bought for real money and then giving
/// its daily gifts, collected one card or all cards at a time.
class MonthCardScreen : public SinglePopup<MonthCardScreen> {
public:
    /// Opens the list and asks for the cards; a screen that is open stays as it is.
    bool init() override;
    void close() override;

    /// The end of a payment that this screen started. Records it whether or not a screen is open.
    static void onPayResult(const ScreenResponse& result);

    void initListFromJson(const nlohmann::json& reply);
    void checkUserBuyMonthCard(int cardId, const nlohmann::json& card);
    void monthCardDetail(int cardId, const nlohmann::json& card);
    void collectOne(int cardId);
    /// Takes the service's ledger and grants every card's gifts.
    static void collectAll(const nlohmann::json& reply);
    /// The goods receipt of one mall goods; grants once the service accepts.
    static void checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID);

private:
    void loadResource();
    void getList();
    void initYuekaFromJson(ui::Object* item, const nlohmann::json& card);
    void fillRewards(ui::Object* component, const nlohmann::json& rewards);
    void enableCollectAll(bool on);
    void closeDetail();

    ui::Component* cardPanel = nullptr;
    engine::Ref<ui::Root> detailRoot;
    /// Back closes a card's purchase panel, as its close does, before the list.
    PanelBack detailBack;
};
