// zq49 implode and explode as a user runs them: files, messages, exit codes.
#include "dcl/explode.h"
#include "dcl/implode.h"
#include "tests/dcl/sample_data.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX has the program declare environ itself; run() hands it to posix_spawn so that the tool
// inherits the test's environment.
extern char** environ;

namespace zq::dcl::test {
namespace {

namespace fs = std::filesystem;
using zq::test::read_file;
using zq::test::write_file;

// Exit codes seen by a parent lie in 0–255, so the initial -1 cannot be mistaken for one: it stays
// when the tool could not be started, and run() also gives it when a signal ended the tool.
struct ToolRun {
    int exit_code = -1;
    std::string standard_error;
};

// GoogleTest builds a new fixture object for each test, so folder_ is constructed anew each time.
// The checks on files() count on it starting empty: they list exactly what the test and the tool
// have left there.
class ToolTest : public testing::Test {
  protected:
    fs::path file(const std::string& name) const { return folder_ / name; }

    // Runs zq49 with standard input from `input` (or /dev/null) and output into `output`.
    ToolRun run(std::vector<std::string> arguments, const fs::path& input = "/dev/null",
                const fs::path& output = "/dev/null") const {
        const fs::path errors = folder_ / "stderr.txt";
        // The child carries out these actions in the order they were added, before the tool
        // starts. If one of the opens fails, either posix_spawn returns an error or the child
        // exits with 127, so the tests see a code they do not expect.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        // O_TRUNC matters where a test reuses an output name: without it a shorter text would keep
        // the end of the longer one before it.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Standard error goes to a file and not to a pipe, because nothing reads it until waitpid
        // returns and a full pipe would block the tool for good.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The path serves as argv[0] too. It has to go in before the loop below takes pointers,
        // since an insertion can move the strings and leave the pointers dangling.
        arguments.insert(arguments.begin(), ZQ49_TOOL);
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ToolRun result;
        if (posix_spawn(&pid, ZQ49_TOOL, &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // WEXITSTATUS has a meaning only after a normal exit, so a crash is reported as -1.
            result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Read after waitpid, when the tool has ended and its messages are complete.
        const Bytes text = read_file(errors);
        result.standard_error.assign(text.begin(), text.end());
        return result;
    }

    // Every file in the folder but the captured standard error.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (entry.path().filename() != "stderr.txt") names.push_back(entry.path().filename());
        // A directory iterator gives entries in no particular order; sorting lets the tests
        // compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    zq::test::ScratchFolder folder_{"zq49-tool-test"};
};

TEST_F(ToolTest, ImplodeThenExplodeGivesBackTheFile) {
    const Bytes original = prose(7000);
    write_file(file("text.txt"), original);
    ASSERT_EQ(
        run({"implode", "--mode", "ascii", "--dict", "2048", file("text.txt"), file("text.imp")})
            .exit_code,
        0);
    const Bytes stream = read_file(file("text.imp"));
    ASSERT_GE(stream.size(), 2u);
    // The stream's two header bytes: 1 stands for ASCII mode, and 5 gives the dictionary as 64 <<
    // 5 = 2048 bytes.
    EXPECT_EQ(stream[0], 1);
    EXPECT_EQ(stream[1], 5);
    // Standard input to standard output the other way.
    ASSERT_EQ(run({"explode"}, file("text.imp"), file("back.txt")).exit_code, 0);
    EXPECT_EQ(read_file(file("back.txt")), original);
}

TEST_F(ToolTest, ImplodeLevelsInEitherSpellingExplodeBack) {
    const Bytes original = prose(9000);
    write_file(file("text.txt"), original);
    // Two option lists that must produce the same stream, byte for byte.
    struct Spelling {
        std::vector<std::string> options;
        std::vector<std::string> same_as;
    };
    // The rows set short against long options and "=" against a separate value. The empty list
    // must match -6, the default level, and the last row shows that the number of threads does not
    // change the output.
    const Spelling spellings[] = {
        {{"-1"}, {"--level", "1"}},
        {{"--level=9"}, {"-9"}},
        {{}, {"-6"}},
        {{"-4", "--mode", "binary"}, {"--mode=binary", "--level", "4"}},
        {{"-9", "--threads", "1"}, {"--threads=3", "-9"}},
    };
    for (const auto& spelling : spellings) {
        // The address tells the two lists apart: the first one's stream goes to "a", the second's
        // to "b". With a single path among the arguments the tool writes to standard output, which
        // run() directs there.
        for (const auto* options : {&spelling.options, &spelling.same_as}) {
            std::vector<std::string> arguments{"implode"};
            arguments.insert(arguments.end(), options->begin(), options->end());
            arguments.push_back(file("text.txt"));
            ASSERT_EQ(run(arguments, "/dev/null", file(options == &spelling.options ? "a" : "b"))
                          .exit_code,
                      0)
                << arguments[1];
        }
        EXPECT_EQ(read_file(file("a")), read_file(file("b")));
        // This explode is the library function, called in the test's own process. As "a" and "b"
        // have just compared equal, decoding one covers both.
        EXPECT_EQ(explode(read_file(file("a"))).bytes, original);
    }
    // The loop overwrites "a" on each pass, so here it holds the stream of the last row, made at
    // level 9.
    EXPECT_LT(read_file(file("a")).size(), original.size() / 2);
    // Values just outside the range (levels 0 and 10, threads 0 and 65), text that is no number or
    // only starts as one, and an option with its value missing. Each must give 2, the code for
    // wrong usage, and not 1, which the tests below expect for a failure at work.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"-0"},
                                                {"--level", "10"},
                                                {"--level=x"},
                                                {"--level"},
                                                {"--threads", "0"},
                                                {"--threads=2x"},
                                                {"--threads", "65"}}) {
        std::vector<std::string> arguments{"implode"};
        arguments.insert(arguments.end(), bad.begin(), bad.end());
        EXPECT_EQ(run(arguments).exit_code, 2) << bad.front();
    }
}

TEST_F(ToolTest, ImplodeOfAnUnreadableInputLeavesNoFile) {
    const ToolRun result = run({"implode", file("missing.txt"), file("out.imp")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.standard_error.find("missing.txt"), std::string::npos);
    // An empty list means that neither out.imp nor a temporary file is left.
    EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(ToolTest, ADamagedStreamNamesTheFaultAndLeavesNoFile) {
    for (const auto& damaged : damaged_streams()) {
        SCOPED_TRACE(damaged.name);
        write_file(file("bad.imp"), damaged.bytes);
        const ToolRun result = run({"explode", file("bad.imp"), file("out.bin")});
        EXPECT_EQ(result.exit_code, 1);
        // The whole text is compared, so the tool may print nothing besides this one line, with
        // the path just as it was given.
        EXPECT_EQ(result.standard_error,
                  "zq49 explode: " + file("bad.imp").string() +
                      ": damaged stream: " + std::string(describe(damaged.error)) + "\n");
        // The streams share one folder, so a file left behind by one of them would fail the later
        // passes too.
        EXPECT_EQ(files(), std::vector<std::string>{"bad.imp"});
    }
}

TEST_F(ToolTest, AFailureLeavesAnExistingOutputUntouched) {
    write_file(file("bad.imp"), damaged_streams().front().bytes);
    const Bytes earlier = {'k', 'e', 'e', 'p'};
    write_file(file("out.bin"), earlier);
    EXPECT_EQ(run({"explode", file("bad.imp"), file("out.bin")}).exit_code, 1);
    EXPECT_EQ(read_file(file("out.bin")), earlier);
    // The list also shows that no temporary file stays beside the old output.
    EXPECT_EQ(files(), (std::vector<std::string>{"bad.imp", "out.bin"}));
}

// Many times the tool's buffers: a stream read in many pieces, output written in many.
Bytes long_output() {
    // The runs shrink to very little, so a few bytes of stream give much output; the random tail
    // hardly shrinks and keeps the stream itself long. Together they make 3,600,000 bytes, the
    // same on each call because the seed is fixed.
    Bytes data = long_runs(3'000'000);
    const Bytes tail = random_bytes(600'000, 3);
    data.insert(data.end(), tail.begin(), tail.end());
    return data;
}

TEST_F(ToolTest, ALongStreamDecodesToAFileAndToStandardOutput) {
    const Bytes original = long_output();
    write_file(file("long.imp"), implode(original));
    ASSERT_EQ(run({"explode", file("long.imp"), file("long.bin")}).exit_code, 0);
    EXPECT_TRUE(read_file(file("long.bin")) == original);
    ASSERT_EQ(run({"explode"}, file("long.imp"), file("piped.bin")).exit_code, 0);
    EXPECT_TRUE(read_file(file("piped.bin")) == original);
}

// The fault comes after megabytes of output have gone into the temporary file.
TEST_F(ToolTest, ALateFaultStillLeavesNoFile) {
    Bytes stream = implode(long_output());
    // The cut takes away the code that marks the end, so the decoder runs out of input. It does so
    // inside the random tail, after the 3,000,000 bytes of runs have been decoded.
    stream.resize(stream.size() - 100);
    write_file(file("cut.imp"), stream);
    const ToolRun result = run({"explode", file("cut.imp"), file("out.bin")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.standard_error,
              "zq49 explode: " + file("cut.imp").string() +
                  ": damaged stream: " + std::string(describe(ExplodeError::InputEnded)) + "\n");
    EXPECT_EQ(files(), std::vector<std::string>{"cut.imp"});
}

// The output is a new file that replaces a link of its name; the link's target stays as it was.
TEST_F(ToolTest, ALinkAtTheOutputIsReplacedNotWrittenThrough) {
    const Bytes original = prose(3000);
    write_file(file("text.txt"), original);
    ASSERT_EQ(run({"implode", file("text.txt"), file("text.imp")}).exit_code, 0);
    // The link's target lies in a second folder, so files() does not list it.
    const zq::test::ScratchFolder outside("zq49-tool-outside");
    const Bytes kept = {'k', 'e', 'p', 't'};
    write_file(outside / "kept", kept);
    fs::create_symlink(outside / "kept", file("out.txt"));
    ASSERT_EQ(run({"explode", file("text.imp"), file("out.txt")}).exit_code, 0);
    // is_symlink looks at the entry itself, whereas reading out.txt would follow a link. Comparing
    // the contents alone could therefore not tell a replaced link from one written through.
    EXPECT_FALSE(fs::is_symlink(file("out.txt")));
    EXPECT_EQ(read_file(file("out.txt")), original);
    EXPECT_EQ(read_file(outside / "kept"), kept);
    EXPECT_EQ(files(), (std::vector<std::string>{"out.txt", "text.imp", "text.txt"}));
}

TEST_F(ToolTest, UnknownOrMissingCommandsShowTheUsage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"squeeze"}}) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_NE(result.standard_error.find("usage: zq49"), std::string::npos);
        EXPECT_NE(result.standard_error.find("implode"), std::string::npos);
        EXPECT_NE(result.standard_error.find("explode"), std::string::npos);
    }
    // A known command with a wrong value gives the same code: the format has dictionaries of 1024,
    // 2048 and 4096 bytes only.
    EXPECT_EQ(run({"implode", "--dict", "3000"}).exit_code, 2);
}

// The lines under "commands:", up to the blank line after them.
std::vector<std::string> command_lines(const std::string& listing) {
    std::vector<std::string> lines;
    std::istringstream in(listing);
    std::string line;
    // Skips everything up to and including the heading. If there is no heading, this reads to the
    // end, the next loop gets nothing and the result is empty.
    while (std::getline(in, line) && line != "commands:") {
    }
    while (std::getline(in, line) && !line.empty()) lines.push_back(line);
    return lines;
}

TEST_F(ToolTest, HelpAndTheToolAloneListEveryCommandOnALineOfItsOwn) {
    ASSERT_EQ(run({"help"}, "/dev/null", file("help.txt")).exit_code, 0);
    const Bytes help = read_file(file("help.txt"));
    const auto lines = command_lines(std::string(help.begin(), help.end()));
    // Without a command the same list goes to standard error, as a usage.
    EXPECT_EQ(command_lines(run({}).standard_error), lines);

    // Two spaces, a name in lower case, one or more spaces, then the summary. For "  list   shows"
    // the name starts at column 2 and the summary at column 9.
    const std::regex entry(R"(^  ([a-z]+) +(\S.*)$)");
    std::set<std::string> names;
    // 0 means not set yet; the pattern puts at least four characters before a summary, so no real
    // column is 0. The first line sets the column that the others must share.
    std::size_t summary_column = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        names.insert(m[1]);
        const auto column = static_cast<std::size_t>(m.position(2));
        if (summary_column == 0) summary_column = column;
        EXPECT_EQ(column, summary_column) << line;
        // Each name leads to its own usage.
        const std::string name = m[1];
        ASSERT_EQ(run({"help", name}, "/dev/null", file("usage.txt")).exit_code, 0) << name;
        const Bytes usage = read_file(file("usage.txt"));
        // rfind with position 0 tries only the start of the text, so this checks a prefix.
        EXPECT_EQ(std::string(usage.begin(), usage.end()).rfind("usage: zq49 " + name, 0), 0u);
    }
    // Further commands may be listed, but these must be. This also catches an empty list, for
    // which the loop above checks nothing.
    for (const char* name : {"implode", "explode", "build", "list", "export", "script", "help"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(names.size(), lines.size()); // each command once
    EXPECT_EQ(run({"help", "squeeze"}).exit_code, 2);
}

} // namespace
} // namespace zq::dcl::test
