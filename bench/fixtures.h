#pragma once
// What the picture benchmarks share: pictures written by our encoders into a folder that
// lives as long as the benchmark, the cell they are drawn into, and a picture drawn there as
// one cell alone draws it. The references they are measured beside are in references.h.

#include <QSize>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <string>

#include "encode/bmp_encoder.h"
#include "platform/picture/load.h"

namespace pixolo::bench {

inline const QSize cell(153, 140);

inline QTemporaryDir& fixture_dir()
{
    static QTemporaryDir dir;
    return dir;
}

inline std::string write_fixture(const std::string& name, const encode::Encoded& bytes)
{
    const std::string path = fixture_dir().filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string bitmap(encode::BmpKind kind, int width, int height)
{
    const auto name = std::to_string(static_cast<int>(kind)) + "_" + std::to_string(width) + "x" +
                      std::to_string(height) + ".bmp";
    return write_fixture(name, encode::encode_bmp(encode::bmp_test_pattern(kind, width, height), {kind}));
}

// Fitted into the cell with its proportions kept, and never enlarged.
inline QSize fitted(QSize natural)
{
    const double scale = std::min({1.0, double(cell.width()) / natural.width(), double(cell.height()) / natural.height()});
    return QSize(std::max(1, int(std::lround(natural.width() * scale))), std::max(1, int(std::lround(natural.height() * scale))));
}

// The picture read and drawn into the cell.
inline void ours(const std::string& path)
{
    const auto picture = read_picture(path);
    if (!picture)
        return;
    const QSize natural(int(std::lround(twips_to_pixels(picture->natural_width()))),
                        int(std::lround(twips_to_pixels(picture->natural_height()))));
    benchmark::DoNotOptimize(picture->drawn(fitted(natural)));
}

}  // namespace pixolo::bench
