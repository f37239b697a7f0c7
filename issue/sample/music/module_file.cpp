/*
 * Checks a Module and lays it out as the bytes of a ProTracker file. The put helpers append to one
 * growing vector, so the order of calls in write_module is the file layout: title, instrument
 * headers, order list, tag, patterns, then sample data. Some checks happen only while a text or
 * cell is being written; the exception then discards the unfinished vector, and the caller never
 * receives a partial file.
 */
#include "issue/sample/music/module_file.h"

#include <algorithm>
#include <stdexcept>

namespace zq {
namespace {

constexpr std::size_t title_size = 20;
constexpr std::size_t instrument_name_size = 22;
// The header stores the length as a 16-bit count of words, which caps a sample at 131070 bytes.
constexpr std::size_t max_sample_bytes = 2 * 0xFFFF;
constexpr std::uint16_t max_period = 0xFFF;

// High byte first, as the format requires. Bits above the low 16 are dropped, so callers must pass
// values already known to fit.
void put_u16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Pads with zero bytes to the fixed field width. Text that fills the field exactly gets no
// terminator.
void put_text(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size,
              const char* what) {
    if (text.size() > size) throw std::invalid_argument(std::string(what) + " is too long");
    for (const char c : text) {
        // Bytes of 0x80 and up are refused whether char is signed or not: they are either negative
        // or above 0x7E.
        if (c < 0x20 || c > 0x7E)
            throw std::invalid_argument(std::string(what) + " must be printable ASCII");
        out.push_back(static_cast<std::uint8_t>(c));
    }
    out.insert(out.end(), size - text.size(), 0);
}

void check_instrument(const Instrument& instrument) {
    const auto fail = [&](const char* why) {
        throw std::invalid_argument("instrument \"" + instrument.name + "\": " + why);
    };
    const std::size_t size = instrument.data.size();
    if (size % 2 != 0 || instrument.loop_start % 2 != 0 || instrument.loop_length % 2 != 0)
        fail("sizes and loop points must be whole words");
    if (size > max_sample_bytes) fail("sample is too long");
    if (instrument.volume < 0 || instrument.volume > 64) fail("volume must be 0 to 64");
    if (instrument.finetune < -8 || instrument.finetune > 7) fail("finetune must be -8 to 7");
    // A length of one word is what put_instrument writes for a one-shot sample, so a real loop of
    // two bytes could not be told apart from it.
    if (instrument.loop_length == 2) fail("a loop of one word means no loop; use 0");
    if (instrument.loop_length != 0 && instrument.loop_start + instrument.loop_length > size)
        fail("loop runs past the sample's end");
    // After a one-shot sample ends, ProTracker-style playback keeps looping its first word; zeros
    // there make that silent. Empty samples pass.
    if (size >= 2 && (instrument.data[0] != 0 || instrument.data[1] != 0))
        fail("the first two bytes must be zero");
}

void put_instrument(std::vector<std::uint8_t>& out, const Instrument& instrument) {
    put_text(out, instrument.name, instrument_name_size, "instrument name");
    put_u16(out, instrument.data.size() / 2);
    // Keeps the signed value as a four-bit two's complement number: -1 becomes 0xF and -8 becomes
    // 0x8.
    out.push_back(static_cast<std::uint8_t>(instrument.finetune & 0x0F));
    out.push_back(static_cast<std::uint8_t>(instrument.volume));
    if (instrument.loop_length == 0) {
        put_u16(out, 0);
        put_u16(out, 1);
    } else {
        put_u16(out, instrument.loop_start / 2);
        put_u16(out, instrument.loop_length / 2);
    }
}

void put_cell(std::vector<std::uint8_t>& out, const Cell& cell, std::size_t instruments) {
    if (cell.instrument > instruments)
        throw std::invalid_argument("a note names an instrument the module lacks");
    if (cell.period > max_period || cell.effect > 0xF)
        throw std::invalid_argument("a note's period or effect is out of range");
    // The instrument number is split over two bytes around the 12-bit period. Instrument 10,
    // period 214, effect 0xC and parameter 56 become 00 D6 AC 38.
    out.push_back(static_cast<std::uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8)));
    out.push_back(static_cast<std::uint8_t>(cell.period & 0xFF));
    out.push_back(static_cast<std::uint8_t>(((cell.instrument & 0x0F) << 4) | cell.effect));
    out.push_back(cell.param);
}

} // namespace

std::vector<std::uint8_t> write_module(const Module& module) {
    if (module.instruments.size() > module_instrument_slots)
        throw std::invalid_argument("a module holds at most 31 instruments");
    if (module.orders.empty() || module.orders.size() > module_max_orders)
        throw std::invalid_argument("a module has 1 to 128 order positions");
    // Reading the maximum needs a non-empty list, which the check above ensures.
    const std::size_t used_patterns =
        std::size_t{*std::max_element(module.orders.begin(), module.orders.end())} + 1;
    if (used_patterns > module.patterns.size())
        throw std::invalid_argument("the order list names a pattern the module lacks");
    // The file has no pattern count: readers take the highest order number plus one to find where
    // sample data starts. Extra patterns at the end would be read as sound.
    if (used_patterns != module.patterns.size())
        throw std::invalid_argument("every pattern must be reachable from the order list");
    if (module.patterns.size() > module_max_patterns)
        throw std::invalid_argument("a module holds at most 64 patterns");
    for (const Instrument& instrument : module.instruments) check_instrument(instrument);

    std::vector<std::uint8_t> out;
    put_text(out, module.title, title_size, "song title");
    // Unused slots still need their full 30-byte header, with zero sample length, or everything
    // after them would shift.
    const Instrument empty;
    for (std::size_t slot = 0; slot < module_instrument_slots; ++slot)
        put_instrument(out, slot < module.instruments.size() ? module.instruments[slot] : empty);
    out.push_back(static_cast<std::uint8_t>(module.orders.size()));
    out.push_back(127);
    out.insert(out.end(), module.orders.begin(), module.orders.end());
    out.insert(out.end(), module_max_orders - module.orders.size(), 0);
    // The tag must land at offset 1080: 20 title bytes, 31 headers of 30, two single bytes and 128
    // orders.
    for (const char c : {'M', '.', 'K', '.'}) out.push_back(static_cast<std::uint8_t>(c));
    for (const Pattern& pattern : module.patterns)
        for (const PatternRow& row : pattern)
            for (const Cell& cell : row) put_cell(out, cell, module.instruments.size());
    // Samples follow each other with no separator, so the header lengths and the slot order alone
    // tell them apart.
    for (const Instrument& instrument : module.instruments)
        for (const std::int8_t sample : instrument.data)
            out.push_back(static_cast<std::uint8_t>(sample));
    return out;
}

} // namespace zq
