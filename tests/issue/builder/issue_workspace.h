#pragma once
// A small, good issue in a scratch folder, which a test spoils in one place before building it.
#include "issue/builder/file_io.h"
#include "tests/fixture/fixture_content.h"
#include "tests/support/scratch_folder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace zq::test {

class IssueWorkspace {
  public:
    IssueWorkspace();

    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path manifest_path() const { return root_ / "manifest.json"; }
    std::filesystem::path outdir() const { return root_ / "out"; }

    // The manifest as it will be written; rows of page 0: label, text "a.txt", picture "p.pcx",
    // file row "files/tool.com", text "b.txt" without end marker.
    nlohmann::json manifest;

    void write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    void write(const std::string& name, std::string_view text) const {
        write(name, as_bytes(text));
    }

    // Builds into outdir(); returns the error message, or nothing on success.
    std::optional<std::string> build() const;

  private:
    ScratchFolder root_{"zq49-builder-test"};
};

} // namespace zq::test
