#include "app/exit.h"

namespace pixolo {

void confirm_exit(Program& p)
{
    if (p.desktop.message_box("Pixoloを終了します。", BoxStyle::yes_no, "確認") == Answer::yes)
        p.windows.end_program();
}

void e_xit_Click(Program& p) { confirm_exit(p); }

void e_xit2_Click(Program& p) { e_xit_Click(p); }

void Form_Unload(Program& p, bool& cancel)
{
    confirm_exit(p);
    cancel = true;
}

}  // namespace pixolo
