/*
 * Drives the patch view through its menu actions, check boxes and buttons, and checks the text it
 * shows, the files it writes and the settings it stores. Most tests share one rig: its state
 * supplies the bank names, its settings and road supply the paths, layout and bank map, and its
 * recorders keep each message and dialog request. Layout and map changed behind the window's back
 * reach the boxes and the label on activation. Expected scripts come from the same builders the
 * export uses, so these tests cover the wiring and not the script contents.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "../export_fixture.h"
#include "export/patch_names.h"
#include "export/ui/patch_view.h"
#include "export_ui_rig.h"
#include "widgets/settings.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The view is declared last, so it is destroyed first, while the settings, messages and dialog
// recorder its links point to still exist. The callbacks hold the rig's address, so a rig must
// stay where it was built.
struct ViewRig : MidiRig {
    Settings settings;
    std::vector<std::string> messages;
    DialogAnswers dialogs;
    std::unique_ptr<PatchView> view;

    ViewRig() {
        FillNamedBanks(state, 4);
        // Lets the recorder note whether the input was paused during a dialog; without it
        // inputPaused stays empty.
        dialogs.rig = this;
        PatchViewLinks links;
        links.State = &state;
        links.SettingsFile = &settings;
        links.Midi = road.get();
        links.ShowMessage = [this](const std::string& t) { messages.push_back(t); };
        // The function refers back to the recorder, so a test can change the answer after the view
        // is built.
        links.SaveDialog = dialogs.fn();
        view = std::make_unique<PatchView>(links);
        // The unique_ptr owns the view. With delete-on-close left on, closing the window would
        // make Qt free it a second time.
        view->setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

// A click on the box's indicator (the middle of a wide box is outside its text).
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Gives a menu as one list, with "-" for a separator, so a comparison checks order and grouping
// too. The "&" shortcut marks stay in the texts.
std::vector<std::string> MenuTexts(const QMenu* menu) {
    std::vector<std::string> out;
    for (const QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

}  // namespace

TEST(PatchView, MenusNameEveryBank) {
    ViewRig rig;
    PatchView& v = *rig.view;
    EXPECT_EQ(v.windowTitle(), "Patch View");
    EXPECT_EQ(MenuTexts(v.FileMenu),
              (std::vector<std::string>{"Fo&nt", "Print Setup", "&Print", "-", "Create Cubase Patchname file",
                                        "Create Cakewalk Instrument file", "-", "E&xit"}));
    EXPECT_EQ(MenuTexts(v.ProgramsMenu),
              (std::vector<std::string>{"Program Bank &A", "Program Bank &B", "Program Bank &C", "Program Bank &D",
                                        "Program Bank &E", "Program Bank &F", "Program Bank G&M"}));
    // Combinations have six banks; the seventh entry, GM, exists for programs alone.
    EXPECT_EQ(MenuTexts(v.CombinationsMenu),
              (std::vector<std::string>{"Combi Bank &A", "Combi Bank &B", "Combi Bank &C", "Combi Bank &D",
                                        "Combi Bank &E", "Combi Bank &F"}));
    EXPECT_EQ(v.ProgramsMenu->title(), "&Programs");
    EXPECT_EQ(v.CombinationsMenu->title(), "&Combinations");
    EXPECT_TRUE(v.CatCheck->isChecked());
    EXPECT_TRUE(v.Check1->isChecked());
    EXPECT_FALSE(v.Check2->isChecked());
    EXPECT_EQ(v.Command1->text(), "Create Cubase Script");
    EXPECT_EQ(v.Command2->text(), "Create Cakewalk INS");
    EXPECT_EQ(v.findChild<QCheckBox*>("CatCheck"), v.CatCheck);
}

TEST(PatchView, ABankListShowsTheBanksNamesWithOrWithoutCategories) {
    ViewRig rig;
    PatchView& v = *rig.view;
    // Positions count from 1, so this blanks the third character of program 2's name: "Prg A002"
    // is listed as "Pr  A002".
    rig.state.WorkingSet.PrgData[0][2].set(3, 0);

    v.CatCheck->setChecked(false);
    v.SSPrg[0]->trigger();
    auto lines = Lines(v.ShownText());
    // A title, an empty line and 128 slots make 130, so slot n of this bank is at lines[n + 2].
    ASSERT_EQ(lines.size(), 130u);
    EXPECT_EQ(lines[0], "Program Bank &A");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[4], "002  Pr  A002        ");  // the zero byte shows a blank
    // Three digits, two blanks and a 16-character name make 21; the padding stays when the
    // categories are off.
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 21u);
    EXPECT_EQ(v.windowTitle(), "Patch View - Program Bank A");

    ClickBox(v.CatCheck);
    EXPECT_TRUE(v.CatCheck->isChecked());
    // Ticking the box takes effect at the next choice of a bank.
    EXPECT_EQ(Lines(v.ShownText())[2], "000  " + SlotName("Prg", 0, 0));
    // The GM bank counts from 1, not 0, and adds eight drum kits, 129 to 136, after its 128
    // programs. The kit rows carry no category and no padding.
    v.SSPrg[6]->trigger();
    lines = Lines(v.ShownText());
    EXPECT_EQ(lines[0], "Program Bank G&M");
    EXPECT_EQ(lines[2], "001  " + SlotName("Prg", GMBankIndex, 0) + " PCat 04         ");
    EXPECT_EQ(lines.back(), "136  Orch Kit");
    EXPECT_EQ(lines[lines.size() - 8], "129  GM Kit");

    v.ssCMB[5]->trigger();
    lines = Lines(v.ShownText());
    EXPECT_EQ(lines[0], "Combi Bank &F");
    EXPECT_EQ(lines[129], "127  " + SlotName("Cmb", 5, 127) + " CCat 04         ");
    EXPECT_EQ(v.windowTitle(), "Patch View - Combi Bank F");
}

TEST(PatchView, TheLabelAndTheLayoutBoxesFollowTheSettingsOnActivation) {
    ViewRig rig;
    PatchView& v = *rig.view;
    rig.settings.CubaseScriptPath = "/music/Karma.txt";
    rig.settings.CakewalkInsPath = "/music/Karma.ins";

    rig.road->Transmit.BankMap = 1;
    rig.settings.ScriptByCategory = 1;
    v.show();
    v.activateWindow();
    // The label and boxes are filled when the window becomes active, which the platform reports
    // later, so the checks must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    EXPECT_EQ(v.LabelMP->text(), "(Using KORG Bank Map)");
    EXPECT_FALSE(v.Check1->isChecked());
    EXPECT_TRUE(v.Check2->isChecked());
    EXPECT_EQ(v.Command1->toolTip(), "/music/Karma.txt");
    EXPECT_EQ(v.Command2->toolTip(), "/music/Karma.ins");

    rig.road->Transmit.BankMap = 0;
    rig.settings.ScriptByCategory = 0;
    // The window is already active and would get no new activation event, so the handler is called
    // directly.
    v.Activate();
    EXPECT_EQ(v.LabelMP->text(), "(Using GM Bank Map)");
    EXPECT_TRUE(v.Check1->isChecked());
    EXPECT_FALSE(v.Check2->isChecked());

    // Another layout value leaves both boxes as they are.
    rig.settings.ScriptByCategory = 5;
    v.Activate();
    EXPECT_TRUE(v.Check1->isChecked());
    EXPECT_FALSE(v.Check2->isChecked());
}

TEST(PatchView, TheLayoutBoxesExcludeEachOtherButBothMayBeClear) {
    ViewRig rig;
    PatchView& v = *rig.view;
    v.show();
    ClickBox(v.Check2);
    EXPECT_TRUE(v.Check2->isChecked());
    EXPECT_FALSE(v.Check1->isChecked());
    EXPECT_EQ(rig.settings.ScriptByCategory, 1);

    ClickBox(v.Check1);
    EXPECT_TRUE(v.Check1->isChecked());
    EXPECT_FALSE(v.Check2->isChecked());
    EXPECT_EQ(rig.settings.ScriptByCategory, 0);

    // Clicking the checked "Banks" clears it; the setting stays.
    ClickBox(v.Check1);
    EXPECT_FALSE(v.Check1->isChecked());
    EXPECT_FALSE(v.Check2->isChecked());
    // The setting is still 0, so the next activation would tick "Banks" again.
    EXPECT_EQ(rig.settings.ScriptByCategory, 0);
}

TEST(PatchView, TheCubaseButtonAsksForAFileOnlyWhileNoPathIsStored) {
    ViewRig rig;
    ExportFolder folder;
    PatchView& v = *rig.view;
    v.show();

    // Cancel: the default name was only proposed; nothing written, changed or told.
    QTest::mouseClick(v.Command1, Qt::LeftButton);
    EXPECT_TRUE(rig.messages.empty());
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    // This reference points into the recorder's vector. The next dialog may move its elements, so
    // it must not be read after the second click.
    const SaveDialogRequest& asked = rig.dialogs.asked[0];
    EXPECT_EQ(asked.title, "Create Cubase Patchname File");
    EXPECT_EQ(asked.filter, "Cubase Patchname File (*.txt)");
    EXPECT_EQ(asked.suffix, "txt");
    EXPECT_EQ(asked.proposed, "Karma.txt");
    // The input is held while the dialog is up and must deliver again after it, even on Cancel.
    EXPECT_EQ(rig.dialogs.inputPaused, std::vector<bool>{true});
    EXPECT_TRUE(rig.road->In().Delivering());
    EXPECT_EQ(rig.settings.CubaseScriptPath, "");

    // A chosen file: stored, written and shown.
    rig.messages.clear();
    const std::string path = folder.path("Karma.txt");
    rig.dialogs.answer = QString::fromStdString(path);
    QTest::mouseClick(v.Command1, Qt::LeftButton);
    EXPECT_EQ(rig.settings.CubaseScriptPath, path);
    const std::string script = BuildCubaseScript(rig.state, 0, 0).text;
    EXPECT_EQ(ReadWholeFile(path), script);
    // The one note names the folder the script went to, as this system writes it.
    EXPECT_EQ(rig.messages, (std::vector<std::string>{"Cubase script created in: \r\n" + path}));
    // The file holds the whole script, but the window shows its first 32000 characters. The mark
    // is expected because this script is longer than that.
    EXPECT_EQ(v.ShownText(), script.substr(0, 32000) + "\r\n--------------Cut--------------");

    // With a stored path the button writes at once, with the layout and map in force.
    rig.messages.clear();
    rig.settings.ScriptByCategory = 1;
    rig.road->Transmit.BankMap = 1;
    QTest::mouseClick(v.Command1, Qt::LeftButton);
    // Still two requests: the third click found a stored path and opened no dialog.
    EXPECT_EQ(rig.dialogs.asked.size(), 2u);
    EXPECT_EQ(ReadWholeFile(path), BuildCubaseScript(rig.state, 1, 1).text);
    ASSERT_FALSE(rig.messages.empty());
    EXPECT_EQ(rig.messages.back(), "Cubase script created in: \r\n" + path);

    // The menu item always asks, proposing the stored path.
    rig.dialogs.answer.reset();
    v.mnuCCP->trigger();
    ASSERT_EQ(rig.dialogs.asked.size(), 3u);
    EXPECT_EQ(rig.dialogs.asked[2].proposed, QString::fromStdString(path));
}

TEST(PatchView, TheCakewalkButtonProposesKarmaInsWithoutAHint) {
    ViewRig rig;
    ExportFolder folder;
    PatchView& v = *rig.view;
    // A path is stored, yet the dialog proposes Karma.ins instead of it, and Cancel leaves "x.i"
    // in place.
    rig.settings.CakewalkInsPath = "x.i";
    v.mnuWCC->trigger();
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].title, "Create Cakewalk Instrument file");
    EXPECT_EQ(rig.dialogs.asked[0].filter, "Cakewalk Instrument File (*.ins)");
    EXPECT_EQ(rig.dialogs.asked[0].suffix, "ins");
    EXPECT_EQ(rig.dialogs.asked[0].proposed, "Karma.ins");
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_EQ(rig.settings.CakewalkInsPath, "x.i");

    const std::string path = folder.path("Studio.ins");
    rig.settings.CakewalkInsPath = path;
    QTest::mouseClick(v.Command2, Qt::LeftButton);
    // The count stays at the one request from the menu item, so the button wrote straight to the
    // stored path.
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    const std::string ins = BuildCakewalkIns(rig.state);
    EXPECT_EQ(ReadWholeFile(path), ins);
    EXPECT_EQ(rig.messages, std::vector<std::string>{"Cakewalk Instrument File created in: \r\n" + path});
    EXPECT_EQ(v.ShownText(), ins.substr(0, 32000) + "\r\n--------------Cut--------------");
}

TEST(PatchView, AWrittenTextIsCutAfter32000Characters) {
    ViewRig rig;
    PatchView& v = *rig.view;
    struct Case {
        std::size_t size;
        std::string shown;
    };
    const std::string cut = "\r\n--------------Cut--------------";
    // The two sides of the limit: 32000 characters appear whole, while 32001 lose the last one and
    // gain the mark.
    for (const Case& c : {Case{32000, std::string(32000, 'x')}, Case{32001, std::string(32000, 'x') + cut}}) {
        v.ShowScriptText(std::string(c.size, 'x'));
        EXPECT_EQ(v.ShownText(), c.shown) << c.size;
    }
}

TEST(PatchView, PrintsTheListInTheTextBoxFontToThePrinterChosen) {
    ViewRig rig;
    ExportFolder folder;
    PatchView& v = *rig.view;
    const std::string pdf = folder.path("list.pdf");
    PatchViewLinks links;
    links.State = &rig.state;
    links.SettingsFile = &rig.settings;
    // Stands in for the printer dialog and sends the output to a PDF file, so no real printer is
    // needed.
    links.PrintSetup = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    links.ChooseFont = [](QFont& font, QColor& colour, QWidget*) {
        font = QFont("DejaVu Sans", 11);
        font.setBold(true);
        font.setUnderline(true);
        colour = QColor(Qt::darkRed);
        return true;
    };
    PatchView printing(links);
    printing.SSPrg[1]->trigger();
    printing.mnuFont->trigger();
    EXPECT_EQ(printing.Text1->font().pointSize(), 11);
    EXPECT_TRUE(printing.Text1->font().bold());
    EXPECT_TRUE(printing.Text1->font().underline());
    EXPECT_EQ(printing.Text1->palette().color(QPalette::Text), QColor(Qt::darkRed));

    // The setup must come before printing: the view keeps the printer configured here and uses it
    // for the next action.
    printing.mnuPrintSetup->trigger();
    printing.mnuPrint->trigger();
    // A PDF file starts with these four characters, which shows that the chosen printer was used.
    EXPECT_EQ(ReadWholeFile(pdf).substr(0, 4), "%PDF");

    // A font dialog cancelled changes nothing.
    links.ChooseFont = [](QFont& font, QColor&, QWidget*) {
        // The font is changed before the refusal, so the view must go by the returned false and
        // not by what the dialog left in the font.
        font = QFont("DejaVu Sans", 30);
        return false;
    };
    PatchView cancelled(links);
    const QFont before = cancelled.Text1->font();
    cancelled.mnuFont->trigger();
    EXPECT_EQ(cancelled.Text1->font(), before);
    (void)v;
}

TEST(PatchView, ExitUnloadsTheWindow) {
    PatchViewLinks links;
    // Delete-on-close stays on here, so the window frees itself and no owner may hold it. QPointer
    // turns null once the object is gone.
    QPointer<PatchView> view = new PatchView(links);
    view->show();
    view->mnuExit->trigger();
    // No event loop runs in this test, so the pending deletion has to be delivered by hand before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}
