#include "platform/system/text_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pixolo::system {

namespace {

// The settings file holds six short lines; these bounds only keep a damaged or foreign file
// from costing time and memory.
constexpr std::size_t max_file_bytes = 1024 * 1024;
constexpr std::size_t max_line_bytes = 32 * 1024;

// Each CP932 byte becomes at most three UTF-8 bytes, and each UTF-8 character at most two
// CP932 bytes, so three times the input is room enough in either direction.
constexpr std::size_t max_growth = 3;

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view input);

private:
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t handle_;
};

std::optional<std::string> Converter::convert(std::string_view input)
{
    if (!valid())
        return std::nullopt;
    std::string output(input.size() * max_growth, '\0');
    // glibc's iconv takes a mutable input pointer but never writes through it.
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    // A failed call may leave a half-read character behind in the converter.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // Without a translit or ignore suffix, an unmappable or malformed character fails the
    // call; a truncated one at the end fails it too (EINVAL).
    if (iconv(handle_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1))
        return std::nullopt;
    output.resize(output.size() - out_left);
    return output;
}

// One converter per direction and thread: opening one costs far more than a short line.
Converter& cp932_decoder()
{
    thread_local Converter decoder("UTF-8", "CP932");
    return decoder;
}

Converter& cp932_encoder()
{
    thread_local Converter encoder("CP932", "UTF-8");
    return encoder;
}

Result<std::string> read_at_most(int descriptor, std::size_t limit)
{
    std::string content;
    char chunk[16 * 1024];
    for (;;) {
        ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return last_error();
        if (count == 0)
            return content;
        if (content.size() + static_cast<std::size_t>(count) > limit)
            return ErrorKind::other;
        content.append(chunk, static_cast<std::size_t>(count));
    }
}

Result<std::string> read_regular_file(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return last_error();
    // A directory cannot be read and a device may never end; neither is a text file.
    if (!S_ISREG(status.st_mode))
        return ErrorKind::other;
    // The size just read may be stale, so the limit is enforced while reading.
    return read_at_most(descriptor, max_file_bytes);
}

Result<std::string> read_whole_file(const std::string& path)
{
    // Without O_NONBLOCK a FIFO in the file's place would hold open() until a writer came.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid())
        return last_error();
    return read_regular_file(file.get());
}

Result<Descriptor> create_or_truncate(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.valid())
        return last_error();
    return file;
}

// Returns the line starting at `position` and moves `position` past its end: CR LF, a lone
// CR or a lone LF, or the end of the content for a last line without one.
std::string_view take_line(std::string_view content, std::size_t& position)
{
    std::size_t end = content.find_first_of("\r\n", position);
    if (end == std::string_view::npos)
        end = content.size();
    std::string_view line = content.substr(position, end - position);
    position = end;
    if (position < content.size() && content[position] == '\r')
        ++position;
    if (position < content.size() && content[position] == '\n')
        ++position;
    return line;
}

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view bytes)
{
    return cp932_decoder().convert(bytes);
}

std::optional<std::string> utf8_to_cp932(std::string_view utf8)
{
    return cp932_encoder().convert(utf8);
}

Result<TextFile> TextFile::open(const std::string& path, Mode mode, Operation op)
{
    if (std::optional<ErrorKind> failure = injected_failure(op))
        return *failure;
    TextFile file;
    if (mode == Mode::read) {
        Result<std::string> content = read_whole_file(path);
        if (!content)
            return content.kind();
        file.content_ = std::move(*content);
    } else {
        Result<Descriptor> descriptor = create_or_truncate(path);
        if (!descriptor)
            return descriptor.kind();
        file.descriptor_ = std::move(*descriptor);
    }
    return file;
}

bool TextFile::at_end() const { return position_ >= content_.size(); }

Result<std::string> TextFile::read_line()
{
    if (at_end())
        return ErrorKind::other;
    std::string_view line = take_line(content_, position_);
    // iconv passes NUL through, but no text value holds one: it marks a binary file.
    if (line.size() > max_line_bytes || line.find('\0') != std::string_view::npos)
        return ErrorKind::other;
    std::optional<std::string> text = cp932_to_utf8(line);
    if (!text)
        return ErrorKind::other;
    return std::move(*text);
}

Status TextFile::write_line(std::string_view utf8)
{
    if (!descriptor_.valid())
        return ErrorKind::other;
    std::optional<std::string> bytes = utf8_to_cp932(utf8);
    if (!bytes)
        return ErrorKind::other;
    bytes->append("\r\n");
    return write_all(descriptor_.get(), *bytes);
}

// Some file systems (network ones, for instance) report a failed write only at close.
Status TextFile::close() { return descriptor_.close(); }

}  // namespace pixolo::system
