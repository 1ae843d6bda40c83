#pragma once

#include <json/value.h>

#include <string>

/// The difficulty that the player chose for each stage, kept in "_diff" in the writable folder: Base64 of the records'
/// compact JSON, ";" and a salted digest over the JSON and the game package, so that an edited file, or one of another
/// package, counts as no records at all.
namespace challenge::difficulty_file {

std::string path();

/// Null for a damaged or foreign file; `kept` when there is no file or it is empty.
Json::Value floadDifficult(const Json::Value& kept);
/// False when the file could not be written; the old one then stays whole.
bool fwriteDifficult(const Json::Value& records);

/// The digest that guards the JSON text.
std::string digestOf(const std::string& json);

}  // namespace challenge::difficulty_file
