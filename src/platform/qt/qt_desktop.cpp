#include "platform/qt/qt_desktop.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStorageInfo>
#include <QUrl>

#include "platform/base/faults.h"
#include "platform/qt/form_view.h"
#include "platform/qt/text.h"
#include "platform/system/drives.h"
#include "platform/ui/window_system.h"

namespace pixolo {

namespace {

// File systems that live in memory, over other file systems or in packed images, whatever
// device they name.
bool is_pseudo_file_system(const QByteArray& type)
{
    static const QByteArrayList pseudo = {"tmpfs", "devtmpfs", "ramfs", "overlay", "squashfs"};
    return pseudo.contains(type);
}

// A disk's file system mounted on a directory; containers also bind single files from a disk.
bool is_drive(const QStorageInfo& volume)
{
    return volume.device().startsWith("/dev/") && !is_pseudo_file_system(volume.fileSystemType()) &&
           QFileInfo(volume.rootPath()).isDir();
}

DriveInfo drive_info(const QStorageInfo& volume)
{
    const QString root = volume.rootPath();
    const QString label = volume.name();
    return {(label.isEmpty() ? root : root + " [" + label + "]").toStdString(), root.toStdString()};
}

// QProcess reports why a start failed only in words: the system's own for the error.
ErrorKind launch_error(const QString& message)
{
    const auto says = [&](int error) { return message.contains(QString::fromLocal8Bit(std::strerror(error))); };
    if (says(ENOMEM))
        return ErrorKind::out_of_memory;
    if (says(ENOSPC))
        return ErrorKind::disk_full;
    return ErrorKind::other;
}

// The forms other programs paste: Qt offers image data as PNG, BMP and more; a metafile
// also goes as itself, for the programs that keep it a vector drawing; and the file goes
// as a file, for file managers.
std::unique_ptr<QMimeData> mime_data(const ClipContent& content)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(content.picture.image());
    if (content.kind == ClipKind::metafile) {
        const Picture::Bytes file = content.picture.metafile_bytes();
        const auto& bytes = *file;
        data->setData(QStringLiteral("image/x-wmf"),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    data->setUrls({QUrl::fromLocalFile(to_qstring(content.source_path))});
    return data;
}

}  // namespace

QtDesktop::QtDesktop()
{
    // The program ends only through end_program; a message box closing while no other
    // window is up must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The windows go before the application does.
QtDesktop::~QtDesktop()
{
    views_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FormView* QtDesktop::view_of(const Form& form) const
{
    for (const auto& view : views_)
        if (&view->form() == &form)
            return view.get();
    return nullptr;
}

FormWindow* QtDesktop::window_of(const Form& form) const
{
    const FormView* view = view_of(form);
    return view ? &view->window() : nullptr;
}

// --- the binding ---

// A modal window is opened over the window on top, which owns it from then on.
void QtDesktop::window_loaded(Form& form)
{
    QWidget* owner = form.windows.is_modal(form) ? window_on_top() : nullptr;
    views_.push_back(std::make_unique<FormView>(form, owner));
}

void QtDesktop::window_shown(Form& form)
{
    if (FormView* view = view_of(form))
        view->show();
}

void QtDesktop::window_unloaded(Form& form)
{
    std::erase_if(views_, [&](const auto& view) { return &view->form() == &form; });
}

// Forms tell of their properties while they are built, before they have widgets: the
// load mirrors everything then.
void QtDesktop::control_changed(Control& control, Prop prop)
{
    if (FormView* view = view_of(control.form))
        view->mirror(control, prop);
}

// The unload destroys the form's view at once. A window deleted by other means ends the
// loop too, or the program would wait here for ever.
void QtDesktop::run_modal(Form& form)
{
    FormView* view = view_of(form);
    if (!view)
        return;
    QEventLoop loop;
    QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(&view->window(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    leave_if_ended();
}

// Every window goes at once, without its Unload. Every event loop is told to return, the
// nested ones first: the handlers waiting in them unwind (ProgramEnded) up to the input
// that started them, and then the application's loop returns. The program ends as Qt
// programs do, handing what it put on the clipboard to a clipboard manager on its way out.
void QtDesktop::end_program()
{
    ended_ = true;
    for (const auto& view : views_)
        view->window().hide();
    QCoreApplication::exit(0);
}

// A nested loop that returned because the program ended goes no further either.
void QtDesktop::leave_if_ended() const
{
    if (ended_)
        throw ProgramEnded{};
}

// --- services ---

// What a box or a modal window stands over; one not on the screen yet would place it nowhere.
QWidget* QtDesktop::window_on_top() const
{
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if ((*it)->window().isVisible())
            return &(*it)->window();
    return nullptr;
}

Answer QtDesktop::message_box(std::string_view text, BoxStyle style, std::string_view title)
{
    const bool question = style == BoxStyle::yes_no;
    // On the heap: a timer may unload the parent while the box waits, and the box goes with it.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, to_qstring(title), to_qstring(text),
                                                question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                                                window_on_top());
    box->setTextFormat(Qt::PlainText);
    if (question)
        box->setDefaultButton(QMessageBox::Yes);
    const int clicked = box->exec();
    delete box.data();
    leave_if_ended();
    if (!question)
        return Answer::ok;
    return clicked == QMessageBox::Yes ? Answer::yes : Answer::no;
}

void QtDesktop::beep() { QApplication::beep(); }

ScreenSize QtDesktop::screen_size() const
{
    const QScreen* screen = views_.empty() ? QGuiApplication::primaryScreen() : views_.front()->window().screen();
    const QSize size = screen->geometry().size();
    return {pixels_to_twips(size.width()), pixels_to_twips(size.height())};
}

// The drive the current directory lies on comes first.
std::vector<DriveInfo> QtDesktop::drives() const
{
    std::vector<DriveInfo> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (is_drive(volume))
            drives.push_back(drive_info(volume));
    const auto current = drive_holding(drives, QDir::currentPath().toStdString());
    if (current != drives.end()) {
        const auto first = drives.begin() + (current - drives.cbegin());
        std::rotate(drives.begin(), first, first + 1);
    }
    return drives;
}

Status QtDesktop::drive_ready(const DriveInfo& drive) const
{
    if (auto kind = injected_failure(Operation::drive))
        return *kind;
    std::error_code error;
    std::filesystem::directory_iterator listing(drive.root, error);
    return QDir(to_qstring(drive.root)).isReadable() && !error ? Status{} : Status{ErrorKind::other};
}

Status QtDesktop::launch(const std::vector<std::string>& words)
{
    if (auto kind = injected_failure(Operation::launch))
        return *kind;
    if (words.empty())
        return ErrorKind::other;
    QProcess process;
    process.setProgram(to_qstring(words.front()));
    QStringList arguments;
    for (auto word = words.begin() + 1; word != words.end(); ++word)
        arguments.push_back(to_qstring(*word));
    process.setArguments(arguments);
    qint64 pid = 0;
    if (process.startDetached(&pid))
        return {};
    return launch_error(process.errorString());
}

Status QtDesktop::clear_clipboard()
{
    if (auto kind = injected_failure(Operation::clipboard))
        return *kind;
    QGuiApplication::clipboard()->clear();
    return {};
}

// On X the clipboard is served by its owner: what is put here is gone when the program ends.
Status QtDesktop::put_picture(const Picture& picture, std::optional<std::int16_t> format,
                              const std::string& source_path)
{
    const auto content = clip_content(picture, format, source_path);
    if (!content)
        return content.kind();
    QGuiApplication::clipboard()->setMimeData(mime_data(*content).release());
    return {};
}

}  // namespace pixolo
