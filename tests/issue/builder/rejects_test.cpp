// Every check of the builder turns a bad input away with one message that names the file (and the
// line, for texts) and the reason, and writes nothing.
#include "tests/issue/builder/issue_workspace.h"

#include "issue/builder/build_issue.h"
#include "issue/builder/file_io.h"
#include "issue/builder/issue_outputs.h"

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace zq::test {
namespace {

namespace fs = std::filesystem;
using fixture::Bytes;

// Gives a reference into the manifest, so an assignment changes what build() will write. The
// workspace has rows 0 to 4 on this page.
nlohmann::json& row(IssueWorkspace& w, int index) {
    return w.manifest["pages"][0][index];
}

// A copy of a generated file with some bytes changed.
void patch(IssueWorkspace& w, const std::string& name, Bytes bytes,
           const std::function<void(Bytes&)>& change) {
    // The bytes came in by value, so only this copy changes. Writing it under the same name
    // replaces the good file from the constructor.
    change(bytes);
    w.write(name, bytes);
}

// Changes the palette and pixels before the file is put together, so its chunks and size stay
// right and the build gets as far as the colour checks.
Bytes background_with(
    const std::function<void(fixture::Rgb8Palette&, std::vector<std::uint8_t>&)>& change) {
    auto cmap = fixture::background_cmap();
    auto pixels = fixture::background_pixels();
    change(cmap, pixels);
    return fixture::make_background(cmap, pixels);
}

// One row of the table below: how to spoil a good workspace, and what the error message must then
// contain.
struct BadInput {
    const char* name;
    std::function<void(IssueWorkspace&)> spoil;
    const char* named; // the file (and line) the message starts with
    const char* reason;
};

// GoogleTest finds this by its name when it prints a parameter. Without it a failure would show
// the struct as raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// Each entry breaks one thing only, so the message can come from just one check. Limits are tested
// one step past the edge where possible: a title of 32 characters where 31 fit, 37 rows where 36
// fit.
const BadInput bad_inputs[] = {
    {"title of 32 characters", [](auto& w) { row(w, 1)["title"] = std::string(32, 'x'); },
     "manifest.json: pages[0][1]", "has 32 characters, at most 31 fit"},
    {"title with a character the font lacks", [](auto& w) { row(w, 1)["title"] = "Ár: 5 €"; },
     "manifest.json: pages[0][1]", "U+20AC is not in the program font's code page"},
    {"title with a line break", [](auto& w) { row(w, 0)["title"] = "két\nsor"; },
     "manifest.json: pages[0][0]", "U+000A is not in the program font's code page"},
    {"kind 5", [](auto& w) { row(w, 1)["kind"] = 5; }, "manifest.json",
     "pages[0][1].kind: 5 is not a kind"},
    {"label with a file", [](auto& w) { row(w, 0)["file"] = "a.txt"; }, "manifest.json",
     "pages[0][0]: a label row (kind 0) has no file"},
    {"text row without a file", [](auto& w) { row(w, 1).erase("file"); }, "manifest.json",
     "pages[0][1]: a row of kind 1 needs a \"file\""},
    {"six pages", [](auto& w) { w.manifest["pages"].push_back(nlohmann::json::array()); },
     "manifest.json", "pages: must list exactly 5 pages"},
    {"37 rows on a page",
     [](auto& w) {
         // Page 1 starts out empty, so these are its only rows, one more than it can hold.
         for (int i = 0; i < 37; ++i)
             w.manifest["pages"][1].push_back({{"title", ""}, {"kind", 0}});
     },
     "manifest.json", "pages[1]: has 37 rows, a page holds 36"},
    {"missing file", [](auto& w) { row(w, 2)["file"] = "nincs.pcx"; }, "nincs.pcx",
     "not found beside the manifest or in an include folder"},
    {"song title too long", [](auto& w) { w.manifest["song"]["title"] = std::string(23, 'd'); },
     "manifest.json: song", "song title \"ddddddddddddddddddddddd\" has 23 characters, at most 22"},
    {"text too long after conversion",
     // 43,334 bytes of UTF-8, but 65,001 with CR LF line ends, and the end marker.
     [](auto& w) {
         std::string text;
         for (int i = 0; i < 21'667; ++i) text += "x\n";
         w.write("a.txt", text);
     },
     "a.txt", "text is 65002 bytes in the font's code page, at most 64999 fit the reader"},
    {"malformed UTF-8", [](auto& w) { w.write("a.txt", "egy\nkettő\nhá\xC3rom\n"); }, "a.txt:3",
     "malformed UTF-8"},
    {"overlong UTF-8", [](auto& w) { w.write("a.txt", "\xC1\x81\n"); }, "a.txt:1",
     "malformed UTF-8"},
    {"text with a character the font lacks", [](auto& w) { w.write("a.txt", "egy\nára 5 €\n"); },
     "a.txt:2", "character U+20AC is not in the program font's code page"},
    {"text with a tab", [](auto& w) { w.write("a.txt", "a\tb\n"); }, "a.txt:1", "character U+0009"},
    {"PCX version 3",
     [](auto& w) { patch(w, "p.pcx", fixture::make_small_picture(), [](Bytes& b) { b[1] = 3; }); },
     "p.pcx", "PCX version 3, the viewer needs version 5"},
    {"PCX of 640×400",
     [](auto& w) {
         // The window's last coordinates are inclusive, so a height of 400 shows up as 399 in the
         // message.
         w.write("p.pcx", fixture::make_pcx(
                              640, 400, [](int, int) { return 1; }, fixture::rainbow_palette()));
     },
     "p.pcx", "PCX window 0,0 to 639,399: the viewer shows 640×480 (Ymax 479 or 350) and 320×200"},
    {"PCX with 4 bits",
     [](auto& w) { patch(w, "p.pcx", fixture::make_small_picture(), [](Bytes& b) { b[3] = 4; }); },
     "p.pcx", "the viewer needs 8 bits in 1 plane"},
    {"PCX without its palette",
     [](auto& w) {
         // The palette at the end of a PCX is 256 * 3 = 768 bytes with one marker byte before it,
         // 769 together.
         auto pcx = fixture::make_small_picture();
         pcx.resize(pcx.size() - 769);
         w.write("p.pcx", pcx);
     },
     "p.pcx", "no 256-colour palette"},
    {"PCX cut short",
     [](auto& w) {
         // The cut is behind the 128-byte header and well before the palette, so both stay valid
         // and only the pixel data comes up short.
         auto pcx = fixture::make_small_picture();
         pcx.erase(pcx.begin() + 200, pcx.begin() + 400);
         w.write("p.pcx", pcx);
     },
     "p.pcx", "PCX pixel data ends after"},
    {"640-wide PCX marked 200 lines high",
     [](auto& w) {
         // The vertical resolution is a 16-bit number with its low byte first. The picture's
         // window is left alone, so only the resolution disagrees.
         patch(w, "title.pcx", fixture::make_title_picture(), [](Bytes& b) {
             b[14] = 200;
             b[15] = 0;
         });
     },
     "title.pcx", "vertical resolution 200"},
    {"background of the wrong size",
     [](auto& w) {
         // One line of 640 pixels is missing: 824 bytes before the pixels and 640 * 480 of them
         // make 308,024, less 640 is 307,384.
         auto pbm = fixture::make_background();
         pbm.resize(pbm.size() - 640);
         w.write("background.pbm", pbm);
     },
     "background.pbm", "background is 307384 bytes"},
    {"background with a wrong BMHD",
     [](auto& w) {
         // The BMHD data starts at byte 20, after the 12-byte FORM header and its own 8-byte chunk
         // header. The plane count is 8 bytes into it.
         patch(w, "background.pbm", fixture::make_background(), [](Bytes& b) { b[28] = 4; });
     },
     "background.pbm", "BMHD planes is 4, 8 needed"},
    {"background with its chunks in another order",
     [](auto& w) {
         // BMHD's 20 data bytes end at 39, so byte 40 is the first letter of the next chunk's
         // name.
         patch(w, "background.pbm", fixture::make_background(), [](Bytes& b) { b[40] = 'X'; });
     },
     "background.pbm", "needs chunk \"CMAP\" at byte 40"},
    {"background text colour wrong",
     [](auto& w) {
         // Entry FEh is 254, and its red part is at 3 * 254. On the six-bit scale 200 becomes 200
         // / 4 = 50, where 63 is needed.
         w.write("background.pbm",
                 background_with([](auto& cmap, auto&) { cmap[3 * 0xFE] = 200; }));
     },
     "background.pbm", "palette entry FEh is (50,61,54) on the six-bit scale, (63,61,54) needed"},
    {"background button colour wrong",
     [](auto& w) {
         // The + 1 picks the green part of entry 35, which is 23h. Its value 40 becomes 10 on the
         // six-bit scale.
         w.write("background.pbm",
                 background_with([](auto& cmap, auto&) { cmap[3 * 35 + 1] = 40; }));
     },
     "background.pbm", "palette entry 23h is (42,10,6)"},
    {"button colour outside its box",
     [](auto& w) {
         // Pixels are stored line by line, so this is x = 300, y = 100. Buttons 1 to 5 have the
         // colours 32 to 36, which makes 34 button 3's.
         w.write("background.pbm",
                 background_with([](auto&, auto& px) { px[100 * 640 + 300] = 34; }));
     },
     "background.pbm", "uses button 3's colour 34 at (300,100), outside its box"},
    {"button colour in the next button's box",
     [](auto& w) {
         // This point is inside a button's box, but not button 1's. It shows that a colour is held
         // to its own box and not merely to the area of all five.
         w.write("background.pbm",
                 background_with([](auto&, auto& px) { px[440 * 640 + 130] = 32; }));
     },
     "background.pbm", "uses button 1's colour 32 at (130,440), outside its box"},
    {"button not painted",
     [](auto& w) {
         // Colour 40 belongs to no button, so repainting leaves button 5 without a pixel and
         // breaks no other colour rule.
         w.write("background.pbm", background_with([](auto&, auto& px) {
                     for (auto& p : px)
                         if (p == 36) p = 40;
                 }));
     },
     "background.pbm", "no pixel of colour 36 in button 5's box"},
    {"PIC of the wrong size",
     [](auto& w) {
         auto pic = fixture::make_intro_picture();
         pic.pop_back();
         w.write("intro.pic", pic);
     },
     "intro.pic", "intro picture is 64799 bytes, a 320×200 PIC is 64800"},
    {"PIC with the wrong magic",
     [](auto& w) {
         patch(w, "intro.pic", fixture::make_intro_picture(), [](Bytes& b) { b[0] = 0; });
     },
     "intro.pic", "PIC header magic"},
    {"module without M.K.",
     [](auto& w) {
         // The tag takes bytes 1080 to 1083; this changes its second character.
         patch(w, "main.mod", fixture::make_module(1), [](Bytes& b) { b[1081] = 'X'; });
     },
     "main.mod", "no \"M.K.\" at byte 1080"},
    {"module cut inside its patterns",
     [](auto& w) {
         // The cut at 1500 is past the tag, so the file still passes as a module. One pattern is
         // 64 rows * 4 channels * 4 bytes = 1024, and with the 1084 bytes before it 2108 are
         // needed.
         auto mod = fixture::make_module(1);
         mod.resize(1500);
         w.write("intro.mod", mod);
     },
     "intro.mod", "its 1 patterns need 2108"},
    {"file row named with a directory", [](auto& w) { row(w, 3)["title"] = "BIN\\TOOL.COM"; },
     "manifest.json: pages[0][3]", "file name \"BIN\\TOOL.COM\" has a directory or drive part"},
    {"file row with a long name", [](auto& w) { row(w, 3)["title"] = "TOOLBOXES.COM"; },
     "manifest.json: pages[0][3]", "file name \"TOOLBOXES.CO\" (the title's first 12 characters)"},
    {"file row with a space in its name", [](auto& w) { row(w, 3)["title"] = "TO OL.COM"; },
     "manifest.json: pages[0][3]", "is not a plain 8.3 DOS file name"},
    {"file row named as the program file",
     [](auto& w) { row(w, 3)["title"] = "zq#49.exe   új változat"; }, "manifest.json: pages[0][3]",
     "file name \"zq#49.exe\" names the program file, which no file row may write"},
    {"file row named as a device", [](auto& w) { row(w, 3)["title"] = "PRN.COM"; },
     "manifest.json: pages[0][3]",
     "file name \"PRN.COM\" names the DOS device PRN, which no file row may write"},
};

class Rejects : public ::testing::TestWithParam<BadInput> {};

TEST_P(Rejects, NamesTheFileAndTheReasonAndWritesNothing) {
    IssueWorkspace workspace;
    GetParam().spoil(workspace);
    const auto message = workspace.build();
    // Stops here on success, since the lines below read the message.
    ASSERT_TRUE(message.has_value()) << "the bad input was accepted";
    // `named` may go on after the file name, as in "manifest.json: pages[0][1]". Joining it to the
    // root only adds text, so the result is the exact start of the message, full path included.
    const std::string file_part = (workspace.root() / GetParam().named).string();
    EXPECT_EQ(message->rfind(file_part, 0), 0u) << *message;
    EXPECT_NE(message->find(GetParam().reason), std::string::npos) << *message;
    EXPECT_EQ(message->find('\n'), std::string::npos) << *message;
    // The constructor doesn't make this folder, so its absence shows that the builder checks its
    // input before it creates anything.
    EXPECT_FALSE(fs::exists(workspace.outdir()));
}

INSTANTIATE_TEST_SUITE_P(Builder, Rejects, ::testing::ValuesIn(bad_inputs), [](const auto& info) {
    std::string name;
    // GoogleTest allows only letters, digits and underscores here. A character of several bytes
    // gives several underscores: "640×400" becomes "640__400". Names must still differ after this,
    // or the tests would clash. The cast keeps bytes above 7Fh from reaching isalnum as negative
    // numbers.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(Builder, AFailedBuildLeavesTheEarlierOutputsInPlace) {
    IssueWorkspace workspace;
    // build() returns nothing on success, so false is the good result.
    ASSERT_FALSE(workspace.build());
    std::vector<Bytes> before;
    for (const char* name : {archive_file_name, tables_source_name, issue_json_name})
        before.push_back(read_file_bytes(workspace.outdir() / name));

    workspace.manifest["song"]["credit"] = "új szerző"; // would change the tables
    // The bad module makes the build fail, while the new credit ensures that tables written too
    // early would differ from the saved ones.
    workspace.write("main.mod", "not a module");
    ASSERT_TRUE(workspace.build());

    std::size_t i = 0;
    for (const char* name : {archive_file_name, tables_source_name, issue_json_name})
        EXPECT_EQ(read_file_bytes(workspace.outdir() / name), before[i++]) << name;
    // Just the three outputs: the failed build left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace.outdir()), fs::directory_iterator()),
              3);
}

TEST(Builder, OutputsReplaceLinksAndNeverWriteThroughThem) {
    IssueWorkspace workspace;
    const ScratchFolder outside("zq49-builder-outside");
    fs::create_directories(workspace.outdir());
    const fs::path depfile = workspace.root() / "issue.d";
    const std::vector<fs::path> outputs = {workspace.outdir() / archive_file_name,
                                           workspace.outdir() / tables_source_name,
                                           workspace.outdir() / issue_json_name, depfile};
    const Bytes kept = {'k', 'e', 'p', 't'};
    // And under the first temporary name this process would give each output.
    const auto first_temporary = [](const fs::path& output) {
        // The process number fits because build_issue runs inside this test's own process. If the
        // builder's naming scheme changes, this must change with it, or the links below stand in
        // nobody's way.
        return output.parent_path() / ("." + output.filename().string() + ".zq49-" +
                                       std::to_string(::getpid()) + "-0.tmp");
    };
    for (const auto& output : outputs) {
        write_file(outside / output.filename(), kept);
        fs::create_symlink(outside / output.filename(), output);
        // This link's target doesn't exist. Writing through it would create a new file outside,
        // which the count at the end would reveal.
        fs::create_symlink(outside / ("temporary-" + output.filename().string()),
                           first_temporary(output));
    }
    workspace.write("manifest.json", workspace.manifest.dump(2));
    // Called directly because IssueWorkspace::build() asks for no depfile.
    build_issue({workspace.manifest_path(), workspace.outdir(), {}, depfile});
    for (const auto& output : outputs) {
        EXPECT_FALSE(fs::is_symlink(output)) << output;
        // More than the four bytes of `kept`, so the builder's own content is in place.
        EXPECT_GT(fs::file_size(output), kept.size()) << output;
        EXPECT_EQ(read_file(outside / output.filename()), kept) << output;
        // The occupied temporary name was passed over: the link is neither followed nor removed.
        EXPECT_TRUE(fs::is_symlink(first_temporary(output))) << output;
    }
    // Only the four kept files; none of the dangling links has gained a target.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 4);
    // Three outputs and the three temporary links beside them. The depfile and its link are in the
    // root folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace.outdir()), fs::directory_iterator()),
              6);
}

TEST(Builder, TheLongestTextThatFitsIsAccepted) {
    IssueWorkspace workspace;
    std::string text;
    // Three bytes for each line and one for the end marker make 64,999, exactly the limit. One
    // more line gives the 65,002 that the table above expects to be refused.
    for (int i = 0; i < 21'666; ++i) text += "x\n"; // 64,998 bytes with CR LF, and the 1Ah
    workspace.write("a.txt", text);
    EXPECT_FALSE(workspace.build());
}

TEST(Builder, FindsFilesBesideTheManifestFirstThenInTheIncludeFolders) {
    IssueWorkspace workspace;
    const fs::path elsewhere = workspace.root() / "generated";
    fs::create_directories(elsewhere);
    // Moved, not copied, so the include folder is the only place left to find it.
    fs::rename(workspace.root() / "intro.pic", elsewhere / "intro.pic");
    // The bad copy is beside the manifest and the good one in the include folder. A search in the
    // wrong order would therefore succeed and be noticed.
    workspace.write("main.mod", "beside the manifest, not a module");
    workspace.write("generated/main.mod", fixture::make_module(1));
    workspace.write("manifest.json", workspace.manifest.dump());

    // A separate helper, because the workspace's own build() passes no include folders. An empty
    // string means success.
    const auto build = [&] {
        try {
            build_issue({workspace.manifest_path(), workspace.outdir(), {elsewhere}, std::nullopt});
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    };
    // intro.pic is found in the include folder; main.mod beside the manifest wins (and fails).
    EXPECT_NE(build().find((workspace.root() / "main.mod").string() + ": not a 4-channel"),
              std::string::npos);
    // With the bad copy gone the search moves on to the include folder, and the same manifest
    // builds.
    fs::remove(workspace.root() / "main.mod");
    EXPECT_EQ(build(), "");
}

} // namespace
} // namespace zq::test
