#pragma once
// The shared corpus of files that real programs wrote, kept outside the repository where the
// build was told it is (the CMake cache value PIXOLO_CORPUS_DIR, by default ../shared/corpus
// beside the source tree). Where a part of it is missing its tests skip, saying so in a line,
// unless the run asks for the corpus (PIXOLO_REQUIRE_CORPUS=1 in the environment, as CI can):
// then they fail, so that a run without it cannot pass as a whole.

#include <gtest/gtest.h>
#include <string>

namespace pixolo::testing {

// The folder of the corpus's `part` (bmpsuite, wmf), ending in a slash.
std::string corpus_folder(const std::string& part);

// Why the corpus's `part` cannot be read, in one line; empty when its manifest is there.
std::string corpus_missing(const std::string& part);

bool corpus_required();

}  // namespace pixolo::testing

// In a test or a fixture's SetUp: ends the test, skipped or failed, when `part` is missing.
#define PIXOLO_NEEDS_CORPUS(part)                                                   \
    do {                                                                            \
        const std::string missing_corpus = ::pixolo::testing::corpus_missing(part); \
        if (missing_corpus.empty())                                                 \
            break;                                                                  \
        if (::pixolo::testing::corpus_required())                                   \
            GTEST_FAIL() << missing_corpus << ", and this run requires it";         \
        GTEST_SKIP() << missing_corpus;                                             \
    } while (false)
