// datakit DIRECTORY: writes the game's data set into DIRECTORY.
#include <cstdio>

#include "tools/datakit/datakit.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datakit DIRECTORY\n");
        return 2;
    }
    return datakit::Build_Data_Set(argv[1]) ? 0 : 1;
}
