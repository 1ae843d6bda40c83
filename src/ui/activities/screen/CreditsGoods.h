#pragma once

#include <string>

/// The pictures of the credits exchange's goods, by gold id; empty where no table names the goods.
namespace credits_goods {

/// A credits item: always a special item's picture.
std::string specialPicture(int goodsId);
/// Goods of any kind: special items, items of the gold mall, avatars, frames and the showcase's scenes and
/// characters; nothing from 250000 on.
std::string picture(int goodsId);

}  // namespace credits_goods
