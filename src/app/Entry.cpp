/*
 * Gives the host its application object, and lets MyMain run the same object in a window.
 */
#include "app/Entry.h"

#include <cstdlib>

#include "app/ChessApplication.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/base/Immortal.h"

engine::Application& MyMainAndroid() {
    return engine::immortal<ChessApplication>();
}

int MyMain() {
    engine::Runtime runtime({.headless = false, .title = "QVGE3"});
    // When the start fails, the main loop is never entered.
    return runtime.start(MyMainAndroid()) ? runtime.run() : EXIT_FAILURE;
}
