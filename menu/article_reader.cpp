/*
 * Turns mouse presses into page turns over the background picture. read_article paginates once,
 * draws the first view and hands each action from wait_action to respond, where a table lookup
 * picks a step by action code and mouse button. The page number lives in pages_, and the loop runs
 * until a step redraws the menu or quits.
 */
#include "menu/article_reader.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {
enum class ReaderStep : std::uint8_t {
    Ignore,
    QuitProgram,
    PreviousPage, // when there is one
    FirstPage,    // also when it is on show
    NextPage,     // when there is one
    LastPage,     // also when it is on show, unless the article has one page
    BackToMenu,
};

struct ReaderResponse {
    ActionCode action;
    ReaderStep left;
    ReaderStep right;
};

// A right click anywhere but the page buttons and Quit goes back to the menu.
constexpr std::array<ReaderResponse, 8> reader_responses = {{
    {ActionCode::Select, ReaderStep::Ignore, ReaderStep::BackToMenu},
    {ActionCode::Previous, ReaderStep::PreviousPage, ReaderStep::FirstPage},
    {ActionCode::Next, ReaderStep::NextPage, ReaderStep::LastPage},
    {ActionCode::Back, ReaderStep::BackToMenu, ReaderStep::BackToMenu},
    {ActionCode::MusicMenu, ReaderStep::Ignore, ReaderStep::BackToMenu},
    {ActionCode::SaveMode, ReaderStep::Ignore, ReaderStep::BackToMenu},
    {ActionCode::Quit, ReaderStep::QuitProgram, ReaderStep::QuitProgram},
    {ActionCode::Nothing, ReaderStep::Ignore, ReaderStep::BackToMenu},
}};

ReaderStep step_for(Action action, std::uint16_t button) {
    const auto found = std::find_if(reader_responses.begin(), reader_responses.end(),
                                    [&](const ReaderResponse& r) { return action.is(r.action); });
    // A code without a row gets the last one, Nothing, so that row has to stay at the end of the
    // table.
    const ReaderResponse& response =
        found != reader_responses.end() ? *found : reader_responses.back();
    return button == right_button ? response.right : response.left;
}
} // namespace

ArticleReader::ArticleReader(Screen& screen, XmsStore& background, PointerInput& input,
                             MenuScreen& menu, WorkBuffer& work_buffer, QuitPath& quit)
    : screen_(screen), background_(background), input_(input), menu_(menu), quit_(quit),
      pages_(work_buffer, screen) {}

void ArticleReader::read_article() {
    pages_.paginate_article();
    draw_reader_background();
    pages_.draw_article_page();
    while (respond(input_.wait_action())) {
    }
}

// Pages run from 0 to last. With last = 2, Next on page 2 draws nothing and keeps the loop going,
// while a right click on Next draws page 2 again.
bool ArticleReader::respond(Action action) {
    const std::uint16_t current = pages_.current_page();
    const std::uint16_t last = pages_.last_page();
    // last_button still belongs to this action, because no other wait_action has run since; a wait
    // before this line would pair the action with the wrong button.
    switch (step_for(action, input_.last_button())) {
    case ReaderStep::Ignore:
        break;
    case ReaderStep::QuitProgram:
        quit_.quit_program();
        break;
    case ReaderStep::PreviousPage:
        if (current > 0) show_page(static_cast<std::uint16_t>(current - 1));
        break;
    case ReaderStep::FirstPage:
        show_page(0);
        break;
    case ReaderStep::NextPage:
        if (current < last) show_page(static_cast<std::uint16_t>(current + 1));
        break;
    case ReaderStep::LastPage:
        if (last > 0) show_page(last);
        break;
    case ReaderStep::BackToMenu:
        menu_.draw_menu_page();
        return false;
    }
    return true;
}

// The previous page's text goes with the picture restore before the new page is drawn.
void ArticleReader::show_page(std::uint16_t page) {
    // Set before drawing, since draw_article_page takes no page number.
    pages_.set_current_page(page);
    draw_reader_background();
    pages_.draw_article_page();
}

void ArticleReader::draw_reader_background() {
    screen_.begin_redraw();
    background_.redraw_background();
    // Unlights the bar before the redraw ends; this takes six retraces, one for each button.
    input_.reset_buttons();
    screen_.end_redraw();
}

} // namespace zq
