/*
 * Exercises the global settings window against a fake instrument, with the 850-byte global block
 * in the working set as the state shared by all parties. Controls show bytes of that block and
 * edits write back to it at once, but nothing is transmitted until a command such as SEND, load or
 * initialize sends the whole block. The fixture fills and applies the block before the window
 * opens, so a test either changes it first or calls Display_Globals afterwards. File choices,
 * write failures and messages run through callbacks, and what the instrument heard is read back as
 * sysex.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/formatters.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "core/working_store.h"
#include "global/global_block.h"
#include "global/ui/global_settings_window.h"
#include "global/ui/user_scale_window.h"
#include "midi/fake_instrument.h"
#include "widgets/file_dialog.h"
#include "widgets/window_registry.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// Finds a menu entry by its exact text and returns null when none matches. Callers use the result
// directly, so a changed menu text has to be changed in the tests as well.
QAction* ActionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Makes a file of an exact size; the load test uses it for sizes just beside the valid 850.
void WriteBytes(const fs::path& path, std::size_t size, std::uint8_t fill) {
    std::ofstream f(path, std::ios::binary);
    f << std::string(size, static_cast<char>(fill));
}

// Each test starts from the initial block, with a dialog that cancels and writes that succeed.
class GlobalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("velmoray-glb-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        rig.app.DataDir = dir;
        rig.app.WorkingSet.GlobalData = InitialGlobal();
        // The category names are also kept in the app outside the block, so filling the block
        // alone would leave them out of step.
        ApplyGlobalData(rig.app, rig.app.WorkingSet.GlobalData);
    }
    void TearDown() override {
        // Released here while the lists its callbacks write to still exist; they are declared
        // after the window and would be destroyed before it.
        window.reset();
        fs::remove_all(dir);
    }

    Bytes& block() { return rig.app.WorkingSet.GlobalData; }

    // Builds the window with its links, registers it by name and shows it. The registry gets a
    // plain pointer; ownership stays with the fixture.
    A_Cnt_Glb& Open() {
        GlobalSettingsLinks links;
        links.Transmit = &rig.tx;
        links.Windows = &windows;
        links.Categories = &routes;
        dialog.Chooser = [this](const FileDialogRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            if (paths.empty()) return std::nullopt;
            const std::string p = paths.front();
            // Only load requests use up their path. A save leaves it in the queue, so one path can
            // answer several saves in a row, while a repeated load dialog moves on to the next
            // file.
            if (request.Open) paths.pop_front();
            return QString::fromStdString(p);
        };
        links.Dialog = &dialog;
        links.Write = [this](const fs::path& path, const Bytes& bytes) {
            if (failWrite) return WriteResult{false, path.filename().string() + " could not be written"};
            return WriteWholeFile(path, bytes);
        };
        links.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        window = std::make_unique<A_Cnt_Glb>(rig.app, links);
        windows.Add("A_Cnt_Glb", window.get());
        // The scale editor is created on demand. The settings window is its parent, so it goes
        // with that window if it has not been closed before.
        windows.AddFactory("A_Cnt_Scale", [this]() -> QWidget* {
            auto* scale = new A_Cnt_Scale(rig.app, window.get());
            scale->setAttribute(Qt::WA_DeleteOnClose);
            return scale;
        });
        window->show();
        return *window;
    }

    std::vector<Bytes> sentSysex() const { return rig.karma.HeardSysex(); }

    velmoray::testing::InstrumentRig rig;
    fs::path dir;
    WindowRegistry windows;
    CategoryRoutes routes;
    std::unique_ptr<A_Cnt_Glb> window;
    fs::path lastFolder;
    FileDialog dialog{lastFolder};
    std::vector<FileDialogRequest> requests;
    std::deque<std::string> paths;
    bool failWrite = false;
    std::vector<std::string> messages;
};

}  // namespace

// Checks how stored bytes turn into shown values, including two outside the range of their
// control, and that showing them never writes a corrected value back.
TEST_F(GlobalSettingsTest, ShowsTheBlockWithoutStoringAnything) {
    // Tune and transpose are signed bytes: 0xCE is 206 - 256 = -50 cents and 0xF9 is -7. Fifty
    // cents below 440 Hz is 440 * 2^(-50/1200), about 427.47 Hz.
    block().set(1, 0xCE);
    block().set(2, 0xF9);
    block().set(3, 0x03);
    block().set(4, 0x07);
    block().set(5, 0x1D);  // foot-switch "-", damper "+", postMIDI, program auto KARMA on, combi on
    block().set(6, 0x20);  // past the last foot-switch item
    block().set(7, 0x0C);
    const Bytes before = block();
    A_Cnt_Glb& w = Open();
    EXPECT_EQ(w.windowTitle(), "Global Settings");
    EXPECT_EQ(w.GlV0->value(), -50);
    EXPECT_EQ(w.GlP0->text(), "427.47 Hz");
    EXPECT_EQ(w.TPs[0]->value(), -7);
    EXPECT_EQ(w.TPv[0]->text(), "-7");
    // Curves are stored 0..7 and shown 1..8.
    EXPECT_EQ(w.TPs[1]->minimum(), 0);
    EXPECT_EQ(w.TPs[1]->maximum(), 7);
    EXPECT_EQ(w.TPs[1]->value(), 3);
    EXPECT_EQ(w.TPv[1]->text(), "4");
    EXPECT_EQ(w.TPv[2]->text(), "8");
    EXPECT_EQ(w.TPv[3]->text(), "-");
    EXPECT_EQ(w.TPv[4]->text(), "+");
    EXPECT_EQ(w.TPv[5]->text(), "postMIDI");
    EXPECT_EQ(w.ComS[0]->Shown(), 1);
    EXPECT_EQ(w.ComS[1]->Shown(), 1);
    // The stored 0x20 lies past the end of the menu, so its last entry is shown while the byte
    // stays 0x20.
    EXPECT_EQ(w.TPv[6]->text(), "CUE REPEAT CONTROL");
    EXPECT_EQ(w.TPv[7]->text(), "MFX SEND 2:CC#91");
    EXPECT_EQ(w.PrGrid->item(0, 0)->text(), "001");
    EXPECT_EQ(w.PrGrid->item(15, 0)->text(), "016");
    EXPECT_EQ(w.PrGrid->item(15, 1)->text(), "Drums           ");
    EXPECT_EQ(w.CmGrid->item(13, 1)->text(), "Complex & SE    ");
    EXPECT_EQ(w.CmbCat->Items[13]->data().toString(), "Complex & SE    ");
    EXPECT_EQ(w.PrgCat->Items[2]->data().toString(), "Bell/Mallet     ");

    // +50 cents is shown for 3Ch; showing it again stores nothing.
    block().set(1, 0x3C);
    w.Display_Globals(block());
    EXPECT_EQ(w.GlV0->value(), 50);
    EXPECT_EQ(block().at(1), 0x3C);
    block().set(1, 0xCE);
    // With byte 1 put back, comparing the whole block shows that no other byte was altered by the
    // display either.
    EXPECT_EQ(block(), before);
    EXPECT_TRUE(rig.karma.Heard.empty());
}

// Slider edits reach the block at once: the tune goes to byte 1, the transpose to byte 2 and the
// two curves to bytes 3 and 4.
TEST_F(GlobalSettingsTest, TuneTransposeAndCurvesGoIntoTheBlockOnly) {
    block().set(1, 0xCE);
    block().set(3, 0x03);
    A_Cnt_Glb& w = Open();

    // This button sets the tune back to zero, which is 440 Hz.
    QTest::mouseClick(w.SSMst, Qt::LeftButton);
    EXPECT_EQ(block().at(1), 0x00);
    EXPECT_EQ(w.GlP0->text(), "440.00 Hz");
    w.GlV0->setFocus();
    // Home moves the slider to its minimum of -50, stored as 0xCE.
    QTest::keyClick(w.GlV0, Qt::Key_Home);
    EXPECT_EQ(block().at(1), 0xCE);
    EXPECT_EQ(w.GlP0->text(), "427.47 Hz");

    QTest::keyClick(w.TPs[0], Qt::Key_Home);
    // -12 is stored as 256 - 12 = 244, or 0xF4.
    EXPECT_EQ(block().at(2), 0xF4) << "transpose -12";
    EXPECT_EQ(w.TPv[0]->text(), "-12");

    // The value label cycles the slider: from the middle 3 to the maximum 7, the minimum 0, 3 again.
    const int expected[] = {7, 0, 3, 7};
    for (int v : expected) {
        QTest::mouseClick(w.TPv[1], Qt::LeftButton);
        EXPECT_EQ(block().at(3), v);
        EXPECT_EQ(w.TPv[1]->text(), QString::number(v + 1));
    }
    QTest::keyClick(w.TPs[2], Qt::Key_End);
    EXPECT_EQ(block().at(4), 7);
    EXPECT_EQ(w.TPv[2]->text(), "8");

    // Polarities and the convert position are bits 0..2 of byte 5; the rest stays.
    block().set(5, 0xF8);
    w.Display_Globals(block());
    for (int i = 3; i <= 5; ++i) QTest::keyClick(w.TPs[static_cast<size_t>(i)], Qt::Key_End);
    EXPECT_EQ(block().at(5), 0xFF);
    EXPECT_EQ(w.TPv[3]->text(), "-");
    EXPECT_EQ(w.TPv[5]->text(), "postMIDI");
    QTest::keyClick(w.TPs[4], Qt::Key_Home);
    EXPECT_EQ(block().at(5), 0xFD);
    EXPECT_EQ(w.TPv[4]->text(), "+");

    EXPECT_TRUE(rig.karma.Heard.empty()) << "edits send nothing";
}

// LED 0 is bit 3 of byte 5 and LED 1 is bit 4. Each is tried with its neighbours all clear and all
// set, so a click that disturbed another bit would show.
TEST_F(GlobalSettingsTest, AutoKarmaLedsToggleTheirBitOnly) {
    struct Case {
        int led, start, first, second;
    } cases[] = {{0, 0x08, 0x00, 0x08}, {0, 0xF7, 0xFF, 0xF7}, {1, 0x00, 0x10, 0x00}, {1, 0xFF, 0xEF, 0xFF}};
    A_Cnt_Glb& w = Open();
    for (const auto& c : cases) {
        block().set(5, c.start);
        // The LED has to show the new start value before the click; changing the block does not
        // redraw it.
        w.Display_Globals(block());
        PictureSwitch* led = w.ComS[static_cast<size_t>(c.led)];
        QTest::mouseClick(led, Qt::LeftButton);
        EXPECT_EQ(block().at(5), c.first) << c.led << " " << c.start;
        EXPECT_EQ(led->Shown(), (c.first >> (3 + c.led)) & 1);
        QTest::mouseClick(led, Qt::LeftButton);
        EXPECT_EQ(block().at(5), c.second) << c.led << " " << c.start;
    }
    EXPECT_TRUE(rig.karma.Heard.empty());
}

// The chosen entry's position in the menu, counted from 0, is what gets stored: byte 7 for the
// pedal menu and byte 6 for the foot-switch menu.
TEST_F(GlobalSettingsTest, AssignMenusStoreTheItemNumber) {
    A_Cnt_Glb& w = Open();
    // The pedal menu pops up under its label; its item 10 is clicked.
    QTest::mouseClick(w.TPv[7], Qt::LeftButton);
    ASSERT_TRUE(w.ass32->isVisible());
    QAction* item10 = w.ass32->actions()[10];
    EXPECT_EQ(item10->objectName(), "mnu32_10");
    // The click needs the menu on screen, because it is aimed at the entry's rectangle within it.
    QTest::mouseClick(w.ass32, Qt::LeftButton, {}, w.ass32->actionGeometry(item10).center());
    EXPECT_EQ(block().at(7), 0x0A);
    EXPECT_EQ(w.TPv[7]->text(), "MFX SEND  1:CC#93");

    QTest::mouseClick(w.TPv[6], Qt::LeftButton);
    ASSERT_TRUE(w.Ass31->isVisible());
    w.Ass31->actions()[4]->trigger();
    // Triggering an action from code does not close the popup, so it is hidden by hand.
    w.Ass31->hide();
    EXPECT_EQ(block().at(6), 4);
    EXPECT_EQ(w.TPv[6]->text(), "SOFT:CC#67");
    EXPECT_TRUE(rig.karma.Heard.empty());
}

// A new name is padded or cut to 16 characters and must then agree in five places: the block, the
// app's name list, the category menu, the grid and, by way of its position, the neighbouring
// names.
TEST_F(GlobalSettingsTest, RenamedCategoriesAreSixteenBytesEverywhere) {
    A_Cnt_Glb& w = Open();
    struct Case {
        int kind, row;
        QString typed;
        std::string stored;
    } cases[] = {
        {0, 3, "Piano", "Piano           "},
        {0, 0, "A very long category name", "A very long cate"},
        {1, 15, QString::fromUtf8("Pi\u00E4no & Co"), "Pi\xE4no & Co      "},
    };
    for (const auto& c : cases) {
        QTableWidget* grid = c.kind == 0 ? w.PrGrid : w.CmGrid;
        // A click on the number column opens nothing.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(c.row, 0)).center());
        EXPECT_FALSE(w.ReText->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(c.row, 1)).center());
        ASSERT_TRUE(w.ReText->isVisible());
        EXPECT_EQ(w.ReText->text(), grid->item(c.row, 1)->text());
        const QRect cell = grid->visualItemRect(grid->item(c.row, 1));
        // The edit box lies over the cell but belongs to the window, so the cell's corner is
        // mapped from the viewport to window coordinates.
        EXPECT_EQ(w.ReText->geometry().topLeft(), grid->viewport()->mapTo(&w, cell.topLeft()));
        // The box opens with the old padded name; selecting it makes the first typed character
        // replace it.
        w.ReText->selectAll();
        for (const QChar ch : c.typed) {
            // Typed as a key carrying its text (QTest spells out ASCII keys only).
            if (ch.unicode() < 0x80) QTest::keyClick(w.ReText, ch.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, w.ReText, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QTest::keyClick(w.ReText, Qt::Key_Return);
        EXPECT_FALSE(w.ReText->isVisible());

        // Program names start at byte 329 and combination names at 585, 16 bytes each. Program row
        // 3 is therefore at 329 + 3 * 16 = 377, and combination row 15 at 585 + 15 * 16 = 825.
        const std::size_t pos = CategoryNameByte(c.kind, c.row);
        EXPECT_EQ(block().text(pos, 16), c.stored);
        const auto& names = c.kind == 0 ? rig.app.PrgCategoryNames : rig.app.CmbCategoryNames;
        EXPECT_EQ(names[static_cast<size_t>(c.row)], c.stored);
        CategoryMenu* menu = c.kind == 0 ? w.PrgCat : w.CmbCat;
        EXPECT_EQ(FromLatin1(menu->Items[static_cast<size_t>(c.row)]->data().toString()), c.stored);
        EXPECT_EQ(FromLatin1(grid->item(c.row, 1)->text()), c.stored);
    }
    // The first name is still intact after the later renames, and the block has kept its length,
    // so no name ran into the next.
    EXPECT_EQ(block().text(377, 16), "Piano           ");
    EXPECT_EQ(block().size(), 850u);
    EXPECT_TRUE(rig.karma.Heard.empty());
}

TEST_F(GlobalSettingsTest, TheRenameBoxStoresWhenItLosesTheFocus) {
    A_Cnt_Glb& w = Open();
    // Focus changes reach the widgets only in an active window, and the rename is stored by the
    // box losing the focus.
    QApplication::setActiveWindow(&w);
    w.EditCategoryName(1, 2);
    ASSERT_TRUE(w.ReText->isVisible());
    w.ReText->setText("Bells");
    w.SSCommand2->setFocus();  // the focus leaves the box
    QApplication::processEvents();
    EXPECT_FALSE(w.ReText->isVisible());
    EXPECT_EQ(rig.app.CmbCategoryNames[2], "Bells           ");
}

// A category menu is shared by several callers. The tag set before it opens decides which route
// gets the choice, and each choice clears the tag so that the next use starts without one.
TEST_F(GlobalSettingsTest, CategoryMenusGoByTagAndForgetIt) {
    std::vector<std::string> got;
    routes.ProgramTags["l"] = [&](int k) { got.push_back("l" + std::to_string(k)); };
    routes.CombiTags["p"] = [&](int k) { got.push_back("cp" + std::to_string(k)); };
    routes.CurrentProgram = [&](int k, const QString& caption) {
        got.push_back("prg" + std::to_string(k) + ":" + caption.toStdString());
    };
    routes.CurrentCombi = [&](int k, const QString&) { got.push_back("cmb" + std::to_string(k)); };
    A_Cnt_Glb& w = Open();

    struct Case {
        CategoryMenu* menu;
        QString tag;
        int item;
        std::vector<std::string> expected;
    } cases[] = {
        {w.PrgCat, "l", 3, {"l3"}},
        {w.PrgCat, "", 5, {"prg5:Brass           "}},
        {w.PrgCat, "m", 1, {}},       // no MOSS library yet: nothing changes
        {w.PrgCat, "moss", 1, {}},
        {w.CmbCat, "p", 7, {"cp7"}},
        {w.CmbCat, "m", 2, {"cmb2"}},  // not a tag of the combination menu
        {w.CmbCat, "l", 2, {}},
    };
    for (const auto& c : cases) {
        got.clear();
        c.menu->Tag = c.tag;
        c.menu->Items[static_cast<size_t>(c.item)]->trigger();
        EXPECT_EQ(got, c.expected) << c.tag.toStdString();
        EXPECT_TRUE(c.menu->Tag.isEmpty());
    }
    // The lookup goes through the registry, so it depends on the window having been added there in
    // Open.
    EXPECT_EQ(FindCategoryMenu(windows, CategoryKind::Combi), w.CmbCat);
}

TEST_F(GlobalSettingsTest, SendSendsTheWholeBlockAndItsEchoIsStored) {
    A_Cnt_Glb& w = Open();
    QTest::mouseClick(w.TPv[1], Qt::LeftButton);
    // A byte with its top bit set makes the dump depend on the 7-bit coding, since a MIDI data
    // byte cannot carry that bit.
    block().set(9, 0xFB);
    EXPECT_TRUE(rig.karma.Heard.empty());
    const Bytes edited = block();

    QTest::mouseClick(w.RecMen, Qt::LeftButton);
    ASSERT_TRUE(w.MidiMenu->isVisible());
    ActionNamed(w.MidiMenu, "SEND")->trigger();
    w.MidiMenu->hide();
    // Kept in a local because the dump below refers to an element of it, and sentSysex returns a
    // new list at each call.
    const auto sent = sentSysex();
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& dump = sent[0];
    // Seven bytes are packed into eight, so 850 bytes are 121 full groups and 3 bytes over: 121 *
    // 8 + 4 = 972. With 6 header bytes and the closing F7 that makes 979.
    EXPECT_EQ(dump.size(), 979u);
    EXPECT_EQ(dump.mid(1, 6), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x51, 0x00}));
    EXPECT_EQ(dump.at(979), 0xF7);
    // The coded data starts behind the header, at byte 7 counted from 1.
    EXPECT_EQ(DeCodeKorgData(dump.mid(7, 972)), edited);
    // The echo stored it and rewrote the working global file.
    EXPECT_EQ(block(), edited);
    ASSERT_TRUE(fs::exists(dir / "tkbglb.dat"));
    std::ifstream f(dir / "tkbglb.dat", std::ios::binary);
    EXPECT_EQ(Bytes::fromText(std::string((std::istreambuf_iterator<char>(f)), {})), edited);
    EXPECT_EQ(rig.karma.Global, edited);
}

TEST_F(GlobalSettingsTest, ReceiveAsksAndShowsTheAnswer) {
    A_Cnt_Glb& w = Open();
    // The instrument's block is changed after the window has opened, so these values can only
    // appear through the answer. 0xE2 is 226 - 256 = -30.
    rig.karma.Global.set(1, 0xE2);  // -30 cents
    rig.karma.Global.set(7, 0x03);
    rig.karma.Global.put(585, Bytes::fromText("From the Karma  "));
    ActionNamed(w.MidiMenu, "RECEIVE")->trigger();
    ASSERT_EQ(sentSysex().size(), 1u);
    EXPECT_EQ(sentSysex()[0], (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x0E, 0x00, 0xF7}));
    // The request alone changes nothing yet; pumping delivers the instrument's reply, which is
    // then stored and shown.
    rig.Pump();
    EXPECT_EQ(block(), rig.karma.Global);
    EXPECT_EQ(w.GlV0->value(), -30);
    EXPECT_EQ(w.TPv[7]->text(), "PORTAMENTO TIME:CC#05");
    EXPECT_EQ(w.CmGrid->item(0, 1)->text(), "From the Karma  ");
    EXPECT_EQ(w.CmbCat->Items[0]->data().toString(), "From the Karma  ");
    // The updating flag has to be down again once the answer has been shown.
    EXPECT_FALSE(rig.app.IsUpdating);
}

// A file of the wrong size reopens the dialog, a file that cannot be read ends the command with a
// message, and one of exactly 850 bytes is stored, shown and sent.
TEST_F(GlobalSettingsTest, LoadAsksAgainUntilAFileOfTheRightSize) {
    WriteBytes(dir / "short.gbl", 849, 1);
    WriteBytes(dir / "long.gbl", 851, 1);
    WriteBytes(dir / "empty.gbl", 0, 0);
    fs::create_directories(dir / "folder.gbl");
    Bytes file = InitialGlobal();
    file.set(2, 0x05);
    file.put(329, Bytes::fromText("Loaded name     "));
    {
        std::ofstream f(dir / "good.gbl", std::ios::binary);
        f << file.text();
    }
    A_Cnt_Glb& w = Open();
    ASSERT_TRUE(w.LoadItem->isEnabled());
    const Bytes before = block();

    // Wrong sizes bring the dialog back; cancelled, nothing changes and nothing is sent.
    paths = {(dir / "short.gbl").string(), (dir / "empty.gbl").string()};
    w.LoadItem->trigger();
    // Two wrong files and then the cancelled dialog make three requests.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].Open);
    EXPECT_EQ(requests[0].Title, "Load Global Settings [Karma]");
    EXPECT_EQ(requests[0].NameFilters, QStringList{" Global Settings (*.gbl)"});
    EXPECT_EQ(requests[0].DefaultSuffix, "gbl");
    EXPECT_EQ(block(), before);
    EXPECT_TRUE(rig.karma.Heard.empty());

    // What cannot be read leaves the block as it was, sends nothing and is told.
    requests.clear();
    paths = {(dir / "folder.gbl").string()};
    w.LoadItem->trigger();
    // A single request: a read failure does not bring the dialog back as a wrong size does.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(block(), before);
    EXPECT_TRUE(rig.karma.Heard.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("folder.gbl"), std::string::npos);

    requests.clear();
    paths = {(dir / "short.gbl").string(), (dir / "long.gbl").string(), (dir / "good.gbl").string()};
    w.LoadItem->trigger();
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(block(), file);
    // One message in the whole test, so the failed and cancelled attempts before this sent
    // nothing.
    ASSERT_EQ(sentSysex().size(), 1u);
    EXPECT_EQ(sentSysex()[0].at(5), 0x51);
    EXPECT_EQ(DeCodeKorgData(sentSysex()[0].mid(7, 972)), file);
    EXPECT_EQ(w.TPv[0]->text(), "5");
    EXPECT_EQ(w.PrGrid->item(0, 1)->text(), "Loaded name     ");
    EXPECT_EQ(rig.app.PrgCategoryNames[0], "Loaded name     ");
}

// Saving writes the 850 bytes as they stand in the block, without the 7-bit coding used for
// sending.
TEST_F(GlobalSettingsTest, SaveWritesTheBlockAndAFailedWriteSaysSo) {
    A_Cnt_Glb& w = Open();
    block().set(2, 0x07);
    const fs::path target = dir / "mine.gbl";
    paths = {target.string()};
    w.SaveItem->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].Open);
    EXPECT_EQ(requests[0].Title, "Save Global Settings [Karma]");
    EXPECT_EQ(requests[0].FileName, "") << "no name proposed";
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 850u);
    std::ifstream f(target, std::ios::binary);
    EXPECT_EQ(Bytes::fromText(std::string((std::istreambuf_iterator<char>(f)), {})), block());

    failWrite = true;
    // The path is still queued after the first save, so this one gets as far as the write and
    // fails there.
    w.SaveItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("mine.gbl"), std::string::npos);

    paths.clear();  // cancelled
    failWrite = false;
    w.SaveItem->trigger();
    // A cancelled save ends quietly, so the count stays at the one message from the failure.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(rig.karma.Heard.empty());
}

TEST_F(GlobalSettingsTest, InitializeRestoresTheInitialBlockAndSends) {
    block().set(1, 0x10);
    block().put(329, Bytes::fromText("Changed         "));
    // Brings the app's category names in line with the changed block before the window opens, so
    // the reset has something to undo in both.
    ApplyGlobalData(rig.app, block());
    A_Cnt_Glb& w = Open();
    EXPECT_EQ(w.PrGrid->item(0, 1)->text(), "Changed         ");
    ActionNamed(w.FILEM, "Intialize Global Settings")->trigger();
    EXPECT_EQ(block(), InitialGlobal());
    EXPECT_EQ(rig.app.PrgCategoryNames[0], "Keyboard        ");
    EXPECT_EQ(w.PrGrid->item(0, 1)->text(), "Keyboard        ");
    EXPECT_EQ(w.GlV0->value(), 0);
    ASSERT_EQ(sentSysex().size(), 1u);
    EXPECT_EQ(sentSysex()[0].size(), 979u);
    EXPECT_EQ(DeCodeKorgData(sentSysex()[0].mid(7, 972)), InitialGlobal());
}

// Without links the window still opens. Load and save need a dialog and stay disabled, while
// initialize needs none and stays available.
TEST_F(GlobalSettingsTest, FileCommandsWithoutTheirDialogsStayDisabled) {
    A_Cnt_Glb bare(rig.app, GlobalSettingsLinks{});
    EXPECT_EQ(bare.windowTitle(), "Global Settings");
    EXPECT_FALSE(bare.LoadItem->isEnabled());
    EXPECT_FALSE(bare.SaveItem->isEnabled());
    EXPECT_TRUE(bare.InitItem->isEnabled());
    const QStringList items = [&] {
        QStringList l;
        for (QAction* a : bare.FILEM->actions()) l << (a->isSeparator() ? "-" : a->text());
        return l;
    }();
    EXPECT_EQ(items, (QStringList{"Load Global Settings", "Save Global Settings", "-", "Intialize Global Settings"}));
    EXPECT_EQ(bare.SSFile->text(), " &File");
}

// Done only hides the window while GlobalWinLoaded is set, so edits remain and received blocks can
// still be shown in it.
TEST_F(GlobalSettingsTest, DoneHidesAndTheWindowKeepsItsState) {
    A_Cnt_Glb& w = Open();
    QTest::keyClick(w.TPs[0], Qt::Key_Home);
    QTest::mouseClick(w.SSCommand2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.GlobalWinLoaded);
    ASSERT_TRUE(static_cast<bool>(rig.app.DisplayGlobals)) << "still shows received blocks";
    w.show();
    EXPECT_EQ(w.TPv[0]->text(), "-12");

    // Once shutdown has cleared the flag, closing closes.
    w.GlobalWinLoaded = false;
    w.close();
    // A real close removes the callback, so the app no longer calls into a window that is gone.
    EXPECT_FALSE(static_cast<bool>(rig.app.DisplayGlobals));
}

// The panel's index becomes the editor's mode: 0 for the octave scale, 1 for the full one. The
// first click creates the editor through the registry's factory.
TEST_F(GlobalSettingsTest, ScalePanelsOpenTheScaleEditor) {
    A_Cnt_Glb& w = Open();
    EXPECT_EQ(w.SEdit[0]->text(), "USER SCALE OCTAVE");
    EXPECT_EQ(w.SEdit[1]->text(), "USER SCALE ALL");
    QTest::mouseClick(w.SEdit[1], Qt::LeftButton);
    auto* scale = qobject_cast<A_Cnt_Scale*>(windows.Get("A_Cnt_Scale"));
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->isVisible());
    EXPECT_EQ(scale->windowTitle(), "USER SCALE ALL");
    EXPECT_EQ(scale->Mode(), 1);
    // The second click switches the editor that is already open, which is why the same pointer
    // shows the new title and mode.
    QTest::mouseClick(w.SEdit[0], Qt::LeftButton);
    EXPECT_EQ(scale->windowTitle(), "USER SCALE OCTAVE");
    EXPECT_EQ(scale->Mode(), 0);
}
