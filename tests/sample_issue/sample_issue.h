#pragma once
// The built sample issue as its tests see it: a fresh folder with a copy of its program file, the
// rows of its manifest, its sources, and the commands run on it.
#include "tests/support/command_run.h"
#include "tests/support/scratch_folder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zq::test {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// The manifest's folder (articles/, files/) and the generated pictures and modules.
const fs::path& sample_sources();
const fs::path& sample_generated();

// A scratch folder with ZQ#49.EXE and issue.json copied in.
std::unique_ptr<ScratchFolder> fresh_program_folder(const std::string& name);

// The program paths, quoted for a command line.
std::string zq49_command();
std::string identify_command();
std::string openmpt123_command();

// Every row of the five pages, the rows that a page leaves out as the blank labels they become.
struct SampleRow {
    int page = 0; // 0-4
    int row = 0;  // 0-35
    int kind = 0;
    std::string title; // UTF-8, as the manifest has it
    std::string file;  // relative to the manifest or the generated folder; empty for labels
};
const std::vector<SampleRow>& sample_rows();
const SampleRow& sample_row(int page, int row);

// The name `zq49 list` and `zq49 export` give a row: "p1-r07", pages from 1.
std::string row_name(int page, int row);

Bytes read_bytes(const fs::path& file);

} // namespace zq::test
