// chainfall-sim [--seed N] [--size WxH] LEVEL_FILE SCRIPT_FILE   ('-' reads the script from stdin)
#include <fstream>
#include <iostream>
#include <string>

#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

int usage() {
    std::cerr << "usage: chainfall-sim [--seed N] [--size WxH] LEVEL_FILE SCRIPT_FILE  (SCRIPT_FILE '-' reads stdin)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    int width = 540, height = 960;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            try {
                seed = std::stoull(argv[++i]);
            } catch (...) {
                std::cerr << "chainfall-sim: --seed takes a whole number\n";
                return 2;
            }
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 ||
                height > 8192) {
                std::cerr << "chainfall-sim: --size takes WxH, each 16 to 8192\n";
                return 2;
            }
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return usage();

    tools::SimScript script;
    if (files[1] == "-") {
        script = tools::parseSimScript(std::cin);
    } else {
        std::ifstream in(files[1]);
        if (!in) {
            std::cerr << "chainfall-sim: cannot read " << files[1] << '\n';
            return 2;
        }
        script = tools::parseSimScript(in);
    }
    if (script.error) {
        std::cerr << files[1] << ": " << *script.error << '\n';
        return 2;
    }

    tools::Simulator sim(seed);
    sim.engine().setScreenSize(width, height);
    if (auto problems = sim.load(files[0]); !problems.empty()) {
        for (const auto& p : problems) std::cerr << p << '\n';
        return 2;
    }
    return sim.run(script, std::cout, std::cerr);
}
