// The article paginator and the page drawing over arbitrary work buffer contents, drawn into
// the display memory of an emulated PC in the 640×480 mode. Beyond the sanitizers' findings it
// checks that the page table describes the text in order and that a page drawn twice shows the
// same.
#include "common/work_buffer.h"
#include "host/null_host.h"
#include "menu/article_pages.h"
#include "platform/pc.h"
#include "screen/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_paginate: %s\n", what);
    std::abort();
}

struct Machine {
    Machine() : pc(zq::MachineConfig{}, host), screen(pc, palette), pages(*buffer, screen) {
        screen.set_graphics_mode();
    }
    zq::host::NullHost host;
    zq::Pc pc;
    zq::Palette palette{};
    zq::Screen screen;
    std::unique_ptr<zq::WorkBuffer> buffer = std::make_unique<zq::WorkBuffer>();
    zq::ArticlePages pages;
};

void check_page_table(const zq::ArticlePages& pages) {
    const auto& table = pages.page_table();
    if (pages.last_page() >= table.size()) fail("last_page lies past the page table");
    if (table[0] != zq::work_data) fail("page 0 does not start at offset 6");
    for (std::size_t k = 1; k <= pages.last_page(); ++k) {
        if (table[k] <= table[k - 1]) fail("pages out of order");
        // Two bytes after a CR inside the buffer.
        if (table[k] > zq::WorkBuffer{}.size() + 1) fail("a page starts past the buffer");
    }
    for (std::size_t k = pages.last_page() + 1; k < table.size(); ++k)
        if (table[k] != 0) fail("an entry past last_page is in use");
}

// The five banks that the screen uses.
std::vector<std::uint8_t> display(zq::Pc& pc) {
    const auto memory = pc.vga().memory().first(5 * zq::Vga::window_size);
    return {memory.begin(), memory.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Machine machine;
    zq::WorkBuffer& buffer = *machine.buffer;
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    const std::size_t used = std::min(size, buffer.size() - zq::work_data);
    std::copy_n(data, used, buffer.begin() + zq::work_data);

    zq::ArticlePages& pages = machine.pages;
    pages.paginate_article();
    check_page_table(pages);
    if (pages.current_page() != 0) fail("pagination leaves another page than page 0");

    // Every page once; the first and the last again, which must change nothing.
    for (std::uint16_t page = 0; page <= pages.last_page(); ++page) {
        pages.set_current_page(page);
        pages.draw_article_page();
    }
    for (const std::uint16_t page : {std::uint16_t{0}, pages.last_page()}) {
        const std::vector<std::uint8_t> before = display(machine.pc);
        pages.set_current_page(page);
        pages.draw_article_page();
        if (display(machine.pc) != before) fail("a page drawn again shows something else");
    }
    return 0;
}
