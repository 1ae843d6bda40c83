#pragma once

#include "core/SecretFile.h"
#include "core/Settings.h"
#include "service/Config.h"

namespace service {

/// For the programs that start a service; the service itself uses none of the game's code.
inline Secrets gameSecrets() {
    return {settings::get(settings::kRequestSignSalt), settings::get(settings::kMd5Salt),
            settings::get(settings::kKqMd5Salt),
            [](const std::string& file) { return SecretFile().decryptData(file); }};
}

}  // namespace service
