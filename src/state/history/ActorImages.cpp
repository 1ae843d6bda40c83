#include <algorithm>
#include <map>

#include "core/ChessFile.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/KeptPictures.h"
#include "state/history/UnitSheets.h"

namespace {

constexpr int kUnitSlots = 20000;
constexpr int kSlotsPerOwnForm = 2000;
/// A picture that follows the job has eight slots, seven possible forms and three that are loaded.
constexpr int kSlotsPerJobPicture = 8, kJobForms = 7, kLoadedJobForms = 3;

int holders = 0;
std::multimap<std::string, std::pair<PictureFile, ImagePtr>>& kept() {
    struct Held {
        std::multimap<std::string, std::pair<PictureFile, ImagePtr>> value;
    };
    return engine::immortal<Held>().value;
}

/// A picture that CreateImageByPNG reads, with its file.
using Picture = FiledPicture;

/// The file that CreateImageByPNG reads for the name, as it is now; nothing when it is not a file on the disk.
std::optional<PictureFile> fileOf(const std::string& name, bool png) {
    return PictureFile::of(engine::FileUtils::fullPathForFilename(
        ChessFile::getResourcePath(name + (png ? ".png" : ".bmp"), false, kGameResource)));
}

/// The picture of the file that a load keeps, while the file is as it was when the picture was read.
std::optional<Picture> takeKept(const std::optional<PictureFile>& file) {
    const auto found = file ? kept().find(file->path) : kept().end();
    if (found == kept().end()) return std::nullopt;
    Picture taken{std::move(found->second.second), std::move(found->second.first)};
    kept().erase(found);
    return taken.file == file ? std::optional(std::move(taken)) : std::nullopt;
}

Picture loadPicture(const std::string& name, bool png) {
    std::optional<PictureFile> file = fileOf(name, png);
    if (std::optional<Picture> taken = takeKept(file)) return std::move(*taken);
    return {CreateImageByPNG(name, png), std::move(file)};
}

/// Puts the picture that a load keeps for one of the names in the slot, if there is one; else leaves the slot to
/// `read`, when it is first asked for.
void placeLater(ImageSlots& slots, int slot, std::initializer_list<std::pair<std::string, bool>> names,
                std::function<Picture()> read) {
    // Asking the disk about each file would be most of a load's time, and mostly nothing is kept.
    if (!kept().empty())
        for (const auto& [name, png] : names)
            if (std::optional<Picture> taken = takeKept(fileOf(name, png)))
                return slots.set(slot, std::move(*taken), std::move(read));
    slots.setLater(slot, std::move(read));
}

/// Whether the slot holds the picture that was read from the file, and the file is as it was then.
bool holdsFileAsItIs(const ImageSlots& slots, int slot, const std::string& name, bool png) {
    if (!slots[slot]) return false;
    const PictureFile* held = slots.fileOf(slot);
    const std::optional<PictureFile> file = fileOf(name, png);
    return held && file && *file == *held;
}

struct Sheet {
    int picture, form;
    std::string address() const { return fmt::format("UnitS/{}_{}", picture, form); }
    std::string name(const char* kind) const { return fmt::format("img/{}_{}", address(), kind); }
    ImagePtr load(const char* kind) const { return CreateImageByPNG(name(kind), modConst->UNITS_SUPPORT_PNG != 0); }
    std::optional<PictureFile> file(const char* kind) const {
        return fileOf(name(kind), modConst->UNITS_SUPPORT_PNG != 0);
    }
};

/// Leaves the slot to the first of the sheets that reads, when the slot is first asked for, unless a load keeps one
/// of them from the game before.
void placeSheetsLater(ImageSlots& slots, int slot, std::vector<Sheet> sheets, const char* kind) {
    const bool png = modConst->UNITS_SUPPORT_PNG != 0;
    std::vector<std::string> names;
    for (const Sheet& sheet : sheets) names.push_back(sheet.name(kind));
    const auto read = [names, png] {
        Picture sheet;
        for (const std::string& name : names)
            if ((sheet = loadPicture(name, png)).image) break;
        return sheet;
    };
    if (!kept().empty())
        for (const std::string& name : names)
            if (std::optional<Picture> taken = takeKept(fileOf(name, png)))
                return slots.set(slot, std::move(*taken), read);
    slots.setLater(slot, read);
}

/// Whether the sheet's walking picture reads. It is read once for each state of its file.
bool walkingPictureReads(const Sheet& sheet) {
    static std::map<std::string, std::pair<PictureFile, bool>> known;
    const std::optional<PictureFile> file = sheet.file("mov");
    if (file)
        if (const auto found = known.find(file->path); found != known.end() && found->second.first == *file)
            return found->second.second;
    const bool reads = sheet.load("mov") != nullptr;
    if (file) known.insert_or_assign(file->path, std::pair(*file, reads));
    return reads;
}

bool hasOwnPicture(const HistoryActor& general) {
    return general.unitImageId >= HistoryActor::kFirstOwnImage;
}

int formOf(const HistoryActor& general) {
    return general.jobId - general.initialJobId + 1;
}

/// The sheets that may show a general without a skin, best first. The last one is taken on trust.
std::vector<Sheet> candidateSheets(const HistoryActor& general) {
    const int picture = general.unitImageId;
    std::vector<Sheet> sheets;
    if (hasOwnPicture(general)) {
        for (int form = formOf(general); form >= 1; --form) sheets.push_back({picture, form});
        sheets.push_back({picture - HistoryActor::kFirstOwnImage, 1});
    } else {
        for (int form = 1; form <= kJobForms; ++form) sheets.push_back({picture, form});
        sheets.push_back({picture, 1});
    }
    return sheets;
}

/// The classic face files start with the lead general's eight moods.
std::string faceFile(int number) {
    return fmt::format("img/Face/{}.png", number);
}

/// The classic face's file, a bitmap where there is one.
std::string faceName(int number) {
    return fmt::format("img/Face/{}", number);
}

Picture loadFace(int number) {
    if (!modConst->EDITION_BUST_PORTRAITS) {
        const std::string name = faceName(number);
        Picture face = loadPicture(name, false);
        return face.image ? std::move(face) : loadPicture(name, true);
    }
    constexpr int kCutSide = 200, kFaceSide = 120;
    const BustHImg* found = qvData->dicHImg.findIf([number](const BustHImg& row) { return row.face_id == number; });
    const BustHImg& place = found ? *found : qvData->dicHImg[0];
    return {
        History::CreateShrinkImageFile(faceFile(number), place.x, place.y, kCutSide, kCutSide, kFaceSide, kFaceSide),
        std::nullopt};
}

void loadStorySprite(ImageSlots& slots, const HistoryActor& general, int offset, const char* fallback) {
    const int index = general.rImageId;
    if (!slots.isFree(index)) return;
    std::string name = fmt::format("img/Pmapobj/{}", 2 * index + offset);
    const bool png = modConst->PMAPOBJ_SUPPORT_PNG != 0;
    placeLater(slots, index, {{name, png}}, [name, png, fallback, actorId = general.actorId, index] {
        Picture sprite = loadPicture(name, png);
        if (sprite.image) return sprite;
        engine::log::warn("warning use {} actor_id {},index {}", fallback, actorId, index);
        return Picture{CreateGlobalImageFile(fmt::format("MissingDefaults/Pmapobj/{}", fallback)), std::nullopt};
    });
}

}  // namespace

kept_pictures::Holding::Holding() {
    ++holders;
}

kept_pictures::Holding::~Holding() {
    if (--holders == 0) kept().clear();
}

void kept_pictures::release(ImageSlots& slots) {
    if (holders == 0) return slots.clear();
    for (auto& [file, image] : slots.takeFiled()) {
        std::string path = file.path;
        kept().emplace(std::move(path), std::pair(std::move(file), std::move(image)));
    }
}

int History::getBattleActorImageId(int actorId) const {
    const HistoryActor* general = actor(actorId);
    if (!general) return 1;
    const int number = hasOwnPicture(*general) ? formOf(*general) * kSlotsPerOwnForm + general->unitImageId
                                               : (general->unitImageId - 1) * kSlotsPerJobPicture + 1;
    return number >= 0 && number < kUnitSlots ? number : 1;
}

int History::getFaceNumber(int actorId) const {
    const HistoryActor* general = actor(actorId);
    return general ? faceNumber(general->faceId) : -1;
}

void History::LoadBattleActorImage(int actorId) {
    const HistoryActor* general = actor(actorId);
    if (!general) return;
    LoadBattleActorImageEx(unit_mov_images, actorId, "mov");
    LoadBattleActorImageEx(unit_atk_images, actorId, "atk");
    LoadBattleActorImageEx(unit_spc_images, actorId, "spc");
    loadStorySprite(pmapobj_images_a, *general, 1, "Rz.png");
    loadStorySprite(pmapobj_images_b, *general, 2, "Rf.png");
    if (const int face = getFaceNumber(actorId); face_images.isFree(face)) {
        const std::string name = faceName(face);
        const auto read = [face] { return loadFace(face); };
        if (modConst->EDITION_BUST_PORTRAITS)
            face_images.setLater(face, read);
        else
            placeLater(face_images, face, {{name, false}, {name, true}}, read);
    }
    if (modConst->EDITION_BUST_PORTRAITS) LoadBattleActorBustImage(actorId);
}

void History::LoadBattleActorImageEx(ImageSlots& slots, int actorId, const char* kind) {
    const HistoryActor* general = actor(actorId);
    if (!general) return;
    const int first = getBattleActorImageId(actorId);
    const bool own = hasOwnPicture(*general);

    // Each sheet is read when first shown: of the forms that a job may take, a general mostly shows one.
    if (const ActorChangeSkinInfo* skin = findSkin(actorId)) {
        for (int i = 0; i < (own ? 1 : kLoadedJobForms); ++i)
            placeSheetsLater(slots, first + i, {Sheet{skin->skindata_first, skin->skindata_last}}, kind);
    } else if (own) {
        if (slots.isFree(first)) placeSheetsLater(slots, first, candidateSheets(*general), kind);
    } else {
        for (int i = 0; i < kLoadedJobForms; ++i)
            if (slots.isFree(first + i)) placeSheetsLater(slots, first + i, {Sheet{general->unitImageId, i + 1}}, kind);
    }
}

void History::LoadBattleActorBustImage(int actorId) {
    const HistoryActor* general = actor(actorId);
    if (!general) return;
    const int number = general->faceId + 1;
    for (int pose = 0; pose < kBustPoses; ++pose) {
        const int slot = general->faceId * kBustPoses + pose;
        if (bust_images.isFree(slot))
            bust_images.set(slot, CreateImageFile(pose == 0 ? faceFile(number)
                                                            : fmt::format("img/FaceMood/{}_{}.png", number, pose)));
    }
}

void History::removeBattleActorImageEx(ImageSlots& slots, int actorId) {
    if (const HistoryActor* general = actor(actorId))
        slots.remove(getBattleActorImageId(actorId), hasOwnPicture(*general) ? 1 : kJobForms);
}

void History::removeBattleActorRedeImage(ImageSlots& slots, int actorId) {
    if (const HistoryActor* general = actor(actorId); general && general->rImageId != 0)
        slots.remove(general->rImageId);
}

void History::unloadStorySprites() {
    pmapobj_images_a.unload();
    pmapobj_images_b.unload();
}

void History::removeBattleActorHeadImage(ImageSlots& slots, int actorId) {
    slots.remove(getFaceNumber(actorId));
}

void History::removeBattleActorBustImage(ImageSlots& slots, int actorId) {
    if (const HistoryActor* general = actor(actorId)) slots.remove(general->faceId * kBustPoses, kBustPoses);
}

QVImage* History::GetFaceImage(int actorId, bool small) {
    constexpr float kHdFaceScale = 0.25531915f;
    const int number = getFaceNumber(actorId);
    if (face_images.isFree(number)) LoadBattleActorImage(actorId);
    if (!small) return face_images[number];

    if (!modConst->EDITION_BUST_PORTRAITS && small_face_images.isFree(number)) {
        if (modConst->USE_HD_FACE == 0)
            small_face_images.set(number, ::CreateShrinkImageFile(faceFile(number), 2, true));
        if (modConst->USE_HD_FACE == 1)
            small_face_images.set(number, ::CreateShrinkImageFile(faceFile(number), kHdFaceScale, true));
    }
    return small_face_images[number];
}

QVImage* History::GetBustImage(int actorId, int pose) {
    const HistoryActor* general = actor(actorId);
    if (!general) return nullptr;
    const int slot = general->faceId * kBustPoses + pose;
    if (bust_images.isFree(slot)) LoadBattleActorBustImage(actorId);
    return bust_images[slot];
}

std::string History::getFaceImgPath(int actorId, bool) const {
    const HistoryActor* general = actor(actorId);
    return loadMissedFaceImgPath(general ? faceFile(classicFaceNumber(general->faceId)) : "");
}

std::string History::getBattleActorImageAddress(int actorId) {
    const HistoryActor* general = actor(actorId);
    if (!general) return {};
    if (const ActorChangeSkinInfo* skin = findSkin(actorId))
        return Sheet{skin->skindata_first, skin->skindata_last}.address();

    const std::vector<Sheet> sheets = candidateSheets(*general);
    for (const Sheet& sheet : sheets)
        if (walkingPictureReads(sheet)) return sheet.address();
    return sheets.back().address();
}

void unit_sheets::refresh(ImageSlots& slots, int actorId, const char* kind) {
    const HistoryActor* general = history->actor(actorId);
    if (!general) return;
    // The sheets that LoadBattleActorImageEx would read now, slot by slot; for a picture of the general's own, the
    // first candidate that is there.
    const int first = history->getBattleActorImageId(actorId);
    const bool own = hasOwnPicture(*general);
    std::vector<std::pair<int, Sheet>> wanted;
    if (const ActorChangeSkinInfo* skin = history->findSkin(actorId)) {
        for (int i = 0; i < (own ? 1 : kLoadedJobForms); ++i)
            wanted.emplace_back(first + i, Sheet{skin->skindata_first, skin->skindata_last});
    } else if (own) {
        for (const Sheet& sheet : candidateSheets(*general))
            if (sheet.file(kind)) {
                wanted.emplace_back(first, sheet);
                break;
            }
    } else {
        for (int i = 0; i < kLoadedJobForms; ++i) wanted.emplace_back(first + i, Sheet{general->unitImageId, i + 1});
    }
    const bool current = !wanted.empty() && std::ranges::all_of(wanted, [&](const auto& slotAndSheet) {
        return holdsFileAsItIs(slots, slotAndSheet.first, slotAndSheet.second.name(kind),
                               modConst->UNITS_SUPPORT_PNG != 0);
    });
    if (current) return;
    history->removeBattleActorImageEx(slots, actorId);
    history->LoadBattleActorImageEx(slots, actorId, kind);
}

ImagePtr History::CreateShrinkImageFile(const std::string& name, int x, int y, int w, int h, int dw, int dh) {
    return QVImage::CreateShrinkImageByFileName(name, x, y, w, h, dw, dh);
}

void History::releaseMapImages() {
    map_image.reset();
    map_image_b.reset();
    map_image_c.reset();
    map_image_file.reset();
}

namespace {

/// The file of the scene's picture in the folder, as loadMapImage reads it; nothing when it is not a file on the disk.
std::optional<PictureFile> mapPictureFile(const std::string& name) {
    const bool jpeg = modConst->IS_SUPPORT_JPG != 0;
    return PictureFile::of(engine::FileUtils::fullPathForFilename(
        ChessFile::getResourcePath(name + (jpeg ? ".jpg" : ".bmp"), false, kGameResource)));
}

}  // namespace

void History::loadMapImage(const std::string& folder) {
    const std::string name = folder + std::to_string(bg_id);
    std::optional<PictureFile> file = mapPictureFile(name);
    if (map_image && file && file == map_image_file) return;
    map_image = CreateImage(name, modConst->IS_SUPPORT_JPG != 0);
    map_image_file = map_image ? std::move(file) : std::nullopt;
}

const QVImage* History::mapImageFrom(const std::string& folder) const {
    if (!map_image || !map_image_file) return nullptr;
    const std::optional<PictureFile> file = mapPictureFile(folder + std::to_string(bg_id));
    return file == map_image_file ? map_image.get() : nullptr;
}
