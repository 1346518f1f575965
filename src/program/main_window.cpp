#include "program/main_window.h"

namespace pixolo {

namespace {

constexpr ControlSpec main_controls[] = {
    // name        kind              left  top   width height caption         font
    {"Drive1",   Kind::drive_list,  0,    120,  1815, 315,  "",             list_font},
    {"Dir1",     Kind::dir_list,    0,    480,  1815, 1155, "",             list_font},
    {"Label3",   Kind::label,       0,    1680, 855,  375,  "Label3",       label_font, centred},
    {"Label1",   Kind::label,       960,  1680, 615,  375,  "Label1",       label_font},
    {"File1",    Kind::file_list,   0,    1920, 1815, 1785, "*.ico",        list_font},
    {"R_SET",    Kind::button,      0,    3720, 1815, 375,  "Reset",        button_font},
    {"mainok",   Kind::button,      0,    4200, 1815, 375,  "All Select",   button_font},
    {"MAINMAE",  Kind::button,      0,    4560, 855,  375,  "前",           button_font},
    {"MAINSTEP", Kind::button,      840,  4560, 975,  375,  "次",           button_font},
    {"del2",     Kind::button,      0,    5040, 495,  375,  "Del",          button_font},
    {"movcpy",   Kind::button,      480,  5040, 615,  375,  "M/C",          button_font},
    {"e_xit",    Kind::button,      1080, 5040, 735,  375,  "Exit",         button_font},
    // Icon cells: 8 columns, 5 rows. Picture cells: 3 columns, 2 rows, the last column narrower.
    {"Image1",   Kind::image,       2040, 120,  480,  480,  "",             {}, stretched, {40, 8, 960, 1080}},
    {"Label2",   Kind::label,       1800, 720,  975,  375,  "Label2",       label_font, centred, {40, 8, 960, 1080}},
    {"Image3",   Kind::image,       2040, 240,  2300, 2100, "",             {}, stretched, {6, 3, 2520, 2640, 2295}},
    {"Label5",   Kind::label,       2040, 2400, 2295, 375,  "Label5",       label_font, centred, {6, 3, 2520, 2640}},
    // Never seen by the user.
    {"List1",    Kind::list_box,    2040, 2640, 2895, 1380, "",             {}, hidden},
    {"Text1",    Kind::text_box,    3120, 0,    735,  405,  "",             {}, hidden},
    {"Picture1", Kind::picture_box, 2400, 0,    480,  480,  "",             {}, hidden},
    {"Image4",   Kind::image,       4200, 1680, 1695, 1095, "",             {}, hidden},
    {"Image5",   Kind::image,       2520, 1200, 480,  480,  "",             {}, hidden},
    {"Image2",   Kind::image,       1680, 360,  255,  495,  ""},
    // The menu bar; " About" is a command on the bar itself.
    {"f_il",     Kind::menu,        0, 0, 0, 0, " File "},
    {"CCP",      Kind::menu_item,   0, 0, 0, 0, " ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ", {}, 0, {}, "f_il"},
    {"HAI0",     Kind::separator,   0, 0, 0, 0, "",                  {}, 0, {}, "f_il"},
    {"movcpy2",  Kind::menu_item,   0, 0, 0, 0, " move/copy ",       {}, 0, {}, "f_il"},
    {"del",      Kind::menu_item,   0, 0, 0, 0, " Del ",             {}, 0, {}, "f_il"},
    {"hai1",     Kind::separator,   0, 0, 0, 0, "",                  {}, 0, {}, "f_il"},
    {"e_xit2",   Kind::menu_item,   0, 0, 0, 0, " Exit",             {}, 0, {}, "f_il"},
    {"men",      Kind::menu,        0, 0, 0, 0, " Change_View "},
    {"bmp_v",    Kind::menu_item,   0, 0, 0, 0, " 画像 view ",       {}, 0, {}, "men"},
    {"hai3",     Kind::separator,   0, 0, 0, 0, "",                  {}, 0, {}, "men"},
    {"ico_v",    Kind::menu_item,   0, 0, 0, 0, " icon view ",       {}, 0, {}, "men"},
    {"OPT",      Kind::menu,        0, 0, 0, 0, " Option "},
    {"SHOW_S",   Kind::menu_item,   0, 0, 0, 0, " Slide_Show ",      {}, 0, {}, "OPT"},
    {"hai2",     Kind::separator,   0, 0, 0, 0, "",                  {}, 0, {}, "OPT"},
    {"KANK",     Kind::menu_item,   0, 0, 0, 0, " 環境設定 ",        {}, 0, {}, "OPT"},
    {"About",    Kind::menu_item,   0, 0, 0, 0, " About"},
};

constexpr std::string_view main_tab_order[] = {
    "Drive1", "Dir1", "mainok", "File1", "MAINSTEP", "R_SET", "MAINMAE", "del2", "movcpy", "e_xit",
};

constexpr WindowSpec main_window = {
    "main", "Pixolo", 1170, 540, 5565, 5520, Border::fixed_single,
    /*control_box*/ true, /*min_button*/ true, /*max_button*/ false,
    main_controls, main_tab_order,
};

}  // namespace

MainWindow::MainWindow(WindowSystem& windows)
    : form(windows, main_window),
      Drive1(form["Drive1"]), Dir1(form["Dir1"]), Label3(form["Label3"]), Label1(form["Label1"]),
      File1(form["File1"]),
      R_SET(form["R_SET"]), mainok(form["mainok"]), MAINMAE(form["MAINMAE"]),
      MAINSTEP(form["MAINSTEP"]), del2(form["del2"]), movcpy(form["movcpy"]), e_xit(form["e_xit"]),
      Image1(form, "Image1"), Label2(form, "Label2"), Image3(form, "Image3"), Label5(form, "Label5"),
      List1(form["List1"]), Text1(form["Text1"]), Picture1(form["Picture1"]), Image4(form["Image4"]),
      Image5(form["Image5"]), Image2(form["Image2"]),
      f_il(form["f_il"]), CCP(form["CCP"]), movcpy2(form["movcpy2"]), del(form["del"]),
      e_xit2(form["e_xit2"]),
      men(form["men"]), bmp_v(form["bmp_v"]), ico_v(form["ico_v"]),
      OPT(form["OPT"]), SHOW_S(form["SHOW_S"]), KANK(form["KANK"]),
      About(form["About"])
{
}

}  // namespace pixolo
