// The Qt desktop's services that reach the system: drives and program starts, with the
// failures tests can ask for.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "platform/base/faults.h"
#include "platform/qt/qt_desktop.h"

namespace pixolo::testing {
namespace {

// Makes the next call of one operation fail with one kind.
class OneFailure : public FaultInjector {
public:
    OneFailure(Operation op, ErrorKind kind) : op_(op), kind_(kind) { set_fault_injector(this); }
    ~OneFailure() override { set_fault_injector(nullptr); }

    std::optional<ErrorKind> next_failure(Operation op) override
    {
        if (op != op_ || used_)
            return std::nullopt;
        used_ = true;
        return kind_;
    }

private:
    Operation op_;
    ErrorKind kind_;
    bool used_ = false;
};

std::optional<ErrorKind> failure(Status status)
{
    return status ? std::nullopt : std::optional(status.kind());
}

TEST(Drives, AreMountedDirectoriesWithTheCurrentOneFirst)
{
    QtDesktop desktop;
    const std::vector<DriveInfo> drives = desktop.drives();
    ASSERT_FALSE(drives.empty());
    const std::string here = QDir::currentPath().toStdString();
    EXPECT_TRUE(here.starts_with(drives.front().root)) << drives.front().root;
    for (const DriveInfo& drive : drives) {
        SCOPED_TRACE(drive.root);
        EXPECT_TRUE(QFileInfo(QString::fromStdString(drive.root)).isDir());
        EXPECT_TRUE(drive.name.starts_with(drive.root));
    }
}

TEST(Drives, AreReadyWhenTheirRootCanBeListed)
{
    const struct {
        const char* name;
        std::string root;
        std::optional<ErrorKind> injected, expected;
    } cases[] = {
        {"current_drive", QtDesktop().drives().front().root, {}, {}},
        {"missing_root", "/no/such/mount", {}, ErrorKind::other},
        {"injected_failure", "/", ErrorKind::path_access, ErrorKind::path_access},
    };
    QtDesktop desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<OneFailure> fail;
        if (c.injected)
            fail.emplace(Operation::drive, *c.injected);
        EXPECT_EQ(failure(desktop.drive_ready({c.root, c.root})), c.expected);
    }
}

TEST(Launch, StartsWithoutAShellAndSortsFailures)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::optional<ErrorKind> injected, expected;
    } cases[] = {
        {"program_on_path", {"true", "a b", "$(exit 1)"}, {}, {}},
        {"missing_program", {"/no/such/program"}, {}, ErrorKind::other},
        {"directory", {folder.path().toStdString()}, {}, ErrorKind::other},
        {"nothing_to_start", {}, {}, ErrorKind::other},
        {"injected_disk_full", {"true"}, ErrorKind::disk_full, ErrorKind::disk_full},
    };
    QtDesktop desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<OneFailure> fail;
        if (c.injected)
            fail.emplace(Operation::launch, *c.injected);
        EXPECT_EQ(failure(desktop.launch(c.words)), c.expected);
    }
}

TEST(Screen, SizeIsInTwips)
{
    const ScreenSize size = QtDesktop().screen_size();
    EXPECT_EQ(size.width, 800 * 15);  // the offscreen platform's screen
    EXPECT_EQ(size.height, 800 * 15);
}

}  // namespace
}  // namespace pixolo::testing
