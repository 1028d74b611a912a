/*
 * Lists the drum samples of one column and, on a click, sends the picked sample to the current key
 * as two drum parameters. The button row sets column_, ListColumn refills oscList from it, and
 * PickLine reads the sample number back out of the clicked line's text, so the list order and the
 * check mark in mnuSort must agree. Tag decides which of the key's two samples a click sets. The
 * kit menus built here act through links_, whose unset members leave their commands disabled or
 * without effect. The object is normally only hidden, so column, order and menus outlive a close.
 */
#include "global/ui/drum_sample_picker.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "core/clipboards.h"
#include "core/file_kinds.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/sample_names.h"
#include "core/single_files.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "global/ui/drum_key_editor.h"
#include "global/ui/drum_kits_window.h"
#include "midi/midi_transmit.h"
#include "shell/file_commands.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

constexpr int kKitJob = 269;      // the Receive window: user kits one by one
constexpr int kKitSendJob = 82;   // the Transmit window: user kits 0..63

// Compares byte by byte with letter case ignored. The cast to unsigned char is needed because
// std::tolower is undefined for the negative values a plain char can hold for bytes above 127.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Makes a label that looks and acts as a button; callers connect to its clicked signal. The least
// width follows the caption in the label's own font, plus room for frame and margin, so a caption
// is not cut when the font is wide.
ClickLabel* PickerButton(const QString& text, QWidget* parent) {
    auto* b = new ClickLabel(text, parent);
    b->setFrameStyle(QFrame::Panel | QFrame::Raised);
    b->setLineWidth(2);
    b->setAlignment(Qt::AlignCenter);
    b->setMargin(2);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 14);
    b->setCursor(Qt::PointingHandCursor);
    // Pressed look while the button is held.
    QObject::connect(b, &ClickLabel::pressed, b, [b](Qt::MouseButton) { b->setFrameShadow(QFrame::Sunken); });
    QObject::connect(b, &ClickLabel::released, b, [b](Qt::MouseButton) { b->setFrameShadow(QFrame::Raised); });
    return b;
}

}  // namespace

// The position in this table is the index that buildMenus hands to PickCategory, and firstSample
// is a ROM sample number that doubles as a row of the list sorted by number. Entries must
// therefore stay in step with the ROM names.
const std::array<DrumInstrumentCategory, 18>& DrumInstrumentCategories() {
    static const std::array<DrumInstrumentCategory, 18> table = {{
        {"Bass Drum", 0}, {"Snare", 40}, {"Tom", 101}, {"High Hat", 118}, {"Crash Cymbal", 152}, {"Ride", 160},
        {"Timpani", 169}, {"88-99", 173}, {"DJ", 208}, {"Hit", 222}, {"Conga", 232}, {"Bongo", 242},
        {"Castanet", 252}, {"Baya - Tabla", 260}, {"Timbale", 279}, {"Tambourine", 288}, {"CompuVoice", 330},
        {"SFX", 354},
    }};
    return table;
}

// Columns outside the cases, 7, 12 and 13 among them, give 0 and so an empty list rather than an
// error. The ROM count adds 1 because DrumSampleCount[0] is the highest number, not the number of
// entries.
int PickerSampleCount(int column) {
    switch (column) {
    case 0: return DrumSampleCount[0] + 1;
    case 6: return 56;
    case 8: return 35;
    case 9: return 4;
    case 10: return 240;
    case 11: return 390;
    default: return 0;  // 7, 12, 13 hold no drum samples
    }
}

// Builds each line from a stored name whose first four characters are the number and a space. By
// number the name is used unchanged, so line n is sample n; from A to Z that relation is lost and
// the number travels in brackets at the end.
std::vector<std::string> DrumSampleLines(const SampleNames& names, int column, bool alphabetical) {
    const int count = PickerSampleCount(column);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        const std::string& name = names.DrumSampleNames.name(n, column);
        if (!alphabetical) {
            lines.push_back(name);
            continue;
        }
        // "000 BD-Dry 1" splits into "000 " and "BD-Dry 1" and becomes "BD-Dry 1 [000 ]". A name
        // of four characters or fewer gets an empty tail, which keeps substr(4) from being called
        // past the end.
        const std::string tail = name.size() > 4 ? name.substr(4) : std::string();
        lines.push_back(tail + " [" + name.substr(0, 4) + "]");
    }
    // The stable sort keeps samples whose lines differ only in letter case in their number order.
    if (alphabetical) std::stable_sort(lines.begin(), lines.end(), LessNoCase);
    return lines;
}

// The reverse of DrumSampleLines, and it must be told the order the line was made in. For "BD-Dry
// 1 [000 ]" the last five characters are "000 ]", and reading stops at the space, giving 0. A line
// with no digits in that place also gives 0.
int DrumSampleLineNumber(const std::string& line, bool alphabetical) {
    // The first five characters by number, the last five (the bracketed
    // number) A to Z; the number is the digits they start with.
    std::string part = alphabetical ? (line.size() > 5 ? line.substr(line.size() - 5) : line) : line.substr(0, 5);
    std::size_t i = 0;
    while (i < part.size() && part[i] == ' ') ++i;
    int value = 0;
    for (; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) value = value * 10 + (part[i] - '0');
    return value;
}

// links.Sender must be set, since audition_ is bound to it without a check. links_ is declared
// before audition_ in the class, so it has already been moved into place when audition_ reads it.
A_Drm_Voice::A_Drm_Voice(AppState& app, DrumState& drums, DrumKitsLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), drums_(drums), links_(std::move(links)), audition_(*links_.Sender) {
    setObjectName("A_Drm_Voice");
    setWindowTitle("Drum Voice");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* qSd = new QWidget(this);
    qSd->setObjectName("qSd");
    auto* bar = new QHBoxLayout(qSd);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(3);
    const char* captions[6] = {"ROM", "RAM", "Sort", " File", " Instrument", "EXB"};
    // The index is the button's identity in ClickSSRec and markColumnButton; the order on screen
    // comes from the addWidget calls further down, so the two can differ.
    for (int i = 0; i < 6; ++i) {
        SSRec[static_cast<std::size_t>(i)] = PickerButton(captions[i], qSd);
        SSRec[static_cast<std::size_t>(i)]->setObjectName(QString("SSRec_%1").arg(i));
        connect(SSRec[static_cast<std::size_t>(i)], &ClickLabel::clicked, this, [this, i] { ClickSSRec(i); });
    }
    SSRec[1]->hide();
    SSRec[3]->setToolTip(" Load Sample Names");
    Desc = new ClickLabel("", qSd);
    Desc->setObjectName("Desc");
    Desc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Desc->setMinimumWidth(178);
    BeatMe = new ClickLabel(QString(), qSd);
    BeatMe->setObjectName("BeatMe");
    BeatMe->setPixmap(DrumIconPicture(26));
    BeatMe->setCursor(QCursor(DrumIconPicture(24)));
    BeatMe->setToolTip("Audition");
    // Only the left button starts the audition, while the release of any button ends it. Key and
    // octave are read from drums_ at the moment of the press, so the window needs no update when
    // the current key changes.
    connect(BeatMe, &ClickLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton) audition_.Press(app_, drums_.CurDrumKey, drums_.AuditionOctave);
    });
    connect(BeatMe, &ClickLabel::released, this, [this](Qt::MouseButton) { audition_.Release(); });
    bar->addWidget(SSRec[0]);
    bar->addWidget(SSRec[5]);
    bar->addWidget(Desc, 1);
    bar->addWidget(SSRec[2]);
    bar->addWidget(BeatMe);
    bar->addWidget(SSRec[3]);
    bar->addWidget(SSRec[4]);
    column->addWidget(qSd);

    oscList = new QListWidget(this);
    oscList->setObjectName("oscList");
    oscList->setFlow(QListView::TopToBottom);
    oscList->setWrapping(true);
    oscList->setResizeMode(QListView::Adjust);
    oscList->setUniformItemSizes(true);
    oscList->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = oscList->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, QColor(0, 230, 0));
    oscList->setPalette(pal);
    connect(oscList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { PickLine(oscList->row(item)); });
    // The position arrives in the list's own coordinates and has to be mapped through the viewport
    // before the menu can open at the pointer.
    connect(oscList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        EXBList->hide();
        mnuSort->popup(oscList->viewport()->mapToGlobal(at));
    });
    column->addWidget(oscList, 1);

    SSPanel1 = PickerButton("Done", this);
    SSPanel1->setObjectName("SSPanel1");
    connect(SSPanel1, &ClickLabel::clicked, this, [this] { hide(); });
    column->addWidget(SSPanel1);

    // The board list is a child of the window but in no layout: it floats over the sample list,
    // and ClickSSRec places it each time it is opened.
    EXBList = new QListWidget(this);
    EXBList->setObjectName("EXBList");
    QPalette exb = EXBList->palette();
    exb.setColor(QPalette::Base, QColor(128, 0, 0));
    exb.setColor(QPalette::Text, QColor(230, 220, 255));
    EXBList->setPalette(exb);
    // Rows 0 to 7 stand for columns 6 to 13. PickBoard turns a row back into a column by adding 6,
    // so this range and that sum belong together.
    for (int c = 6; c <= 13; ++c) EXBList->addItem(QString::fromStdString(EXBBoardName(c)));
    EXBList->hide();
    EXBList->installEventFilter(this);
    connect(EXBList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { PickBoard(EXBList->row(item)); });

    // The menus have to exist before ListColumn runs, because it sets the check marks of mnuSortN.
    buildMenus();
    resize(525, 267);
    ListColumn(0);
}

A_Drm_Voice::~A_Drm_Voice() = default;

// Creates the menus once, as children of the window. Commands that depend on an optional link are
// disabled here when it is unset, and their handlers test the link again. What depends on the
// current kit or key is left to PrepareEditMenu and PrepareMidiMenu.
void A_Drm_Voice::buildMenus() {
    mnuFile = new QMenu("File", this);
    mnuSaveSng = mnuFile->addAction("Save &Current Drum Kit");
    mnuLoadSng = mnuFile->addAction("Load &Single Drum Kit");
    mnuFile->addSeparator();
    mnuSave = mnuFile->addAction("&Save Drum Kit Bank");
    mnuLoad = mnuFile->addAction("&Load Drum Kit Bank");
    mnuFile->addSeparator();
    mnuCDM = mnuFile->addAction("Make Cakewalk Drum Map");
    mnuCDME = mnuFile->addAction("Cubase Drum Map Editor");
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("&Exit");
    mnuSaveSng->setEnabled(links_.Files != nullptr);
    mnuLoadSng->setEnabled(links_.Files != nullptr);
    mnuSave->setEnabled(links_.Files != nullptr);
    mnuLoad->setEnabled(static_cast<bool>(links_.LoadDrumKitBank));
    mnuCDM->setEnabled(static_cast<bool>(links_.WriteDrumMapIns));
    mnuCDME->setEnabled(static_cast<bool>(links_.ShowDrumMapEditor));
    connect(mnuSaveSng, &QAction::triggered, this, [this] {
        if (links_.Files) links_.Files->SaveDrumKitFile();
    });
    connect(mnuLoadSng, &QAction::triggered, this, [this] {
        if (links_.Files) links_.Files->LoadDrumKitFile();
    });
    connect(mnuSave, &QAction::triggered, this, [this] { saveBank(); });
    connect(mnuLoad, &QAction::triggered, this, [this] { loadBank(); });
    connect(mnuCDM, &QAction::triggered, this, [this] {
        if (links_.WriteDrumMapIns) links_.WriteDrumMapIns();
    });
    connect(mnuCDME, &QAction::triggered, this, [this] {
        if (links_.ShowDrumMapEditor) links_.ShowDrumMapEditor();
    });
    connect(mnuExit, &QAction::triggered, this, [this] { hideKits(); });

    mnuEdit = new QMenu("Edit", this);
    mnuCopy = mnuEdit->addAction("&Copy Drum Sound");
    mnuPaste = mnuEdit->addAction("&Paste Drum Sound");
    mnuEdit->addSeparator();
    mnuCopyDK = mnuEdit->addAction("Copy Drum Kit");
    mnuPasteDK = mnuEdit->addAction("Paste Drum Kit");
    QMenu* roms = mnuEdit->addMenu("Copy From ROM Kit");
    // The submenu's own action is kept so that PrepareEditMenu can disable all the ROM kits at
    // once.
    mnuCopyR = roms->menuAction();
    // The ROM kits are named from number LastKit + 1 on, directly after the user kits, while
    // copyRom gets the index counted from 0. Without a model the entries are still made, with
    // empty names.
    for (int i = 0; i < GMKitCount; ++i) {
        const std::string name = links_.Model ? links_.Model->DrumKitName(app_.WorkingSet.LastKit + 1 + i) : std::string();
        QAction* rom = roms->addAction(Latin1(MenuText(name)));
        connect(rom, &QAction::triggered, this, [this, i] { copyRom(i); });
        mnuROM.push_back(rom);
    }
    connect(mnuCopy, &QAction::triggered, this, [this] { copySound(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { pasteSound(); });
    connect(mnuCopyDK, &QAction::triggered, this, [this] { copyKit(); });
    connect(mnuPasteDK, &QAction::triggered, this, [this] { pasteKit(); });

    mnuMidi = new QMenu("Midi", this);
    mnuRec = mnuMidi->addAction("R&eceive All RAM Drum Kits");
    mnuTrn = mnuMidi->addAction("Tr&ansmit All RAM Drum Kits");
    mnuMidi->addSeparator();
    mnuRecSng = mnuMidi->addAction("&Receive Current Drum Kit");
    mnuTrnSng = mnuMidi->addAction("&Transmit Current Drum Kit");
    mnuRec->setEnabled(static_cast<bool>(links_.ReceiveJob));
    mnuTrn->setEnabled(static_cast<bool>(links_.TransmitJob));
    connect(mnuRec, &QAction::triggered, this, [this] {
        if (links_.ReceiveJob) links_.ReceiveJob(kKitJob);
    });
    connect(mnuTrn, &QAction::triggered, this, [this] {
        if (links_.TransmitJob) links_.TransmitJob(kKitSendJob);
    });
    // The two single kit commands test userKit() as they run, since the current kit can change
    // after the menu was prepared.
    connect(mnuRecSng, &QAction::triggered, this, [this] {
        if (userKit() && links_.SendDatas) links_.SendDatas("RDRM");
    });
    connect(mnuTrnSng, &QAction::triggered, this, [this] {
        if (userKit() && links_.SendDatas) links_.SendDatas("SDRM");
    });

    mnuSort = new QMenu("Sort", this);
    mnuSortN[0] = mnuSort->addAction("Sort by Number");
    mnuSortN[1] = mnuSort->addAction("Sort A - Z");
    for (int i = 0; i < 2; ++i) {
        mnuSortN[static_cast<std::size_t>(i)]->setCheckable(true);
        // A checkable action flips its own mark when clicked, so choosing the order already in use
        // would clear it. ListColumn sets both marks again and puts that right.
        connect(mnuSortN[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { ListColumn(i); });
    }

    mnuINST = new QMenu("Ins", this);
    int i = 0;
    for (const DrumInstrumentCategory& category : DrumInstrumentCategories()) {
        QAction* a = mnuINST->addAction(category.caption);
        // PickCategory reads the first sample back from the action's data, using the same index in
        // mnuINS.
        a->setData(category.firstSample);
        connect(a, &QAction::triggered, this, [this, i] { PickCategory(i); });
        mnuINS.push_back(a);
        ++i;
    }
}

// Refills the list for column_. The list is hidden meanwhile so that the clearing and filling are
// not drawn step by step. Without sample names it ends up empty.
void A_Drm_Voice::ListColumn(int order) {
    oscList->hide();
    oscList->clear();
    const std::vector<std::string> lines =
        links_.Samples ? DrumSampleLines(*links_.Samples, column_, order == 1) : std::vector<std::string>();
    QStringList texts;
    texts.reserve(static_cast<int>(lines.size()));
    const QFontMetrics fm = oscList->fontMetrics();
    int widest = 40;
    for (const std::string& line : lines) {
        texts.push_back(Latin1(line));
        widest = std::max(widest, fm.horizontalAdvance(texts.back()));
    }
    // Every column as wide as the longest name, so that no name is cut.
    oscList->setGridSize(QSize(widest + 12, fm.height() + 2));
    oscList->addItems(texts);
    // These marks are the only record of the order: Alphabetical() reads them, and PickLine relies
    // on it to find the number in a line. setChecked does not raise triggered, so this does not
    // call ListColumn again.
    mnuSortN[0]->setChecked(order == 0);
    mnuSortN[1]->setChecked(order == 1);
    oscList->show();
}

// Clears all three column buttons first, so that just one of them is marked.
void A_Drm_Voice::markColumnButton(int i) {
    for (int b : {0, 1, 5}) SSRec[static_cast<std::size_t>(b)]->setStyleSheet(QString());
    SSRec[static_cast<std::size_t>(i)]->setStyleSheet("color: rgb(200, 0, 0); font-weight: bold;");
}

// ROM switches the column at once, whereas EXB only opens the board list and column_ stays as it
// is until PickBoard runs. Both return values of the sort order to the menus: a new column starts
// sorted by number.
void A_Drm_Voice::ClickSSRec(int i) {
    EXBList->hide();
    switch (i) {
    case 0:
        SSRec[4]->setEnabled(true);
        markColumnButton(0);
        column_ = 0;
        ListColumn(0);
        break;
    case 5:
        SSRec[4]->setEnabled(false);
        markColumnButton(5);
        // The list opens just under the EXB button, tall enough for its eight rows. It needs the
        // focus because losing the focus is what closes it again in eventFilter.
        EXBList->setGeometry(SSRec[5]->x(), SSRec[5]->y() + SSRec[5]->height() + 2,
                             EXBList->sizeHintForColumn(0) + 24, EXBList->sizeHintForRow(0) * 8 + 6);
        EXBList->show();
        EXBList->raise();
        EXBList->setFocus();
        break;
    case 2:
        PopupBelow(mnuSort, SSRec[2]);
        break;
    case 3:
        LoadSampleNames();
        break;
    case 4:
        // The categories hold ROM sample numbers, so the menu opens for column 0 only.
        if (column_ == 0 && SSRec[4]->isEnabled()) PopupBelow(mnuINST, SSRec[4]);
        break;
    default:
        break;
    }
}

// Index 2, for example, selects column 8 and lists 35 samples, while index 1 selects column 7,
// which lists none.
void A_Drm_Voice::PickBoard(int index) {
    if (index < 0 || index > 7) return;
    EXBList->hide();
    column_ = 6 + index;
    ListColumn(0);
}

void A_Drm_Voice::PickCategory(int i) {
    if (i < 0 || i >= static_cast<int>(mnuINS.size())) return;
    // A sample number equals its row only in the order by number. An A to Z list is therefore
    // rebuilt first; "Snare" then scrolls row 40 to the top.
    if (Alphabetical()) ListColumn(0);
    oscList->hide();
    if (QListWidgetItem* item = oscList->item(mnuINS[static_cast<std::size_t>(i)]->data().toInt()))
        oscList->scrollToItem(item, QAbstractItemView::PositionAtTop);
    oscList->show();
}

void A_Drm_Voice::PickLine(int row) {
    EXBList->hide();
    // Clicks are ignored while the application is updating its windows, and a row outside the list
    // is refused before its item is read.
    if (app_.IsUpdating || row < 0 || row >= oscList->count()) return;
    const std::string line = FromLatin1(oscList->item(row)->text());
    const int number = DrumSampleLineNumber(line, Alphabetical());
    const int parameter = Tag.toInt();
    // A Tag other than 1 or 12 sends nothing, so no unrelated drum parameter can be overwritten.
    if (parameter != 1 && parameter != 12) return;
    // The column goes to the parameter just before the sample number's own. With Tag "1" and ROM
    // sample 40, parameter 0 gets 0 and parameter 1 gets 40; with Tag "12" the pair is 11 and 12.
    links_.Sender->SendDrumParChange(app_.CurDrumKit, drums_.CurDrumKey, parameter - 1, column_);
    links_.Sender->SendDrumParChange(app_.CurDrumKit, drums_.CurDrumKey, parameter, number);
    Desc->setText(" " + Latin1(line));
}

void A_Drm_Voice::LoadSampleNames() {
    if (!links_.Files || !links_.Samples) return;
    std::string name;
    if (!links_.Files->Dialog().ShowFileDialog(FileKind::LoadText, name, "open")) return;
    Bytes text;
    // The read is bounded by the largest size a full name list can have, so a wrongly chosen huge
    // file is not taken into memory. That case gets its own message; other failures share the next
    // one.
    const BoundedRead read = ReadFileUpTo(name, SampleListLargest(DrumSampleCount[1] + 1), text);
    if (read.status == BoundedRead::TooLarge) {
        message("The sample name file is larger than a list of " + std::to_string(DrumSampleCount[1] + 1) +
                " names can be:\r\n" + name);
        return;
    }
    if (!read) {
        message("The sample name file could not be read:\r\n" + name);
        return;
    }
    const std::filesystem::path list = app_.DataDir / "samples.txt";
    const WriteResult written = links_.Write(list, text);
    if (!written) {
        // The names in use stay those of the old list.
        message("The sample names were not changed: " + written.message);
        return;
    }
    // Only after samples.txt is written do the names in memory change, which keeps the two alike.
    // The list is then refilled by number, for the column already chosen.
    SetDrumSampleNamesFromText(*links_.Samples, text.text());
    ListColumn(0);
}

void A_Drm_Voice::ShowCaption() {
    setWindowTitle(QString("Drum Voice ") + QString::fromStdString(NoteOctaveText(drums_.CurDrumKey)) + " " +
                   (Tag.toInt() == 1 ? "[HIGH]" : "[LOW]"));
}

// Each time the window is shown or activated it checks that it still applies: if DrumProgram is
// set and answers false it hides itself, otherwise the caption is brought up to date with the key
// and Tag.
bool A_Drm_Voice::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
        if (links_.DrumProgram && !links_.DrumProgram()) {
            hide();
        } else {
            ShowCaption();
        }
    }
    return QWidget::event(e);
}

void A_Drm_Voice::closeEvent(QCloseEvent* event) {
    if (DrmVoiceLoaded != 0) {
        event->ignore();
        // A nonzero value other than 1 refuses the close and leaves the window open; only 0 lets
        // the close go through.
        if (DrmVoiceLoaded == 1) hide();
        return;
    }
    QWidget::closeEvent(event);
}

// Ends an audition here as well, because a window hidden while BeatMe is held down may not receive
// the mouse release, and the note would go on sounding.
void A_Drm_Voice::hideEvent(QHideEvent* event) {
    audition_.Release();
    EXBList->hide();
    QWidget::hideEvent(event);
}

void A_Drm_Voice::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hide();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void A_Drm_Voice::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

bool A_Drm_Voice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EXBList && event->type() == QEvent::FocusOut) EXBList->hide();
    return QWidget::eventFilter(watched, event);
}

// ---- the kit menus ------------------------------------------------------------

void A_Drm_Voice::message(const std::string& text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
}

// An unset Confirm counts as a refusal, so nothing that asks first is sent without an answer.
bool A_Drm_Voice::confirm(const std::string& text) { return links_.Confirm && links_.Confirm(text); }

bool A_Drm_Voice::userKit() const { return IsUserKit(app_.WorkingSet, app_.CurDrumKit); }

void A_Drm_Voice::showKit() {
    if (!links_.Model) return;
    // The scope object lives until the function returns and so covers the whole redraw.
    UpdatingScope updating(app_);
    links_.Model->ShowDrumKit();
}

void A_Drm_Voice::PrepareEditMenu() {
    if (!links_.Model) return;
    const DrumEditMenuState menu = DrumEditMenuOf(app_, drums_, *links_.Model);
    mnuCopyR->setEnabled(menu.copyRom);
    mnuCopyDK->setEnabled(menu.copyKit);
    mnuPaste->setEnabled(menu.paste);
    // The paste captions are replaced only when there is something to paste; a disabled entry
    // keeps its last text.
    if (menu.paste) mnuPaste->setText(Latin1(menu.pasteCaption));
    mnuPasteDK->setEnabled(menu.pasteKit);
    if (menu.pasteKit) mnuPasteDK->setText(Latin1(menu.pasteKitCaption));
    mnuCopyDK->setText(Latin1(menu.copyKitCaption));
    mnuCopy->setText(Latin1(menu.copyCaption));
    mnuCopy->setEnabled(true);
}

void A_Drm_Voice::PrepareMidiMenu() {
    if (!links_.Model) return;
    const DrumMidiMenuState menu = DrumMidiMenuOf(app_, *links_.Model);
    mnuTrnSng->setText(Latin1(menu.transmitCaption));
    // A single kit can be received or sent only if the menu state allows it and SendDatas is set.
    // The two entries for all kits are not touched here.
    mnuRecSng->setEnabled(menu.single && links_.SendDatas);
    mnuTrnSng->setEnabled(menu.single && links_.SendDatas);
}

void A_Drm_Voice::saveBank() {
    if (!links_.Files) return;
    std::string name;
    links_.Files->SaveToFile(app_.WorkingSet, 0, FileKind::SaveDrumKitBank, name);
}

void A_Drm_Voice::loadBank() {
    // A load that is missing, cancelled or failed stops here, before the display is refreshed or
    // the user is asked about sending.
    if (!links_.LoadDrumKitBank || !links_.LoadDrumKitBank()) return;
    showKit();
    if (!confirm(std::string("Send Loaded bank to ") + ModelName + "?")) return;
    if (links_.TransmitJob) links_.TransmitJob(kKitSendJob);
}

void A_Drm_Voice::copySound() {
    if (!links_.Model) return;
    const Bytes item = CurrentDrumLibItem(app_, drums_, *links_.Model);
    // An empty item means there is no sound to copy, and the clipboard then keeps what it held.
    if (!item.empty()) CopyDrumSound(app_, item);
}

void A_Drm_Voice::pasteSound() {
    if (!links_.Model || !userKit() || !app_.Clips.DrumSoundClipFilled) return;
    links_.Model->PasteDrumSound(app_.Clips.DrumSoundClip.mid(1, DrumSoundBlockSize));
}

void A_Drm_Voice::copyKit() {
    // The test also guards the index below: DrumKits is read at CurDrumKit, which must be a user
    // kit.
    if (!userKit()) return;
    CopyDrumKit(app_, app_.WorkingSet.DrumKits[static_cast<std::size_t>(app_.CurDrumKit)], 0);
}

void A_Drm_Voice::pasteKit() {
    // When the paste reports false nothing is redrawn and no question is asked; copyRom follows
    // the same pattern.
    if (!PasteDrumKitClip(app_, app_.CurDrumKit)) return;
    showAndConfirm();
}

void A_Drm_Voice::copyRom(int i) {
    if (!CopyRomKit(app_.WorkingSet, app_.CurDrumKit, i)) return;
    showAndConfirm();
}

// Shows the changed kit first, so the user sees the result before deciding whether to send it.
// Answering no keeps the change in the working set and sends nothing.
void A_Drm_Voice::showAndConfirm() {
    showKit();
    if (!links_.Model) return;
    const std::string question =
        "Send Drum Kit " + links_.Model->DrumKitName(app_.CurDrumKit) + " to " + ModelName + "?";
    if (confirm(question) && links_.SendDatas) links_.SendDatas("SDRM");
}

void A_Drm_Voice::hideKits() {
    if (!links_.Windows) return;
    // Find gives null for a window that has not been made, and qobject_cast passes null through,
    // so the command then does nothing.
    if (auto* kits = qobject_cast<BANKS_Drm*>(links_.Windows->Find("BANKS_Drm") ? links_.Windows->Find("BANKS_Drm")->widget.data() : nullptr))
        kits->HideKits();
}

}  // namespace velmoray
