#include "about/about.h"

#include "program/artwork.h"
#include "program/placement.h"

namespace pixolo {

namespace {

constexpr ControlSpec about_controls[] = {
    {"Image1", Kind::image, 120, 120, 480, 480},
    {"Image2", Kind::image, 120, 120, 480, 480},
    {"Label1", Kind::label, 600, 240, 1095, 375, "Pixolo", {}, centred},
    {"Label2", Kind::label, 240, 720, 1935, 375, "Version 0.3A", {}, centred},
    {"Label4", Kind::label, 240, 1560, 1935, 255, "by the Pixolo team", {}, centred},
    {"Command1", Kind::button, 600, 1920, 1215, 375, "Ok", {}, centred | cancels},
    {"Timer1", Kind::timer},
};

constexpr std::string_view about_tab_order[] = {"Command1"};

constexpr WindowSpec about_window = {
    "ABOUTFORM", "ABOUT", 735, 1860, 2415, 2385, Border::fixed_double,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false,
    about_controls, about_tab_order,
};

// ABOUTFORM, the About box, opened by the main window's About: Image1 and Image2 the face,
// eyes open and winking, swapped by Timer1; Command1 "Ok" closes it.
struct AboutWindow {
    explicit AboutWindow(WindowSystem& windows) : ABOUTFORM(windows, about_window) {}

    Form ABOUTFORM;
    Control& Image1 = ABOUTFORM["Image1"];
    Control& Image2 = ABOUTFORM["Image2"];
    Control& Command1 = ABOUTFORM["Command1"];
    Control& Timer1 = ABOUTFORM["Timer1"];
};

void Form_Load(AboutWindow& w)
{
    centre_on_screen(w.ABOUTFORM);
    w.Timer1.Interval = 900;
    w.Image1.Visible = true;
    w.Image2.Visible = false;
}

void Timer1_Timer(AboutWindow& w)
{
    const bool open_eyes = w.Image1.Visible;
    w.Image1.Visible = !open_eyes;
    w.Image2.Visible = open_eyes;
}

}  // namespace

void About_Click(Program& p)
{
    AboutWindow w(p.windows);
    w.Image1.Picture = Picture::from_image(face_eyes_open());
    w.Image2.Picture = Picture::from_image(face_winking());
    w.ABOUTFORM.Load = [&w] { Form_Load(w); };
    w.Timer1.Timer = [&w] { Timer1_Timer(w); };
    w.Command1.Click = [&] { p.windows.unload(w.ABOUTFORM); };
    p.windows.show_modal(w.ABOUTFORM);
}

}  // namespace pixolo
