// pixolo-picture [--png OUT.png] [--fit WxH] FILE: tells whether Pixolo can show a picture
// file, and why not. Prints `ok KIND WIDTHxHEIGHT` (the natural size in pixels), `fail 7`
// or `fail other: REASON`; exits 0 for ok and 1 for a failure.

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/picture/load.h"

namespace {

using pixolo::Picture;
using pixolo::PictureKind;

struct Options {
    std::string file;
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
        } else if (options.file.empty() && !arg.starts_with("--")) {
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.empty())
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

// Fitted into the box with its proportions kept, and never enlarged.
QSize fitted(QSize natural, QSize box)
{
    const double scale = std::min({1.0, double(box.width()) / natural.width(), double(box.height()) / natural.height()});
    return QSize(std::max(1, int(std::lround(natural.width() * scale))),
                 std::max(1, int(std::lround(natural.height() * scale))));
}

QImage drawing(const Picture& picture, const Options& options)
{
    const QSize natural = picture.image().size();
    return options.fit ? picture.drawn(fitted(natural, *options.fit)) : picture.image();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // metafile text needs fonts, not a display
    QGuiApplication application(argc, argv);
    const auto options = parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: pixolo-picture [--png OUT.png] [--fit WxH] FILE\n");
        return 2;
    }
    const auto picture = pixolo::read_picture(options->file);
    if (!picture) {
        if (picture.failure().beyond_limits)
            std::printf("fail 7\n");
        else
            std::printf("fail other: %.*s\n", int(picture.failure().reason.size()), picture.failure().reason.data());
        return 1;
    }
    const double width = pixolo::twips_to_pixels(picture->natural_width());
    const double height = pixolo::twips_to_pixels(picture->natural_height());
    std::printf("ok %s %ldx%ld\n", kind_name(picture->kind()), std::lround(width), std::lround(height));
    if (!options->png.empty() && !drawing(*picture, *options).save(QString::fromStdString(options->png), "PNG")) {
        std::fprintf(stderr, "pixolo-picture: cannot write %s\n", options->png.c_str());
        return 1;
    }
    return 0;
}
