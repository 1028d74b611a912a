/*
 * Builds the window and its menus, and carries clicks to the functions that work on the PCG image.
 * Opening a file fills the image and then goes through BnComClick, which sets the current bank and
 * refills the lists; the Show methods only copy from the image into the lists. Menu commands act
 * on the image's CurBank and on menuList_, the list pressed last. A paste or insert marks the
 * image as changed until it is saved or another file is opened, and pasted_ tells the saving code
 * which program and combination banks were pasted into.
 */
#include "bankmanager/ui/cnt_pcg.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "core/app_state.h"
#include "core/file_kinds.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/single_files.h"
#include "widgets/cell_text_delegate.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

constexpr int MaxWidth = 11850 / TwipsPerPixel;

// Pads with zeros to at least the given width, so Digits(7, 3) is "007"; a longer number is not
// cut.
std::string Digits(int n, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

// The first 16 characters of a record (fewer when it is shorter).
std::string Name16(const PcgItem& item) { return item.empty() ? std::string() : item.text(1, 16); }

void Colour(QListWidget* list, const QColor& text, const QColor& back) {
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, text);
    list->setPalette(pal);
}

}  // namespace

// The base class goes first so that the current row and the selection already match the click when
// pressed is emitted; the slot in build() reads both.
void PcgList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    emit pressed(event->button(), event->globalPosition().toPoint());
}

// build() must run before buildMenus(), which connects the panel buttons that build() creates. The
// property set here is what makes closeEvent hide the window and not close it.
Cnt_PCG::Cnt_PCG(AppState& app, PcgImages& images, PcgWindowLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), images_(images), links_(std::move(links)) {
    setObjectName("Cnt_PCG");
    setWindowTitle("PCG Manager");
    setProperty(HideOnCloseProperty, true);
    build();
    buildMenus();
}

Cnt_PCG::~Cnt_PCG() = default;

// ---- Building ----------------------------------------------------------------------

void Cnt_PCG::build() {
    // The palette is set on the window before the children are made, and the lists get their own
    // colours further down.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    // Disabled texts stay readable on the grey.
    grey.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    grey.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
    setPalette(grey);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(4);

    SSPan = new QWidget(this);
    SSPan->setObjectName("SSPan");
    auto* top = new QVBoxLayout(SSPan);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    auto* panels = new QHBoxLayout;
    panels->setSpacing(2);
    const char* captions[6] = {" P C &G", "  &Program", " &Combi", " &Drum Kit", " P&atterns", " &Global"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(captions[i], SSPan);
        b->setObjectName(QString("mnpFile_%1").arg(i));
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
        mnpFile[static_cast<std::size_t>(i)] = b;
        panels->addWidget(b);
    }
    panels->addStretch(1);
    top->addLayout(panels);

    // The bank buttons, 360 x 225 twips, each 60 twips right of the previous.
    auto* banks = new QHBoxLayout;
    banks->setSpacing(60 / TwipsPerPixel);
    for (int n = 0; n < 13; ++n) {
        // The letters skip G: buttons 0..5 are A..F, and 72 is the code of H, so button 6 is H and
        // button 12 is N. The same captions appear in the frame titles and save menus.
        const QString caption = n < 6 ? QString(QChar('A' + n)) : QString(QChar(72 + n - 6));
        auto* b = new QPushButton(caption, SSPan);
        b->setObjectName(QString("BnCom_%1").arg(n));
        b->setCheckable(true);
        b->setFixedSize(std::max(360 / TwipsPerPixel, b->fontMetrics().horizontalAdvance("W") + 12),
                        std::max(225 / TwipsPerPixel, b->fontMetrics().height() + 6));
        b->setFocusPolicy(Qt::NoFocus);
        BnCom[static_cast<std::size_t>(n)] = b;
        banks->addWidget(b);
        // A checkable button has already toggled itself when clicked arrives. Clicking the current
        // bank would therefore unmark it, and BnComClick may return early, so the marks are set
        // again from the image here.
        connect(b, &QPushButton::clicked, this, [this, n] {
            BnComClick(n);
            // The mark follows the image, not the click.
            for (int j = 0; j < 13; ++j)
                BnCom[static_cast<std::size_t>(j)]->setChecked(!Image().FileData.empty() && j == Image().CurBank);
        });
    }
    // The audition box stands right of the bank buttons.
    AutoP = new QCheckBox("Auto Program Audition (In Program mode only)", SSPan);
    AutoP->setObjectName("AutoP");
    AutoP->setToolTip("Enable Sending of selected program to buffer for audition");
    banks->addSpacing(12);
    banks->addWidget(AutoP);
    banks->addStretch(1);
    top->addLayout(banks);
    outer->addWidget(SSPan);

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Creates one frame with its list and stores both in the members; the frame comes in by
    // reference for that reason. Lists start hidden and are shown by the Show method that fills
    // them. List 4, the globals, takes a single selection, the others a range.
    auto makeFrame = [&](QGroupBox*& frame, const char* name, const char* caption, int list) {
        frame = new QGroupBox(caption, this);
        frame->setObjectName(name);
        auto* l = new QVBoxLayout(frame);
        l->setContentsMargins(3, 3, 3, 3);
        auto* w = new PcgList(frame);
        w->setObjectName(QString("PCGList_%1").arg(list));
        w->setFont(mono);
        // Every row is one line of the one font: the list lays its rows out from
        // the first row's size instead of measuring each of up to 513 texts, and
        // draws each row from its text laid out once.
        w->setUniformItemSizes(true);
        w->setItemDelegate(new CellTextDelegate(w));
        w->setSelectionMode(list == 4 ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        w->hide();
        // A program or combination row is 20 characters long: three digits, a space and a name of
        // 16. Room for 21 wide letters plus 24 pixels leaves some space for the frame and scroll
        // bar.
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QString(21, 'W')) + 24);
        l->addWidget(w);
        PCGList[static_cast<std::size_t>(list)] = w;
    };
    auto* frames = new QHBoxLayout;
    frames->setSpacing(4);
    makeFrame(PRGFrame, "PRGFrame", "Program Bank", 0);
    makeFrame(CMBFrame, "CMBFrame", "Combination Bank", 1);
    makeFrame(DRMFrame, "DRMFrame", " Drum Kits", 2);
    makeFrame(ARPFrame, "ARPFrame", "Patterns", 3);
    makeFrame(GLBFrame, "GLBFrame", "Globals-Categories", 4);
    // The patterns frame stays out of sight, as none of the Show methods here fills list 3.
    ARPFrame->hide();
    for (QGroupBox* f : {PRGFrame, CMBFrame, DRMFrame, ARPFrame, GLBFrame}) frames->addWidget(f, 1);
    outer->addLayout(frames, 1);

    Colour(PCGList[0], QColor(0, 255, 255), Qt::black);
    Colour(PCGList[1], QColor(0, 255, 0), Qt::black);
    Colour(PCGList[2], QColor(255, 128, 0), Qt::black);
    Colour(PCGList[3], QColor(255, 255, 255), Qt::black);
    Colour(PCGList[4], QColor(255, 255, 255), QColor(64, 64, 64));

    for (int i = 0; i < 5; ++i) {
        PcgList* list = PCGList[static_cast<std::size_t>(i)];
        // A press on an empty list has no current row and is ignored. ListPressed runs before the
        // menu opens because it sets menuList_ and the Copy and Paste texts. The globals list,
        // number 4, gets no context menu.
        connect(list, &PcgList::pressed, this, [this, i](Qt::MouseButton button, const QPoint& at) {
            if (PCGList[static_cast<std::size_t>(i)]->currentRow() < 0) return;
            ListPressed(i);
            if (button == Qt::RightButton && i <= 3) mnuMenu->popup(at);
        });
    }
    connect(PCGList[0], &QListWidget::itemClicked, this, [this] { audition(); });

    setMaximumWidth(MaxWidth);
    // The starting width is what the layout asks for, but at least 9330 twips and at most
    // MaxWidth.
    resize(std::min(MaxWidth, std::max(9330 / TwipsPerPixel, sizeHint().width())), 6675 / TwipsPerPixel);
}

void Cnt_PCG::buildMenus() {
    auto* file = new QMenu("&File", this);
    mnuLoad = file->addAction("&Load PCG File\tCtrl+O");
    file->addSeparator();
    mnuProps = file->addAction("PCG Properties");
    file->addSeparator();
    mnuExit = file->addAction("E&xit                     Esc");
    connect(mnuLoad, &QAction::triggered, this, [this] { OpenPCG(); });
    connect(mnuProps, &QAction::triggered, this, [this] { ShowProperties(); });
    connect(mnuExit, &QAction::triggered, this, [this] { close(); });

    auto* prg = new QMenu("Program Bank", this);
    mnuPrgSave = prg->addAction("&Save As Bank");
    prg->addSeparator();
    mnuPrgSend = prg->addMenu("Send To");
    // Actions are added in bank order, so the index in mnuPrgTo is the target bank; PrepareMenu
    // relies on this when it enables them one by one.
    for (int b = 0; b < PrgBankCount; ++b) {
        QAction* a = mnuPrgSend->addAction(QString("Program Bank &%1").arg(QChar('A' + b)));
        connect(a, &QAction::triggered, this, [this, b] { send(FileKind::SaveProgramBank, b); });
        mnuPrgTo.push_back(a);
    }
    // This is only the starting state: PrepareMenu sets every target again, according to the
    // current bank, each time the menu is opened.
    mnuPrgTo[MossBankIndex]->setEnabled(false);
    connect(mnuPrgSave, &QAction::triggered, this, [this] { savePart(FileKind::SaveProgramBank); });

    auto* cmb = new QMenu("Combi Bank", this);
    mnuCmbSave = cmb->addAction("&Save As Bank");
    cmb->addSeparator();
    mnuCmbSend = cmb->addMenu("Send To");
    for (int b = 0; b < CmbBankCount; ++b) {
        QAction* a = mnuCmbSend->addAction(QString("Combi Bank &%1").arg(QChar('A' + b)));
        connect(a, &QAction::triggered, this, [this, b] { send(FileKind::SaveCombiBank, b); });
        mnuCmbTo.push_back(a);
    }
    connect(mnuCmbSave, &QAction::triggered, this, [this] { savePart(FileKind::SaveCombiBank); });

    auto* drm = new QMenu("Drum Kit Bank", this);
    mnuDrmSave = drm->addAction("&Save As Bank");
    drm->addSeparator();
    mnuDrmSend = drm->addAction("Send to Drum Kit Bank");
    connect(mnuDrmSave, &QAction::triggered, this, [this] { savePart(FileKind::SaveDrumKitBank); });
    connect(mnuDrmSend, &QAction::triggered, this, [this] { send(FileKind::SaveDrumKitBank, 0); });

    auto* pat = new QMenu("Pattern Bank", this);
    mnuPatSave = pat->addAction("&Save As Bank");
    pat->addSeparator();
    mnuPatSend = pat->addAction("Send to Pattern Bank");
    connect(mnuPatSave, &QAction::triggered, this, [this] { savePart(FileKind::SaveUserGEBank); });
    connect(mnuPatSend, &QAction::triggered, this, [this] { send(FileKind::SaveUserGEBank, 0); });

    auto* glb = new QMenu("Global", this);
    mnuGlbInsert = glb->addAction("&Insert Current Global");
    mnuGlbLoad = glb->addAction("Load from &File");
    mnuGlbSave = glb->addAction("&Save");
    glb->addSeparator();
    mnuGlbSend = glb->addAction("Send to &Karma");
    connect(mnuGlbInsert, &QAction::triggered, this, [this] { insertCurrentGlobal(); });
    connect(mnuGlbLoad, &QAction::triggered, this, [this] { loadFromFile(); });
    connect(mnuGlbSave, &QAction::triggered, this, [this] { savePart(FileKind::SaveGlobal); });
    connect(mnuGlbSend, &QAction::triggered, this, [this] { send(FileKind::SaveGlobal, 0); });

    // The order must match the captions of the panel buttons and the panel numbers in PrepareMenu,
    // since one index serves all three.
    PanelMenu = {file, prg, cmb, drm, pat, glb};
    for (int i = 0; i < 6; ++i) {
        QPushButton* b = mnpFile[static_cast<std::size_t>(i)];
        // The menu is prepared on each click, because which entries apply depends on the image and
        // its current bank at that moment. It opens just below its button.
        connect(b, &QPushButton::clicked, this, [this, i, b] {
            PrepareMenu(i);
            PanelMenu[static_cast<std::size_t>(i)]->popup(b->mapToGlobal(QPoint(0, b->height())));
        });
    }

    mnuMenu = new QMenu("Menu", this);
    mnuCopy = mnuMenu->addAction("&Copy");
    mnuPaste = mnuMenu->addAction("&Paste");
    connect(mnuCopy, &QAction::triggered, this, [this] { Copy(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { Paste(); });
}

// ---- Opening a file and the bank buttons ------------------------------------------------

void Cnt_PCG::OpenPCG() {
    // Unsaved changes are settled before the file dialog, so a refusal here leaves the image and
    // the path untouched.
    if (!AskSaveImage()) return;
    // The last path goes in as the dialog's starting name and comes back as the chosen one.
    std::string name = LastPcgPath;
    if (!links_.Dialog || !links_.Dialog->ShowFileDialog(FileKind::LoadPcg, name, "open")) return;
    OpenPcgFile(name);
}

// Loads a file into the image and shows its first bank. The path is remembered first, so the next
// dialog starts from it even when the file is refused. This method does not ask about unsaved
// changes; OpenPCG does that before calling it.
void Cnt_PCG::OpenPcgFile(const std::string& path) {
    LastPcgPath = path;
    // A length that cannot be found skips both size checks and leaves it to ReadFile to report the
    // problem.
    const auto length = FileLength(path);
    if (length && *length == 0) {
        message("This PCG File is Empty!\r\nThis file cannot be loaded.");
        return;
    }
    if (length && *length > MaxPcgFileSize) {
        // Refused before a byte is read.
        message("This PCG File is not supported!\r\n" + path + " is larger than any PCG file.\r\nThis file cannot be loaded.");
        return;
    }
    // A file that is no file, or that changes while it is read, is told and left.
    PcgFileBytes data;
    const auto problem = length ? PcgFileBytes::ReadFile(path, *length, data, &images_.Memory)
                                : PcgFileBytes::ReadFile(path, 0, data);
    if (problem != PcgFileBytes::ReadProblem::None) {
        message("This PCG File cannot be read!\r\n" + PcgFileBytes::ProblemText(problem, path) +
                "\r\nThis file cannot be loaded.");
        return;
    }
    const MessageSink sink = [this](const std::string& text) { message(text); };
    // The bytes are moved into the call and must not be used afterwards. On failure the title, the
    // changed mark and the shown lists stay as they were.
    if (!OpenPcgData(Image(), std::move(data), app_.WorkingSet, sink)) {
        message("This PCG File is not supported!\r\nThis file cannot be loaded.");
        return;
    }
    // A newly opened file has no changes and no pasted slots, so marks from the previous file must
    // go before anything is pasted into this one.
    imageChanged(false);
    setWindowTitle("PCG Manager -" + QString::fromStdString(path));
    BnComClick(0);
}

// ---- Unsaved changes -------------------------------------------------------------------

void Cnt_PCG::imageChanged(bool changed) {
    changed_ = changed;
    // The pasted slots belong to the unsaved changes and are dropped together with them. Passing
    // true keeps them, so several pastes add up until the next save.
    if (!changed) pasted_ = {};
}

// Returns true when the caller may go on. With nothing changed no question is asked; otherwise the
// answer is handled by SaveBeforeGoingOn, which gets SavePcgFile as the way to save.
bool Cnt_PCG::AskSaveImage() {
    if (!changed_) return true;
    const std::string text = "The PCG file in the PCG Manager has changed.\r\n" + LastPcgPath + "\r\nSave it?";
    return SaveBeforeGoingOn(links_.AskSave, text, [this] { return SavePcgFile(); }, this);
}

// Returns true only when the file has been written. A part the file cannot hold, a cancelled
// dialog or a failed write all return false and keep the changed mark, so the user is asked again
// later.
bool Cnt_PCG::SavePcgFile() {
    // The bytes are built before the dialog opens, so the user learns what cannot be saved before
    // choosing a name.
    const PcgFileToSave file = PcgSaveBytes(Image(), pasted_);
    if (!file.Left.empty()) {
        message(PcgLeftMessage(file.Left));
        return false;
    }
    std::string name = LastPcgPath;
    if (!links_.Dialog || !links_.Dialog->ShowFileDialog(FileKind::SavePcg, name, "save")) return false;
    const WriteResult written = links_.Write(name, file.Data);
    if (!written) {
        message(written.message);
        return false;
    }
    // From here on the written file is the open one: the marks are cleared, and the title and the
    // next dialog take its path.
    imageChanged(false);
    LastPcgPath = name;
    setWindowTitle("PCG Manager -" + QString::fromStdString(name));
    return true;
}

// Makes bank n current and refills all lists. When the part check reports anything but 0, or n is
// not a button number, the bank and lists stay as they are.
void Cnt_PCG::BnComClick(int n) {
    if (PcgPartCheck(Image(), FileKind::SavePcg, [this](const std::string& t) { message(t); }) != 0) return;
    if (n < 0 || n >= 13) return;
    // Every list is hidden first, and only those that have something for this bank are shown again
    // by the Show methods below.
    for (PcgList* l : PCGList) l->hide();
    // Copying, pasting, sending and the menus read the bank from the image, so it must be set here
    // and not only shown on the buttons.
    Image().CurBank = n;
    for (int j = 0; j < 13; ++j) {
        QPushButton* b = BnCom[static_cast<std::size_t>(j)];
        b->setChecked(j == n);
        QFont f = b->font();
        f.setBold(j == n);
        b->setFont(f);
    }
    const QString caption = BnCom[static_cast<std::size_t>(n)]->text();
    PRGFrame->setTitle("Program Bank " + caption);
    CMBFrame->setTitle("Combination Bank " + caption);
    ShowPcgPrograms(n);
    ShowPcgCombis(n);
    ShowPcgKits();
    ShowPcgGlobal();
}

// ---- Filling the lists -------------------------------------------------------------------

void Cnt_PCG::ShowPcgPrograms(int slot) {
    PcgList* list = PCGList[0];
    list->clear();
    list->hide();
    // A bank the file does not hold leaves the list empty and hidden, not filled with blank names.
    if (slot < 0 || slot >= PcgSlotCount || !Image().PrgPresent[static_cast<std::size_t>(slot)]) return;
    QStringList rows;
    // Row n stands for item n of the bank. Audition, Copy and Paste pass row numbers on as they
    // are, so no row may be left out, even for an empty item.
    for (int n = 0; n < PcgItemsCut; ++n)
        rows << Latin1(Digits(n, 3) + " " + Name16(Image().PrgItems[static_cast<std::size_t>(slot)][static_cast<std::size_t>(n)]));
    list->addItems(rows);
    list->show();
}

void Cnt_PCG::ShowPcgCombis(int slot) {
    PcgList* list = PCGList[1];
    list->clear();
    list->hide();
    // The same rule as for programs: an absent bank leaves the list cleared and hidden.
    if (slot < 0 || slot >= PcgSlotCount || !Image().CmbPresent[static_cast<std::size_t>(slot)]) return;
    QStringList rows;
    for (int n = 0; n < PcgItemsCut; ++n)
        rows << Latin1(Digits(n, 3) + " " + Name16(Image().CmbItems[static_cast<std::size_t>(slot)][static_cast<std::size_t>(n)]));
    list->addItems(rows);
    list->show();
}

void Cnt_PCG::ShowPcgKits() {
    PcgList* list = PCGList[2];
    list->clear();
    list->hide();
    QStringList rows;
    // Kits do not depend on the current bank. Numbers have at least two digits, so kit 7 starts
    // with "07" and kit 12 with "12"; the second limit keeps the index within the kits the image
    // can hold.
    for (int k = 0; k < Image().KitCount && k < PcgMaxKits; ++k)
        rows << Latin1(PrintableText((k < 10 ? "0" + std::to_string(k) : std::to_string(k)) + " " +
                                     Name16(Image().Kits[static_cast<std::size_t>(k)])));
    if (rows.isEmpty()) return;
    list->addItems(rows);
    list->show();
}

void Cnt_PCG::ShowPcgGlobal() {
    PcgList* list = PCGList[4];
    list->clear();
    list->hide();
    const Bytes& g = Image().GlobalData;
    if (g.empty()) return;
    QStringList rows;
    rows << "  Program Category";
    // Sixteen names of 16 characters each: the last starts at 329 + 240 = 569 and ends at 584,
    // just before the combination names, which start at 585.
    for (std::size_t i = 0; i < 16; ++i) rows << Latin1(g.text(329 + 16 * i, 16));
    rows << "";
    rows << "  Combi Category";
    for (std::size_t i = 0; i < 16; ++i) rows << Latin1(g.text(585 + 16 * i, 16));
    list->addItems(rows);
    list->show();
}

// ---- Menus ---------------------------------------------------------------------------------

void Cnt_PCG::PrepareMenu(int panel) {
    const PcgImage& image = Image();
    // The bank is clamped to 0..12 so that the caption can be read whatever CurBank holds.
    const QString caption = BnCom[static_cast<std::size_t>(std::clamp(image.CurBank, 0, 12))]->text();
    switch (panel) {
        case 1: {
            const bool there = PcgPartPresent(image, FileKind::SaveProgramBank);
            mnuPrgSave->setText("&Save PCG Bank " + caption + " As...");
            mnuPrgSave->setEnabled(there);
            mnuPrgSend->setEnabled(there);
            // The MOSS bank can be sent only to itself, and the other banks to any bank but that
            // one. With a MOSS bank current a single target is enabled; otherwise it is the single
            // one disabled.
            for (int b = 0; b < PrgBankCount; ++b)
                mnuPrgTo[static_cast<std::size_t>(b)]->setEnabled(image.CurBank == MossBankIndex ? b == MossBankIndex
                                                                                                  : b != MossBankIndex);
            break;
        }
        case 2: {
            const bool there = PcgPartPresent(image, FileKind::SaveCombiBank);
            mnuCmbSave->setText("&Save PCG Bank " + caption + " As...");
            mnuCmbSave->setEnabled(there);
            mnuCmbSend->setEnabled(there);
            break;
        }
        case 3: {
            const bool there = PcgPartPresent(image, FileKind::SaveDrumKitBank);
            mnuDrmSave->setEnabled(there);
            mnuDrmSend->setEnabled(there);
            break;
        }
        case 4: {
            const bool there = PcgPartPresent(image, FileKind::SaveUserGEBank);
            mnuPatSave->setEnabled(there);
            mnuPatSend->setEnabled(there);
            break;
        }
        case 5: {
            const bool there = PcgPartPresent(image, FileKind::SaveGlobal);
            for (QAction* a : {mnuGlbInsert, mnuGlbLoad, mnuGlbSave, mnuGlbSend}) a->setEnabled(there);
            break;
        }
        default: break;
    }
}

// Notes which list the context menu acts on and brings its two entries up to date. Copy and Paste
// both read menuList_, so this must run before either is chosen.
void Cnt_PCG::ListPressed(int list) {
    menuList_ = list;
    PcgList* w = PCGList[static_cast<std::size_t>(list)];
    if (list <= 3) {
        // The Copy text names only the first and last selected rows: with rows 3 and 7 selected it
        // reads "003 ...", three dots, "007 ...", even when rows between are not selected. Copy
        // itself takes just the selected rows.
        int first = -1, last = -1;
        for (int r = 0; r < w->count() && r < PcgItemsCut; ++r) {
            if (!w->item(r)->isSelected()) continue;
            if (first < 0) first = r;
            last = r;
        }
        if (first >= 0) {
            QString text = "&Copy " + w->item(first)->text().trimmed();
            if (last != first) text += "..." + w->item(last)->text().trimmed();
            mnuCopy->setText(text);
        }
    }
    const Clipboard* clip = PcgListClipboard(app_, Image(), list);
    // Pasting is offered for programs, combinations and kits only, and is enabled only while the
    // clipboard holds data. For the other lists, or without a clipboard, the plain text is put
    // back so that no old name remains.
    if (list <= 2 && clip) {
        mnuPaste->setText("&Paste" + Latin1(PcgPasteText(app_, Image(), list)));
        mnuPaste->setEnabled(clip->HoldsData);
    } else {
        mnuPaste->setText("&Paste");
        mnuPaste->setEnabled(false);
    }
}

void Cnt_PCG::Copy() {
    PcgList* w = PCGList[static_cast<std::size_t>(menuList_)];
    // Rows are collected from top to bottom, so they are passed on in ascending order whatever
    // order they were selected in.
    std::vector<int> rows;
    for (int r = 0; r < w->count(); ++r)
        if (w->item(r)->isSelected()) rows.push_back(r);
    PcgCopyRows(app_, Image(), menuList_, rows);
}

void Cnt_PCG::Paste() {
    PcgList* w = PCGList[static_cast<std::size_t>(menuList_)];
    // Pasting starts at the current row, not at the first selected one.
    const int row = w->currentRow();
    if (row < 0) return;
    // A paste that returns false ends here, so the image is not marked as changed.
    if (!PcgPasteRows(app_, Image(), menuList_, row, [this](const std::string& t) { message(t); })) return;
    imageChanged(true);
    const auto slot = static_cast<std::size_t>(std::clamp(Image().CurBank, 0, PcgSlotCount - 1));
    // Only programs and combinations are noted by bank slot, since kits have no banks; for those
    // the changed mark alone is set.
    if (menuList_ == 0) pasted_.Programs[slot] = true;
    if (menuList_ == 1) pasted_.Combis[slot] = true;
    switch (menuList_) {
        case 0: ShowPcgPrograms(Image().CurBank); break;
        case 1: ShowPcgCombis(Image().CurBank); break;
        case 2: ShowPcgKits(); break;
        default: break;
    }
    // Refilling cleared the list and with it the current row, so the row is set again, provided
    // the list still reaches that far.
    if (row < w->count()) w->setCurrentRow(row);
}

void Cnt_PCG::ShowProperties() {
    QWidget* made = links_.Windows ? links_.Windows->Get("PCG_Prop") : nullptr;
    // The cast gives null both when there is no window registry and when the registered window is
    // of another type; in either case one is made here.
    PCG_Prop* prop = qobject_cast<PCG_Prop*>(made);
    if (!prop) prop = new PCG_Prop(images_, this);
    Properties = prop;
    prop->setWindowModality(Qt::ApplicationModal);
    prop->show();
    prop->raise();
}

// ---- Audition --------------------------------------------------------------------------------

void Cnt_PCG::Activate() {
    // Audition works only in the two program modes. This runs whenever the window is shown or
    // becomes active, so the box follows a mode changed elsewhere in the meantime.
    AutoP->setEnabled(app_.CurrentMode == ModeProgram || app_.CurrentMode == ModeProgramEdit);
}

void Cnt_PCG::audition() {
    PcgList* list = PCGList[0];
    // The box must be enabled as well as checked: it keeps its check mark when the mode changes
    // and it is disabled.
    if (list->currentRow() < 0 || !AutoP->isChecked() || !AutoP->isEnabled()) return;
    const Bytes item = PcgProgramItem(Image(), list->currentRow());
    if (item.empty()) return;  // an empty item sends nothing
    // The program becomes the working set's current one before it is sent, so the two agree; this
    // happens even when no sender is linked.
    app_.WorkingSet.CurProgram = item;
    if (links_.SendProgramDump) links_.SendProgramDump(item);
}

// ---- Commands ---------------------------------------------------------------------------------

PcgCommandLinks Cnt_PCG::commandLinks() {
    // Bundles this window's dialogs, messages and links for the command functions, made afresh for
    // each command. The lambdas hold this window's pointer, so the bundle must not outlive it.
    // Without a file dialog they return false, the same as a cancelled one.
    PcgCommandLinks l;
    l.ShowMessage = [this](const std::string& t) { message(t); };
    l.SaveDialog = [this](int kind, std::string& name) {
        return links_.Dialog && links_.Dialog->ShowFileDialog(kind, name, "save");
    };
    l.OpenDialog = [this](int kind, std::string& name) {
        return links_.Dialog && links_.Dialog->ShowFileDialog(kind, name, "open");
    };
    l.Write = links_.Write;
    l.WriteWorking = links_.WriteWorking;
    l.AskConfirm = [this](const std::string& q) { return askConfirm(q); };
    l.Transmit = links_.Transmit;
    l.SendGlobalDump = links_.SendGlobalDump;
    l.ShowDrumKit = links_.ShowDrumKit;
    l.BankStored = [this](int kind, int bank) {
        // Any kind other than a program bank refreshes the combination names. The reference avoids
        // copying the function, and an unset one is skipped.
        const auto& refresh =
            kind == FileKind::SaveProgramBank ? links_.RefreshProgramBankNames : links_.RefreshCombiBankNames;
        if (refresh) refresh(bank);
    };
    return l;
}

void Cnt_PCG::message(const std::string& text) {
    // A linked handler takes the place of the message box, so no box is opened when one is set.
    if (links_.ShowMessage) links_.ShowMessage(text);
    else velmoray::ShowMessage(MessageText(text), this);
}

bool Cnt_PCG::askConfirm(const std::string& text) {
    if (links_.AskConfirm) return links_.AskConfirm(text);
    return velmoray::AskConfirm(MessageText(text), true, false, this) == ConfirmOK;
}

void Cnt_PCG::savePart(int kind) { SavePcgPart(app_, Image(), kind, commandLinks()); }

void Cnt_PCG::send(int kind, int bank) {
    // Only programs and combinations have several banks in the image. With bank 3 current, sending
    // programs to bank 5 goes from 3 to 5, while kits, patterns and the global always start from
    // 0.
    const int from = kind == FileKind::SaveProgramBank || kind == FileKind::SaveCombiBank ? Image().CurBank : 0;
    SEND_Component(app_, Image(), kind, from, bank, commandLinks());
}

void Cnt_PCG::insertCurrentGlobal() {
    // When nothing could be inserted, the image is not marked as changed and the list is not
    // refilled.
    if (!InsertPcgGlobal(Image(), app_.WorkingSet.GlobalData)) return;
    imageChanged(true);
    ShowPcgGlobal();
}

void Cnt_PCG::loadFromFile() { refreshAfterInsert(LoadFileIntoPcg(app_, Image(), commandLinks())); }

void Cnt_PCG::refreshAfterInsert(PcgInserted what) {
    // Inserted data is already in the file's bytes, so pasted_ is not touched here; it is enough
    // to mark the image as changed.
    if (what != PcgInserted::Nothing) imageChanged(true);
    switch (what) {
        case PcgInserted::Global: ShowPcgGlobal(); break;
        case PcgInserted::Programs: ShowPcgPrograms(Image().CurBank); break;
        case PcgInserted::Combis: ShowPcgCombis(Image().CurBank); break;
        case PcgInserted::Kits: ShowPcgKits(); break;
        case PcgInserted::Nothing: break;
    }
}

// ---- Window events -----------------------------------------------------------------------------

void Cnt_PCG::closeEvent(QCloseEvent* event) {
    // Closing normally just hides the window, which keeps the image and any unsaved changes. It
    // really closes only when PcgMgrLoaded or the property is false.
    if (PcgMgrLoaded && property(HideOnCloseProperty).toBool()) {
        event->ignore();
        hide();
        return;
    }
    PcgMgrLoaded = false;
    QWidget::closeEvent(event);
}

void Cnt_PCG::changeEvent(QEvent* event) {
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
    QWidget::changeEvent(event);
}

void Cnt_PCG::showEvent(QShowEvent* event) {
    // The window is centred on its screen the first time only, so that showing it again leaves it
    // where the user moved it.
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
    Activate();
    QWidget::showEvent(event);
}

void Cnt_PCG::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way as the Exit entry, through closeEvent, and so normally hides
        // the window.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmoray
