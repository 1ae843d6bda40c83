/*
 * Asks the service for a forging and, as a separate step, carries it out on the local stock.
 * `sendForge` changes no goods; it only reports through `done` whether the service agreed, and
 * `applyForge` is for the caller to run after a yes. `applyForge` takes the materials, adds the
 * product and coproducts, records task progress and then sends the analytics, which compare counts
 * from before and after. Stackable goods are changed as counts, other goods as single instances in
 * the store room.
 */
#include "ui/items/forging/ForgeOrder.h"

#include <nlohmann/json.hpp>

#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/WaitingView.h"
#include "ui/items/forging/ForgingRules.h"

namespace forging {
namespace {

/// Task kinds of `saveTaskProgressByType`.
constexpr int kTaskGoodsReceived = 5, kTaskForged = 6;

// Removes up to `need` instances and stops quietly when there are fewer. Jades set in an instance
// go back to the bag first, as erasing it would lose them.
void takeFromStoreRoom(int item, int need) {
    auto& goods = history->goods;
    // From the back, so an erase moves only entries already visited. With matches at 1, 3 and 4
    // and a need of 2, those at 4 and 3 go and the one at 1 stays.
    for (auto at = goods.size(); at > 0 && need > 0; --at) {
        HistoryGood& good = *goods[at - 1];
        if ((good.GetGoodID() & 0xffff) != item) continue;
        for (int slot = 0; slot < HistoryGood::kEnchantSlots; ++slot)
            if (const int jade = good.accessory(slot); jade != 0) history->setConsumeGoodNum(jade - 1, 1, 0);
        goods.erase(goods.begin() + static_cast<std::ptrdiff_t>(at - 1));
        --need;
    }
}

/// New instances get the level that the army's own would have.
void addItems(int item, int count, bool stackable) {
    if (count <= 0) return;
    if (stackable) {
        history->setConsumeGoodNum(item, count, 0);
        return;
    }
    // Goods that do not stack carry a state of their own, so each piece is made and added
    // separately.
    for (int i = 0; i < count; ++i) {
        HistoryGood made;
        made.init(item, -1);
        history->addGood(made);
    }
}

std::string countOf(int item) {
    return std::to_string(history->getgoodnum(item));
}

// Runs after the stock has changed, since it reads the "after" counts itself. `materialsBefore`
// must follow the order of `materialsOf(recipe)`, because the loops pair the two by index.
void report(const HeCheng& recipe, int times, int productBefore, const std::vector<std::string>& materialsBefore) {
    const std::vector<Material> materials = materialsOf(recipe);
    const int productId = recipe.hecheng + 1;
    const std::string productName = qvData->getNameFromGoodID(productId);
    KQDa::onEvent("Forge", {{"p0", std::to_string(recipe.id + 1)}});

    std::vector<std::string> ids, names, needs, after;
    for (const Material& material : materials) {
        ids.push_back(std::to_string(material.item + 1));
        names.push_back(qvData->getNameFromGoodID(material.item + 1));
        needs.push_back(std::to_string(material.count * times));
        after.push_back(countOf(material.item));
    }
    analytics::post("equip_intensified", {{"compound_itemID", std::to_string(productId)},
                                          {"compound_name", productName},
                                          {"compound_num", recipe.hechengcount * times},
                                          {"compound_before", productBefore},
                                          {"compound_after", history->getgoodnum(recipe.hecheng)},
                                          {"materials_id", ids},
                                          {"materials_name", names},
                                          {"materials_num", needs},
                                          {"materials_before", materialsBefore},
                                          {"materials_after", after}});
    // The counts were kept as text for the event above and are turned back into numbers here, so
    // `countOf` has to stay a plain decimal.
    for (size_t i = 0; i < materials.size(); ++i)
        analytics::post("materials_used", {{"compound_itemID", std::to_string(productId)},
                                           {"compound_name", productName},
                                           {"materials_independent_ID", ids[i]},
                                           {"independent_num", materials[i].count * times},
                                           {"materials_name", names[i]},
                                           {"independent_before", std::stoll(materialsBefore[i])},
                                           {"independent_after", std::stoll(after[i])}});
}

}  // namespace

// The product goes by its row and the materials by row plus one. Product row 10 made 2 at a time,
// 3 times, with 5 of row 4 each, sends "hecheng" 10, "hechengcount" 6, "goodid" 5 and "goodcount"
// 15. A recipe without materials sends no "material" at all.
nlohmann::json forgeRequest(const HeCheng& recipe, int times) {
    nlohmann::json body{{"hecheng", recipe.hecheng}, {"hechengcount", recipe.hechengcount * times}};
    for (const Material& material : materialsOf(recipe))
        body["material"].push_back(
            {{"goodid", static_cast<uint16_t>(material.item + 1)}, {"goodcount", material.count * times}});
    return body;
}

void sendForge(const HeCheng& recipe, int times, std::function<void(bool accepted)> done) {
    WaitingView::getInstance()->show();
    // The waiting view closes before `done` runs, so whatever `done` opens does not come up under
    // it.
    const auto finish = [done](bool accepted) {
        WaitingView::getInstance()->close();
        done(accepted);
    };
    // False means that neither callback will run, so the end of this function has to finish the
    // order itself; otherwise the waiting view would stay and `done` would never hear.
    const bool answers = HttpManager::getInstance()->postJson(
        "/savecomposeinfo", forgeRequest(recipe, times),
        [finish](const ServiceReply& reply) {
            // By the rule of every request: the service's own reason, such as a recipe that it does not know, is the
            // player's to read, and any other answer is the network's.
            if (reply.code() != HttpManager::kOk) online::sayRefused(reply);
            finish(reply.code() == HttpManager::kOk);
        },
        settings::get(settings::kApiHost), [finish] { finish(false); });
    if (answers) return;
    // Without a login nothing goes, which the network may have kept from the service.
    online::sayNotSent();
    finish(false);
}

// Does not check that the materials suffice; that has to be settled before the call.
void applyForge(const HeCheng& recipe, int times) {
    std::vector<std::string> materialsBefore;
    // All counts are read before the first material is taken, as the report needs the stock from
    // before the forging.
    for (const Material& material : materialsOf(recipe)) materialsBefore.push_back(countOf(material.item));
    for (const Material& material : materialsOf(recipe)) {
        const int need = material.count * times;
        if (material.stackable)
            history->setConsumeGoodNum(material.item, -need, 0);
        else
            takeFromStoreRoom(material.item, need);
    }

    // Has to come before `addItems`, or the event would show the new pieces as already owned.
    const int productBefore = history->getgoodnum(recipe.hecheng);
    addItems(recipe.hecheng, recipe.hechengcount * times, recipe.is_consumable != 0);
    for (const auto& [id, count] : recipe.coproducts) {
        // Coproduct ids are 1-based and 0 marks an unused entry: id 8 is row 7 of the item table,
        // and 0 would reach row -1.
        if (id == 0) continue;
        addItems(id - 1, count * times, qvData->dicItem[id - 1].useItem != 0);
        qvData->saveTaskProgressByType(kTaskGoodsReceived, id - 1, count, 0, true);
    }
    qvData->saveTaskProgressByType(kTaskForged, recipe.hecheng, times, 0, true);
    qvData->saveTaskProgressByType(kTaskGoodsReceived, recipe.hecheng, times, 0, true);
    report(recipe, times, productBefore, materialsBefore);
}

}  // namespace forging
