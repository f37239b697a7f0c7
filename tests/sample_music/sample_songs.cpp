/*
 * Composes each of the two songs on first use, writes it to bytes and reads those back, so that
 * tests can check both forms. The results live in function-local statics and are shared by later
 * calls.
 */
#include "tests/sample_music/sample_songs.h"

#include "issue/sample/music/songs.h"

#include <stdexcept>

namespace zq::test {
namespace {

SampleSong make_song(std::string name, const Module& module) {
    std::vector<std::uint8_t> bytes = write_module(module);
    auto read = read_module(bytes);
    // The name is still needed for this message, so it may be moved only afterwards.
    if (!read) throw std::runtime_error(name + " is shorter than a module header");
    return SampleSong{std::move(name), std::move(bytes), std::move(*read)};
}

} // namespace

const SampleSong& intro_song() {
    static const SampleSong song = make_song("intro", compose_intro_song());
    return song;
}

const SampleSong& main_song() {
    static const SampleSong song = make_song("main", compose_main_song());
    return song;
}

} // namespace zq::test
