#include "platform/system/text_file.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <random>
#include <utility>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/posix.h"
#include "platform/system/directory.h"
#include "platform/system/files.h"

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

Result<std::string> read_whole_file(const std::string& path)
{
    // A directory cannot be read and a device may never end; neither is a text file.
    const Result<RegularFile> file = open_regular_file(path);
    if (!file)
        return file.kind();
    // The size fstat gave may be stale, so the limit is enforced while reading.
    return read_at_most(file->descriptor.get(), max_file_bytes);
}

Result<std::string> encoded_lines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        const std::optional<std::string> encoded = utf8_to_cp932(line);
        if (!encoded)
            return ErrorKind::other;
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

// The directory a path's last component lies in; a bare name lies in the current one.
std::string directory_of(const std::string& path)
{
    return path.find('/') == std::string::npos ? "." : parent_directory(path);
}

// The file a write to `path` must replace: the end of its chain of links, or what the last
// link names if that does not exist yet. A chain that never ends fails like open() would.
Result<std::string> link_target(std::string path)
{
    constexpr int most_links = 40;  // the kernel's own limit when it follows a chain
    for (int links = 0; links < most_links; ++links) {
        char target[PATH_MAX];
        const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
        if (size < 0)
            return path;
        const std::string next(target, static_cast<std::size_t>(size));
        path = next.starts_with('/') ? next : build_path(directory_of(path), next);
    }
    return error_kind(ELOOP);
}

// The file a save writes, and what stands there now: nothing yet, or a regular file.
struct Target {
    std::string path;
    std::optional<struct stat> existing;
};

// Where a save of `path` writes. A device, a FIFO or a folder in the file's place is no
// settings file to replace; nor is a file the user may not write, such as one made read-only:
// the folder would let a rename replace it, but the file says no.
Result<Target> save_target(const std::string& path)
{
    const Result<std::string> resolved = link_target(path);
    if (!resolved)
        return resolved.kind();
    Target target{*resolved, std::nullopt};
    struct stat existing {};
    if (::stat(target.path.c_str(), &existing) != 0)
        return target;
    if (!S_ISREG(existing.st_mode))
        return ErrorKind::other;
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return last_error();
    target.existing = existing;
    return target;
}

// A temporary's hidden name beside `target` begins with the target's name.
std::string temporary_prefix(const std::string& target) { return "." + target.substr(target.rfind('/') + 1) + "-"; }

struct Temporary {
    std::string path;
    Descriptor descriptor;
};

// A name beside `target`, its prefix and six random letters or digits.
std::string temporary_name(const std::string& target, std::random_device& random)
{
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = build_path(directory_of(target), temporary_prefix(target));
    for (int i = 0; i < 6; ++i)
        name += letters[random() % letters.size()];
    return name;
}

// A new file beside the target: with the target's mode when there is a target, else as open()
// would create the target, the umask taken off.
Result<Temporary> create_temporary(const Target& target)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = temporary_name(target.path, random);
        Temporary made{path, Descriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target.existing ? 0600 : 0666))};
        if (!made.descriptor.valid() && errno == EEXIST)
            continue;
        if (!made.descriptor.valid())
            return last_error();
        if (!target.existing || fchmod(made.descriptor.get(), target.existing->st_mode & 07777) == 0)
            return made;
        const ErrorKind kind = last_error();
        ::unlink(made.path.c_str());
        return kind;
    }
    return ErrorKind::other;
}

Status write_durably(Temporary& temporary, std::string_view bytes)
{
    if (Status written = write_all(temporary.descriptor.get(), bytes); !written)
        return written;
    if (fsync(temporary.descriptor.get()) != 0)
        return last_error();
    // Some file systems (network ones, for instance) report a failed write only at close.
    return temporary.descriptor.close();
}

// The bytes through a temporary that takes the file's place once they are on the disk.
Status replace_through_temporary(const Target& target, std::string_view bytes)
{
    Result<Temporary> temporary = create_temporary(target);
    if (!temporary)
        return temporary.kind();
    Status replaced = write_durably(*temporary, bytes);
    if (replaced && ::rename(temporary->path.c_str(), target.path.c_str()) != 0)
        replaced = last_error();
    if (!replaced) {
        ::unlink(temporary->path.c_str());
        return replaced;
    }
    flush_directory(directory_of(target.path));
    return {};
}

// The bytes written over the file where it stands. The room they need is taken first where
// the file system can reserve it, so that a full disk fails the save before a byte changes.
Status write_in_place(const std::string& path, std::string_view bytes)
{
    // A FIFO put in the file's place since it was looked at would hold a blocking open.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        return last_error();
    struct stat status {};
    if (fstat(file.get(), &status) != 0)
        return last_error();
    if (!S_ISREG(status.st_mode))
        return ErrorKind::other;
    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0 && fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
        return last_error();
    if (Status written = write_all(file.get(), bytes); !written)
        return written;
    if (ftruncate(file.get(), size) != 0 || fsync(file.get()) != 0)
        return last_error();
    return file.close();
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

Result<TextFile> TextFile::open(const std::string& path, Operation op)
{
    if (std::optional<ErrorKind> failure = injected_failure(op))
        return *failure;
    Result<std::string> content = read_whole_file(path);
    if (!content)
        return content.kind();
    TextFile file;
    file.content_ = std::move(*content);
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

Status replace_text_file(const std::string& path, const std::vector<std::string>& lines, Operation op)
{
    if (std::optional<ErrorKind> failure = injected_failure(op))
        return *failure;
    const Result<std::string> bytes = encoded_lines(lines);
    if (!bytes)
        return bytes.kind();
    const Result<Target> target = save_target(path);
    if (!target)
        return target.kind();
    sweep_stale_temporaries(directory_of(target->path), temporary_prefix(target->path), std::time(nullptr));
    const Status replaced = replace_through_temporary(*target, *bytes);
    // A folder that takes no new name may still hold a file the user may write, which is then
    // written over in place, as saves were before they went through a temporary.
    if (!replaced && replaced.kind() == ErrorKind::path_access && target->existing)
        return write_in_place(target->path, *bytes);
    return replaced;
}

}  // namespace pixolo::system
