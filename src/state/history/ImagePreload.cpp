/*
 * Decodes the game state's pictures in a background task and hands them over in one go.
 * startImagePreload builds a Preload, which copies the table values it needs, then queues decode
 * as the task and deliverTo for its end. In between, the game state holds a handle whose expiry
 * tells the closing step that there is no state left to deliver to. The reset marks, the small
 * skill icons and the two backdrops are instead loaded directly on request and then kept.
 */
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/TaskPool.h"
#include "state/History.h"

namespace {

constexpr const char* kHpBars[] = {"blue", "purple", "green", "orange", "red_lost", "yellow_treat"};
constexpr int kResetMarks = 6;
constexpr int kBattleMarks[] = {55, 56, 57, 59, 60, 69, 81, 82, 83, 84, 70, 71, 73, 15, 16,
                                17, 18, 35, 36, 37, 38, 39, 40, 29, 30, 31, 32, 33, 34};
// The position is the slot and the value the file number: as 20 is left out, slot 4 holds
// battle21.
constexpr int kBattleSkillIcons[] = {16, 17, 18, 19, 21, 22, 23, 24};
constexpr int kSkillKinds = 4, kTimePictures = 12, kEffectAreas = 30, kHitAreas = 50;
constexpr int kDigits = 10;
constexpr int kHurtSigns[] = {11, 12};
constexpr float kBigSkillIconScale = 0.3030303f;
constexpr int kBigItemDivisor = 3;

ImagePtr loadMark(int number) {
    return CreateGlobalImage(fmt::format("Mark/{}", number));
}

/// Files 1 to `count` of a folder, into the slots from 0. The loader gets the name without its extension.
template <class Loader>
void loadNumbered(ImageSlots& slots, const char* folder, int count, Loader load) {
    for (int i = 0; i < count; ++i) slots.set(i, load(fmt::format("img/{}/{}", folder, i + 1)));
}

ImagePtr loadPng(const std::string& name) {
    return CreateImageFile(name + ".png");
}

/// Bitmaps where the module has them, as with the faces.
ImagePtr loadPlain(const std::string& name) {
    ImagePtr image = CreateImage(name);
    return image ? std::move(image) : loadPng(name);
}

}  // namespace

/// The pictures that are decoded in the background. The task sees only this object, which carries its own copy of
/// what it needs from the tables; the game state takes the pictures over when the task has ended.
struct History::Preload {
    // One image id for each item row, in row order; the position, not the item's own id, becomes
    // the slot in items.
    std::vector<int> itemPictures;
    // These initialisers run where the Preload is constructed, in startImagePreload, so decode
    // itself needs neither modConst nor qvData.
    int skillActCount = modConst->skillActImageCount;
    int skillCount = modConst->skillImageCount;
    int formationCount = qvData->dicArray.size();
    bool bigPictures = modConst->SUPPORT_BIG_PNG != 0;

    ImageSlots hpBars, marks, items, skillActs, formations, times, skills, battleSkills, effectAreas, hitAreas;
    // Indexed by the number of zeros before the figure in the file name.
    std::array<ImageSlots, 3> hurt;

    Preload() {
        for (const GoodAttr& item : qvData->dicItem) itemPictures.push_back(item.image_id);
    }

    void decode() {
        for (int i = 0; i < std::ssize(kHpBars); ++i)
            hpBars.set(i, CreateGlobalImage(fmt::format("HP/hp_{}", kHpBars[i])));
        for (const int number : kBattleMarks) marks.set(number, loadMark(number));
        for (int id = 0; id < std::ssize(itemPictures); ++id) {
            const std::string name = fmt::format("img/Items/{}", itemPictures[id]);
            items.set(id, bigPictures ? ::CreateShrinkImageFile(name + ".png", kBigItemDivisor, true)
                                      : CreateImageByPNG(name, true));
        }
        loadNumbered(skillActs, "Skill_act", skillActCount, loadPng);
        loadNumbered(formations, "array", formationCount, loadPng);
        loadNumbered(times, "time", kTimePictures, loadPng);
        loadNumbered(skills, "Skill", skillCount, [this](const std::string& name) {
            return bigPictures ? ::CreateShrinkImageFile(name + ".png", kBigSkillIconScale, true) : loadPng(name);
        });
        for (int i = 0; i < std::ssize(kBattleSkillIcons); ++i)
            battleSkills.set(i, loadPlain(fmt::format("img/Skill_min/battle{}", kBattleSkillIcons[i])));
        loadNumbered(effectAreas, "EffectArea", kEffectAreas, loadPlain);
        loadNumbered(hitAreas, "HitArea", kHitAreas, loadPlain);
        decodeDamageFigures();
    }

    void decodeDamageFigures() {
        // Two zeros and the number 7 read Hurt/007.png into slot 7 of hurt[2].
        const auto load = [this](int zeros, int number) {
            hurt[zeros].set(number,
                            CreateGlobalImageFile(fmt::format("Hurt/{}{}.png", std::string(zeros, '0'), number), 1));
        };
        for (int zeros = 0; zeros < std::ssize(hurt); ++zeros)
            for (int digit = 0; digit < kDigits; ++digit) load(zeros, digit);
        for (const int sign : kHurtSigns) {
            load(0, sign);
            load(1, sign);
        }
    }

    void deliverTo(History& state) {
        state.hp_bar_images = std::move(hpBars);
        // Plain assignment would throw away the marks that loadResetImages has put into the same
        // holder, so these are merged in.
        state.mark_images.fillFrom(std::move(marks));
        state.good_images = std::move(items);
        state.skill_act_images = std::move(skillActs);
        state.array_images = std::move(formations);
        state.time_images = std::move(times);
        state.skill_images = std::move(skills);
        state.skill_battle_images = std::move(battleSkills);
        state.effect_area_images = std::move(effectAreas);
        state.hit_area_images = std::move(hitAreas);
        state.hurt_images = std::move(hurt);
    }
};

void History::loadResetImages() {
    for (int number = 1; number <= kResetMarks; ++number)
        if (mark_images.isFree(number)) mark_images.set(number, loadMark(number));
    // Slot 0 answers for the whole set: once it is taken, none of the four is loaded again.
    if (skill_min_images.isFree(0)) loadNumbered(skill_min_images, "Skill_min", kSkillKinds, loadPlain);
}

namespace {

const QVImage* backdrop(std::optional<ImagePtr>& slot, std::string_view name) {
    // The optional tells "not tried yet" from "tried": a null picture is stored too, so a file
    // that could not be read is not looked for at each call.
    if (!slot) slot = QVImage::CreateByFileName(name, kGlobalResource);
    return slot->get();
}

}  // namespace

const QVImage* History::storyBackdrop() {
    return backdrop(story_bg_image, "adprBg.png");
}

const QVImage* History::battleBackdrop() {
    return backdrop(battle_bg_image, "rBg.png");
}

void History::startImagePreload() {
    // The handle stays set after delivery, so a later call does not decode everything a second
    // time.
    if (preload_) return;
    const auto job = std::make_shared<Preload>();
    // The game state's handle has a count of its own, so that it expires with the game state and not with the task.
    preload_ = std::shared_ptr<Preload>(job.get(), [job](Preload*) {});
    engine::TaskPool::enqueue([job] { job->decode(); },
                              [this, wanted = std::weak_ptr(preload_)] {
                                  // The lock must succeed before the game state is touched: if
                                  // that has gone, its handle has expired and the pictures are
                                  // dropped with the job.
                                  if (const auto finished = wanted.lock()) finished->deliverTo(*this);
                                  engine::log::debug("time finish load images");
                              });
}
