#pragma once
// The sample issue's two songs as the build writes them, composed once for all tests.
#include "tests/sample_music/mod_reader.h"

#include <string>
#include <vector>

namespace zq::test {

struct SampleSong {
    std::string name;
    std::vector<std::uint8_t> bytes;
    ReadModule module;
};

const SampleSong& intro_song();
const SampleSong& main_song();

} // namespace zq::test
