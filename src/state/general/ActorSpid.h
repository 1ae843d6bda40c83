#pragma once

#include <cstdint>
#include <string>

/// Where a general has a special skill from.
enum class SpidSource : int32_t {
    Own = 1,  ///< its row of the general table
    Job = 2,
    Suit = 3,
    Skin = 4,
    Equipment = 5,
    UsedItem = 6,
    Learned = 7,
    Replacement = 8,
};

/// One special skill (spid) that a general holds.
struct ActorSpid {
    ActorSpid(int spid, SpidSource source);

    int getTexture() const;
    std::string getName() const;
    std::string getInfo() const;
    bool isDisplay() const { return display; }

    int32_t spid;  ///< row of the special-skill table + 1
    SpidSource source;
    bool display;
};
