#include "app/splash.h"

#include "program/artwork.h"
#include "program/placement.h"

namespace pixolo {

namespace {

constexpr ControlSpec splash_controls[] = {
    {"Image1", Kind::image, 0, 0, 3285, 825},
    {"Timer1", Kind::timer},
};

constexpr WindowSpec splash_window = {
    "Form1", "Form1", 2265, 1920, 3285, 825, Border::none,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false,
    splash_controls, {},
};

}  // namespace

// Form1, the splash: Image1 the banner; Timer1 closes it after two seconds.
void show_splash(WindowSystem& windows)
{
    Form Form1(windows, splash_window);
    Control& Timer1 = Form1["Timer1"];
    Form1["Image1"].Picture = Picture::from_image(splash_banner());
    Form1.Load = [&] {
        centre_on_screen(Form1);
        Timer1.Interval = 2000;
    };
    Timer1.Timer = [&] { windows.unload(Form1); };
    windows.show_modal(Form1);
}

}  // namespace pixolo
