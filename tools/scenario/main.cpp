// pixolo-scenario FILE...: runs scenario files against the headless program and prints
// `ok NAME` or `FAIL NAME:LINE: ...` for each, then `N passed, N failed`.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runner.h"

namespace {

namespace fs = std::filesystem;

std::string make_sandbox()
{
    std::string pattern = (fs::temp_directory_path() / "pixolo-scenario-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("pixolo-scenario: cannot make a sandbox");
        std::exit(2);
    }
    return fs::canonical(pattern).string();
}

}  // namespace

int main(int argc, char** argv)
{
    // Pictures are painted with QtGui, which needs an application object but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool keep = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        (std::string(argv[i]) == "--keep" ? keep = true : (files.emplace_back(argv[i]), false));
    if (files.empty()) {
        std::fprintf(stderr, "usage: pixolo-scenario [--keep] FILE...\n");
        return 2;
    }
    const fs::path home = fs::current_path();
    int passed = 0, failed = 0;
    for (const auto& file : files) {
        std::string error;
        auto lines = pixolo::scenario::parse_scenario(file, error);
        if (!lines) {
            std::fprintf(stderr, "pixolo-scenario: %s\n", error.c_str());
            return 2;
        }
        const std::string sandbox = make_sandbox();
        const auto outcome = pixolo::scenario::Runner(std::move(*lines), sandbox).run();
        fs::current_path(home);
        if (outcome.passed) {
            ++passed;
            std::printf("ok %s\n", file.c_str());
        } else {
            ++failed;
            std::printf("FAIL %s:%d: %s\n", file.c_str(), outcome.line, outcome.message.c_str());
        }
        if (keep)
            std::printf("  sandbox kept: %s\n", sandbox.c_str());
        else
            fs::remove_all(sandbox);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
