#include "browse/pages.h"

#include <filesystem>

#include "browse/cells.h"
#include "browse/navigation.h"
#include "platform/picture/load.h"
#include "platform/system/directory.h"
#include "program/file_names.h"

namespace pixolo {

namespace {

std::string failure_text(const Program& p, Fill fill, ErrorKind kind)
{
    if (kind == ErrorKind::out_of_memory)
        return "ﾒﾓﾘｰが足りなくて表示できません。";
    switch (fill) {
    case Fill::single_add:
        return "このファイルは他のアプリケーションで削除されているか,ｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,ＩＣＯ形式ﾌｧｲﾙではありません。";
    case Fill::directory:
        return "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,ＩＣＯ形式ﾌｧｲﾙではありません。";
    case Fill::refill:
        if (p.view_mode == picture_view)
            return "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,形式ﾌｧｲﾙではありません。";
        break;
    case Fill::paging:
        break;
    }
    return p.view_mode == icon_view ? "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＩＣＯ形式ﾌｧｲﾙではありません。"
                                    : "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ形式ﾌｧｲﾙではありません。";
}

void report_failure(Program& p, Fill fill, ErrorKind kind)
{
    p.desktop.beep();
    p.desktop.message_box(failure_text(p, fill, kind), BoxStyle::ok, "確認");
}

// A page fill goes on after a failure with the placeholder in the failed picture's place.
void place_placeholder(Program& p, int j, Placement::Step failed_step)
{
    p.main.Image4.Picture = p.main.Image5.Picture();
    if (failed_step == Placement::load)
        append_size_to_caption(p, j);
    fit_picture(p, j);
    show_loaded_picture(p, j);
}

// Cells keep their base names through their paths: two files are the same on a page when
// their names without the extension are, whatever directory they come from.
bool on_page(const Program& p, const std::string& name)
{
    for (const std::string& path : p.page.page_paths())
        if (base_name(std::filesystem::path(path).filename().string()) == base_name(name))
            return true;
    return false;
}

void empty_page(Program& p)
{
    for (int k = 0; k < page_size(p); ++k)
        empty_cell(p, p.view_mode, k);
}

// What the paging steps share before they fill: the list re-read, no selection.
void begin_paging(Program& p)
{
    MainWindow& m = p.main;
    m.File1.Refresh();
    show_file_count(p);
    p.page.selected_cell = -1;
    for (int k = 0; k < page_size(p); ++k)
        set_mark(p, k, false);
    enable_file_commands(m, false);
}

// What All Select does before it fills: the list re-read, the lists and itself locked,
// Reset offered.
void begin_directory_page(Program& p)
{
    MainWindow& m = p.main;
    m.File1.Refresh();
    show_file_count(p);
    for (Control* control : {&m.File1, &m.Dir1, &m.Drive1, &m.mainok})
        control->Enabled = false;
    m.R_SET.Enabled = true;
    p.page.dir_loaded_once = 1;
}

// Fills cells from file-list entry `start` on: at most a page, and never past the list as it
// now stands, which another program may have shortened. Returns the cells filled.
int fill_from(Program& p, int start, Fill fill)
{
    const int available = p.main.File1.ListCount() - start;
    int filled = 0;
    for (; filled < page_size(p) && filled < available; ++filled)
        fill_cell(p, filled, p.main.File1.List(start + filled), fill);
    empty_loader(p);
    return filled;
}

}  // namespace

int page_size(const Program& p) { return p.view_mode == icon_view ? icon_cells : picture_cells; }

// Fills cell j from the file-list name; false when a single add failed and ended. The cell
// holds its file only once it shows its picture: a failure's box comes before.
bool fill_cell(Program& p, int j, const std::string& name, Fill fill)
{
    MainWindow& m = p.main;
    const std::string path = system::build_path(m.Dir1.Path(), name);
    if (p.view_mode == icon_view) {
        set_caption(p, j, base_name(name));
        const auto icon = load_picture(path);
        if (!icon) {
            report_failure(p, fill, icon.kind());
            if (fill == Fill::single_add) {
                set_caption(p, j, "");
                return false;
            }
        }
        p.page.cells[j].picture = icon ? *icon : m.Image5.Picture();
        m.Image1[j].Picture = p.page.cells[j].picture;
    } else if (const Placement placed = place_picture(p, j, name, path); !placed) {
        report_failure(p, fill, placed.kind);
        if (fill == Fill::single_add) {
            set_caption(p, j, "");
            return false;
        }
        place_placeholder(p, j, placed.failed_step);
    }
    p.page.cells[j].path = path;
    return true;
}

void empty_loader(Program& p)
{
    if (p.view_mode == picture_view)
        p.main.Image4.Picture = p.main.Image2.Picture();
}

void enable_file_commands(MainWindow& m, bool enabled)
{
    for (Control* command : {&m.del, &m.del2, &m.movcpy, &m.movcpy2, &m.CCP})
        command->Enabled = enabled;
}

void add_file(Program& p)
{
    MainWindow& m = p.main;
    const std::string name = m.File1.FileName;
    if (p.page.next_index == page_size(p))
        reset_grid(p);
    p.page.added_singly = 1;
    m.mainok.Enabled = false;
    m.R_SET.Enabled = true;
    if (on_page(p, name))
        return;
    if (!fill_cell(p, p.page.next_index, name, Fill::single_add))
        return;
    empty_loader(p);
    ++p.page.next_index;
}

void load_directory(Program& p)
{
    MainWindow& m = p.main;
    begin_directory_page(p);
    p.page.next_index = fill_from(p, 0, Fill::directory);
    if (m.File1.ListCount() > page_size(p))
        m.MAINSTEP.Enabled = true;
}

// Paging there page by page would decode every page on the way, and a folder may hold
// thousands; the state it leaves is the same as a jump's.
void load_page_holding(Program& p, int index)
{
    const int start = index - index % page_size(p);
    if (start == 0)
        return load_directory(p);
    begin_directory_page(p);
    // The entry lies past the first page, so All Select would have offered 次.
    p.main.MAINSTEP.Enabled = true;
    p.page.next_index = start;
    next_page(p);
}

void next_page(Program& p)
{
    MainWindow& m = p.main;
    begin_paging(p);
    m.MAINMAE.Enabled = true;
    const int start = p.page.next_index;
    empty_page(p);
    const int filled = fill_from(p, start, Fill::paging);
    if (filled < page_size(p) || start + filled >= m.File1.ListCount())
        m.MAINSTEP.Enabled = false;
    p.page.next_index = start + page_size(p);
}

void previous_page(Program& p)
{
    MainWindow& m = p.main;
    begin_paging(p);
    m.MAINSTEP.Enabled = true;
    const int end = p.page.next_index - page_size(p);
    const int start = p.page.next_index - 2 * page_size(p);
    if (end == m.File1.ListCount())
        m.MAINSTEP.Enabled = false;
    empty_page(p);
    fill_from(p, start, Fill::paging);
    p.page.next_index = end;
    if (p.page.next_index == page_size(p))
        m.MAINMAE.Enabled = false;
}

void reset_grid(Program& p)
{
    MainWindow& m = p.main;
    p.page.selected_cell = -1;
    p.page.added_singly = 0;
    p.page.selected_path = "";
    enable_file_commands(m, false);
    for (int k = 0; k < page_size(p); ++k)
        empty_cell(p, p.view_mode, k);
    restore_empty_page_commands(p);
}

void restore_empty_page_commands(Program& p)
{
    MainWindow& m = p.main;
    for (Control* control : {&m.File1, &m.Dir1, &m.Drive1, &m.mainok, &m.SHOW_S})
        control->Enabled = true;
    for (Control* control : {&m.R_SET, &m.MAINSTEP, &m.MAINMAE})
        control->Enabled = false;
    p.page.next_index = 0;
    if (p.page.file_count == 0) {
        m.mainok.Enabled = false;
        m.SHOW_S.Enabled = false;
    }
}

void File1_Click(Program& p) { add_file(p); }
void mainok_Click(Program& p) { load_directory(p); }
void MAINSTEP_Click(Program& p) { next_page(p); }
void MAINMAE_Click(Program& p) { previous_page(p); }
void R_SET_Click(Program& p) { reset_grid(p); }

}  // namespace pixolo
