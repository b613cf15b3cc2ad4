// vek-soundgen: writes the default event sounds into the folder it is given.
#include <cstdio>

#include "repeater/sound/DefaultSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <sounds folder>\n", argv[0]);
        return 2;
    }
    if (!vek::WriteDefaultSounds(argv[1])) {
        std::fprintf(stderr, "%s: cannot write the sounds into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
