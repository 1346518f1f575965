// Files that another program changes while the user acts on them, through the whole program on
// a real folder. A listed picture turned into a FIFO: a single add, a refill and a copy each
// answer at once, with the load failure's message and placeholder or the copy's error box, and
// never wait for a writer to come to the FIFO. A move's copy removed or changed while the
// delete question is up: the source stays, with the copy's error box.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include "app/application.h"
#include "encode/bmp_encoder.h"
#include "platform/headless/headless_desktop.h"
#include "support/files.h"
#include "support/sandbox.h"

namespace pixolo {
namespace {

namespace fs = std::filesystem;

// A desktop whose user, shown a box, first lets another program act.
class MeddledDesktop : public HeadlessDesktop {
public:
    std::function<void(std::string_view text)> before_answer = [](std::string_view) {};

    Answer message_box(std::string_view text, BoxStyle style, std::string_view title) override
    {
        before_answer(text);
        return HeadlessDesktop::message_box(text, style, title);
    }
};

class ChangedUnderneath : public ::testing::Test {
protected:
    ChangedUnderneath()
    {
        fs::create_directories(pics_);
        fs::create_directories(root_ / "data");
        for (const char* name : {"A.BMP", "B.BMP", "C.BMP", "D.BMP", "E.BMP", "F.BMP", "G.BMP"}) {
            const auto bytes = encode::encode_test_bmp("bmp8", 12, 9);
            std::ofstream(pics_ / name, std::ios::binary) << std::string(bytes.begin(), bytes.end());
        }
        std::ofstream(pics_ / "pixolo.ini", std::ios::binary) << "PBRUSH\r\nICONEDIT\r\n4000\r\nBMP\r\n2\r\n \r\n";
        fs::current_path(pics_);
        desktop_.add_drive({{root_.string(), root_.string()}, true});
        desktop_.set_modal_driver([this](Form& form) { drive_modal(form); });
        application_ = std::make_unique<Application>(desktop_);
        start_program(*application_);  // the splash closes on its timer in drive_modal
        desktop_.journal().clear();
    }
    ~ChangedUnderneath() override
    {
        application_.reset();
        fs::current_path(saved_cwd_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    Program& program() { return application_->program; }

    void make_fifo(const char* name)
    {
        fs::remove(pics_ / name);
        ASSERT_EQ(mkfifo((pics_ / name).c_str(), 0600), 0);
    }

    int list_index(const std::string& name)
    {
        const auto items = program().main.File1.items();
        return static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    }

    std::vector<std::string> boxes()
    {
        std::vector<std::string> texts;
        for (const auto& entry : desktop_.journal())
            if (entry.kind == JournalEntry::Kind::box)
                texts.push_back(entry.text);
        return texts;
    }

    // The move/copy dialog: a name typed, the copy confirmed, and Cancel once it has failed.
    void drive_modal(Form& form)
    {
        if (form.Name != "MVCP")
            return (void)desktop_.wait_until([&] { return !form.is_open(); }, 60000);
        program().windows.user_type(form["Text1"], copy_name_);
        desktop_.queue_answer(Answer::yes);
        program().windows.user_click(form["mv_ok"]);
        if (form.is_open())
            program().windows.user_click(form["mv_can"]);
    }

    fs::path root_ = testing::make_temporary_folder("pixolo-underneath");
    fs::path pics_ = root_ / "pics";
    fs::path saved_cwd_ = fs::current_path();
    testing::ScopedVariable data_home_{"XDG_DATA_HOME", (root_ / "data").string()};
    std::string copy_name_ = "COPY";
    MeddledDesktop desktop_;
    std::unique_ptr<Application> application_;
    const testing::Deadline deadline_{30};
};

TEST_F(ChangedUnderneath, ASingleAddOfAFifoFailsWithItsMessage)
{
    make_fifo("B.BMP");
    program().windows.user_choose(program().main.File1, list_index("B.BMP"));
    EXPECT_EQ(boxes(), std::vector<std::string>{"このファイルは他のアプリケーションで削除されているか,ｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,ＩＣＯ形式ﾌｧｲﾙではありません。"});
    EXPECT_TRUE(program().page.page_paths().empty());
    program().windows.user_choose(program().main.File1, list_index("C.BMP"));
    EXPECT_EQ(program().page.page_paths(), std::vector<std::string>{(pics_ / "C.BMP").string()});
}

TEST_F(ChangedUnderneath, ARefillFromAFifoShowsThePlaceholder)
{
    MainWindow& m = program().main;
    program().windows.user_click(m.mainok);
    make_fifo("G.BMP");  // the first file after the page
    desktop_.journal().clear();
    program().windows.user_click(m.Image3[0]);
    desktop_.queue_answer(Answer::yes);
    program().windows.user_click(m.del2);
    EXPECT_EQ(boxes(), (std::vector<std::string>{(pics_ / "A.BMP").string() + "を削除しますか？",
                                                  "このﾌｧｲﾙはｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,形式ﾌｧｲﾙではありません。"}));
    EXPECT_TRUE(m.Image3[5].Picture() == m.Image5.Picture());
    EXPECT_EQ(m.Label5[5].Caption(), "G (32×32)");
}

TEST_F(ChangedUnderneath, ACellWhoseFileBecameAFifoIsNotCopied)
{
    MainWindow& m = program().main;
    program().windows.user_click(m.mainok);
    program().windows.user_click(m.Image3[1]);
    make_fifo("B.BMP");
    desktop_.journal().clear();
    program().windows.user_click(m.movcpy);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "まずファイルをコピーします。この後のメッセージボックスで”削除する”を選ぶと移動扱いになります。ではコピーします,よろしいですか？",
                           "このファイル名は使えません。拡張子なしでもう一度名前を変えてみてください。"}));
    EXPECT_FALSE(fs::exists(pics_ / "COPY.BMP"));
    EXPECT_TRUE(fs::is_fifo(pics_ / "B.BMP"));
    for (const auto& entry : fs::directory_iterator(pics_))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".pixolo-copy-")) << entry.path();
}

TEST_F(ChangedUnderneath, AMoveWhoseCopyWasChangedKeepsItsSource)
{
    const struct {
        std::string copy_name;
        std::function<void(const fs::path&)> meddle;
    } cases[] = {
        {"REMOVED", [](const fs::path& copy) { fs::remove(copy); }},
        {"REPLACED", [](const fs::path& copy) {
             fs::remove(copy);
             testing::write_all(copy, testing::read_all(copy.parent_path() / "A.BMP"));
         }},
        {"WRITTEN", [](const fs::path& copy) { std::ofstream(copy, std::ios::binary | std::ios::app) << "more"; }},
    };
    MainWindow& m = program().main;
    const std::string source = testing::read_all(pics_ / "B.BMP");
    program().windows.user_click(m.mainok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy_name);
        copy_name_ = c.copy_name;
        const std::string question = (pics_ / "B.BMP").string() + "を削除しますか？";
        desktop_.before_answer = [&](std::string_view text) {
            if (text == question)
                c.meddle(pics_ / (c.copy_name + ".BMP"));
        };
        program().windows.user_click(m.Image3[1]);
        desktop_.journal().clear();
        desktop_.queue_answer(Answer::yes);
        program().windows.user_click(m.movcpy);
        EXPECT_EQ(boxes(), (std::vector<std::string>{
                               "まずファイルをコピーします。この後のメッセージボックスで”削除する”を選ぶと移動扱いになります。ではコピーします,よろしいですか？",
                               question, "ﾃﾞｨｽｸにﾌﾟﾛﾃｸﾄが掛かっている可能性があります。"}));
        EXPECT_EQ(testing::read_all(pics_ / "B.BMP"), source);
        EXPECT_EQ(program().page.selected_cell, -1);
    }
}

}  // namespace
}  // namespace pixolo
