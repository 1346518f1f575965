#include "app/keys.h"

namespace pixolo {

namespace {

bool double_click_selected_cell(Program& p)
{
    const Page& s = p.page;
    if (s.selected_cell < 0 || s.selected_path.empty())
        return false;
    MainWindow& m = p.main;
    Control& cell = p.view_mode == icon_view ? m.Image1[s.selected_cell] : m.Image3[s.selected_cell];
    return p.windows.user_click(cell) && p.windows.user_double_click(cell);
}

}  // namespace

bool main_KeyDown(Program& p, Key key)
{
    MainWindow& m = p.main;
    switch (key) {
    case Key::page_down:
        return p.windows.user_click(m.MAINSTEP);
    case Key::page_up:
        return p.windows.user_click(m.MAINMAE);
    case Key::delete_key:
        return p.windows.user_click(m.del2);
    case Key::copy:
        return p.windows.user_click(m.CCP);
    case Key::enter:
        return double_click_selected_cell(p);
    }
    return false;
}

}  // namespace pixolo
