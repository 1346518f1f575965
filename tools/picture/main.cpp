// pixolo-picture [--png OUT] [--fit WxH] FILE...: tells whether Pixolo can show each picture
// file, and why not, one line a file in the order given: `ok KIND WIDTHxHEIGHT` (the natural
// size in pixels), `fail 7` or `fail other: REASON`.
//
// With --fit, each file is drawn exactly as a picture cell draws it: fitted into a cell box of
// W x H pixels by the cell's own arithmetic, and drawn at that size by the cell's own code,
// which reduces a bitmap as it decodes; several files are drawn together, as a page is. The
// line then ends in `drawn WIDTHxHEIGHT`. With --png the drawing (without --fit, the picture
// at its natural size) is saved: to OUT for one file, or into the folder OUT as NAME.png, one
// for each file, for several. Exits 0 when every file is ok, 1 otherwise, 2 on a usage error.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browse/cells.h"
#include "platform/picture/drawing_pool.h"
#include "platform/picture/load.h"

namespace {

using namespace pixolo;

struct Options {
    std::vector<std::string> files;
    std::string png;
    std::optional<QSize> fit;
};

std::optional<QSize> parse_size(const std::string& text)
{
    int width = 0, height = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}

// Several files saved into one folder must not overwrite each other's drawings.
bool names_differ(const std::vector<std::string>& files)
{
    std::set<QString> names;
    for (const auto& file : files)
        if (!names.insert(QFileInfo(QString::fromStdString(file)).fileName()).second)
            return false;
    return true;
}

std::optional<Options> parse_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--png" || arg == "--fit") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--png")
                options.png = value;
            else if (!(options.fit = parse_size(value)))
                return std::nullopt;
        } else if (!arg.starts_with("--")) {
            options.files.push_back(arg);
        } else {
            return std::nullopt;
        }
    }
    if (options.files.empty() || (!options.png.empty() && options.files.size() > 1 && !names_differ(options.files)))
        return std::nullopt;
    return options;
}

const char* kind_name(PictureKind kind)
{
    switch (kind) {
    case PictureKind::bitmap: return "bitmap";
    case PictureKind::metafile: return "metafile";
    case PictureKind::icon: return "icon";
    case PictureKind::none: break;
    }
    return "none";
}

int whole_pixels(Twips twips) { return static_cast<int>(std::lround(twips_to_pixels(twips))); }

// The size a cell shows the picture at, in the box's pixels; empty when it cannot be fitted.
QSize cell_size(const Picture& picture, QSize box)
{
    const auto fit = fit_in_box(picture.natural_width(), picture.natural_height(), pixels_to_twips(box.width()),
                                pixels_to_twips(box.height()));
    return fit ? QSize(whole_pixels(fit->width), whole_pixels(fit->height)) : QSize();
}

QSize drawing_size(const Picture& picture, const Options& options)
{
    if (options.fit)
        return cell_size(picture, *options.fit);
    return {whole_pixels(picture.natural_width()), whole_pixels(picture.natural_height())};
}

// A file as the tool found it: its picture, or why there is none to show, and its drawing
// when one was asked for.
struct Shown {
    picture::Decoded<Picture> picture;
    QImage drawn;
};

bool wants_drawings(const Options& options) { return options.fit || !options.png.empty(); }

// Reads every file, then draws those that can be drawn, together.
std::vector<Shown> read_and_draw(const Options& options)
{
    std::vector<Shown> shown;
    std::vector<picture::Drawing> batch;
    std::vector<std::size_t> drawn_for;  // the file of each drawing in the batch
    for (const auto& file : options.files) {
        shown.push_back({read_picture(file), {}});
        if (!shown.back().picture || !wants_drawings(options))
            continue;
        const QSize size = drawing_size(*shown.back().picture, options);
        if (size.isEmpty()) {
            shown.back().picture = picture::refused("no_size_to_draw_at");
            continue;
        }
        batch.push_back({*shown.back().picture, size, {}});
        drawn_for.push_back(shown.size() - 1);
    }
    picture::DrawingPool pool;
    const std::vector<QImage> drawn = picture::draw_together(pool, std::move(batch));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        Shown& file = shown[drawn_for[i]];
        file.drawn = drawn[i];
        if (file.drawn.isNull())
            file.picture = picture::too_large("no_memory_to_draw_in");
    }
    return shown;
}

void print_failure(const picture::DecodeFailure& failure)
{
    if (failure.beyond_limits)
        std::printf("fail 7\n");
    else
        std::printf("fail other: %.*s\n", int(failure.reason.size()), failure.reason.data());
}

std::string png_path(const Options& options, const std::string& file)
{
    if (options.files.size() == 1)
        return options.png;
    return QDir(QString::fromStdString(options.png)).filePath(QFileInfo(QString::fromStdString(file)).fileName() + ".png").toStdString();
}

// Prints the file's line and saves its drawing; false when it failed.
bool report(const Shown& shown, const Options& options, const std::string& file)
{
    if (!shown.picture) {
        print_failure(shown.picture.failure());
        return false;
    }
    const Picture& picture = *shown.picture;
    std::printf("ok %s %dx%d", kind_name(picture.kind()), whole_pixels(picture.natural_width()),
                whole_pixels(picture.natural_height()));
    if (options.fit)
        std::printf(" drawn %dx%d", shown.drawn.width(), shown.drawn.height());
    std::printf("\n");
    if (!options.png.empty() && !shown.drawn.save(QString::fromStdString(png_path(options, file)), "PNG")) {
        std::fprintf(stderr, "pixolo-picture: cannot write %s\n", png_path(options, file).c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // metafile text needs fonts, not a display
    QGuiApplication application(argc, argv);
    const auto options = parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: pixolo-picture [--png OUT] [--fit WxH] FILE...\n"
                             "  several files with --png: OUT is a folder, and their names must differ\n");
        return 2;
    }
    if (options->files.size() > 1 && !options->png.empty() && !QDir().mkpath(QString::fromStdString(options->png))) {
        std::fprintf(stderr, "pixolo-picture: cannot make the folder %s\n", options->png.c_str());
        return 2;
    }
    const std::vector<Shown> shown = read_and_draw(*options);
    bool all_ok = true;
    for (std::size_t i = 0; i < shown.size(); ++i)
        all_ok = report(shown[i], *options, options->files[i]) && all_ok;
    return all_ok ? 0 : 1;
}
