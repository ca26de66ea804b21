// Writes the seed corpus of every fuzz target: OUTDIR/<target>/<seed>.
//   fuzz_seeds OUTDIR

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "fuzz/FuzzTarget.h"

// Exits with 2 on a wrong argument count and 1 on the first seed that cannot be written. The
// results of mkdir are ignored, so a rerun over existing directories carries on. Each mkdir makes
// one level only, so the parent of OUTDIR must exist. Seeds sharing a name within a target share
// one path.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    mkdir(out.c_str(), 0755);
    for (const FuzzTarget& target : FuzzTargets()) {
        std::vector<FuzzSeed> seeds;
        target.seeds(seeds);
        const std::string dir = out + "/" + target.name;
        mkdir(dir.c_str(), 0755);
        for (const FuzzSeed& seed : seeds) {
            const std::string path = dir + "/" + seed.name;
            if (!WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size())) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        std::printf("fuzz_seeds: %s: %zu seeds\n", target.name, seeds.size());
    }
    return 0;
}
