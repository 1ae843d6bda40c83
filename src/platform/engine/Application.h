#pragma once

namespace engine {

/// The game's side of the engine. The `Runtime` calls it.
class Application {
public:
    virtual ~Application() = default;

    /// Sets up the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    /// The background work has ended; the scenes are still there.
    virtual void applicationWillTerminate() {}
};

}  // namespace engine
