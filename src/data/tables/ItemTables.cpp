/*
 * Reads the item tables and derives from them the indexes, flags and lists that other code looks
 * things up in. Loading the items rebuilds two maps of pointers into dicItem, finds the highest
 * effect number and then recomputes the data on jobs, treasures and default equipment. That last
 * step sizes its matrix by dicJob, so the jobs must be loaded earlier. The effect animations are
 * created from the highest effect number and therefore come after the items. Several functions
 * also read or write settings in modConst, which must exist first.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/tables/Columns.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrameCache.h"

using namespace tables;

namespace {

// Least width of a row in jobCanUseGood, whatever the size of dicItem.
constexpr int kFewestItemColumns = 9000;
constexpr int kEffectItemCategory = 13;  ///< Its `power` is the special effect that it grants.
constexpr int kHighestShopPrice = 254;   ///< Dearer items are treasures.

// Runs on each item row after its columns are read, to apply rules that depend on other values or
// on whether a column is there at all.
void finishItem(GoodAttr& item, const TableRow& row) {
    using R = GoodAttr;
    if (item.itype == 0) item.battle_value = 0;
    // Tests for the column, not the value, so an explicit 0 in the file is kept and only an absent
    // column turns into 1.
    if (!row.has("free")) item.free = 1;
    // Lets an absent quality be told from a quality of 0.
    if (!row.has("yun_quality")) item.yun_quality = -1;
    // Itidnum1 stands for the whole group: without it the other three are not read either.
    if (row.has("Itidnum1"))
        fill(item, row,
             {{"Itidnum1", &R::Itidnum1, kIdList},
              {"Itidnum2", &R::Itidnum2, kIdList},
              {"Itidnum3", &R::Itidnum3, kIdList},
              {"Itidnum4", &R::Itidnum4, kIdList}});
}

}  // namespace

// With the limit at 254, a price of 255 always passes the price test, and 254 passes only if
// EDITION_VARIANT_RULES is set. Usable items and the two general kinds are never treasures,
// however dear they are.
bool ChessData::isTreasure(const GoodAttr& item) {
    const bool priceless =
        item.price > kHighestShopPrice || (item.price == kHighestShopPrice && modConst->EDITION_VARIANT_RULES != 0);
    return priceless && !item.useItem && item.ueid != ItemKind::General && item.ueid != ItemKind::General2;
}

void ChessData::getItemType() {
    using R = ItemType;
    if (load(dicItemType, "json/dic_itemType.json",
             {{"itid", &R::itid},
              {"itLL", &R::itLL, kLongName},
              {"itname", &R::itname, kLongName},
              {"itfun", &R::itfun},
              {"itpos", &R::itpos},
              {"sellid", &R::sellid},
              {"imgid", &R::imgid}})) {
        // Neither the first row (assists) nor the last (a spare) is a type that jobs choose from.
        modConst->itemTypeCount = dicItemType.size() - 2;
    }
}

void ChessData::getDicItem() {
    using R = GoodAttr;
    const bool loaded = load(dicItem, "json/dic_item.json",
                             {{"good_id", &R::good_id, kMinusOne},
                              {"image_id", &R::image_id},
                              {"itid", &R::itid},
                              {"ueid", &R::ueid},
                              {"itype", &R::itype},
                              {"power", &R::power},
                              {"special_power", &R::special_power},
                              {"price", &R::price},
                              {"up_val", &R::up_val},
                              {"name", &R::name, width(50)},
                              {"info", &R::info, kParagraph},
                              {"cid", &R::cid, kUnsigned16},
                              {"seid", &R::seid, kUnsigned16},
                              {"mid_seid", &R::mid_seid, kUnsigned16},
                              {"super_seid", &R::super_seid, kUnsigned16},
                              {"super1_seid", &R::super1_seid, kUnsigned16},
                              {"super2_seid", &R::super2_seid, kUnsigned16},
                              {"seid_info", &R::seid_info, kParagraph},
                              {"mid_info", &R::mid_info, kParagraph},
                              {"super_info", &R::super_info, kParagraph},
                              {"super1_info", &R::super1_info, kParagraph},
                              {"super2_info", &R::super2_info, kParagraph},
                              {"skill_id", &R::skill_id},
                              {"tujian_id", &R::tujian_id},
                              {"level_max", &R::level_max},
                              {"up_ex", &R::up_ex},
                              {"up_level", &R::up_level},
                              {"up_2level", &R::up_2level, kUnsigned16},
                              {"item_effect", &R::item_effect},
                              {"battle_value", &R::battle_value},
                              {"hid", &R::hid, kUnsigned16},
                              {"spid", &R::spid, kUnsigned16},
                              {"sell_level", &R::sell_level},
                              {"total_rl_times", &R::total_rl_times},
                              {"free", &R::free},
                              {"notice", &R::notice, width(100)},
                              {"frame", &R::frame, kMinusOne | kOptional},
                              {"isThinking", &R::isThinking, kMinusOne | kOptional},
                              {"quality", &R::quality},
                              {"yun_quality", &R::yun_quality}},
                             finishItem);
    if (!loaded) return;

    // Both maps point into dicItem, so entries from before the load must not survive it.
    dicItemMap.clear();
    dicItemMap2.clear();
    itemEffectAnimNum = 0;
    for (GoodAttr& item : dicItem) {
        // Needs the reference in the loop, since the address of the stored row is kept. If a
        // good_id repeats, the later row wins.
        dicItemMap[item.good_id] = &item;
        // Keyed by power, not by item, to find the item that grants a given special effect.
        if (item.itype == kEffectItemCategory) dicItemMap2[item.power] = &item;
        // The highest effect number tells addAnimation how many animations to load.
        itemEffectAnimNum = std::max<int>(itemEffectAnimNum, item.item_effect);
    }
    InitGoodAttrInfo();
}

// Recomputes everything from dicItem and dicJob and resets its results first, so it can be run
// again when either has changed.
void ChessData::InitGoodAttrInfo() {
    treasureGoodNum = 0;
    firstFlaggedGoodIndex = -1;
    defaultGoodsA.clear();
    defaultGoodsB.clear();
    // One row for each job and one column for each item, all starting at 0. With 300 items a row
    // still has 9000 columns; with 9500 items it has 9500.
    jobCanUseGood.assign(dicJob.size(), std::vector<uint8_t>(std::max(dicItem.size(), kFewestItemColumns)));

    for (int row = 0; row < dicItem.size(); ++row) {
        GoodAttr& item = *dicItem.find(row);
        // Has to run before goodsType is compared further down.
        item.InitGoodsType();
        if (isTreasure(item)) ++treasureGoodNum;
        if (item.useItem) {
            if (firstFlaggedGoodIndex < 0) modConst->firstMarkedGoodIndex = firstFlaggedGoodIndex = row;
            // Measures the span from the first usable item to the current one, including other
            // rows in between: usable items at rows 10, 11 and 14 give 5. It equals their number
            // only if they stand together in the table.
            modConst->markedGoodCount = row - firstFlaggedGoodIndex + 1;
        }
        if (item.itid == GoodAttr::kAssistType) allowListedClasses(item);
        // Both default lists keep the order of dicItem, so the order of rows in the file decides
        // which item comes first.
        if (item.isGeneral() && item.goodsType == GoodAttr::kWeapon) defaultGoodsA.push_back(item.good_id);
        if (item.isGeneral() && item.goodsType == GoodAttr::kArmor) defaultGoodsB.push_back(item.good_id);
    }
}

void ChessData::getQualityGuoziLimit() {
    for (const TableRow& row : TableFile("json/quality_guozi_limit.json")) {
        // Rows without an integer quality share the entry for 0, and a later row for the same
        // quality replaces the earlier one. The map is not cleared first, so qualities that the
        // file does not name keep their limits.
        qualityGuoziLimit[row.isInteger("quality") ? row.number("quality") : 0] =
            getGoodsMapData(row.text("power_limit"));
    }
}

void ChessData::getDicItemInfo() {
    using R = ItemInfo;
    load(dicIteminfo, "json/dic_iteminfo.json",
         {{"hid", &R::hid, kMinusOne}, {"good_id", &R::good_id, kMinusOne}, {"quality", &R::quality}});
}

void ChessData::getUseEffect() {
    using R = UseEffect;
    load(dicUseEffe, "json/dic_use_effe.json",
         {{"ueid", &R::ueid}, {"ueLL", &R::ueLL, kLongName}, {"uename", &R::uename, kLongName}});
}

void ChessData::getDicSuitEffect() {
    using R = SuitEffect;
    load(dicSuiteffect, "json/dic_suiteffect.json",
         {{"seid", &R::seid},
          {"seid_num", &R::seid_num},
          {"effect_seid", &R::effect_seid},
          {"effect_spid", &R::effect_spid}});
}

void ChessData::getDicSuitInfo() {
    using R = SuitInfo;
    load(dicSuitinfo, "json/dic_suitinfo.json",
         {{"suit_id", &R::suit_id, kMinusOne},
          {"image_id", &R::image_id},
          {"gold_id", &R::gold_id},
          {"suit", &R::suit},
          {"name", &R::name, width(50)},
          {"info", &R::info, kParagraph}});
}

void ChessData::getDicHeCheng() {
    using R = HeCheng;
    load(dicHecheng, "json/dic_hecheng.json",
         {{"id", &R::id, kMinusOne},
          {"hecheng", &R::hecheng, kMinusOne},
          {"hechengcount", &R::hechengcount},
          {"is_consumable", &R::is_consumable},
          {"check", &R::check},
          {"good_id", &R::good_id, kIdList},
          {"good_count", &R::good_count, kIdList},
          {"good_consumable", &R::good_consumable, kIdList}},
         [](R& recipe, const TableRow& row) {
             recipe.coproducts = readGoodsCounts(row, "coproduct", "coproductcount");
         });
    dicHechengMap.clear();
    // Keyed by the product, so of two recipes for the same product only the later one can be found
    // here. The map holds copies, unlike dicItemMap: a change to a row in dicHecheng does not show
    // up in it.
    for (const R& recipe : dicHecheng) dicHechengMap[recipe.hecheng] = recipe;
}

void ChessData::getDicHeChengSX() {
    using R = HeChengFilter;
    load(dicHechengsx, "json/dic_hechengsx.json",
         {{"id", &R::id}, {"itid", &R::itid}, {"ueid", &R::ueid}, {"name", &R::name}});
}

void ChessData::getDicHeChengCaiLiao() {
    // The position of a name is its index in hechengCailiao, so reordering this list would change
    // the meaning of each entry.
    constexpr std::array kMaterials = {"XUAN_TIE", "HAN_TIE", "BIN_TIE", "MI_YING", "AO_JING", "HEN_JIN", "SHENG_JING"};
    const TableFile file("json/dic_hechengcailiao.json");
    if (!file) return;
    // Only the first row counts; it holds a column for each material.
    for (size_t i = 0; i < kMaterials.size(); ++i) hechengCailiao[i] = file[0].number(kMaterials[i]);
}

void ChessData::getSpecialItemList() {
    using R = SpecialItemList;
    // Loaded into a local table first, so that a failed load leaves dicSpecialItem and its count
    // as they were.
    Table<R> rows;
    if (!load(rows, "json/dic_specialItem.json",
              {{"gold_id", &R::gold_id},
               {"imgid", &R::imgid},
               {"info", &R::info, kParagraph},
               {"name", &R::name, kName}}))
        return;
    // Counts the rows of the file, which is more than the map holds if a gold id is repeated.
    dicSpecialItemNum = rows.size();
    dicSpecialItem.clear();
    for (const R& item : rows) dicSpecialItem[item.gold_id] = item;
}

void ChessData::getSpecialLimitCheck() {
    const TableFile file("json/dic_specialLimitCheck.json");
    if (!file) return;
    specialLimitMap.clear();
    for (const TableRow& row : file) {
        const int goldId = row.number("gold_id"), limit = row.number("limit_max_num");
        // A limit of 0 is valid and makes checkSpecialGoods report any positive number. Negative
        // limits and ids below 1 are dropped, so those goods count as unlimited.
        if (goldId > 0 && limit >= 0) specialLimitMap[goldId] = limit;
    }
}

void ChessData::getEquipSort() {
    using R = EquipSort;
    load(dicZhuangbeiclass, "json/dic_zhuangbeiclass.json",
         {{"id", &R::id}, {"itid", &R::itid, kUnsigned16}, {"name", &R::name, kLongName}, {"display", &R::display}});
}

void ChessData::getCustomImageData() {
    using R = CustomImage;
    // The two conversions are combined, so goodid is read as a list with the shift by one applied.
    load(dicCustomImage, "json/dic_customImage.json",
         {{"itid", &R::itid}, {"goodid", &R::goodid, kIdList | kMinusOne}});
}

void ChessData::getCustomFrameData() {
    using R = CustomFrame;
    load(dicFrames, "json/dic_frames.json",
         {{"id", &R::id, kMinusOne},
          {"picture", &R::picture},
          {"free", &R::free},
          {"goodid", &R::goodid, kMinusOne},
          {"notice", &R::notice, width(100)}});
}

void ChessData::addAnimation() {
    // Six frames of 0.1 seconds make each effect last 0.6 seconds.
    constexpr int kFrames = 6;
    constexpr float kSecondsPerFrame = 0.1f;
    itemEffectAnimations.clear();
    // Effects count from 1, so the animation of effect n is at index n - 1. If no item has an
    // effect, the highest number is 0 and the list stays empty.
    for (int effect = 1; effect <= itemEffectAnimNum; ++effect) {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        // The sheet has to be in the cache before its frames are asked for by name in the loop
        // below.
        cache->addSpriteFramesWithFile(fmt::format("img/Itemeffects/texiao{}.plist", effect));
        auto animation = std::make_shared<engine::Animation>();
        animation->delayPerFrame = kSecondsPerFrame;
        for (int frame = 1; frame <= kFrames; ++frame)
            animation->addFrame(cache->getSpriteFrameByName(fmt::format("texiao{}_{}.png", effect, frame)));
        itemEffectAnimations.push_back(std::move(animation));
    }
}
