#include "app/program.h"

#include "app/artwork.h"
#include "app/exit.h"
#include "app/startup.h"

namespace pixolo {

namespace {

// Every event of the main window and the handler it runs.
void route_events(Program& p)
{
    MainWindow& m = p.main;
    m.form.Load = [&p] { Form_Load(p); };
    m.form.Unload = [&p](bool& cancel) { Form_Unload(p, cancel); };
    m.e_xit.Click = [&p] { e_xit_Click(p); };
    m.e_xit2.Click = [&p] { e_xit2_Click(p); };
}

}  // namespace

Program::Program(Desktop& desktop) : desktop(desktop), windows(desktop), main(windows)
{
    main.form.Icon = Picture::from_image(application_icon());
    main.Image5.Picture = Picture::from_image(placeholder_picture());
    route_events(*this);
}

void start_program(Program& program) { program.windows.show(program.main.form); }

}  // namespace pixolo
