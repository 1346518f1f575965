#include "support/corpus.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace pixolo::testing {

std::string corpus_folder(const std::string& part) { return std::string(PIXOLO_CORPUS_DIR) + "/" + part + "/"; }

std::string corpus_missing(const std::string& part)
{
    if (std::filesystem::exists(corpus_folder(part) + "MANIFEST.tsv"))
        return "";
    return "the corpus's " + part + " is not at " + corpus_folder(part) +
           " (the CMake cache value PIXOLO_CORPUS_DIR says where the corpus is)";
}

bool corpus_required()
{
    const char* required = std::getenv("PIXOLO_REQUIRE_CORPUS");
    return required != nullptr && std::string_view(required) == "1";
}

}  // namespace pixolo::testing
