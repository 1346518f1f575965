#include "program/program.h"

#include "program/artwork.h"

namespace pixolo {

Program::Program(Desktop& desktop) : desktop(desktop), windows(desktop), main(windows)
{
    main.form.Icon = Picture::from_image(application_icon());
    main.Image5.Picture = Picture::from_image(placeholder_picture());
}

}  // namespace pixolo
