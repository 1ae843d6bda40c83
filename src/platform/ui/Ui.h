#pragma once

// Everything that a package screen needs.
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Package.h"
