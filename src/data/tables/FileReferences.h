#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

/// The files that the values of a table name, said once: the bake stops on a value whose file the sample lacks, and the
/// hall refuses a module's version whose package lacks it, where the game would show a default in its place or play
/// nothing.
namespace tables {

struct FileReference {
    /// "dic_item.image_id": the field whose value, or each entry of whose text such as "3,15,40", names a file
    std::string_view from;
    /// The file's name below the folders where the game looks for it (`kGameFileFolders`, `kSharedFileFolders`);
    /// none for a value that is no number where the name is made of one.
    std::optional<std::string> (*nameOf)(std::string_view value);
    /// Whether a value names no file on purpose; null where every value names one.
    bool (*namesNoFile)(std::string_view value) = nullptr;
};

/// Where the game's search paths find a file that a table names: below the game's own folder, below the shared one
/// ("globalres"), or at the root of the resources.
inline constexpr std::string_view kGameFileFolders[] = {"", "img/", "img/newgift/", "img/PopGift/"};
inline constexpr std::string_view kSharedFileFolders[] = {"", "general_ui/", "GameHall/", "BigMap_gostir/"};

namespace table_files {

inline std::optional<long long> numberOf(std::string_view value) {
    long long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return number;
}

/// The value as it stands, between a folder and a suffix.
template <const char* kFolder, const char* kSuffix>
std::optional<std::string> asWritten(std::string_view value) {
    return std::string(kFolder) + std::string(value) + kSuffix;
}

inline constexpr char kNoSuffix[] = "", kPng[] = ".png";
inline constexpr char kItems[] = "img/Items/", kSpecialItems[] = "SpecialItem/", kSkills[] = "img/Skill/",
                      kSkillActs[] = "img/Skill_act/", kHitAreas[] = "img/HitArea/", kEffectAreas[] = "img/EffectArea/",
                      kEffects[] = "img/Seid/", kArrays[] = "img/array/", kTimes[] = "img/time/", kSounds[] = "Sounds/",
                      kCodexBacks[] = "img/tujian/";

/// The face of general 1 is the first file; the others follow the seven of the story's own faces.
inline std::optional<std::string> faceOf(std::string_view value) {
    const auto face = numberOf(value);
    if (!face) return std::nullopt;
    return "img/Face/" + std::to_string(*face == 1 ? 1 : *face + 7) + ".png";
}

/// A general's figure on the story's stage is the even picture of its pair.
inline std::optional<std::string> figureOf(std::string_view value) {
    const auto figure = numberOf(value);
    if (!figure) return std::nullopt;
    return "img/Pmapobj/" + std::to_string(2 * *figure) + ".bmp";
}

inline std::optional<std::string> unitOf(std::string_view value) {
    const auto job = numberOf(value);
    if (!job) return std::nullopt;
    return "img/UnitS/" + std::to_string(*job) + "_1_mov.bmp";
}

/// A strategy's sound from 100 on is "Se_m_" and its number past 100, in two digits at least; below 100 it has none.
inline constexpr long long kFirstSkillSound = 100;
inline std::optional<std::string> skillSoundOf(std::string_view value) {
    const auto sound = numberOf(value);
    if (!sound) return std::nullopt;
    const long long past = *sound - kFirstSkillSound;
    return "Sounds/Se_m_" + std::string(past < 10 ? "0" : "") + std::to_string(past) + ".wav";
}
inline bool isNoSkillSound(std::string_view value) {
    const auto sound = numberOf(value);
    return sound && *sound < kFirstSkillSound;
}

}  // namespace table_files

inline constexpr FileReference kFileReferences[] = {
    {"dic_hero.face_id", table_files::faceOf},
    {"dic_hero.rimg_id", table_files::figureOf},
    {"dic_job.imgid", table_files::unitOf},
    {"dic_item.image_id", table_files::asWritten<table_files::kItems, table_files::kPng>},
    {"dic_specialItem.imgid", table_files::asWritten<table_files::kSpecialItems, table_files::kPng>},
    {"dic_skill.imgid", table_files::asWritten<table_files::kSkills, table_files::kPng>},
    {"dic_skill_act.imageid", table_files::asWritten<table_files::kSkillActs, table_files::kPng>},
    {"dic_skill_act.soundid", table_files::skillSoundOf, table_files::isNoSkillSound},
    {"dic_atk_se.atk_id", table_files::asWritten<table_files::kHitAreas, table_files::kPng>},
    {"dic_mp_se.atk_id", table_files::asWritten<table_files::kEffectAreas, table_files::kPng>},
    {"dic_seid.imgid", table_files::asWritten<table_files::kEffects, table_files::kPng>},
    {"dic_array.imgid", table_files::asWritten<table_files::kArrays, table_files::kPng>},
    {"dic_time.imgid", table_files::asWritten<table_files::kTimes, table_files::kPng>},
    {"dic_sounds.addr", table_files::asWritten<table_files::kSounds, table_files::kNoSuffix>},
    {"dic_tujian_class.bg", table_files::asWritten<table_files::kCodexBacks, table_files::kNoSuffix>},
};

}  // namespace tables
