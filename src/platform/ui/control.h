#pragma once
// The control model: windows and controls as plain objects with the window system's
// properties and events. Handlers read and write these; the desktop's binding mirrors them
// onto real widgets, or onto nothing when the program runs headless.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/twips.h"
#include "platform/picture/picture.h"
#include "platform/system/directory.h"

namespace pixolo {

class Form;

enum class Kind {
    window, menu, menu_item, separator, button, label, text_box, list_box, combo_box, image,
    picture_box, timer, hscroll_bar, drive_list, dir_list, file_list
};

enum class Prop {
    Caption, Text, Enabled, Visible, BackColor, ForeColor, Left, Top, Width, Height, Picture, List,
    ListIndex, FileName, Path, Pattern, Drive, Value, Min, Max, Interval
};

// Colours as the window system numbers them: 0xBBGGRR, or a system colour with the high bit.
using Color = std::int64_t;
inline constexpr Color window_background = 0x80000005;  // system colour 5
inline constexpr Color window_text = 0x80000008;        // system colour 8
inline constexpr Color light_grey = 0xC0C0C0;
inline constexpr Color pure_red = 0x0000FF;

enum class FontFace { standard, system, mincho, gothic };

struct Font {
    FontFace face = FontFace::standard;
    double points = 0;  // 0: the face's default size
    bool bold = false;
};
inline constexpr Font button_font{FontFace::system, 13.5, true};
inline constexpr Font label_font{FontFace::mincho, 9.75, false};
inline constexpr Font list_font{FontFace::gothic, 9.75, false};

enum class Align { left, centre };

using Event = std::function<void()>;

class Control;

// A property whose assignment tells its control, which applies the window system's rules
// (a directory list re-lists and raises Change, ...) and updates the binding.
template <class T>
class Property {
public:
    Property(Control& owner, Prop id, T initial = T{}) : owner_(owner), id_(id), value_(std::move(initial)) {}
    Property(const Property&) = delete;
    // One control's property given another's value, as `Image1.Picture = Image2.Picture`.
    Property& operator=(const Property& other) { return *this = T(other()); }

    Property& operator=(T value);
    const T& operator()() const { return value_; }
    operator const T&() const { return value_; }

private:
    Control& owner_;
    Prop id_;
    T value_;
};

class Control {
public:
    Control(Form& form, std::string name, int index, Kind kind, Control* parent);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form;
    const std::string Name;
    const int Index;  // element of a control array, -1 for a single control
    const Kind kind;
    Control* const parent;  // the menu of a menu item, the container of a contained control

    // Layout that never changes after the window is built.
    Font font;
    Align alignment = Align::left;
    bool Stretch = false;
    bool ListsExecutables = false;  // a file list: also the files its pattern misses that may be run
    bool Cancel = false;            // a button: Escape in its window presses it
    int SmallChange = 1;  // a scroll bar's arrow step
    int LargeChange = 1;  // and its page step

    Property<std::string> Caption{*this, Prop::Caption};
    Property<std::string> Text{*this, Prop::Text};
    Property<bool> Enabled{*this, Prop::Enabled, true};
    Property<bool> Visible{*this, Prop::Visible, true};
    Property<Color> BackColor{*this, Prop::BackColor, window_background};
    Property<Color> ForeColor{*this, Prop::ForeColor, window_text};
    Property<Twips> Left{*this, Prop::Left};
    Property<Twips> Top{*this, Prop::Top};
    Property<Twips> Width{*this, Prop::Width};
    Property<Twips> Height{*this, Prop::Height};
    Property<pixolo::Picture> Picture{*this, Prop::Picture};
    Property<int> ListIndex{*this, Prop::ListIndex, -1};
    Property<std::string> FileName{*this, Prop::FileName};
    Property<std::string> Path{*this, Prop::Path};
    Property<std::string> Pattern{*this, Prop::Pattern};
    Property<std::string> Drive{*this, Prop::Drive};
    Property<int> Value{*this, Prop::Value};
    Property<int> Min{*this, Prop::Min};
    Property<int> Max{*this, Prop::Max};
    Property<int> Interval{*this, Prop::Interval};

    Event Click, DblClick, Change, Timer;

    // The items of a list, combo box, drive, directory or file list, kept compactly (a
    // folder's million names are its bytes and a few more); List gives a copy of one.
    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int i) const;
    const system::NameList& items() const { return items_; }
    void AddItem(std::string item);
    // A file list re-reads its directory; a directory list re-lists.
    void Refresh();

    // The directory a directory-list item stands for: an ancestor or a subdirectory.
    std::string directory_of(int item) const;

    // "Image3(2)" for an array element, "mainok" otherwise.
    std::string display_name() const;

private:
    template <class T>
    friend class Property;
    void changed(Prop prop);
    void set_items(system::NameList items);
    void relist_directory();
    void relist_files();

    system::NameList items_;
    system::FileListing listing_;  // a file list's
};

template <class T>
Property<T>& Property<T>::operator=(T value)
{
    if (value == value_)
        return *this;
    value_ = std::move(value);
    owner_.changed(id_);
    return *this;
}

}  // namespace pixolo
