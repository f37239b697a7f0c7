/*
 * Checks the translation of DOS file names into host names against a table, where an empty
 * optional means that the name is refused.
 */
#include "platform/detail/dos_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zq {
namespace {

struct NameCase {
    std::string dos;
    std::optional<std::string> host;
};

// GoogleTest finds this by its name and argument type and uses it to show the failing case by its
// DOS name.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.dos << '"';
}

class HostName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostName, FollowsDosNameRules) {
    EXPECT_EQ(host_name_for(GetParam().dos), GetParam().host);
}

// The explicit length 17 keeps the zero byte inside the string: 12 name characters, the zero and 4
// more. Byte 0x82 is é in code page 437, hence the two UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, HostName,
    ::testing::Values(NameCase{"ZQ#49.EXE", "ZQ#49.EXE"}, NameCase{"zq49text.000", "ZQ49TEXT.000"},
                      NameCase{"$$$$ZQ49.TMP", "$$$$ZQ49.TMP"},
                      NameCase{std::string("PELBRAXO.MOD\0junk", 17), "PELBRAXO.MOD"},
                      NameCase{"README.TXT  ", "README.TXT"}, // a title's trailing blanks
                      NameCase{"LONGFILENAME.TEXT", "LONGFILE.TEX"}, NameCase{"NOEXT", "NOEXT"},
                      NameCase{"\x82T.TXT", "\xC3\xA9T.TXT"}, NameCase{"", std::nullopt},
                      NameCase{"   ", std::nullopt}, NameCase{".", std::nullopt},
                      NameCase{"..", std::nullopt}, NameCase{"SUB/FILE.TXT", std::nullopt},
                      NameCase{"..\\FILE.TXT", std::nullopt}, NameCase{"C:FILE.TXT", std::nullopt},
                      NameCase{"A.B.C", std::nullopt}, NameCase{"WHAT?.TXT", std::nullopt},
                      NameCase{".PROFILE", std::nullopt}));

} // namespace
} // namespace zq
