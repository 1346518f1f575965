// Input that reaches the program together with the key that closes a box, while the handler
// that showed it is halfway: a click on the cell whose load failed waits until the page is
// filled and then selects it, and a second Return on the delete question waits until the
// file is gone and then finds no cell to open.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/headless/headless_desktop.h"
#include "support/files.h"

namespace pixolo {
namespace {

namespace fs = std::filesystem;

class HeldClick : public ::testing::Test {
protected:
    HeldClick()
    {
        fs::create_directories(pics_);
        fs::create_directories(root_ / "data");
        for (const char* name : {"A.BMP", "B.BMP", "D.BMP", "E.BMP"}) {
            const auto bytes = encode::encode_test_bmp("bmp8", 12, 9);
            std::ofstream(pics_ / name, std::ios::binary) << std::string(bytes.begin(), bytes.end());
        }
        std::ofstream(pics_ / "C.BMP", std::ios::binary) << "not a picture";
        std::ofstream(pics_ / "pixolo.ini", std::ios::binary) << "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
        fs::current_path(pics_);
        desktop_.add_drive({{root_.string(), root_.string()}, true});
        desktop_.set_modal_driver([this](Form& form) { desktop_.wait_until([&] { return !form.is_open(); }, 60000); });
        application_ = std::make_unique<Application>(desktop_);
        start_program(*application_);
        desktop_.journal().clear();
    }
    ~HeldClick() override
    {
        application_.reset();
        fs::current_path(saved_cwd_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path root_ = testing::make_temporary_folder("pixolo-held-click");
    fs::path pics_ = root_ / "pics";
    fs::path saved_cwd_ = fs::current_path();
    testing::ScopedVariable data_home_{"XDG_DATA_HOME", (root_ / "data").string()};
    HeadlessDesktop desktop_;
    std::unique_ptr<Application> application_;
};

TEST_F(HeldClick, OnTheFailedCellSelectsItOnceThePageIsFilled)
{
    Program& p = application_->program;
    MainWindow& m = p.main;
    int boxes = 0;
    desktop_.set_box_driver([&](const JournalEntry&) {
        ++boxes;
        EXPECT_TRUE(p.windows.user_click(m.Image3[2]));
        EXPECT_EQ(p.page.selected_cell, -1) << "the click ran while All Select was halfway";
    });
    p.windows.user_click(m.mainok);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(p.page.page_paths().size(), 5u);
    EXPECT_EQ(p.page.selected_cell, 2);
    EXPECT_EQ(p.page.selected_path, (pics_ / "C.BMP").string());
    EXPECT_EQ(m.Label5[2].BackColor(), pure_red);
    EXPECT_TRUE(m.del2.Enabled());
}

TEST_F(HeldClick, ReturnOnTheDeleteQuestionOpensNoCellOnceTheFileIsGone)
{
    Program& p = application_->program;
    MainWindow& m = p.main;
    p.windows.user_click(m.mainok);
    p.windows.user_click(m.Image3[0]);
    desktop_.journal().clear();
    desktop_.queue_answer(Answer::yes);
    desktop_.set_box_driver([&](const JournalEntry&) { EXPECT_TRUE(p.windows.user_key(m.form, Key::enter)); });
    p.windows.user_click(m.del2);
    ASSERT_EQ(desktop_.journal().size(), 1u);
    EXPECT_EQ(desktop_.journal().front().text, (pics_ / "A.BMP").string() + "を削除しますか？");
    EXPECT_FALSE(fs::exists(pics_ / "A.BMP"));
    EXPECT_EQ(p.page.selected_cell, -1);
}

}  // namespace
}  // namespace pixolo
