#pragma once
// Small helpers the file tests share: whole files read and written as bytes, a folder's names,
// and an environment variable set for as long as a test needs it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pixolo::testing {

std::string read_all(const std::filesystem::path& path);
void write_all(const std::filesystem::path& path, const std::string& content);

// A new folder of the test's own in the system's temporary folder, named from `prefix`.
std::filesystem::path make_temporary_folder(const std::string& prefix);

// Every name in the folder, sorted, so that a test sees anything left behind.
std::vector<std::string> names_in(const std::filesystem::path& folder);

// Sets the variable, or unsets it for nothing, and puts back what was there when it ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace pixolo::testing
