#pragma once

#include <json/value.h>

namespace engine {
class Node;
}
namespace widgets {
class ListView;
class Widget;
}  // namespace widgets

namespace sign_in {

/// Fills a day's gift popup with its goods, a row each from `rowTemplate`: an item's row opens the item's detail over
/// `owner`, any other goods' row shows `tip` there with its picture, name and description.
void listDayGoods(widgets::ListView* rows, widgets::Widget* rowTemplate, const Json::Value& award, engine::Node* owner,
                  widgets::Widget* tip);

}  // namespace sign_in
