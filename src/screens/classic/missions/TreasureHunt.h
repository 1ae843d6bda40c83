#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Json {
class Value;
}

/// A sign-in reward or a shop item of the treasure hunt.
struct ActGoodsElem {
    enum SignState { kNotYet = 0, kSignable = 1, kSigned = 2 };

    void loadJson(int id, const Json::Value& entry, int type);

    int ElemId = 0;  ///< The day or the item.
    int State = kNotYet;
    int Type = 0;        ///< The page that lists it.
    int MaxTimes = 0;    ///< Purchase limit; 0 or less for none.
    int Completion = 0;  ///< Times bought.
    std::string TitleName;
    int Key = 0;                    ///< Above 0: the catalogue item that buys it for real money.
    int UseGId = 0, GetGId = 0;     ///< The first goods that it costs, and gives.
    std::map<int, int> m_getGoods;  ///< Goods id to count.
    std::map<int, int> m_useGoods;
};

/// A task of the treasure hunt.
struct ActTaskElem {
    enum TaskState { kInProgress = 0, kClaimable = 1, kClaimed = 2 };

    void loadJson(const Json::Value& entry, const std::set<int>& clearedStages);

    int TitleType = 0;  ///< Its tab.
    int CityType = 0;   ///< Selects the title; 0 for none.
    int ElemId = 0;
    std::string TitleName, TextName;
    int State = kInProgress;
    int Type = 0;
    int Points = 0;                             ///< The activity currency that it pays.
    int ParameterWar = 0, ParameterMaxWar = 0;  ///< Its range of stages; it names none when the last is 0.
    int ParameterMinWar = 0;
    std::vector<int> m_parameters;
};

/// The treasure hunt (xun long tan bao) as the service describes it, with the player's progress.
struct TreasureHunt {
    enum Page { kSignInPage = 1, kHuntPage = 2, kActivityShopPage = 3, kExchangeShopPage = 4 };

    /// Adds to what is held. Whatever is missing or of the wrong type is passed over.
    void loadJson(const Json::Value& document);
    /// Whether there is a day to sign or a task to claim.
    bool bIsRedDot() const;

    std::map<int, std::string> m_tabTitles;  ///< By page.
    std::string TimeTxt, Content;
    int ActId = 0;
    int GurrencyGId = 0;  ///< The currency that tasks pay.
    int GkidId = 0;       ///< Above 0: the stage of its challenge.

    std::string SignImgId = "1", SignTitle, SignTxt;
    int TodayStatus = 0;                              ///< Above 0 once today is signed.
    std::map<int, ActGoodsElem> m_signGoods;          ///< By day.
    std::map<int, std::map<int, int>> m_signRedDots;  ///< By page, then day.

    int ShopActId = 0;
    int ShopGId = 0, ExchShopGId = 0;  ///< The two shops' currencies.
    std::string ShopImgId = "1";
    int ShopVipLv = 0;
    std::map<int, ActGoodsElem> m_actShopGoods, m_exchShopGoods;

    std::map<int, std::string> m_taskTitles;            ///< By tab.
    std::map<int, std::map<int, ActTaskElem>> m_tasks;  ///< By tab, then task.
    std::map<int, std::map<int, int>> m_taskRedDots;    ///< The same: 1 claimable, 0 claimed.

private:
    void loadTitles(const Json::Value& document);
    void loadSignIn(const Json::Value& page, const Json::Value& progress);
    void loadTasks(int tab, const Json::Value& section);
};
