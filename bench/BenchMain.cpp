// The main of every benchmark: shipped files (levels, the font) are read from the source folder,
// wherever the build folder is.
#include <benchmark/benchmark.h>

#include "engine/DataFolder.h"

int main(int argc, char** argv) {
    engine::useShippedFilesFrom(CHAINFALL_SOURCE_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
