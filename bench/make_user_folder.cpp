// Writes a returning user's data folder (user_folder.h) for the editor program
// itself: make_user_folder DIR. Exit status 0 when every file was written.
#include <cstdio>

#include "user_folder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_user_folder DIR\n");
        return 2;
    }
    return velmoray::MakeUserFolder(argv[1]) ? 0 : 1;
}
