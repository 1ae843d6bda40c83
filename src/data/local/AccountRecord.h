#pragma once

#include <string>

namespace Json {
class Value;
}

/// The stored account, as the launch checks it.
Json::Value SaveJson(int resultCode, int verCode, const std::string& token, bool isUpFail);
