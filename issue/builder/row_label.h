#pragma once
// How the tools name a menu row: the page as the reader shows it (1 to 5) and the row (0 to 35),
// "p1-r07".
#include "archive/menu_entry.h"

#include <cstdio>
#include <string>

namespace zq {

inline std::string row_label(std::size_t index) {
    char label[16];
    std::snprintf(label, sizeof label, "p%zu-r%02zu", index / menu_rows_per_page + 1,
                  index % menu_rows_per_page);
    return label;
}

} // namespace zq
