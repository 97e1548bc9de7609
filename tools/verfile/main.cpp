#include <iostream>

#include "tools/verfile/FolderVersion.h"

// verfile DIR: writes DIR/VerFile, the hot update's list of every file below DIR with its MD5 digest
// and length. Run it on the update folder (for example updates/1.0.0/Android) after copying the
// changed tables and wave files into it; the game server's --updates serves the folder above it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: verfile DIR   (writes DIR/VerFile)\n";
        return 2;
    }
    auto written = verfile::writeFolderVersion(argv[1]);
    if (!written) {
        std::cerr << "verfile: " << written.error() << "\n";
        return 1;
    }
    std::cout << "verfile: " << written.value() << " file(s) listed in " << argv[1] << "/VerFile\n";
    return 0;
}
