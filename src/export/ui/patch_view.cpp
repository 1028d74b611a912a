/*
 * Fills one text box with either a bank's name list or the text of an exported script, and prints
 * whatever that box holds. Bank lists come from the working set when a menu item is picked;
 * exports run first, and the text they return is then shown. The export buttons reuse the path
 * kept in the settings and fall back to the save dialog when it is empty, while the menu items ask
 * for a path and store it for the buttons. Activation brings the layout boxes, tooltips and bank
 * map label back in line with the settings and the MIDI senders, which may have changed while
 * another window was in front.
 */
#include "export/ui/patch_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/model.h"
#include "export/patch_names.h"
#include "widgets/message_boxes.h"
#include "widgets/settings.h"
#include "transfer/midi_road.h"

namespace velmoray {

namespace {

// Longest bank list shown, in bytes, since the cut is made on the byte string before it becomes
// characters.
constexpr int ListLimit = 60000;
// Longest export text shown whole. ShowScriptText cuts longer text and marks the cut, whereas a
// bank list over its own limit is cut without a mark.
constexpr int ScriptShowLimit = 32000;

QString menuText(const QAction* item) { return item->text(); }

// A caption without its accelerator marks: "Program Bank &A" -> "Program Bank A".
QString plainCaption(QString caption) { return caption.remove('&'); }

// Bytes shown through Latin-1, with CR LF as the text box's line ends.
QString displayText(const std::string& bytes) {
    // The size is passed along, so a zero byte in a name does not end the text early. Latin-1 maps
    // each byte to one character, which lets ShownText turn the text back into bytes.
    QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    text.replace("\r\n", "\n");
    return text;
}

}  // namespace

// The window deletes itself when closed, so it has to be created with new, and a pointer kept
// elsewhere dangles after Exit or the close button. The objects behind the links are not owned and
// must outlive it.
PatchView::PatchView(PatchViewLinks links, QWidget* parent) : QMainWindow(parent), links_(std::move(links)) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("PatchView");
    setWindowTitle("Patch View");
    buildControls();
    buildMenus();
    resize(560, 620);
}

// Defined here because the header only forward-declares QPrinter, and destroying the unique_ptr
// needs the complete type.
PatchView::~PatchView() = default;

void PatchView::buildControls() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    // Read at the moment a bank list is made. Nothing is connected to it, so a list already shown
    // stays as it is until its bank is picked again.
    CatCheck = new QCheckBox("Display Categories", central);
    CatCheck->setObjectName("CatCheck");
    CatCheck->setChecked(true);
    top->addWidget(CatCheck, 0, Qt::AlignTop);
    top->addStretch(1);

    ScriptOptions = new QGroupBox("Script Options", central);
    ScriptOptions->setObjectName("ScriptOptions");
    auto* options = new QGridLayout(ScriptOptions);
    Check1 = new QCheckBox("Banks", ScriptOptions);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);
    Check2 = new QCheckBox("Categories", ScriptOptions);
    Check2->setObjectName("Check2");
    Command1 = new QPushButton("Create Cubase Script", ScriptOptions);
    Command1->setObjectName("Command1");
    Command2 = new QPushButton("Create Cakewalk INS", ScriptOptions);
    Command2->setObjectName("Command2");
    LabelMP = new QLabel(ScriptOptions);
    LabelMP->setObjectName("LabelMP");
    LabelMP->setStyleSheet("color: #000080;");
    options->addWidget(Check1, 0, 0);
    options->addWidget(Check2, 0, 1);
    options->addWidget(Command1, 1, 0);
    options->addWidget(Command2, 1, 1);
    options->addWidget(LabelMP, 2, 0, 1, 2, Qt::AlignHCenter);
    top->addWidget(ScriptOptions);
    column->addLayout(top);

    Text1 = new QPlainTextEdit(central);
    Text1->setObjectName("Text1");
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    Text1->setFont(font);
    column->addWidget(Text1, 1);
    setCentralWidget(central);

    // The two boxes act as a pair: ticking one unticks the other and stores the layout. The signal
    // is clicked, not toggled, so the setChecked calls here and in Activate do not come back as a
    // change of the setting. Unticking a box stores nothing, and the next Activate ticks it again
    // from the setting.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        if (!Check1->isChecked()) return;
        Check2->setChecked(false);
        if (links_.SettingsFile) links_.SettingsFile->ScriptByCategory = ScriptByBanks;
    });
    connect(Check2, &QCheckBox::clicked, this, [this] {
        if (!Check2->isChecked()) return;
        Check1->setChecked(false);
        if (links_.SettingsFile) links_.SettingsFile->ScriptByCategory = ScriptByCategories;
    });
    connect(Command1, &QPushButton::clicked, this, [this] { command1(); });
    connect(Command2, &QPushButton::clicked, this, [this] { command2(); });
}

// Each bank item captures its loop index, which is also its place in SSPrg or ssCMB and the bank
// number given to the list functions. Adding an item out of order would therefore show one bank
// under another bank's caption.
void PatchView::buildMenus() {
    QMenuBar* bar = menuBar();
    FileMenu = bar->addMenu("&File");
    mnuFont = FileMenu->addAction("Fo&nt");
    mnuPrintSetup = FileMenu->addAction("Print Setup");
    mnuPrint = FileMenu->addAction("&Print");
    FileMenu->addSeparator();
    mnuCCP = FileMenu->addAction("Create Cubase Patchname file");
    mnuCCP->setObjectName("mnuCCP");
    mnuWCC = FileMenu->addAction("Create Cakewalk Instrument file");
    mnuWCC->setObjectName("mnuWCC");
    FileMenu->addSeparator();
    mnuExit = FileMenu->addAction("E&xit");
    connect(mnuFont, &QAction::triggered, this, [this] { chooseFont(); });
    connect(mnuPrintSetup, &QAction::triggered, this, [this] { printSetup(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { print(); });
    connect(mnuCCP, &QAction::triggered, this, [this] { CreateCubaseScript(); });
    connect(mnuWCC, &QAction::triggered, this, [this] { CreateCakewalkIns(); });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    ProgramsMenu = bar->addMenu("&Programs");
    // The loop runs one step past the lettered banks: index PrgBankCount is the GM bank, whose
    // accelerator is M because G is not marked.
    for (int i = 0; i <= PrgBankCount; ++i) {
        const QString caption = i < PrgBankCount ? QString("Program Bank &") + QChar('A' + i) : "Program Bank G&M";
        QAction* item = ProgramsMenu->addAction(caption);
        item->setObjectName(QString("SSPrg_%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { ShowProgramBankList(i); });
        SSPrg.push_back(item);
    }
    CombinationsMenu = bar->addMenu("&Combinations");
    for (int i = 0; i < CmbBankCount; ++i) {
        QAction* item = CombinationsMenu->addAction(QString("Combi Bank &") + QChar('A' + i));
        item->setObjectName(QString("ssCMB_%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { ShowCombiBankList(i); });
        ssCMB.push_back(item);
    }
}

// Qt sends ActivationChange both when the window gains and when it loses the focus; the
// isActiveWindow test leaves just the gain.
void PatchView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
    QMainWindow::changeEvent(event);
}

// Reads the settings and never writes them. A ScriptByCategory that matches neither constant
// leaves the boxes as they are, and without a settings file only the bank map label is updated.
void PatchView::Activate() {
    if (const Settings* s = links_.SettingsFile) {
        if (s->ScriptByCategory == ScriptByBanks) {
            Check1->setChecked(true);
            Check2->setChecked(false);
        } else if (s->ScriptByCategory == ScriptByCategories) {
            Check1->setChecked(false);
            Check2->setChecked(true);
        }
        Command1->setToolTip(QString::fromStdString(s->CubaseScriptPath));
        Command2->setToolTip(QString::fromStdString(s->CakewalkInsPath));
    }
    LabelMP->setText(bankMap() == 1 ? "(Using KORG Bank Map)" : "(Using GM Bank Map)");
}

// Without a MIDI link the map counts as 0, which the label shows as the GM map and which is also
// passed to the Cubase script.
int PatchView::bankMap() const { return links_.Midi ? links_.Midi->Transmit.BankMap : 0; }

// ---- Bank lists -----------------------------------------------------------------

void PatchView::ShowProgramBankList(int bank) {
    // The upper bound is the number of menu items, so the GM bank passes here, and the caption
    // lookup below cannot run past the vector.
    if (!links_.State || bank < 0 || bank >= static_cast<int>(SSPrg.size())) return;
    const QString caption = menuText(SSPrg[static_cast<std::size_t>(bank)]);
    // The caption goes to the list with its '&' still in it; just the window title below is
    // stripped. substr leaves a shorter list whole.
    showText(ProgramBankList(*links_.State, bank, caption.toStdString(), CatCheck->isChecked()).substr(0, ListLimit));
    setWindowTitle("Patch View - " + plainCaption(caption));
}

// Works as ShowProgramBankList does, but the bound is the size of ssCMB, which has no GM entry.
void PatchView::ShowCombiBankList(int bank) {
    if (!links_.State || bank < 0 || bank >= static_cast<int>(ssCMB.size())) return;
    const QString caption = menuText(ssCMB[static_cast<std::size_t>(bank)]);
    showText(CombiBankList(*links_.State, bank, caption.toStdString(), CatCheck->isChecked()).substr(0, ListLimit));
    setWindowTitle("Patch View - " + plainCaption(caption));
}

void PatchView::showText(const std::string& text) {
    Text1->clear();
    Text1->setPlainText(displayText(text));
}

// Reverses displayText: the box keeps bare LF line ends, so each gets its CR back. The box can be
// edited, and a typed character outside Latin-1 is lost in the conversion.
std::string PatchView::ShownText() const {
    QString text = Text1->toPlainText();
    text.replace("\n", "\r\n");
    return text.toLatin1().toStdString();
}

// Text of exactly 32000 bytes is shown whole. At 33000 bytes the last 1000 are replaced by the
// marker line. The callers have finished the export by then, so the cut affects the view alone.
void PatchView::ShowScriptText(const std::string& text) {
    if (text.size() <= static_cast<std::size_t>(ScriptShowLimit)) showText(text);
    else showText(text.substr(0, ScriptShowLimit) + "\r\n--------------Cut--------------");
}

// ---- The two exports ------------------------------------------------------------

void PatchView::message(const std::string& text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
    else velmoray::ShowMessage(MessageText(text), this);
}

std::optional<QString> PatchView::askSavePath(const SaveDialogRequest& request) {
    // One branch is a temporary, so the conditional yields a temporary copy of the function in
    // either case, and binding it to a const reference keeps it alive until the method returns.
    const SaveDialogFn& dialog = links_.SaveDialog ? links_.SaveDialog : SaveDialogFn(RunSaveDialog);
    if (!links_.Midi) return dialog(request, this);
    // Has to be a named variable: it lives until the dialog has returned, while an unnamed result
    // would be destroyed before the dialog opens and the input would not stay paused.
    const auto paused = links_.Midi->PauseInput();
    return dialog(request, this);
}

// With a stored path the script is written there again without asking. An empty path leads to
// CreateCubaseScript, which asks for one and stores it, so the next press goes straight through.
void PatchView::command1() {
    if (!links_.SettingsFile) return;
    if (links_.SettingsFile->CubaseScriptPath.empty()) {
        CreateCubaseScript();
        return;
    }
    if (!links_.State) return;
    ShowScriptText(WriteCubaseScript(*links_.State, bankMap(), links_.SettingsFile->ScriptByCategory,
                                     links_.SettingsFile->CubaseScriptPath, links_.Write,
                                     [this](const std::string& t) { message(t); }));
}

// Same path logic as command1, but the Cakewalk file depends on neither the bank map nor the
// layout setting, so neither is passed.
void PatchView::command2() {
    if (!links_.SettingsFile) return;
    if (links_.SettingsFile->CakewalkInsPath.empty()) {
        CreateCakewalkIns();
        return;
    }
    if (!links_.State) return;
    ShowScriptText(WriteCakewalkIns(*links_.State, links_.SettingsFile->CakewalkInsPath, links_.Write,
                                    [this](const std::string& t) { message(t); }));
}

void PatchView::CreateCubaseScript() {
    Settings* s = links_.SettingsFile;
    if (!s || !links_.State) return;
    // A default name is only proposed: the setting changes when a file is chosen.
    // Where the script went is told once it is written, by the folder chosen here.
    QString proposed = QString::fromStdString(s->CubaseScriptPath);
    // A stored path with a length of 5 or more is proposed as it is; 5 is what a one-letter name
    // with \".txt\" takes. A shorter one gives way to the model name.
    if (PathLength(s->CubaseScriptPath) < 5) proposed = QString(ModelName) + ".txt";
    const auto chosen =
        askSavePath({"Create Cubase Patchname File", "Cubase Patchname File (*.txt)", "txt", proposed});
    if (!chosen) return;
    // Stored before the script is written, so the setting keeps the chosen path even if the write
    // fails. The button's tooltip follows at the next Activate.
    s->CubaseScriptPath = chosen->toStdString();
    ShowScriptText(WriteCubaseScript(*links_.State, bankMap(), s->ScriptByCategory, s->CubaseScriptPath, links_.Write,
                                     [this](const std::string& t) { message(t); }));
}

void PatchView::CreateCakewalkIns() {
    Settings* s = links_.SettingsFile;
    if (!s || !links_.State) return;
    QString proposed = QString::fromStdString(s->CakewalkInsPath);
    if (PathLength(s->CakewalkInsPath) < 4) proposed = QString(ModelName) + ".ins";
    // The dialog title is taken from the menu item, so renaming that item renames the dialog too.
    const auto chosen = askSavePath(
        {menuText(mnuWCC), "Cakewalk Instrument File (*.ins)", "ins", proposed});
    if (!chosen) return;
    s->CakewalkInsPath = chosen->toStdString();
    ShowScriptText(WriteCakewalkIns(*links_.State, s->CakewalkInsPath, links_.Write,
                                    [this](const std::string& t) { message(t); }));
}

// ---- Font and printing ----------------------------------------------------------

void PatchView::chooseFont() {
    // Both start from the current look and are changed in place, by links_.ChooseFont or by the
    // two dialogs, so whatever the user leaves alone keeps its value.
    QFont font = Text1->font();
    QColor colour = Text1->palette().color(QPalette::Text);
    bool chosen = false;
    if (links_.ChooseFont) {
        chosen = links_.ChooseFont(font, colour, this);
    } else {
        bool ok = false;
        font = QFontDialog::getFont(&ok, font, this, "Font");
        if (ok) {
            chosen = true;
            // The colour is asked for after the font is accepted. Cancelling this second dialog
            // returns an invalid colour, which keeps the old one while the new font still applies.
            const QColor picked = QColorDialog::getColor(colour, this, "Colour");
            if (picked.isValid()) colour = picked;
        }
    }
    if (!chosen) return;
    Text1->setFont(font);
    // palette() gives a read-only reference, so the colour is changed in a copy that is then set
    // back; the other palette colours stay.
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Text, colour);
    Text1->setPalette(palette);
}

// Created on first use and kept for the life of the window, so that choices made in Print Setup
// are still in force when Print is picked.
QPrinter& PatchView::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void PatchView::printSetup() {
    if (links_.PrintSetup) {
        links_.PrintSetup(Printer(), this);
        return;
    }
    // The result of exec is not needed: accepting the dialog puts the choices into the shared
    // printer, and printing itself is left to the Print item.
    QPrintDialog dialog(&Printer(), this);
    dialog.exec();
}

void PatchView::print() {
    // Override cursors form a stack, so this call needs its matching restore at the end; an early
    // return between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QFont shown = Text1->font();
    // Built anew from family, size and weight, so italic or underline chosen for the screen does
    // not reach the paper.
    QFont font(shown.family());
    font.setPointSizeF(shown.pointSizeF());
    font.setBold(shown.bold());
    // A separate document is printed rather than the box's own, which keeps the screen font and
    // colour out of it. It takes the full text of the box, edits and cut marker included.
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(Text1->toPlainText());
    // A printer that cannot be reached prints nothing; nothing is reported.
    if (Printer().isValid()) document.print(&Printer());
    QApplication::restoreOverrideCursor();
}

}  // namespace velmoray
