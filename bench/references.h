#pragma once
// The two references every picture case is measured beside, on the same file in the same
// run: Qt's reader followed by its smooth scale (the peer), and reading the file's bytes from
// the page cache into a buffer (the floor, which no decoder that reads the file can beat).

#include <QImage>
#include <QImageReader>
#include <QString>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>
#include <vector>

namespace pixolo::bench {

// Scaled to the size `fit` gives for the picture's own; false when Qt cannot read the file.
template <class Fit>
bool qt_read_and_scale(const std::string& path, Fit fit)
{
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    benchmark::DoNotOptimize(image.scaled(fit(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
}

// Into one buffer kept from call to call, so the floor pays for the copy alone.
inline void page_cache_read(const std::string& path)
{
    static std::vector<char> bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto size = static_cast<std::size_t>(in.tellg());
    if (bytes.size() < size)
        bytes.resize(size);
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    benchmark::DoNotOptimize(bytes.data());
}

}  // namespace pixolo::bench
