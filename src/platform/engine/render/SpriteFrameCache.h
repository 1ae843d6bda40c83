#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/render/SpriteFrame.h"

namespace engine {

/// Frames by name. A sheet is a property list: "frames" maps each name to "frame" ("{{x,y},{w,h}}") and
/// optionally "offset", "sourceSize" and "rotated"; "metadata"/"textureFileName" names the picture beside it
/// (by default the sheet's own name with ".png").
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// False, and logged, when the sheet or its picture is missing.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = {});
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const { return sheets_.contains(plist); }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

private:
    std::map<std::string, Ref<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace engine
