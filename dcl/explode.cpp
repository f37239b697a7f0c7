#include "dcl/explode.h"

#include "dcl/decode_tables.h"
#include "dcl/format.h"

#include <algorithm>
#include <bit>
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

// One load on a little-endian machine; the loop is what compilers do not always see as one.
inline std::uint64_t load_little_endian_64(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
    }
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

    // A whole word of input is in the buffer: refill_word() may be used, and can never run out.
    bool has_word() const { return end_ - next_ >= 8; }
    // Afterwards at least 56 bits are available; only while has_word(). No branch: a refill
    // with enough bits in hand takes no bytes.
    void refill_word() {
        bits_ |= load_little_endian_64(next_) << count_;
        next_ += (63 - count_) >> 3;
        count_ |= 56;
    }
    // Afterwards at least 57 bits are available, unless the input has run out.
    void refill() {
        if (count_ > 56) return;
        if (has_word()) {
            refill_word();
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

// Size bytes from source to destination as one load and one store: right even when the two
// overlap, as long as the bytes wanted lie before the destination.
template <std::size_t Size>
void copy_block(std::uint8_t* destination, const std::uint8_t* source) {
    std::array<std::uint8_t, Size> block;
    std::memcpy(block.data(), source, Size);
    std::memcpy(destination, block.data(), Size);
}

// Copies may overlap their source (a distance shorter than the length repeats the recent bytes).
// Without an overlap the bytes go in one plain copy; with one, in blocks no longer than the
// distance, so that each block's source is written before it is read; byte by byte only where
// the distance is shorter than a word. A copy may write up to 15 bytes past its end, which the
// window's overshoot room takes.
inline void copy_from_history(std::uint8_t* destination, std::size_t distance, std::size_t length) {
    const std::uint8_t* source = destination - distance;
    if (distance >= length) {
        if (length <= 8)
            copy_block<8>(destination, source);
        else if (length <= 16)
            copy_block<16>(destination, source);
        else
            std::memcpy(destination, source, length);
    } else if (distance >= 16) {
        for (std::size_t i = 0; i < length; i += 16) copy_block<16>(destination + i, source + i);
    } else if (distance >= 8) {
        for (std::size_t i = 0; i < length; i += 8) copy_block<8>(destination + i, source + i);
    } else if (distance == 1) {
        std::memset(destination, *source, length);
    } else {
        for (std::size_t i = 0; i < length; ++i) destination[i] = source[i];
    }
}

enum class Decoded : std::uint8_t { Literal, Copy, End, InputEnded, DistanceTooFar };

// The output window and one symbol's decoding. `Checked` is for the last bytes of the input,
// where a symbol may run past its end; away from it, every refill leaves the 30 bits that the
// longest symbol needs, and the checks would never fire.
template <bool AsciiLiterals>
class SymbolDecoder {
  public:
    SymbolDecoder(std::uint8_t* out, unsigned dictionary_bits)
        : out_(out), dictionary_bits_(dictionary_bits) {}

    template <bool Checked>
    Decoded decode(BitInput& in) {
        const std::uint64_t bits = in.peek();
        if ((bits & 1) == 0) {
            if constexpr (AsciiLiterals) {
                const auto entry =
                    literal_decode[low_bits(bits >> 1, format::max_literal_code_length)];
                out_[pos_] = entry.symbol;
                in.skip(1 + entry.code_length);
            } else {
                out_[pos_] = static_cast<std::uint8_t>(bits >> 1);
                in.skip(1 + 8);
            }
            if (Checked && in.overrun()) return Decoded::InputEnded;
            ++pos_;
            return Decoded::Literal;
        }
        // A copy needs at most 1 + 7 + 8 + 8 + 6 = 30 bits.
        const auto length_entry =
            length_decode[low_bits(bits >> 1, format::max_length_code_length)];
        const unsigned length =
            length_entry.base + static_cast<unsigned>(low_bits(bits >> length_entry.code_bits,
                                                               length_entry.extra_bits));
        unsigned used = length_entry.used_bits;
        if (length == format::end_of_stream_length) {
            in.skip(used);
            if (Checked && in.overrun()) return Decoded::InputEnded;
            return Decoded::End;
        }
        const auto distance_entry =
            distance_decode[low_bits(bits >> used, format::max_distance_code_length)];
        used += distance_entry.code_length;
        const unsigned low_count =
            length == format::min_copy_length ? format::short_copy_low_bits : dictionary_bits_;
        const std::size_t distance = (std::size_t{distance_entry.symbol} << low_count) +
                                     low_bits(bits >> used, low_count) + 1;
        in.skip(used + low_count);
        if (Checked && in.overrun()) return Decoded::InputEnded;
        if (distance > pos_) return Decoded::DistanceTooFar;
        copy_from_history(out_ + pos_, distance, length);
        pos_ += length;
        return Decoded::Copy;
    }

    std::size_t pos() const { return pos_; }
    void slide_down(std::size_t by) {
        std::memmove(out_, out_ + by, pos_ - by);
        pos_ -= by;
    }

  private:
    std::uint8_t* const out_;
    const unsigned dictionary_bits_;
    std::size_t pos_ = 0; // the end of the output in the window
};

template <bool AsciiLiterals>
ExplodeError decode_symbols(BitInput& in, unsigned dictionary_bits, ExplodeWriter write,
                            std::span<std::uint8_t> window) {
    constexpr std::size_t chunk = explode_chunk_size;
    // Once the flushed part reaches this, the next chunk and its longest copy would not fit.
    constexpr std::size_t slide_after = ExplodeWorkspace::output_size - chunk -
                                        format::max_copy_length - ExplodeWorkspace::copy_overshoot;
    SymbolDecoder<AsciiLiterals> decoder(window.data(), dictionary_bits);
    std::size_t flushed = 0; // the start of the chunk being filled
    for (;;) {
        if (decoder.pos() - flushed >= chunk) {
            if (!write({window.data() + flushed, chunk})) return ExplodeError::WriteRefused;
            flushed += chunk;
            if (flushed > slide_after) {
                const std::size_t keep_from = flushed - format::max_window;
                decoder.slide_down(keep_from);
                flushed -= keep_from;
            }
        }
        Decoded decoded = Decoded::Literal;
        if (in.has_word()) {
            // The chunk fills up without a check on the input. The bits are a local copy so that
            // they stay in registers: the output's byte stores could alias the caller's.
            BitInput fast = in;
            const std::size_t chunk_end = flushed + chunk;
            while (decoded <= Decoded::Copy && decoder.pos() < chunk_end && fast.has_word()) {
                fast.refill_word();
                decoded = decoder.template decode<false>(fast);
                // A literal leaves at least 56 - 14 bits, enough for any symbol without a refill.
                // With a word still in the buffer, a refill here would not have read either, so
                // the reads come exactly where they did.
                if (decoded == Decoded::Literal && decoder.pos() < chunk_end && fast.has_word())
                    decoded = decoder.template decode<false>(fast);
            }
            in = fast;
        } else {
            in.refill();
            decoded = decoder.template decode<true>(in);
        }
        if (decoded == Decoded::End) break;
        if (decoded == Decoded::InputEnded) return ExplodeError::InputEnded;
        if (decoded == Decoded::DistanceTooFar) return ExplodeError::DistanceTooFar;
    }
    if (!write({window.data() + flushed, decoder.pos() - flushed}))
        return ExplodeError::WriteRefused;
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
