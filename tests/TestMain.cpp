// The main of every test program: shipped files (settings, levels, the font) are read from the
// source folder, wherever the build folder is.
#include <gtest/gtest.h>

#include "engine/DataFolder.h"

int main(int argc, char** argv) {
    engine::useShippedFilesFrom(CHAINFALL_SOURCE_DIR);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
