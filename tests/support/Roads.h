#pragma once

/// What the tables of a request's answers hold before and after a road of the player's: the bag, and what the story
/// has done that a screen then offers.
namespace support {

/// The pieces of every goods in the bag.
int piecesHeld();

/// The daily task of a new scene of the story done, as the story's road would do it.
void reachANewScene();

/// Collect All of the package menus' recharge shop, from the story's menu and back to it, which fetches what is owed.
inline constexpr const char* kRechargeCollectAll = R"(tap btn_chongZhi
    wait-for btn_yiJianLingQu
    wait 60
    tap btn_yiJianLingQu
    wait 60
    if "btn_queDing" tap btn_queDing
    wait 20
    tap btn_fanHui
    wait-for not view_chongZhiUI
    wait 30)";

/// Collect All of the older menus' Offers, from the story's menu and back to it: with no purchase waiting it says that
/// nothing does, and fetches what rewards still owe all the same.
inline constexpr const char* kOffersCollectAll = R"(tap Button_xglb
    wait 60
    if "Button_1" tap Button_1
    wait 60
    if "Button_qd" tap Button_qd
    wait 60
    if "btn_queDing" tap btn_queDing
    wait 20
    if "Button_close" tap Button_close
    wait 30)";

}  // namespace support
