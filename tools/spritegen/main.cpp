// Build-time sprite generator.
//   spritegen ART_DIR OUT_DIR                   every source under ART_DIR to OUT_DIR
//   spritegen ART_DIR --sheet OUT.png ZOOM NAME... a contact sheet of the named sprites
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/spritegen/ContactSheet.h"
#include "tools/spritegen/PngFile.h"
#include "tools/spritegen/SpriteTree.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 5 && args[1] == "--sheet") {
            const spritegen::SpriteTree tree(args[0]);
            const std::vector<std::string> names(args.begin() + 4, args.end());
            spritegen::writePng(spritegen::contactSheet(tree, names, std::stoi(args[3]), 1600), args[2]);
            return EXIT_SUCCESS;
        }
        if (args.size() == 2) {
            const int broken = spritegen::generateAll(spritegen::SpriteTree(args[0]), args[1], std::cerr);
            return broken == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
        }
    } catch (const std::exception& e) {
        std::cerr << "spritegen: " << e.what() << "\n";
        return EXIT_FAILURE;
    }
    std::cerr << "usage: spritegen ART_DIR OUT_DIR | spritegen ART_DIR --sheet OUT.png ZOOM NAME...\n";
    return EXIT_FAILURE;
}
