#pragma once

#include <functional>
#include <string>

struct GoodAttr;

/// The shared dialogs, as the shop's screens use them.
namespace shop {

void confirm(const std::string& question, std::function<void()> onConfirm);
void tell(const std::string& message);
void askHowMany(const GoodAttr& item, std::function<void(int count)> onConfirm);

}  // namespace shop
