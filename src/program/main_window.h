#pragma once
// The main window: its controls by their layout names, for the handlers to read and write.

#include <array>

#include "platform/ui/form.h"

namespace pixolo {

// A control array, indexed from 0 as its handlers receive the index.
template <std::size_t N>
class ControlArray {
public:
    ControlArray(const Form& form, std::string_view name)
    {
        for (std::size_t i = 0; i < N; ++i)
            elements_[i] = &form(name, static_cast<int>(i));
    }
    Control& operator[](int i) const { return *elements_.at(static_cast<std::size_t>(i)); }
    static constexpr int size() { return static_cast<int>(N); }

private:
    std::array<Control*, N> elements_;
};

inline constexpr int icon_cells = 40;
inline constexpr int picture_cells = 6;

// The layout's names, as the layout has them, and what they are. A handler is named after its
// control and event (`mainok_Click`); where a caption is given, it is what the control shows.
//
// The program's windows, each declared beside its handlers:
//   main        this window, "Pixolo (画像)" or "Pixolo (icon)" by the view  program/main_window.cpp
//   Form1       the splash, shown for two seconds at start-up                app/splash.cpp
//   MVCP        the move/copy dialog, "ﾌｧｲﾙ移動/ｺﾋﾟｰ"                        fileops/move_copy.cpp
//   KANKYOU     the settings dialog, "環境設定" (kankyou: environment)       settings/settings_dialog.cpp
//   sansyou     the program browse dialog, "参照" (sansyou: look up)         settings/browse_dialog.cpp
//   SSHOWFORM   the full-screen slide show                                   slideshow/slideshow.cpp
//   ABOUTFORM   the About box                                                about/about.cpp
//
// The main window's controls:
//   Drive1      the drive list                                               Drive1_Change
//   Dir1        the directory list                                           Dir1_Change
//   File1       the file list of the view's pictures; a click adds one       File1_Click
//   Label3      "ﾌｧｲﾙ数", the file count's title
//   Label1      the file count, as the page record holds it
//   R_SET       "Reset": empties the page                                    R_SET_Click
//   mainok      "All Select": the first page of the directory                mainok_Click
//   MAINMAE     "前" (mae: before): the previous page                        MAINMAE_Click
//   MAINSTEP    "次" (tsugi: next): the next page                            MAINSTEP_Click
//   del2        "Del": deletes the selected cell's file                      del2_Click
//   movcpy      "M/C": moves or copies it through MVCP                       movcpy_Click
//   e_xit       "Exit": asks, then ends the program                          e_xit_Click
//   Image1(i)   the 40 icon cells; a click selects, a double-click opens     select_cell, launch_cell
//   Label2(i)   their captions: the file's name without its extension
//   Image3(i)   the 6 picture cells, each fitted to its picture              select_cell, launch_cell
//   Label5(i)   their captions: "NAME (640×480)"
//   Image4      hidden: the loader, which takes a picture's natural size for the fit
//   Image5      hidden: the placeholder shown for a file that cannot be shown
//   Image2      the empty picture that empties a cell; it shows nothing
//   Picture1    hidden: the box a picture is drawn in for the clipboard
//   List1       hidden list box, Text1 hidden text box: in the layout, used by no handler
// The menus ("HAI0", "hai1", "hai2", "hai3" are their separators):
//   f_il        " File "
//   CCP         " ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ": the selected picture to the clipboard   CCP_Click
//   movcpy2     " move/copy ": as movcpy                                     movcpy2_Click
//   del         " Del ": as del2                                             del_Click
//   e_xit2      " Exit": as e_xit                                            e_xit2_Click
//   men         " Change_View "
//   bmp_v       " 画像 view ": asks, then switches to the picture view       bmp_v_Click
//   ico_v       " icon view ": asks, then switches to the icon view          ico_v_Click
//   OPT         " Option "
//   SHOW_S      " Slide_Show ": opens SSHOWFORM                              SHOW_S_Click
//   KANK        " 環境設定 " (kankyou settei: settings): opens KANKYOU       KANK_Click
//   About       " About", a command on the bar itself: opens ABOUTFORM       About_Click
// The window's own handlers: Form_Load, the start-up (app/startup.cpp), and Form_Unload, the
// close command, which asks as Exit does (app/exit.cpp).
struct MainWindow {
    explicit MainWindow(WindowSystem& windows);

    Form form;
    Control &Drive1, &Dir1, &Label3, &Label1, &File1;
    Control &R_SET, &mainok, &MAINMAE, &MAINSTEP, &del2, &movcpy, &e_xit;
    ControlArray<icon_cells> Image1, Label2;
    ControlArray<picture_cells> Image3, Label5;
    Control &List1, &Text1, &Picture1, &Image4, &Image5, &Image2;
    Control &f_il, &CCP, &movcpy2, &del, &e_xit2;
    Control &men, &bmp_v, &ico_v;
    Control &OPT, &SHOW_S, &KANK;
    Control &About;
};

}  // namespace pixolo
