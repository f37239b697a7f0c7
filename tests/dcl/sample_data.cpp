/*
 * Makes the inputs shared by the encoder and decoder tests. Everything is generated from fixed
 * seeds or plain arithmetic, so a given call returns the same bytes in each run and expected sizes
 * can be written into tests. The generators differ in what they offer a compressor: noise, text,
 * repeats of two bytes only, and long runs. The damaged streams pair broken input with the error
 * it must cause, some of them made by spoiling a stream fresh from implode.
 */
#include "tests/dcl/sample_data.h"

#include "dcl/implode.h"

#include <array>
#include <random>
#include <string_view>

namespace zq::dcl::test {

Bytes reference_stream() {
    return {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};
}

Bytes reference_text() {
    const std::string_view text = "AIAIAIAIAIAIA";
    return {text.begin(), text.end()};
}

Bytes random_bytes(std::size_t size, std::uint32_t seed) {
    // The C++ standard fixes this generator's output, unlike that of its distributions, so raw
    // values with a cast or a remainder stay the same across libraries.
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

Bytes prose(std::size_t size) {
    // Syllables with CP437's accented letters: a0 á, 82 é, a1 í, a2 ó, 94 ö, a3 ú, 81 ü.
    static constexpr std::array<std::string_view, 16> syllables = {
        "meg",   "sz\x82", "k\x94",  "nyv",   "a",  "ol",    "vas", "\xa0s",
        "t\xa2", "ren",    "gy\x81", "j\xa3", "ho", "z\xa1", "les", "el",
    };
    std::mt19937 random(49);
    Bytes bytes;
    std::size_t column = 0;
    while (bytes.size() < size) {
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i)
            for (char c : syllables[random() % syllables.size()])
                bytes.push_back(static_cast<std::uint8_t>(c));
        // A rough width of 3 per syllable, separators left out: a line breaks once it holds 22 or
        // more syllables.
        column += static_cast<std::size_t>(count) * 3;
        if (column > 64) {
            bytes.push_back('\r');
            bytes.push_back('\n');
            column = 0;
        } else {
            bytes.push_back(random() % 9 == 0 ? ',' : ' ');
        }
    }
    // The last word may overshoot. As the size has no part in the choices above, a shorter text is
    // a prefix of a longer one.
    bytes.resize(size);
    return bytes;
}

Bytes only_pairs_repeat() {
    // A de Bruijn sequence of order 3 over 8 letters, built from the Lyndon words.
    constexpr int letters = 8;
    constexpr int order = 3;
    Bytes sequence;
    // Positions count from 1; word[0] stays 0 and gives the first letter its starting value.
    std::array<int, order + 1> word{};
    // Fills position t, where p is the period of the letters so far. The lambda receives itself as
    // an argument, as it cannot call itself by name.
    auto extend = [&](auto& self, int t, int p) -> void {
        if (t > order) {
            // Only periods dividing 3 are written, once each: aaa adds a single "a", aab adds all
            // three letters. That makes 8 + 168 * 3 = 512 bytes.
            if (order % p == 0)
                for (int i = 1; i <= p; ++i)
                    sequence.push_back(static_cast<std::uint8_t>('a' + word[i]));
            return;
        }
        word[t] = word[t - p];
        // Repeating the period comes first and larger letters follow in rising order. This keeps
        // the words sorted, which the joined sequence needs for its triples to be distinct.
        self(self, t + 1, p);
        for (int letter = word[t - p] + 1; letter < letters; ++letter) {
            word[t] = letter;
            self(self, t + 1, t);
        }
    };
    extend(extend, 1, 1);
    return sequence;
}

Bytes long_runs(std::size_t size) {
    Bytes bytes;
    std::uint8_t value = 0x20;
    while (bytes.size() < size) {
        // Runs last 1500 to 2199 bytes, well past the longest copy of 518, and vary in length:
        // 1500 first, then 1500 + 1500 % 700 = 1600.
        bytes.insert(bytes.end(), 1500 + bytes.size() % 700, value);
        // Wraps modulo 256, so 0x20 is followed by 0xe3. The next value always differs from the
        // last, so neighbouring runs never merge.
        value = static_cast<std::uint8_t>(value * 7 + 3);
    }
    bytes.resize(size);
    return bytes;
}

std::vector<DamagedStream> damaged_streams() {
    Bytes truncated = implode(prose(3000), {.mode = LiteralMode::Ascii, .dictionary = 4096});
    truncated.pop_back(); // the end code always reaches into the last byte
    Bytes bad_mode = implode(prose(100), {.mode = LiteralMode::Binary, .dictionary = 2048});
    // Valid modes are 0 and 1. Only this byte changes, so the dictionary byte cannot be what
    // causes the error.
    bad_mode[0] = 2;
    Bytes bad_dictionary = implode(prose(100), {.mode = LiteralMode::Binary, .dictionary = 2048});
    // One above 6, the shift for the largest dictionary of 4096 bytes; the sample with 3 covers
    // the other side of the range.
    bad_dictionary[1] = 7;
    return {
        {"BadLiteralMode", bad_mode, ExplodeError::BadLiteralMode},
        {"BadDictionary", bad_dictionary, ExplodeError::BadDictionary},
        {"DictionaryBelowRange", {0x01, 0x03, 0xff, 0xff}, ExplodeError::BadDictionary},
        // A copy of length 3 from 1 byte back as the first symbol.
        {"CopyBeforeAnyOutput", {0x00, 0x04, 0x1f, 0x00}, ExplodeError::DistanceTooFar},
        // The literal 'A', then a length-2 copy from 2 bytes back.
        {"CopyOneBytePastTheStart", {0x00, 0x04, 0x82, 0xf6, 0x00}, ExplodeError::DistanceTooFar},
        {"Truncated", truncated, ExplodeError::InputEnded},
        {"Empty", {}, ExplodeError::InputEnded},
        {"HeaderOnly", {0x00, 0x06}, ExplodeError::InputEnded},
    };
}

} // namespace zq::dcl::test
