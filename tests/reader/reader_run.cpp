/*
 * Plays a script against the reader in a scratch folder and hands back what came of it.
 * run_fixture() copies the program there, applies the damage or table changes that were asked for,
 * runs the reader on a scripted host and returns the outcome with the host and the folder, which
 * the accessors of ReaderRun then read. The expected bytes come from the fixture's own program
 * file, so damage to a run's copy does not reach them.
 */
#include "reader_run.h"

#include "issue/builder/program_file.h"

#include <gtest/gtest.h>

namespace zq::test {

namespace {
const std::filesystem::path program_folder = ZQ49_FIXTURE_PROGRAM;
const std::filesystem::path output_root = ZQ49_TEST_OUTPUT;
} // namespace

const host::Frame& ReaderRun::shot(const std::string& name) const {
    const host::Shot* s = host->shot(name);
    // A misspelt shot name ends the test with its name instead of a null pointer being followed.
    if (s == nullptr) throw std::runtime_error("no shot " + name);
    return s->frame;
}

bool ReaderRun::has_file(const std::string& name) const {
    return std::filesystem::exists(folder / name);
}

std::vector<std::uint8_t> ReaderRun::file(const std::string& name) const {
    return read_file(folder / name);
}

const LoadedIssue& fixture_tables() {
    static const LoadedIssue tables = load_issue_json(fixture_tables_file());
    return tables;
}

std::filesystem::path fixture_tables_file() {
    return program_folder / "issue.json";
}

std::vector<std::uint8_t> fixture_stream(std::uint32_t archive_offset) {
    static const ProgramFile program(program_folder / "ZQ#49.EXE", fixture_tables().data());
    return program.explode_at(archive_offset, "a fixture stream");
}

ReaderRun run_fixture(const std::string& name, const std::string& script_text,
                      const RunOptions& options) {
    ReaderRun run;
    run.scratch = std::make_unique<ScratchFolder>("zq-reader-" + name);
    run.folder = run.scratch->path();
    if (options.copy_program) {
        auto program = read_file(program_folder / "ZQ#49.EXE");
        if (options.damage) options.damage(program);
        write_file(run.folder / "ZQ#49.EXE", program);
    }
    // A copy, because fixture_tables() is shared by all tests in the process.
    LoadedIssue tables = fixture_tables();
    if (options.change_tables) options.change_tables(tables);

    const host::Script script = host::parse_script(script_text);
    const auto shots = output_root / name;
    std::filesystem::remove_all(shots);
    run.host = std::make_unique<host::ScriptedHost>(script, shots);
    // Has to come before run_reader(), which looks for ZQ#49.EXE in the current directory.
    const InFolder inside(run.folder);
    run.outcome = run_reader(*run.host, host::apply_machine_lines(script, apply_machine_setting),
                             tables.data());
    return run;
}

// Rows 0 to 17 are on the left, 18 to 35 on the right. Row 20 gives x 400 and y 112 + 16 * 2 + 8 =
// 152, the middle of its 16-pixel line.
Point row_point(int row) {
    const int column_x = row < 18 ? 40 : 400;
    return {column_x, 112 + 16 * (row % 18) + 8};
}

Point button_point(int n) {
    constexpr int centres[] = {101, 134, 200, 285, 372, 457};
    return {centres[n - 1], 440};
}

} // namespace zq::test
