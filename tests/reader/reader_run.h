#pragma once
// One run of the fixture issue's reader on the scripted host, in a scratch folder that holds
// a copy of ZQ#49.EXE: the outcome, what the host captured and the folder with what was written.
#include "app/run_reader.h"
#include "host/scripted_host.h"
#include "issue/builder/loaded_issue.h"
#include "tests/support/scratch_folder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zq::test {

struct ReaderRun {
    ReaderOutcome outcome;
    std::unique_ptr<host::ScriptedHost> host;
    std::unique_ptr<ScratchFolder> scratch;
    std::filesystem::path folder; // the current folder of the run, in `scratch`

    const host::Frame& shot(const std::string& name) const;
    bool has_file(const std::string& name) const;
    std::vector<std::uint8_t> file(const std::string& name) const;
};

struct RunOptions {
    bool copy_program = true;
    // A change to the program file's bytes before the run.
    std::function<void(std::vector<std::uint8_t>&)> damage;
    // A change to the tables that the reader is built with.
    std::function<void(LoadedIssue&)> change_tables;
};

// `name` names the folder of the run and of its shots (build/test-output/reader/NAME/).
ReaderRun run_fixture(const std::string& name, const std::string& script_text,
                      const RunOptions& options = {});

// The fixture's tables, their issue.json, and its program file (to decode streams for
// comparison).
const LoadedIssue& fixture_tables();
std::filesystem::path fixture_tables_file();
std::vector<std::uint8_t> fixture_stream(std::uint32_t archive_offset);

// Where a click hits menu row r (0-35) and button n (1-6).
struct Point {
    int x;
    int y;
};
Point row_point(int row);
Point button_point(int n);

} // namespace zq::test
