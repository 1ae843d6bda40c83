#pragma once

#include "script/Script.h"
#include "script/format/Archives.h"

/// The base of a command class. The members of `Params` become its own, read from scene files and written to replays
/// as `Params::fields` lists them:
///
///     class ScriptDelaySet : public Command<ScriptCode::DelaySet, params::DelaySet> {
///     public:
///         int HandleScript() override;  // uses `delay`
///     };
template <ScriptCode Code, class Params = params::None>
class Command : public Script, public Params {
public:
    static constexpr ScriptCode kCode = Code;

    /// A class that serves several codes passes the one it stands for.
    explicit Command(ScriptCode commandCode = Code) : Script(commandCode) {}

    bool initPara(DMemoryReader& in) override {
        params::SceneReader scene{in};
        Params::fields(scene);
        if (scene.ok) onDecoded();
        return scene.ok;
    }

    void saveScript(DMemoryWriter* writer) override {
        Script::saveScript(writer);
        params::RecordWriter record(*writer);
        Params::fields(record);
    }

    bool setScript(DMemoryReader* reader) override {
        params::RecordReader record(*reader);
        Params::fields(record);
        return record.ok;
    }

protected:
    /// Converts values that a scene file holds in another form. A replay record holds the converted ones.
    virtual void onDecoded() {}
};
