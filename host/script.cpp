/*
 * Turns script text into a Script of machine settings and steps, in one pass from top to bottom.
 * Each line loses its comment, is split into words at blanks and goes to the branch of
 * Parser::line that its first word picks. The helpers check the arguments and report through fail,
 * which adds the number of the current line. The first bad line throws, so a caller gets a whole
 * Script or none. Loading a file only reads its bytes and hands them to the same parser.
 */
#include "host/script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

namespace zq::host {

ScriptError::ScriptError(int line, const std::string& reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason),
      line_(line) {}

namespace {

using Words = std::vector<std::string_view>;

// The cut comes at the first '#' even inside a word, so "key #" loses its argument; the key name
// Hash is there for that.
std::string_view without_comment(std::string_view line) {
    const auto hash = line.find('#');
    return hash == std::string_view::npos ? line : line.substr(0, hash);
}

// The words are views into the text, so it must outlive them; steps copy the strings they keep.
// '\r' counts as a blank, which makes files with CRLF line ends parse alike.
Words split(std::string_view text) {
    Words words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
        // Blanks at the end of the line leave j equal to i, and no empty word is added.
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Decimal, or hexadecimal after 0x: "0x1F" gives 31. Overflow and negative numbers give nullopt.
std::optional<long long> whole_number(std::string_view s) {
    long long value = 0;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 unless the end
    // is compared too.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (error != std::errc{} || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

// Milliseconds with up to six decimals, read exactly into nanoseconds.
std::optional<Nanos> milliseconds_of(std::string_view s) {
    const auto dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    if (whole.empty() || fraction.size() > 6) return std::nullopt;
    // "12." is refused here, as ".5" is above for want of a whole part.
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
    const auto all_digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At most nine digits, all checked, so stoll below can neither throw nor overflow.
    if (!all_digits(whole) || !all_digits(fraction) || whole.size() > 9) return std::nullopt;
    Nanos ns = std::stoll(std::string(whole)) * milliseconds;
    Nanos scale = milliseconds / 10;
    // For "12.5" the 5 adds five tenths of a millisecond, 500,000 ns, to 12,000,000. The sixth
    // decimal has a scale of 1 ns, and a seventh would have 0.
    for (char c : fraction) {
        ns += (c - '0') * scale;
        scale /= 10;
    }
    return ns;
}

std::optional<MouseButton> button_of(std::string_view s) {
    if (s == "left") return MouseButton::Left;
    if (s == "right") return MouseButton::Right;
    if (s == "middle") return MouseButton::Middle;
    return std::nullopt;
}

bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed and would be
    // refused as control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < ' ';
    });
}

class Parser {
  public:
    Script run(std::string_view text) {
        int number = 0;
        std::size_t start = 0;
        // With <=, an empty last line still gets its turn and is skipped as blank; the last line
        // sets start to size + 1, which ends the loop.
        while (start <= text.size()) {
            const auto end = std::min(text.find('\n', start), text.size());
            // Blank and comment lines count too, so the numbers in errors match the file.
            line_ = ++number;
            line(split(without_comment(text.substr(start, end - start))));
            start = end + 1;
        }
        // The script is moved out, so a Parser serves for one run.
        return std::move(script_);
    }

  private:
    // Since this never returns, code after a failed check may dereference the optional it tested.
    [[noreturn]] void fail(const std::string& reason) const { throw ScriptError(line_, reason); }

    void line(const Words& words) {
        if (words.empty()) return;
        const std::string_view verb = words[0];
        const Words args(words.begin() + 1, words.end());
        // Returns before steps_begun_ is set, so several machine lines may follow one another.
        if (verb == "machine") return machine(args);
        steps_begun_ = true;
        ScriptStep step;
        step.line = line_;
        using K = ScriptStep::Kind;
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            step.kind = verb == "key" ? K::Key : verb == "keydown" ? K::KeyDown : K::KeyUp;
            step.key = key(verb, args);
        } else if (verb == "move") {
            step.kind = K::Move;
            // The count comes first because position reads args[0] and args[1] without a check of
            // its own.
            count(verb, args, 2, 2, "X Y");
            step.position = position(args);
        } else if (verb == "press" || verb == "release") {
            step.kind = verb == "press" ? K::Press : K::Release;
            count(verb, args, 1, 1, "left|right|middle");
            step.button = button(args[0]);
        } else if (verb == "click") {
            step.kind = K::Click;
            count(verb, args, 2, 3, "X Y [left|right|middle]");
            step.position = position(args);
            // Without a third word the step keeps its default, the left button.
            if (args.size() == 3) step.button = button(args[2]);
        } else if (verb == "wait") {
            step.kind = K::Wait;
            count(verb, args, 1, 1, "MS");
            const auto ms = milliseconds_of(args[0]);
            if (!ms) fail("wait needs milliseconds (e.g. 250 or 12.5), not " + quoted(args[0]));
            step.duration = *ms;
        } else if (verb == "idle" || verb == "close") {
            step.kind = verb == "idle" ? K::Idle : K::Close;
            count(verb, args, 0, 0, "");
        } else if (verb == "shot") {
            step.kind = K::Shot;
            count(verb, args, 1, 1, "NAME");
            if (!plain_file_name(args[0]))
                fail("shot needs a plain file name without a folder, not " + quoted(args[0]));
            step.name = std::string(args[0]);
        } else {
            fail("unknown step " + quoted(verb));
        }
        script_.steps.push_back(std::move(step));
    }

    void count(std::string_view verb, const Words& args, std::size_t least, std::size_t most,
               std::string_view usage) const {
        if (args.size() >= least && args.size() <= most) return;
        if (most == 0) fail(std::string(verb) + " takes nothing after it");
        fail("usage: " + std::string(verb) + " " + std::string(usage));
    }

    KeyStroke key(std::string_view verb, const Words& args) const {
        count(verb, args, 1, 1, "C (a character or a key name such as Esc, Enter, F1)");
        const auto stroke = key_from_script(args[0]);
        if (!stroke) fail("no key " + quoted(args[0]));
        return *stroke;
    }

    HalfPixels position(const Words& args) const {
        const auto x = whole_number(args[0]);
        const auto y = whole_number(args[1]);
        // The range is checked on the long long, before the cast to int below could cut a huge
        // number down to a valid one.
        if (!x || *x >= logical_width)
            fail("X must be 0 to " + std::to_string(logical_width - 1) + ", not " +
                 quoted(args[0]));
        if (!y || *y >= logical_height)
            fail("Y must be 0 to " + std::to_string(logical_height - 1) + ", not " +
                 quoted(args[1]));
        // Script pixels become half pixels: "move 100 50" gives {200, 100}.
        return {static_cast<int>(2 * *x), static_cast<int>(2 * *y)};
    }

    MouseButton button(std::string_view word) const {
        const auto b = button_of(word);
        if (!b) fail("no mouse button " + quoted(word) + " (left, right or middle)");
        return *b;
    }

    void machine(const Words& args) {
        if (steps_begun_) fail("machine settings come before every other step");
        if (args.size() != 1 || args[0].find('=') == std::string_view::npos)
            fail("usage: machine NAME=VALUE");
        // The first '=' divides, so "A=B=C" is the name A with the value "B=C"; either side may be
        // empty.
        const auto eq = args[0].find('=');
        script_.machine.push_back(
            {line_, std::string(args[0].substr(0, eq)), std::string(args[0].substr(eq + 1))});
    }

    Script script_;
    int line_ = 0;
    bool steps_begun_ = false;
};

} // namespace

Script parse_script(std::string_view text) {
    return Parser().run(text);
}

Script load_script(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(0, "cannot read script " + path.string());
    std::ostringstream text;
    // An empty file sets failbit on text, not on in, and so parses as a script without steps.
    text << in.rdbuf();
    if (in.bad()) throw ScriptError(0, "cannot read script " + path.string());
    return parse_script(text.str());
}

} // namespace zq::host
