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
