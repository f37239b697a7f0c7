#include "dcl/block_search.h"
#include "dcl/cost_model.h"
#include "dcl/format.h"
#include "dcl/implode.h"
#include "dcl/implode_levels.h"
#include "dcl/lazy_parse.h"
#include "dcl/match_finder.h"
#include "dcl/optimal_parse.h"
#include "dcl/stream_encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>

namespace zq::dcl {
namespace {

// Positions searched and parsed per round. The optimal parse looks `parse_margin` bytes further
// and keeps its path only up to there, so that a cut between blocks costs next to nothing.
constexpr std::int64_t block_size = 256 * 1024;
constexpr std::int64_t parse_margin = 4096;
// A round needs, past its positions, the bytes of one longest match and of the lazy parse's look
// one position ahead.
constexpr std::int64_t lookahead = 2 * format::max_copy_length + 8;

struct DictionaryChoice {
    unsigned size;
    unsigned bits;
};
constexpr std::array<DictionaryChoice, 3> dictionaries = {{{1024, 4}, {2048, 5}, {4096, 6}}};

unsigned dictionary_bits(unsigned size) {
    for (const auto& choice : dictionaries)
        if (choice.size == size) return choice.bits;
    throw std::invalid_argument("the dictionary size must be 1024, 2048 or 4096 bytes");
}

// A build without threads (the page's wasm): a thread it started would never run.
#ifdef ZQ49_DCL_ONE_THREAD
constexpr bool may_start_threads = false;
#else
constexpr bool may_start_threads = true;
#endif

const LevelSettings& settings_of(unsigned level) {
    if (level < fastest_level || level > smallest_level)
        throw std::invalid_argument("the level must be 1 to 9");
    return level_settings[level - fastest_level];
}

// One literal mode's stream: its prices, its encoder and where its parse has got to.
struct Output {
    Output(bool ascii, unsigned bits, ImplodeWriter writer)
        : ascii(ascii), costs(ascii, bits), encoder(ascii, bits), writer(writer) {}
    bool ascii;
    CostModel costs;
    StreamEncoder encoder;
    ImplodeWriter writer;
    std::int64_t position = 0;
    std::vector<Step> steps;

    void flush() {
        writer(encoder.take());
        encoder.taken();
    }
};

} // namespace

struct Imploder::State {
    State(ImplodeOptions options, ImplodeWriter binary, ImplodeWriter ascii,
          std::size_t expected_size)
        : settings(settings_of(options.level)), window(options.dictionary),
          choose_early(options.mode == LiteralMode::Auto && options.level < smallest_level),
          follow_leader(options.mode == LiteralMode::Auto && options.level == smallest_level),
          search_ahead(may_start_threads && options.threads > 1 &&
                       settings.parse != ParseKind::Lazy) {
        const unsigned bits = dictionary_bits(options.dictionary);
        if (options.mode != LiteralMode::Binary && options.mode != LiteralMode::Ascii &&
            options.mode != LiteralMode::Auto)
            throw std::invalid_argument("unknown literal mode");
        if (options.mode != LiteralMode::Ascii) outputs.emplace_back(false, bits, binary);
        if (options.mode != LiteralMode::Binary) outputs.emplace_back(true, bits, ascii);
        // One lazy parse serves both modes; it judges short copies by the text prices when it may
        // end up in ASCII mode, and by the kept mode's once the first block has settled it.
        if (settings.parse == ParseKind::Lazy) {
            finder = make_match_finder(window, settings.search, expected_size);
            lazy.emplace(*finder, outputs.back().costs, settings.search.nice_length);
        } else {
            block_search.emplace(window, settings.search, expected_size,
                                 search_ahead ? options.threads : 1);
        }
        buffer.reserve(
            static_cast<std::size_t>(window + 4 * block_size + parse_margin + lookahead));
    }

    const LevelSettings& settings;
    unsigned window;
    std::deque<Output> outputs; // the binary one first
    // Below the smallest level, Auto keeps only the mode that did better on the first block.
    bool choose_early;
    // At the smallest level, Auto parses only the leading mode after the first block.
    bool follow_leader;
    unsigned rounds = 0;
    std::int64_t lead_from = 0;
    // The lazy levels' search, which their parse drives.
    std::unique_ptr<MatchFinder> finder;
    std::optional<LazyParser> lazy;

    // The input from `origin` on: a window of history, then what is not yet encoded.
    std::vector<std::uint8_t> buffer;
    std::int64_t origin = 0;
    // The optimal parse's matches, from `table_origin` up to `searched.next`.
    MatchTable table;
    std::int64_t table_origin = 0;
    SearchPoint searched{0, 0};
    // Whether the next block is searched while this one is parsed; the buffer stays as it is
    // until that search is settled.
    bool search_ahead;
    OptimalParser optimal{settings.parse == ParseKind::Coarse};
    bool finished = false;
    // Last, so that it goes first: a search it started uses the buffer.
    std::optional<BlockSearch> block_search;

    std::int64_t end() const { return origin + static_cast<std::int64_t>(buffer.size()); }
    SearchInput input() const { return {buffer.data(), origin, end()}; }
    const std::uint8_t* at(std::int64_t position) const {
        return buffer.data() + (position - origin);
    }
    std::int64_t frontier() const {
        std::int64_t least = outputs.front().position;
        for (const auto& output : outputs) least = std::min(least, output.position);
        return least;
    }
    // Searching ahead needs the next block at hand too.
    bool round_ready() const {
        return end() - frontier() >= (search_ahead ? 2 : 1) * block_size + parse_margin + lookahead;
    }

    // Takes in what the search ahead found and lets go of the history before the window.
    void settle() {
        if (block_search && block_search->started()) searched = block_search->settle(table);
        drop_history();
    }

    void round(bool last) {
        settle();
        if (lazy) {
            lazy_round(last);
        } else {
            optimal_round(last);
        }
        for (auto& output : outputs) output.flush();
        if (choose_early && outputs.size() == 2) {
            drop_worse_mode();
            if (lazy) lazy->set_costs(outputs.front().costs);
        }
    }

    // Bits per byte so far, compared without division.
    void drop_worse_mode() {
        const Output& binary = outputs.front();
        const Output& ascii = outputs.back();
        const bool ascii_worse =
            ascii.encoder.size() * static_cast<std::uint64_t>(binary.position) >=
            binary.encoder.size() * static_cast<std::uint64_t>(ascii.position);
        if (ascii_worse)
            outputs.pop_back();
        else
            outputs.pop_front();
    }

    void lazy_round(bool last) {
        Output& first = outputs.front();
        const std::int64_t from = first.position;
        const std::int64_t stop = last ? end() : from + block_size;
        first.steps.clear();
        const std::int64_t reached = lazy->parse(at(from), from, stop, end(), first.steps);
        for (auto& output : outputs) {
            output.encoder.put(first.steps, at(from));
            output.position = reached;
        }
    }

    void search_up_to(std::int64_t stop) {
        searched = block_search->search(input(), searched, stop, table);
    }

    // Starts the search of the positions from `searched.next` on that a block further has room
    // for, all of whose matches can be as long as the longest copy.
    void start_search_ahead() {
        const std::int64_t stop = std::min(searched.next + block_size, end() - lookahead);
        if (stop <= searched.next) return;
        block_search->start(input(), searched, stop);
    }

    // Which output leads: the one with fewer bits per byte so far (binary when even).
    Output& leader() {
        Output& binary = outputs.front();
        Output& ascii = outputs.back();
        return ascii.encoder.size() * static_cast<std::uint64_t>(binary.position) <
                       binary.encoder.size() * static_cast<std::uint64_t>(ascii.position)
                   ? ascii
                   : binary;
    }

    // The other output takes the leader's steps of this round from where it stands: literals up
    // to the first place where a step of the leader starts, then the same steps.
    void follow(const Output& lead, std::int64_t lead_from, Output& other) {
        const std::int64_t from = other.position;
        std::int64_t boundary = lead_from;
        std::size_t step = 0;
        while (boundary < from && step < lead.steps.size()) boundary += lead.steps[step++].length;
        if (boundary < from) return; // ahead of the leader's whole round
        other.steps.assign(static_cast<std::size_t>(boundary - from), Step{1, 0});
        other.steps.insert(other.steps.end(),
                           lead.steps.begin() + static_cast<std::ptrdiff_t>(step),
                           lead.steps.end());
        other.encoder.put(other.steps, at(from));
        other.position = lead.position;
    }

    void optimal_round(bool last) {
        const std::int64_t parse_end = last ? end() : frontier() + block_size + parse_margin;
        search_up_to(parse_end);
        if (search_ahead && !last) start_search_ahead();
        const std::int64_t keep = last ? parse_end : parse_end - parse_margin;
        // At the smallest level with both modes, after the first block, only the leader is parsed
        // and the other follows its path; the other still ends whole, so that smaller() may pick
        // it if it overtakes the leader.
        Output* lead = follow_leader && outputs.size() == 2 && rounds > 0 ? &leader() : nullptr;
        ++rounds;
        for (auto& output : outputs) {
            if (lead && &output != lead) continue;
            const std::int64_t from = output.position;
            const std::size_t size = static_cast<std::size_t>(parse_end - from);
            optimal.parse({at(from), size}, from, table,
                          static_cast<std::size_t>(from - table_origin), output.costs,
                          output.steps);
            // The path to the parse's end, kept up to the first step that reaches `keep`.
            std::size_t count = 0;
            std::int64_t reached = from;
            while (count < output.steps.size() && reached < keep)
                reached += output.steps[count++].length;
            output.steps.resize(count);
            output.encoder.put(output.steps, at(from));
            output.position = reached;
            lead_from = from;
        }
        if (lead)
            follow(*lead, lead_from, lead == &outputs.front() ? outputs.back() : outputs.front());
        const std::int64_t next = frontier();
        table.drop_front(static_cast<std::size_t>(next - table_origin));
        table_origin = next;
    }

    // Keeps one window of history before the frontier.
    void drop_history() {
        const std::int64_t keep_from = std::max(origin, frontier() - window);
        if (keep_from - origin < block_size) return;
        buffer.erase(buffer.begin(), buffer.begin() + (keep_from - origin));
        origin = keep_from;
    }
};

Imploder::Imploder(ImplodeOptions options, ImplodeWriter binary, ImplodeWriter ascii,
                   std::size_t expected_size)
    : state_(std::make_unique<State>(options, binary, ascii, expected_size)) {}

Imploder::~Imploder() = default;

void Imploder::write(std::span<const std::uint8_t> bytes) {
    State& s = *state_;
    if (s.finished) throw std::logic_error("the stream is finished");
    while (!bytes.empty()) {
        s.settle();
        const std::size_t piece = std::min<std::size_t>(bytes.size(), block_size);
        s.buffer.insert(s.buffer.end(), bytes.begin(), bytes.begin() + piece);
        bytes = bytes.subspan(piece);
        while (s.round_ready()) s.round(false);
    }
}

void Imploder::finish() {
    State& s = *state_;
    if (s.finished) return;
    s.round(true);
    for (auto& output : s.outputs) {
        output.encoder.finish();
        output.flush();
    }
    s.finished = true;
}

LiteralMode Imploder::smaller() const {
    const State& s = *state_;
    const Output* best = &s.outputs.front();
    for (const auto& output : s.outputs)
        if (output.encoder.size() < best->encoder.size()) best = &output;
    return best->ascii ? LiteralMode::Ascii : LiteralMode::Binary;
}

} // namespace zq::dcl
