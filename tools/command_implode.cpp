// zq49 implode [--level 1..9 | -1..-9] [--mode binary|ascii|auto] [--dict 1024|2048|4096]
// [--threads N] [IN [OUT]]: encodes a file as an imploded stream, reading and writing it in pieces.
#include "dcl/implode.h"
#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/streamed_files.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zq::tools {
namespace {

struct ModeName {
    std::string_view name;
    dcl::LiteralMode mode;
};
constexpr std::array<ModeName, 3> mode_names = {{
    {"binary", dcl::LiteralMode::Binary},
    {"ascii", dcl::LiteralMode::Ascii},
    {"auto", dcl::LiteralMode::Auto},
}};

struct DictionaryName {
    std::string_view name;
    unsigned size;
};
constexpr std::array<DictionaryName, 3> dictionary_names = {{
    {"1024", 1024},
    {"2048", 2048},
    {"4096", 4096},
}};

// Returns the whole entry, from which the caller picks its field. The match is by exact text, so
// 04096 is no dictionary size. The option name serves only the error message.
template <class Table>
auto look_up(const Table& table, std::string_view name, std::string_view option) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const auto& entry) { return entry.name == name; });
    if (found == table.end())
        throw UsageError("bad value for " + std::string(option) + ": " + std::string(name));
    return *found;
}

// "1" to "9"; nothing for anything else.
std::optional<unsigned> level_of(std::string_view text) {
    // The size test comes first, so text[0] is not read from an empty string, and 10 fails on its
    // two characters.
    if (text.size() != 1 || text[0] < '0' + dcl::fastest_level ||
        text[0] > '0' + dcl::smallest_level)
        return std::nullopt;
    return static_cast<unsigned>(text[0] - '0');
}

// The cores this process may run on, as taskset or a container leaves them.
unsigned usable_cores() {
    cpu_set_t set;
    // The call fails where the kernel's CPU mask is larger than cpu_set_t; the fallback below may
    // report 0 when the count is unknown, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// "1" to "64"; nothing for anything else.
std::optional<unsigned> threads_of(std::string_view text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars stops at the first character that is no digit, so 8x parses as 8 and only the end
    // check refuses it. A number too large for unsigned comes back as an error, and a sign or
    // leading space does not parse.
    if (error != std::errc{} || end != text.data() + text.size() || count < 1 || count > 64)
        return std::nullopt;
    return count;
}

// Auto makes both streams, each in a file of its own, and keeps the smaller.
void implode_file(std::string_view in, std::string_view out, const dcl::ImplodeOptions& options) {
    // Only the outputs the mode can need are opened. The writers below dereference these optionals
    // unchecked, so the imploder must not call the one whose output is absent.
    std::optional<StreamedOutput> binary;
    std::optional<StreamedOutput> ascii;
    if (options.mode != dcl::LiteralMode::Ascii) binary.emplace(out);
    if (options.mode != dcl::LiteralMode::Binary) ascii.emplace(out);
    auto to_binary = [&](std::span<const std::uint8_t> bytes) { binary->write(bytes); };
    auto to_ascii = [&](std::span<const std::uint8_t> bytes) { ascii->write(bytes); };
    // The imploder is given the writers and the outputs behind them, so these are declared first
    // and outlive it.
    dcl::Imploder imploder(options, to_binary, to_ascii);
    read_in_pieces(in, [&](std::span<const std::uint8_t> piece) { imploder.write(piece); });
    // The choice between the outputs comes after finish(), when all input has been encoded. In a
    // fixed mode only one output exists, so smaller() has to name that mode. The output not chosen
    // is never committed.
    imploder.finish();
    (imploder.smaller() == dcl::LiteralMode::Ascii ? ascii : binary)->commit();
}

} // namespace

int run_implode(Arguments arguments) {
    dcl::ImplodeOptions options;
    // Set before the arguments are parsed, so --threads overrides it. The limit of 64 applies to
    // the option alone, not to this default.
    options.threads = usable_cores();
    std::vector<std::string_view> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view value;
        bool has_value = false;
        // Splits --level=9 into --level and 9. Only arguments with two dashes are split, so a file
        // named a=b stays whole.
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            // Kept apart from the value itself: --mode= has an empty value, which is then refused,
            // and does not swallow the next argument.
            has_value = true;
        }
        // With -6 the text after the dash is 6, a level. A lone - leaves an empty text and -12 one
        // too long, so both fall through: the first ends up among the files, the second as an
        // unknown option.
        if (const auto level = argument.starts_with("-") && !argument.starts_with("--")
                                   ? level_of(argument.substr(1))
                                   : std::nullopt) {
            // The last level given wins, in either spelling: -3 --level 9 gives 9.
            options.level = *level;
        } else if (argument == "--mode" || argument == "--dict" || argument == "--level" ||
                   argument == "--threads") {
            if (!has_value) {
                if (i + 1 == arguments.size())
                    throw UsageError(std::string(argument) + " needs a value");
                // Steps over the value, so that the loop does not read it again as a file or an
                // option.
                value = arguments[++i];
            }
            if (argument == "--mode") {
                options.mode = look_up(mode_names, value, argument).mode;
            } else if (argument == "--dict") {
                options.dictionary = look_up(dictionary_names, value, argument).size;
            } else if (argument == "--threads") {
                const auto threads = threads_of(value);
                if (!threads) throw UsageError("bad value for --threads: " + std::string(value));
                options.threads = *threads;
            } else {
                const auto level = level_of(value);
                if (!level) throw UsageError("bad value for --level: " + std::string(value));
                options.level = *level;
            }
        } else if (argument.size() > 1 && argument.front() == '-') {
            throw UsageError("unknown option " + std::string(argument));
        } else {
            // Options and files may be mixed; only the order among the files matters.
            files.push_back(argument);
        }
    }
    if (files.size() > 2) throw UsageError("too many arguments");
    // A single file is the input, and the stream then goes to standard output.
    const std::string_view in = files.size() > 0 ? files[0] : standard_stream;
    const std::string_view out = files.size() > 1 ? files[1] : standard_stream;

    implode_file(in, out, options);
    return 0;
}

} // namespace zq::tools
