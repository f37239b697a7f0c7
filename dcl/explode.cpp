#include "dcl/explode.h"

#include "dcl/decode_tables.h"
#include "dcl/format.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace zq::dcl {
namespace {

constexpr std::array<std::string_view, 6> error_descriptions = {
    "no fault",
    "the literal-mode byte is neither 0 nor 1",
    "the dictionary byte is not 4, 5 or 6",
    "a copy reaches back before the first output byte",
    "the input ends before the end-of-stream code",
    "the output was refused",
};
static_assert(error_descriptions.size() ==
              static_cast<std::size_t>(ExplodeError::WriteRefused) + 1);

constexpr std::uint64_t load_little_endian_64(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
    return word;
}

constexpr std::uint64_t low_bits(std::uint64_t bits, unsigned count) {
    return bits & ((std::uint64_t{1} << count) - 1);
}

// The stream's bits, least significant first, refilled from the work area's input buffer. Bits
// above the counted ones are either zero or the true next bits, so refills may overlap.
class BitInput {
  public:
    BitInput(ExplodeReader read, std::span<std::uint8_t> buffer)
        : read_(read), buffer_(buffer), next_(buffer.data()), end_(buffer.data()) {}

    // Afterwards at least 57 bits are available, unless the input has run out.
    void refill() {
        if (count_ > 56) return;
        if (end_ - next_ >= 8) {
            bits_ |= load_little_endian_64(next_) << count_;
            next_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        refill_slowly();
    }

    // The next 64 bits; those past the end of the input read as zero.
    std::uint64_t peek() const { return bits_; }
    void skip(unsigned count) {
        bits_ >>= count;
        count_ -= static_cast<int>(count);
    }
    unsigned take(unsigned count) {
        const auto value = static_cast<unsigned>(low_bits(bits_, count));
        skip(count);
        return value;
    }
    // More bits were used than the input held.
    bool overrun() const { return count_ < 0; }

  private:
    void refill_slowly() {
        while (count_ <= 56) {
            if (next_ == end_) {
                if (exhausted_) return;
                const std::size_t placed = std::min(read_(buffer_), buffer_.size());
                if (placed == 0) {
                    exhausted_ = true;
                    return;
                }
                next_ = buffer_.data();
                end_ = next_ + placed;
            }
            bits_ |= std::uint64_t{*next_++} << count_;
            count_ += 8;
        }
    }

    ExplodeReader read_;
    std::span<std::uint8_t> buffer_;
    const std::uint8_t* next_;
    const std::uint8_t* end_;
    bool exhausted_ = false;
    std::uint64_t bits_ = 0;
    int count_ = 0;
};

// Copies may overlap their source (a distance shorter than the length repeats the recent bytes);
// a copy may write up to 7 bytes past its end, which the window's overshoot room takes.
void copy_from_history(std::uint8_t* destination, std::size_t distance, std::size_t length) {
    const std::uint8_t* source = destination - distance;
    if (distance >= 8) {
        for (std::size_t i = 0; i < length; i += 8) std::memcpy(destination + i, source + i, 8);
    } else if (distance == 1) {
        std::memset(destination, *source, length);
    } else {
        for (std::size_t i = 0; i < length; ++i) destination[i] = source[i];
    }
}

template <bool AsciiLiterals>
ExplodeError decode_symbols(BitInput& in, unsigned dictionary_bits, ExplodeWriter write,
                            std::span<std::uint8_t> window) {
    constexpr std::size_t chunk = explode_chunk_size;
    // Once the flushed part reaches this, the next chunk and its longest copy would not fit.
    constexpr std::size_t slide_after = ExplodeWorkspace::output_size - chunk -
                                        format::max_copy_length - ExplodeWorkspace::copy_overshoot;
    std::uint8_t* const out = window.data();
    std::size_t pos = 0;     // the end of the output in the window
    std::size_t flushed = 0; // the start of the chunk being filled
    for (;;) {
        if (pos - flushed >= chunk) {
            if (!write({out + flushed, chunk})) return ExplodeError::WriteRefused;
            flushed += chunk;
            if (flushed > slide_after) {
                const std::size_t keep_from = flushed - format::max_window;
                std::memmove(out, out + keep_from, pos - keep_from);
                pos -= keep_from;
                flushed -= keep_from;
            }
        }
        in.refill();
        const std::uint64_t bits = in.peek();
        if ((bits & 1) == 0) {
            unsigned literal;
            if constexpr (AsciiLiterals) {
                const auto entry =
                    literal_decode[low_bits(bits >> 1, format::max_literal_code_length)];
                literal = entry.symbol;
                in.skip(1 + entry.code_length);
            } else {
                literal = static_cast<unsigned>(low_bits(bits >> 1, 8));
                in.skip(1 + 8);
            }
            if (in.overrun()) return ExplodeError::InputEnded;
            out[pos++] = static_cast<std::uint8_t>(literal);
            continue;
        }
        // A copy needs at most 1 + 7 + 8 + 8 + 6 = 30 bits, all in hand after the refill.
        const auto length_entry =
            length_decode[low_bits(bits >> 1, format::max_length_code_length)];
        unsigned used = 1 + length_entry.code_length;
        const unsigned length =
            length_entry.base +
            static_cast<unsigned>(low_bits(bits >> used, length_entry.extra_bits));
        used += length_entry.extra_bits;
        if (length == format::end_of_stream_length) {
            in.skip(used);
            if (in.overrun()) return ExplodeError::InputEnded;
            break;
        }
        const auto distance_entry =
            distance_decode[low_bits(bits >> used, format::max_distance_code_length)];
        used += distance_entry.code_length;
        const unsigned low_count =
            length == format::min_copy_length ? format::short_copy_low_bits : dictionary_bits;
        const std::size_t distance = (std::size_t{distance_entry.symbol} << low_count) +
                                     low_bits(bits >> used, low_count) + 1;
        used += low_count;
        in.skip(used);
        if (in.overrun()) return ExplodeError::InputEnded;
        if (distance > pos) return ExplodeError::DistanceTooFar;
        copy_from_history(out + pos, distance, length);
        pos += length;
    }
    if (!write({out + flushed, pos - flushed})) return ExplodeError::WriteRefused;
    return ExplodeError::None;
}

} // namespace

std::string_view describe(ExplodeError error) {
    const auto index = static_cast<std::size_t>(error);
    return index < error_descriptions.size() ? error_descriptions[index] : "an unknown fault";
}

ExplodeError explode(ExplodeReader read, ExplodeWriter write, ExplodeWorkspace& work) {
    BitInput in(read, work.input);
    in.refill();
    const unsigned literal_mode = in.take(8);
    if (in.overrun()) return ExplodeError::InputEnded;
    if (literal_mode > format::ascii_literals) return ExplodeError::BadLiteralMode;
    const unsigned dictionary_bits = in.take(8);
    if (in.overrun()) return ExplodeError::InputEnded;
    if (dictionary_bits < format::min_dictionary_bits ||
        dictionary_bits > format::max_dictionary_bits)
        return ExplodeError::BadDictionary;
    return literal_mode == format::ascii_literals
               ? decode_symbols<true>(in, dictionary_bits, write, work.output)
               : decode_symbols<false>(in, dictionary_bits, write, work.output);
}

ExplodeResult explode(std::span<const std::uint8_t> stream) {
    const std::unique_ptr<ExplodeWorkspace> work(new ExplodeWorkspace);
    std::size_t offset = 0;
    auto read = [&](std::span<std::uint8_t> buffer) {
        const std::size_t count = std::min(buffer.size(), stream.size() - offset);
        if (count > 0) std::memcpy(buffer.data(), stream.data() + offset, count);
        offset += count;
        return count;
    };
    ExplodeResult result;
    auto write = [&](std::span<const std::uint8_t> chunk) {
        result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.end());
        return true;
    };
    result.error = explode(read, write, *work);
    if (!result.ok()) result.bytes.clear();
    return result;
}

} // namespace zq::dcl
