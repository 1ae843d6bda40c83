/*
 * A test fixture that points the engine's file lookups at temporary folders and the global data
 * pointers at its own members for the length of a test.
 */
#pragma once

#include <gtest/gtest.h>

#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "platform/engine/system/FileUtils.h"
#include "support/Paths.h"

/// The global records with no table loaded, over empty resource and writable folders.
class BareGame : public testing::Test {
protected:
    BareGame() {
        engine::FileUtils::setResourceRoot(resources.path());
        engine::FileUtils::addSearchPath("GameResources");
        engine::FileUtils::setWritablePath(writable.path());
        qvData = &data;
        modConst = &constants;
        funConst = &features;
        gameHallConst = &hall;
    }

    // The members die after this body runs, so the globals are cleared while their targets still
    // exist.
    ~BareGame() override {
        qvData = nullptr;
        modConst = nullptr;
        funConst = nullptr;
        gameHallConst = nullptr;
    }

    // Cached lookups are dropped after the write, so a test can add a file midway.
    void resource(const std::string& name, std::string_view content) {
        resources.write("GameResources/" + name, content);
        engine::FileUtils::purgeCachedEntries();
    }

    support::TempDir resources, writable;
    ChessData data;
    ModConst constants;
    FunctionConst features;
    GameHallConst hall;
};
