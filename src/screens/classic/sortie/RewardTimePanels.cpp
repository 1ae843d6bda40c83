/*
 * Turns the limits and prices in a StageStartInfo into texts, pictures and visibility on two
 * widget trees. Both entry points work through a small helper that finds its root by name once and
 * looks up the child widgets under it on each call. The detail view picks among four alternative
 * panels from maxNum, cfgFreeNum and freeNum and fills only the one it shows, while the
 * confirmation fills a single panel for one or two costs. Nothing is kept between calls, so
 * changed numbers need another fill.
 */
#include "screens/classic/sortie/RewardTimePanels.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/sortie/StageStart.h"

using widgets::Widget;

namespace {

// Localization keys indexed by time_limit, 0 for the first and 3 for the last. Both arrays must
// keep the same order of periods, since the same value picks from either.
constexpr const char* kThisPeriod[] = {"yongjiu", "benri", "benzhou", "benyue"};
constexpr const char* kEveryPeriod[] = {"yongjiu", "meiri", "meizhou", "meiyue"};

// Holds the caller's StageStartInfo by reference, so a Panel must not outlive it.
class Panel {
public:
    Panel(Widget* parent, const char* name, const StageStartInfo& stage)
        : root(widgets::require<Widget>(parent, name)), info(stage) {}

    // Hands its argument back so that one condition decides both the visibility and whether the
    // caller fills the panel. A false also hides a panel that an earlier fill had shown.
    bool showIf(bool wanted) const {
        root->setVisible(wanted);
        return wanted;
    }
    void setNumber(const char* name, int value) const { part(name)->setText(std::to_string(value)); }

    // A time_limit outside the array, such as -1 or 4, leaves the widget's text as it was.
    void setPeriod(const char* name, std::span<const char* const> words) const {
        if (info.time_limit >= 0 && info.time_limit < std::ssize(words))
            part(name)->setText(LL(words[info.time_limit]));
    }

    // The first cost goes to the widgets without a suffix, the second to those ending in "_0".
    // With a single price the joiner and the second set are hidden, so their old contents do not
    // matter.
    void setPrice(const std::string& picture, const char* joiner) const {
        const bool isDouble = info.costType == StageStartInfo::kItemAndIngots;
        show({joiner, "Text_BuyItem_Name_0", picture + "_0"}, isDouble);
        const auto set = [&](const std::string& suffix, const std::string& name, int item, int amount) {
            part("Text_BuyItem_Name" + suffix)->setText(fmt::format("{}X{}", name, amount));
            part(picture + suffix)->setPicture(pictureOf(item));
        };
        if (isDouble) {
            set("", nameOf(info.costSiID), info.costSiID, info.paySiNum);
            set("_0", LL("yuanbao"), info.costID, info.payGoldNum);
        } else if (info.costType == StageStartInfo::kIngots || info.costType == StageStartInfo::kSpecialItem) {
            set("", info.costType == StageStartInfo::kIngots ? LL("yuanbao") : nameOf(info.costID), info.costID,
                info.payNum);
        } else {
            // A cost type outside the three above blanks the name and the picture, so that no
            // price from an earlier fill stays in view.
            part("Text_BuyItem_Name")->setText("");
            part(picture)->setPicture(widgets::Picture());
        }
    }

    void setCost(const std::string& suffix, int item, int price, int held) const {
        part("Image_Item" + suffix)->setPicture(pictureOf(item));
        part("Text_BuyItem_Name_Num" + suffix)->setText(fmt::format("{}x{}", nameOf(item), price));
        part("Text_HaveItem_Name_Num" + suffix)->setText(fmt::format("{}x{}", nameOf(item), held));
    }

    void show(std::initializer_list<std::string> names, bool visible) const {
        for (const std::string& name : names) part(name)->setVisible(visible);
    }

private:
    Widget* part(std::string_view name) const { return widgets::require<Widget>(root, name); }
    static std::string nameOf(int item) { return qvData->dicSpecialItem.rowOrEmpty(item).name; }
    static std::string pictureOf(int item) {
        return fmt::format("SpecialItem/{}.png", qvData->dicSpecialItem.rowOrEmpty(item).imgid);
    }

    Widget* root;
    const StageStartInfo& info;
};

}  // namespace

void fillRewardDetail(Widget* detail, const StageStartInfo& info) {
    // Examples: maxNum 5 with cfgFreeNum 2 sells starts, and 2 with 2 is only free. With maxNum -1
    // and cfgFreeNum 0, a freeNum above 0 counts as only free, otherwise as unlimited. With 0 and
    // 0 no condition holds and all four panels are hidden.
    const bool sellsStarts = info.maxNum > info.cfgFreeNum;
    const bool onlyFree = !sellsStarts && ((info.cfgFreeNum > 0 && info.maxNum == info.cfgFreeNum) ||
                                           (info.maxNum < 0 && info.freeNum > 0));

    if (const Panel panel(detail, "Status_1_free_buy", info); panel.showIf(sellsStarts && info.cfgFreeNum > 0)) {
        panel.setPrice("Image_1", "Text_10_0_1");
        panel.setNumber("Text_FreeTime", info.freeNum);
        // Paid starts left: of 5 starts, 2 of them free and 1 already paid for, 5 - 2 - 1 = 2
        // remain.
        panel.setNumber("Text_BuyTime", info.maxNum - info.cfgFreeNum - info.userPayPlayNum);
        panel.setPeriod("Text_Timelimit_Type_3", kThisPeriod);
        panel.setPeriod("Text_Timelimit_Type_4", kThisPeriod);
    }
    if (const Panel panel(detail, "Status_2_buy", info); panel.showIf(sellsStarts && info.cfgFreeNum < 1)) {
        panel.setPrice("Image_4", "Text_Status_0_1");
        panel.setNumber("Text_BuyTime_total", info.maxNum);
        panel.setNumber("Text_BuyTime", info.maxNum - info.cfgFreeNum - info.sumNum);
        panel.setPeriod("Text_Timelimit_Type_1", kEveryPeriod);
        panel.setPeriod("Text_Timelimit_Type_2", kThisPeriod);
    }
    if (const Panel panel(detail, "Status_3_free", info); panel.showIf(onlyFree)) {
        panel.setNumber("Text_Free_time_total", info.cfgFreeNum);
        panel.setNumber("Text_FreeTime", info.freeNum);
        panel.setPeriod("Text_Timelimit_Type_1", kEveryPeriod);
        panel.setPeriod("Text_Timelimit_Type_2", kThisPeriod);
    }
    Panel(detail, "Status_4_unlimit", info).showIf(!sellsStarts && !onlyFree && info.maxNum < 0);
}

void fillRewardConfirm(Widget* confirm, const StageStartInfo& info) {
    const Panel panel(confirm, "Status_1_buy", info);
    const bool isDouble = info.costType == StageStartInfo::kItemAndIngots;
    panel.setPeriod("Text_Timelimit_Type_1", kThisPeriod);
    panel.setNumber("Text_BuyTime", info.maxNum - info.sumNum);
    panel.show({"Text_Status_0_0", "Text_BuyItem_Name_Num_0", "Text_HaveItem_Name_Num_0", "Image_Item_0",
                "Text_Status_0_0_0_0_0"},
               isDouble);
    // A single price sits in costID and payNum. A double one takes the item from costSiID and
    // paySiNum and the ingots from costID and payGoldNum, each with its own held count.
    if (!isDouble) return panel.setCost("", info.costID, info.payNum, info.curTicketNum);
    panel.setCost("", info.costSiID, info.paySiNum, info.curTicketGoodsNum);
    panel.setCost("_0", info.costID, info.payGoldNum, info.curTicketGoldNum);
}
