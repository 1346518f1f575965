#pragma once
// Sequential text files as the settings file uses them: one value per line, CP932 on disk,
// UTF-8 in memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/faults.h"
#include "platform/base/posix.h"

namespace pixolo::system {

// Strings in memory are UTF-8; on disk CP932 (glibc iconv "CP932"), lines ended by CR LF.
std::optional<std::string> cp932_to_utf8(std::string_view bytes);   // nullopt: invalid CP932
std::optional<std::string> utf8_to_cp932(std::string_view utf8);     // nullopt: not representable / invalid UTF-8

// A file opened for reading line by line, or for writing it anew line by line.
//
// Damage is reported where a sequential reader would meet it: open refuses what cannot be a
// text file at all (not a regular file, larger than the file limit), and read_line refuses the
// line it is asked for (longer than the line limit, holding a NUL byte, invalid CP932). Lines
// past the last one read are never judged.
class TextFile {
public:
    enum class Mode { read, replace };   // replace: create or truncate
    // `op` names the platform operation for fault injection (Operation::read_ini, Operation::save).
    static Result<TextFile> open(const std::string& path, Mode mode, Operation op);
    // Destruction closes, dropping any failure; call close() to hear of it.

    bool at_end() const;                 // read mode: no more bytes to read
    // A refused line is still consumed, so a caller looping until at_end() always finishes.
    Result<std::string> read_line();     // next line without its end, UTF-8
    Status write_line(std::string_view utf8);   // writes the text then CR LF
    // Lines are handed to the system as they are written, so a full disk usually shows at
    // write_line; close reports what a file system defers until then.
    Status close();

private:
    TextFile() = default;

    Descriptor descriptor_;   // replace mode only: a read-mode file is read whole by open
    std::string content_;
    std::size_t position_ = 0;
};

}  // namespace pixolo::system
