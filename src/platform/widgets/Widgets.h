#pragma once

// Everything that a layout screen needs.
#include "platform/widgets/Button.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/LoadingBar.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/scroll/ListView.h"
