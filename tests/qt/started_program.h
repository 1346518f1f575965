#pragma once
// The real program on a Qt desktop, started once per test process in a folder of its own
// and shared by every test that looks at its windows.

#include <QRect>
#include <QTemporaryDir>

#include "app/application.h"
#include "platform/qt/qt_desktop.h"
#include "qt_test_support.h"

class QMainWindow;

namespace pixolo::testing {

// The splash as it stood on the screen.
struct SplashSeen {
    bool seen = false;
    Qt::WindowFlags flags;
    Qt::WindowModality modality = Qt::NonModal;
    bool active_modal = false;
    QRect frame;
};

// A folder of its own holding the settings file, made the current directory: the program's
// controls list the process's directory as they are built.
struct ProgramFolder {
    ProgramFolder();
    QTemporaryDir dir;
};

struct StartedProgram {
    StartedProgram();

    ProgramFolder folder;
    QtDesktop desktop;
    Application application;
    Program& program = application.program;
    SplashSeen splash;

    QMainWindow& main_window() const;
};

// Another program on a desktop of its own, started past its splash in a folder the test
// makes (`Folder` makes it the current directory).
template <class Folder>
struct ProgramIn {
    ProgramIn() : application(desktop) { start_past_the_splash(application); }

    Folder folder;
    QtDesktop desktop;
    Application application;
    Program& program = application.program;
};

// Starts the program on first use.
StartedProgram& started_program();
// Ends it while the application object still exists; the test main calls it last.
void stop_started_program();

}  // namespace pixolo::testing
