/*
 * Builds repeatable benchmark data in memory: code page 437 prose, PCX pictures and four-channel
 * modules. The generators take a random engine, a seed or a variant, so the same arguments give
 * the same bytes from run to run, and a change in the number or order of random draws alters what
 * follows it. The single-item functions call a generator once. The large pictures and modules go
 * through pieces_up_to, which numbers the pieces so that each can differ and cuts the last at the
 * requested size; the large text is one long run of prose, cut the same way.
 */
#include "bench/dcl/sample_inputs.h"

#include "data/codepage.h"

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <string_view>

namespace zq::bench {
namespace {

// Kept in UTF-8 and converted only when appended. A word is picked by a random number modulo the
// array's size, so adding, removing or reordering entries changes the generated texts.
constexpr std::array<std::string_view, 48> words = {
    "és",      "hogy",     "nem",        "egy",    "az",      "a",      "is",        "meg",
    "már",     "csak",     "még",        "volt",   "lesz",    "van",    "program",   "játék",
    "zene",    "képernyő", "számítógép", "olvasó", "lemez",   "újság",  "rovat",     "szerkesztő",
    "levél",   "kérdés",   "válasz",     "gép",    "memória", "egér",   "billentyű", "hangkártya",
    "grafika", "szöveg",   "kép",        "vége",   "első",    "utolsó", "között",    "minden",
    "mindig",  "soha",     "szép",       "jó",     "gyors",   "lassú",  "új",        "régi",
};

// Malformed UTF-8 ends the conversion and drops the rest of the string; a character that the code
// page lacks becomes a question mark. Each decoded character adds exactly one byte to `out`.
void append_utf8_as_cp437(Bytes& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = decode_utf8(utf8, i);
        if (!c) break;
        // Code page 437 has ö and ü but not their long forms.
        const char32_t plain = *c == U'ő' ? U'ö' : *c == U'ű' ? U'ü' : *c;
        out.push_back(encode_char(plain, CodePage::Cp437).value_or('?'));
    }
}

// Prose of at least `size` bytes, the words drawn by `random`.
Bytes prose(std::size_t size, std::mt19937& random) {
    // The size is tested only between words, so the result can run past `size` by a word and its
    // punctuation or line breaks. Callers that need an exact length cut it themselves.
    Bytes text;
    std::size_t line_length = 0;
    bool sentence_start = true;
    while (text.size() < size) {
        // The engine's raw output is reduced with a modulo, because the standard fixes mt19937's
        // sequence but leaves the results of its distributions to the library.
        std::string word(words[random() % words.size()]);
        // Only words that begin with an ASCII letter are capitalised; one such as "és" begins with
        // a UTF-8 lead byte and stays in lower case.
        if (sentence_start && word[0] >= 'a' && word[0] <= 'z')
            word[0] = static_cast<char>(word[0] - 32);
        // Lengths are counted in UTF-8 bytes, where an accented letter counts twice, and
        // punctuation isn't counted. "képernyő" adds 10 to line_length but only 8 bytes to the
        // text.
        if (line_length + word.size() + 1 > 72) {
            text.push_back('\r');
            text.push_back('\n');
            line_length = 0;
        } else if (line_length > 0) {
            text.push_back(' ');
            ++line_length;
        }
        append_utf8_as_cp437(text, word);
        line_length += word.size();
        sentence_start = random() % 9 == 0;
        if (sentence_start) {
            text.push_back(random() % 4 == 0 ? '!' : '.');
            if (random() % 6 == 0) {
                text.insert(text.end(), {'\r', '\n', '\r', '\n'});
                line_length = 0;
            }
        } else if (random() % 11 == 0) {
            text.push_back(',');
        }
    }
    return text;
}

// A picture in the shape of pcx_picture's, its sun and noise set by the arguments.
Bytes pcx_picture(std::uint32_t seed, double sun_x, double sun_y) {
    constexpr int width = 640;
    constexpr int height = 480;
    Bytes file(128, 0);
    // The last four bytes are width - 1 and height - 1, low byte first: 0x027F is 639 and 0x01DF
    // is 479. They, and the line length below, must change together with the two constants.
    const std::array<std::uint8_t, 12> start = {0x0A, 5, 1, 8, 0, 0, 0, 0, 0x7F, 0x02, 0xDF, 0x01};
    std::copy(start.begin(), start.end(), file.begin());
    file[12] = 0x80, file[13] = 0x02, file[14] = 0xE0, file[15] = 0x01; // 640, 480 dpi fields
    file[65] = 1;                                                       // planes
    file[66] = 0x80, file[67] = 0x02;                                   // bytes per line
    file[68] = 1;                                                       // colour palette

    // A sky gradient in bands, a sun, hills with a dithered shade, and a noisy foreground strip.
    std::mt19937 random(seed);
    std::array<std::uint8_t, width> row{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - sun_x;
            const double dy = y - sun_y;
            const double ridge = 300 + 35 * std::sin(x * 0.013) + 20 * std::sin(x * 0.041 + 1.0);
            std::uint8_t colour;
            // The sun is tested first, so it covers sky and hills alike. The noise is drawn only
            // for pixels that reach the last branch, so moving the sun over that strip would shift
            // the random sequence.
            if (dx * dx + dy * dy < 60.0 * 60.0)
                colour = 200;
            else if (y < ridge)
                colour = static_cast<std::uint8_t>(16 + y / 12);
            else if (y < 420)
                colour = static_cast<std::uint8_t>(96 + ((x + y) & 1) + (y - 300) / 20);
            else
                colour = static_cast<std::uint8_t>(160 + random() % 8);
            row[static_cast<std::size_t>(x)] = colour;
        }
        // Runs stay within one row and hold at most 63 pixels, as the count has six bits. A plain
        // sky row of 640 equal pixels becomes ten runs of 63 and one of 10, 22 bytes in all, while
        // the dithered hills have no equal neighbours and take a byte per pixel.
        for (int x = 0; x < width;) {
            int run = 1;
            while (x + run < width && run < 63 && row[x + run] == row[x]) ++run;
            // A byte from 0xC0 up would be read as a count, so even a single pixel of such a
            // colour needs one. Here that is the sun's 200 (0xC8): alone, it is written as 0xC1
            // 0xC8.
            if (run > 1 || row[x] >= 0xC0) file.push_back(static_cast<std::uint8_t>(0xC0 | run));
            file.push_back(row[x]);
            x += run;
        }
    }
    // The marker byte comes directly before the 768 palette bytes that end the file. The mask
    // leaves multiples of 4, so reducing them to the DAC's 0 to 63 loses nothing: entry 200 has
    // red 3000 & 0xFC = 184.
    file.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            file.push_back(static_cast<std::uint8_t>((i * (c + 3) * 5) & 0xFC));
    return file;
}

// A module in the shape of module_file's; `variant` moves its notes, waves and noise.
Bytes module_file(int variant) {
    constexpr int sample_count = 8;
    constexpr int patterns = 12;
    const std::string_view title = "zq bench tune";
    Bytes file(title.begin(), title.end());
    file.resize(20, 0);
    // Lengths in 16-bit words, stored high byte first in the sample headers and doubled when the
    // waves are written. The longest possible is 4096 + 23999 = 28095, which fits the two bytes.
    std::array<int, sample_count> sample_words = {2048, 1024, 4096, 512, 3000, 1500, 800, 2500};
    // Longer waves in later variants, so that most of a collection is samples, as in real ones.
    for (auto& length : sample_words) length += variant * 997 % 24000;
    for (int s = 0; s < 31; ++s) {
        Bytes info(30, 0);
        const std::string name = "sample " + std::to_string(s + 1);
        std::copy(name.begin(), name.end(), info.begin());
        if (s < sample_count) {
            const int length = sample_words[static_cast<std::size_t>(s)];
            info[22] = static_cast<std::uint8_t>(length >> 8),
            info[23] = static_cast<std::uint8_t>(length);
            info[25] = 64;
        }
        file.insert(file.end(), info.begin(), info.end());
    }
    file.push_back(static_cast<std::uint8_t>(patterns * 2));
    file.push_back(127);
    // The table has 128 entries whatever the song's length. As 5 and 12 share no factor, the order
    // 0, 5, 10, 3, 8, 1 ... reaches all 12 patterns before it repeats.
    for (int p = 0; p < 128; ++p)
        file.push_back(static_cast<std::uint8_t>(p < patterns * 2 ? (p * 5) % patterns : 0));
    file.insert(file.end(), {'M', '.', 'K', '.'});

    constexpr std::array<int, 12> periods = {856, 808, 762, 720, 678, 640,
                                             604, 570, 538, 508, 480, 453};
    std::mt19937 random(static_cast<std::uint32_t>(4 + variant));
    for (int p = 0; p < patterns; ++p)
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < 4; ++channel) {
                // Channels 0 and 1 follow a fixed rhythm and draw no random number; the other two
                // draw one per row and sound on about a third of the rows.
                const bool beat = channel == 0   ? row % 4 == 0
                                  : channel == 1 ? row % 8 == 4
                                                 : random() % 3 == 0;
                if (!beat) {
                    file.insert(file.end(), {0, 0, 0, 0});
                    continue;
                }
                const int sample = 1 + (channel * 2 + p % 2 + variant) % sample_count;
                const int period =
                    periods[static_cast<std::size_t>((row / 4 + p + channel * 3) % 12)] >>
                    (channel % 2);
                const int effect = row % 16 == 0 ? 0xC30 : 0;
                // A cell is four bytes, with the sample number split around the period. Sample 1,
                // period 856 (0x358) and effect 0xC30 give 03 58 1C 30.
                file.push_back(static_cast<std::uint8_t>((sample & 0xF0) | (period >> 8)));
                file.push_back(static_cast<std::uint8_t>(period));
                file.push_back(static_cast<std::uint8_t>(((sample & 0x0F) << 4) | (effect >> 8)));
                file.push_back(static_cast<std::uint8_t>(effect));
            }

    // Waves: sine, square, saw, decaying noise (a drum), and mixes of them.
    for (int s = 0; s < sample_count; ++s) {
        const int bytes = sample_words[static_cast<std::size_t>(s)] * 2;
        const double cycle = 16.0 + 12.0 * s + variant % 7;
        for (int i = 0; i < bytes; ++i) {
            const double phase = std::fmod(i / cycle, 1.0);
            const double decay = std::exp(-i / (bytes * 0.4));
            double value;
            switch (s % 4) {
            case 0:
                value = std::sin(phase * 2 * M_PI);
                break;
            case 1:
                value = phase < 0.5 ? 0.8 : -0.8;
                break;
            case 2:
                value = 2 * phase - 1;
                break;
            default:
                value = (static_cast<int>(random() % 256) - 128) / 128.0 * decay;
                break;
            }
            // The wave lies within -1 to 1 and the envelope never exceeds 1, so the rounded value
            // stays within -100 to 100 and fits a signed byte.
            file.push_back(static_cast<std::uint8_t>(
                static_cast<std::int8_t>(std::lround(value * 100 * (0.5 + 0.5 * decay)))));
        }
    }
    return file;
}

// Pieces made by `piece(0)`, `piece(1)`, ... one after another until `size` bytes, cut there.
template <class Piece>
Bytes pieces_up_to(std::size_t size, Piece piece) {
    // `piece` must return at least one byte, or the loop never ends. A size of 0 makes no piece at
    // all.
    Bytes bytes;
    bytes.reserve(size);
    for (int index = 0; bytes.size() < size; ++index) {
        const Bytes next = piece(index);
        bytes.insert(bytes.end(), next.begin(), next.end());
    }
    bytes.resize(size);
    return bytes;
}

} // namespace

Bytes article_text() {
    std::mt19937 random(1994);
    Bytes text = prose(30000, random);
    text.push_back(0x1A);
    return text;
}

Bytes pcx_picture() {
    return pcx_picture(640, 480.0, 110.0);
}

Bytes module_file() {
    return module_file(0);
}

Bytes large_text(std::size_t size) {
    std::mt19937 random(18);
    Bytes text = prose(size, random);
    text.resize(size);
    return text;
}

Bytes large_pcx(std::size_t size) {
    return pieces_up_to(size, [](int index) {
        // The offsets keep the sun, 60 pixels in radius, inside the picture: its centre stays
        // within 80 to 559 across and 60 to 239 down.
        return pcx_picture(static_cast<std::uint32_t>(640 + index), 80.0 + index * 37 % 480,
                           60.0 + index * 23 % 180);
    });
}

Bytes large_module(std::size_t size) {
    return pieces_up_to(size, [](int index) { return module_file(index); });
}

} // namespace zq::bench
