#include "browse/navigation.h"

#include "program/drive_lists.h"

namespace pixolo {

void show_file_count(Program& p)
{
    p.page.file_count = p.main.File1.ListCount();
    p.main.Label1.Caption = std::to_string(p.page.file_count);
}

void Drive1_Change(Program& p) { change_drive(p, p.main.Drive1, p.main.Dir1); }

void Dir1_Change(Program& p)
{
    MainWindow& m = p.main;
    m.File1.Path = m.Dir1.Path();
    show_file_count(p);
    if (m.File1.ListCount() > 0) {
        m.mainok.Enabled = true;
        m.SHOW_S.Enabled = true;
    }
    if (m.File1.ListCount() == 0 || p.page.added_singly == 1) {
        m.mainok.Enabled = false;
        m.SHOW_S.Enabled = false;
    }
}

}  // namespace pixolo
