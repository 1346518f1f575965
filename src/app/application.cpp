#include "app/application.h"

#include "about/about.h"
#include "app/exit.h"
#include "app/keys.h"
#include "app/opening.h"
#include "app/startup.h"
#include "browse/navigation.h"
#include "browse/pages.h"
#include "browse/selection.h"
#include "browse/views.h"
#include "fileops/clipboard.h"
#include "fileops/delete.h"

namespace pixolo {

namespace {

// Every event of the main window and the handler it runs.
void route_events(Application& a)
{
    Program& p = a.program;
    MainWindow& m = p.main;
    m.form.Load = [&p] { Form_Load(p); };
    m.form.Unload = [&p](bool& cancel) { Form_Unload(p, cancel); };
    m.form.KeyDown = [&p](Key key) { return main_KeyDown(p, key); };
    m.Drive1.Change = [&p] { Drive1_Change(p); };
    m.Dir1.Change = [&p] { Dir1_Change(p); };
    m.File1.Click = [&p] { File1_Click(p); };
    m.mainok.Click = [&p] { mainok_Click(p); };
    m.MAINSTEP.Click = [&p] { MAINSTEP_Click(p); };
    m.MAINMAE.Click = [&p] { MAINMAE_Click(p); };
    m.R_SET.Click = [&p] { R_SET_Click(p); };
    for (int i = 0; i < icon_cells; ++i) {
        m.Image1[i].Click = [&p, i] { select_cell(p, i); };
        m.Image1[i].DblClick = [&p, i] { launch_cell(p, i); };
    }
    for (int i = 0; i < picture_cells; ++i) {
        m.Image3[i].Click = [&p, i] { select_cell(p, i); };
        m.Image3[i].DblClick = [&p, i] { launch_cell(p, i); };
    }
    m.CCP.Click = [&p] { CCP_Click(p); };
    m.del.Click = [&p] { del_Click(p); };
    m.del2.Click = [&p] { del2_Click(p); };
    m.movcpy.Click = [&a] { movcpy_Click(a.program, a.move_copy); };
    m.movcpy2.Click = [&a] { movcpy2_Click(a.program, a.move_copy); };
    m.e_xit.Click = [&p] { e_xit_Click(p); };
    m.e_xit2.Click = [&p] { e_xit2_Click(p); };
    m.bmp_v.Click = [&p] { bmp_v_Click(p); };
    m.ico_v.Click = [&p] { ico_v_Click(p); };
    m.SHOW_S.Click = [&a] { SHOW_S_Click(a.program, a.show); };
    m.KANK.Click = [&a] { KANK_Click(a.program, a.settings_dialog); };
    m.About.Click = [&p] { About_Click(p); };
}

}  // namespace

Application::Application(Desktop& desktop) : program(desktop) { route_events(*this); }

void start_program(Application& a, const std::optional<system::Location>& location)
{
    a.program.windows.show(a.program.main.form);
    if (location)
        open_location(a.program, *location);
}

}  // namespace pixolo
