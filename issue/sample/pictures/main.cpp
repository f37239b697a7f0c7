// Paints the sample issue's pictures into the folder given: zq49_sample_pictures FOLDER [FILE...]
#include "issue/sample/pictures/sample_pictures.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zq49_sample_pictures FOLDER [FILE...]\n";
        return 2;
    }
    try {
        const std::vector<std::string_view> names(argv + 2, argv + argc);
        zq::pictures::write_generated_files(argv[1], names);
    } catch (const std::exception& e) {
        std::cerr << "zq49_sample_pictures: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
