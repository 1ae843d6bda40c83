#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/widgets/Widgets.h"

class HistoryActor;
struct SkillAttr;

/// Fills the layouts of the general views. Each call stops when the file or the named node is missing.
namespace cards {

widgets::Widget* load(const std::string& file);
/// A copy of one node of a layout.
widgets::Widget* loadPart(const std::string& file, std::string_view name);

void setText(const engine::Node* root, std::string_view name, const std::string& text);
void setText(const engine::Node* root, std::string_view name, int64_t number);
void setPicture(const engine::Node* root, std::string_view name, const std::string& file);
void setVisible(const engine::Node* root, std::string_view name, bool visible);
void setPercent(const engine::Node* root, std::string_view name, double percent);
/// Acts as soon as the finger comes down.
void onPress(widgets::Widget* widget, std::function<void()> action);

/// The names of the nodes in a layout that describes a strategy.
struct StrategyParts {
    const char *icon, *name, *effect, *cost, *target, *description, *hitArea, *effectArea;
};
inline constexpr const char* kStrategyLayout = "ty_RenWuZiLiao_CeLue_XiangQing.csb";
inline constexpr StrategyParts kStrategyParts{"Image_icon",       "Text_ChengJiu_name",  "Text_JingYanDian_0",
                                              "Text_JingYanDian", "Text_DaChengShiJian", "Text_DaChengTiaoJian",
                                              "Image_13",         "Image_13_0"};
void fillStrategy(widgets::Widget* card, const StrategyParts& parts, const SkillAttr& skill,
                  const HistoryActor& general);

}  // namespace cards
