#pragma once

#include <string>
#include <string_view>

/// A random version 4 UUID of 36 characters; empty when the system's random source cannot be read.
std::string uuid4_generate();

/// A one-off value of 32 hexadecimal digits, made from the time, a random number and the suffix.
std::string randomStr(std::string_view suffix);
