#pragma once

#include <string>

enum class StatDeviceParamType {
    Platform = 1,
    PackageName = 2,
    VersionName = 3,
    MmChannelId = 4,
    ChannelName = 9,
    UserSource = 11,
};

/// Empty without the Java side.
std::string statGetDeviceParams(StatDeviceParamType type);
