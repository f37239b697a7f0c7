/*
 * Gives the sample tests one view of the built issue. The manifest is parsed on first use into a
 * flat table of 180 rows, and lookups by page and row index that table, so they depend on its
 * stride of 36 rows a page. Paths and commands come from macros set at build time. The table and
 * the two source paths are shared by the tests of a run, while each call for a program folder
 * makes a new one.
 */
#include "sample_issue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace zq::test {

namespace {
const fs::path program_folder = ZQ49_SAMPLE_PROGRAM;

std::vector<SampleRow> load_rows() {
    std::ifstream in(sample_sources() / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    std::vector<SampleRow> rows;
    for (int page = 0; page < 5; ++page) {
        const auto& listed = manifest.at("pages").at(page);
        for (int row = 0; row < 36; ++row) {
            SampleRow r{page, row, 0, "", ""};
            // A page that lists 5 entries fills rows 0-4 and leaves rows 5-35 at kind 0 with empty
            // strings. Without this padding the index page * 36 + row would slide into another
            // page.
            if (row < static_cast<int>(listed.size())) {
                const auto& entry = listed.at(row);
                r.kind = entry.at("kind").get<int>();
                r.title = entry.at("title").get<std::string>();
                // Kind and title are required and throw when missing; only the file may be left
                // out.
                r.file = entry.value("file", "");
            }
            rows.push_back(r);
        }
    }
    return rows;
}
} // namespace

const fs::path& sample_sources() {
    static const fs::path path = ZQ49_SAMPLE_SOURCES;
    return path;
}

const fs::path& sample_generated() {
    static const fs::path path = ZQ49_SAMPLE_GENERATED;
    return path;
}

std::unique_ptr<ScratchFolder> fresh_program_folder(const std::string& name) {
    auto folder = std::make_unique<ScratchFolder>("zq-sample-" + name);
    for (const char* file : {"ZQ#49.EXE", "issue.json"})
        fs::copy_file(program_folder / file, *folder / file);
    return folder;
}

std::string zq49_command() {
    return quoted(ZQ49_TOOL);
}
std::string identify_command() {
    return quoted(ZQ49_IDENTIFY);
}
std::string openmpt123_command() {
    return quoted(ZQ49_OPENMPT123);
}

const std::vector<SampleRow>& sample_rows() {
    static const std::vector<SampleRow> rows = load_rows();
    return rows;
}

const SampleRow& sample_row(int page, int row) {
    // Page 2, row 5 is index 77. The row has to be below 36: at() catches an index past 179, but
    // not a row that runs on into the next page.
    return sample_rows().at(static_cast<std::size_t>(page * 36 + row));
}

std::string row_name(int page, int row) {
    return "p" + std::to_string(page + 1) + "-r" + (row < 10 ? "0" : "") + std::to_string(row);
}

Bytes read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace zq::test
