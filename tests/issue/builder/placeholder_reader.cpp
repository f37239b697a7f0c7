// A stand-in for the reader, linked with an issue's compiled-in tables and appended with its
// archive: prints the first title, then finds the archive at the end of its own file the way the
// reader does (from the end back by the archive's size, then forward by an offset) and checks that
// every stream starts where the tables say.
#include "archive/issue_data.h"
#include "data/codepage.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int fail(const std::string& reason) {
    std::cerr << "placeholder reader: " << reason << "\n";
    return 1;
}

} // namespace

int main() {
    const zq::IssueData& issue = zq::compiled_issue();
    std::string title;
    for (const auto b : issue.menu[0].title) title += zq::byte_to_utf8(b, zq::CodePage::Font);
    std::cout << "first title: " << title << "\n";

    std::ifstream self("ZQ#49.EXE", std::ios::binary);
    if (!self) return fail("cannot open ZQ#49.EXE in the current folder");
    const auto read_at = [&](std::uint32_t offset, std::size_t count) {
        self.clear();
        self.seekg(issue.archive_offset_from_end, std::ios::end);
        self.seekg(offset, std::ios::cur);
        std::string bytes(count, '\0');
        self.read(bytes.data(), static_cast<std::streamsize>(count));
        return self ? bytes : std::string();
    };
    for (std::size_t i = 0; i < issue.menu.size(); ++i) {
        const auto& entry = issue.menu[i];
        if (entry.item_kind() == zq::ItemKind::Label) continue;
        const std::string expected =
            entry.item_kind() == zq::ItemKind::Text ? "\x01\x06" : std::string("\x00\x06", 2);
        if (read_at(entry.offset(), 2) != expected)
            return fail("row " + std::to_string(i) + " has no stream header at its offset");
    }
    for (std::size_t b = 0; b < zq::background_blob; ++b)
        if (read_at(issue.blobs[b], 2) != std::string("\x00\x06", 2))
            return fail("blob " + std::to_string(b) + " has no stream header at its offset");
    if (read_at(issue.blobs[zq::background_blob], 12).substr(8) != "PBM ")
        return fail("no background at blob 4");
    // The background's pixels run to the very end of the file.
    if (read_at(issue.blobs[zq::background_blob] + 824 + 307'199, 1).size() != 1 ||
        !read_at(issue.blobs[zq::background_blob] + 824 + 307'200, 1).empty())
        return fail("the background does not end at the end of the file");
    std::cout << "archive found: " << -issue.archive_offset_from_end << " bytes at the end\n";
    return 0;
}
