/*
 * Fills the game state's picture slots with readers instead of pictures, so that a file is opened
 * when its slot is first asked for. leavePicturesForLater does this once: it builds a local
 * LaterPictures, lets prepare put the readers into its holders and moves those into the state. The
 * readers outlive that local object, so they own the names and settings they use. Reset marks,
 * small skill icons and backdrops are read directly by their own methods.
 */
#include <utility>
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"

#include "state/History.h"

namespace {

constexpr const char* kHpBars[] = {"blue", "purple", "green", "orange", "red_lost", "yellow_treat"};
constexpr int kResetMarks = 6;
// Each number is both the file and the slot; 1 to 6 are absent, since loadResetImages reads those.
constexpr int kBattleMarks[] = {55, 56, 57, 59, 60, 69, 81, 82, 83, 84, 70, 71, 73, 15, 16,
                                17, 18, 35, 36, 37, 38, 39, 40, 29, 30, 31, 32, 33, 34};
// The order here fixes the slots: slot 3 reads battle19 and slot 4 battle21.
constexpr int kBattleSkillIcons[] = {16, 17, 18, 19, 21, 22, 23, 24};
constexpr int kSkillKinds = 4, kTimePictures = 12, kEffectAreas = 30, kHitAreas = 50;
constexpr int kDigits = 10;
constexpr int kHurtSigns[] = {11, 12};
constexpr float kBigSkillIconScale = 0.3030303f;
constexpr int kBigItemDivisor = 3;

ImagePtr loadMark(int number) {
    return CreateGlobalImage(fmt::format("Mark/{}", number));
}

ImagePtr loadPng(const std::string& name) {
    return CreateImageFile(name + ".png");
}

/// Bitmaps where the module has them, as with the faces.
ImagePtr loadPlain(const std::string& name) {
    ImagePtr image = CreateImage(name);
    // The move hands the pointer over; the conditional would otherwise copy it.
    return image ? std::move(image) : loadPng(name);
}

/// Files 1 to `count` of a folder, into the slots from 0. The loader gets the name without its extension.
template <class Loader>
void loadNumbered(ImageSlots& slots, const char* folder, int count, Loader load) {
    for (int i = 0; i < count; ++i) slots.set(i, load(fmt::format("img/{}/{}", folder, i + 1)));
}

/// Leaves the slot to the loader, which is called with the name when the slot is first asked for.
template <class Loader>
void readLater(ImageSlots& slots, int slot, std::string name, Loader load) {
    // The name is moved and the loader copied into the reader, because both parameters are gone by
    // the time the slot is asked for.
    slots.setLater(slot, [name = std::move(name), load] { return FiledPicture{load(name), std::nullopt}; });
}

/// The same as loadNumbered, each picture read when its slot is first asked for.
template <class Loader>
void readNumberedLater(ImageSlots& slots, const char* folder, int count, Loader load) {
    for (int i = 0; i < count; ++i) readLater(slots, i, fmt::format("img/{}/{}", folder, i + 1), load);
}

}  // namespace

/// The pictures that a game may show at any moment, each read when it is first asked for. The readers carry their
/// own copy of what they need from the tables, as the tables were when the game started.
struct History::LaterPictures {
    // Image ids by table row; the row's position picks the slot in items.
    std::vector<int> itemPictures;
    int skillActCount = modConst->skillActImageCount;
    int skillCount = modConst->skillImageCount;
    int formationCount = qvData->dicArray.size();
    bool bigPictures = modConst->SUPPORT_BIG_PNG != 0;

    ImageSlots hpBars, marks, items, skillActs, formations, times, skills, battleSkills, effectAreas, hitAreas;
    std::array<ImageSlots, 3> hurt;

    LaterPictures() {
        for (const GoodAttr& item : qvData->dicItem) itemPictures.push_back(item.image_id);
    }

    void prepare() {
        for (int i = 0; i < std::ssize(kHpBars); ++i)
            readLater(hpBars, i, fmt::format("HP/hp_{}", kHpBars[i]), CreateGlobalImage);
        for (const int number : kBattleMarks)
            readLater(marks, number, fmt::format("Mark/{}", number), CreateGlobalImage);
        for (int id = 0; id < std::ssize(itemPictures); ++id) {
            // The setting is captured by value: capturing this would leave the reader with a
            // pointer to a LaterPictures that ended with leavePicturesForLater.
            readLater(items, id, fmt::format("img/Items/{}", itemPictures[id]),
                      [big = bigPictures](const std::string& name) {
                          return big ? ::CreateShrinkImageFile(name + ".png", kBigItemDivisor, true)
                                     : CreateImageByPNG(name, true);
                      });
        }
        readNumberedLater(skillActs, "Skill_act", skillActCount, loadPng);
        readNumberedLater(formations, "array", formationCount, loadPng);
        readNumberedLater(times, "time", kTimePictures, loadPng);
        readNumberedLater(skills, "Skill", skillCount, [big = bigPictures](const std::string& name) {
            return big ? ::CreateShrinkImageFile(name + ".png", kBigSkillIconScale, true) : loadPng(name);
        });
        for (int i = 0; i < std::ssize(kBattleSkillIcons); ++i)
            readLater(battleSkills, i, fmt::format("img/Skill_min/battle{}", kBattleSkillIcons[i]), loadPlain);
        readNumberedLater(effectAreas, "EffectArea", kEffectAreas, loadPlain);
        readNumberedLater(hitAreas, "HitArea", kHitAreas, loadPlain);
        prepareDamageFigures();
    }

    void prepareDamageFigures() {
        // Capturing this is possible here because the lambda is called before the method returns;
        // the loader it passes on captures nothing.
        const auto later = [this](int zeros, int number) {
            // One zero and sign 11 make Hurt/011.png, read into slot 11 of hurt[1].
            readLater(hurt[zeros], number, fmt::format("Hurt/{}{}.png", std::string(zeros, '0'), number),
                      [](const std::string& name) { return CreateGlobalImageFile(name, 1); });
        };
        for (int zeros = 0; zeros < std::ssize(hurt); ++zeros)
            for (int digit = 0; digit < kDigits; ++digit) later(zeros, digit);
        // The signs are not asked for with two zeros, so slots 11 and 12 of hurt[2] get no reader.
        for (const int sign : kHurtSigns) {
            later(0, sign);
            later(1, sign);
        }
    }

    void deliverTo(History& state) {
        state.hp_bar_images = std::move(hpBars);
        // The state's marks may already hold 1 to 6 from loadResetImages, which an assignment
        // would discard.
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
    // These are read at once, not left to a reader, and a slot that is taken is skipped, so the
    // call can be repeated.
    for (int number = 1; number <= kResetMarks; ++number)
        if (mark_images.isFree(number)) mark_images.set(number, loadMark(number));
    if (skill_min_images.isFree(0)) loadNumbered(skill_min_images, "Skill_min", kSkillKinds, loadPlain);
}

namespace {

const QVImage* backdrop(std::optional<ImagePtr>& slot, std::string_view name) {
    // An engaged optional means that the file has been tried, even if the result was null, so a
    // failed read is not repeated.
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

void History::leavePicturesForLater() {
    // The flag is raised before the work and not lowered here; a second delivery would replace
    // pictures already read with fresh readers.
    if (std::exchange(picturesLeftForLater_, true)) return;
    LaterPictures pictures;
    pictures.prepare();
    pictures.deliverTo(*this);
}
