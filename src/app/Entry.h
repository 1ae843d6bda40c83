#pragma once

namespace engine {
class Application;
}

/// Creates the application object, which lives for the rest of the run. The host's start-up calls it.
engine::Application& MyMainAndroid();

/// Creates the application object, runs it in a window and gives the exit status.
int MyMain();
