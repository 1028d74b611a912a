#include "bankmanager/ui/zod_load.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "bankmanager/ui/zod_prop.h"
#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/file_kinds.h"
#include "core/formatters.h"
#include "core/model.h"
#include "midi/bulk_jobs.h"
#include "midi/midi_transmit.h"
#include "shell/file_commands.h"
#include "shell/file_dialog.h"
#include "shell/message_boxes.h"
#include "shell/window_registry.h"

namespace velmoray {

namespace {

constexpr int Twips = 15;
constexpr const char* ContentsWindow = "ZOD_Prop";

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
QString Number(int n) { return QString::asprintf("%03d", n); }
QString BankLetter(int b) { return QString(QChar('A' + b)); }

}  // namespace

Zod_Load::Zod_Load(ZodLoadLinks links, QWidget* parent) : QWidget(parent, Qt::Window), links_(std::move(links)) {
    setObjectName("Zod_Load");
    setWindowTitle("Karma Bank Manager");
    // First load: while loaded, closing only hides (cleared at shutdown).
    setProperty(HideOnCloseProperty, true);
    build();
    buildMenus();
    if (links_.Manager) links_.Manager->CategoryList = [this](int row) { return CategoryCell(row); };
    New();
}

Zod_Load::~Zod_Load() {
    if (links_.Manager) links_.Manager->CategoryList = nullptr;
}

int Zod_Load::BankMgrSet() const { return links_.Manager ? links_.Manager->BankMgrSet : 0; }
BankSet& Zod_Load::Set() { return links_.Manager->CurrentSet(); }
bool Zod_Load::BankMgrLoaded() const { return property(HideOnCloseProperty).toBool(); }

// ---- Building ---------------------------------------------------------------------------

void Zod_Load::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    SSPan = new QWidget(this);
    SSPan->setObjectName("SSPan");
    auto* bar = new QHBoxLayout(SSPan);
    bar->setContentsMargins(2, 2, 2, 2);
    auto* buttonsBox = new QVBoxLayout;
    auto* menuRow = new QHBoxLayout;
    auto* bankRow = new QHBoxLayout;
    menuRow->setSpacing(2);
    bankRow->setSpacing(60 / Twips);
    const char* captions[6] = {" &File", "  &Program", " &Combi", " &Drum Kit", "  &User GE", " &Global"};
    for (int i = 0; i < 6; ++i) {
        mnpFile[i] = new QPushButton(captions[i], SSPan);
        mnpFile[i]->setObjectName(QString("mnpFile_%1").arg(i));
        mnpFile[i]->setMinimumWidth((i == 0 ? 630 : 750) / Twips);
        mnpFile[i]->setFocusPolicy(Qt::NoFocus);
        menuRow->addWidget(mnpFile[i]);
    }
    menuRow->addStretch();
    for (int i = 0; i < 6; ++i) {
        BnCom[i] = new QPushButton(BankLetter(i), SSPan);
        BnCom[i]->setObjectName(QString("BnCom_%1").arg(i));
        BnCom[i]->setCheckable(true);
        BnCom[i]->setFocusPolicy(Qt::NoFocus);
        BnCom[i]->setMinimumWidth(360 / Twips);
        BnCom[i]->setMaximumWidth(2 * 360 / Twips);
        connect(BnCom[i], &QPushButton::clicked, this, [this, i] { BnComClick(i); });
        bankRow->addWidget(BnCom[i]);
    }
    bankRow->addStretch();
    buttonsBox->addLayout(menuRow);
    buttonsBox->addLayout(bankRow);
    bar->addLayout(buttonsBox);
    auto* checks = new QHBoxLayout;
    AutoS = new QCheckBox("Show Property", SSPan);
    AutoS->setObjectName("AutoS");
    AutoP = new QCheckBox("Auto Program Audition (In Program mode only)", SSPan);
    AutoP->setObjectName("AutoP");
    AutoP->setToolTip("Enable Sending of selected program to buffer for audition");
    for (QCheckBox* box : {AutoS, AutoP}) {
        box->setFocusPolicy(Qt::NoFocus);
        connect(box, &QCheckBox::clicked, this, [this] { HideRename(); });
    }
    checks->addWidget(AutoS);
    checks->addWidget(AutoP);
    checks->addStretch();
    auto* checksBox = new QVBoxLayout;
    checksBox->addLayout(checks);
    checksBox->addStretch();
    bar->addLayout(checksBox, 1);
    outer->addWidget(SSPan);

    const char* frames[5] = {"Program Bank A", "Combination Bank A", "Drum Kits", "User GE", "Global - Categories"};
    const int columns[5] = {3, 3, 2, 2, 2};
    const QFontMetrics fm(font());
    const int numberWidth = std::max(420 / Twips, fm.horizontalAdvance("0000") + 6);
    const int nameWidth = std::max(1960 / Twips, fm.horizontalAdvance(QString(16, 'W')) * 3 / 4 + 8);
    for (int i = 0; i < 5; ++i) {
        ZOZFrame[i] = new QGroupBox(frames[i], this);
        ZOZFrame[i]->setObjectName(QString("ZOZFrame_%1").arg(i));
        auto* box = new QVBoxLayout(ZOZFrame[i]);
        box->setContentsMargins(4, 4, 4, 4);
        auto* grid = new QTableWidget(0, columns[i], ZOZFrame[i]);
        ZOZGrid[i] = grid;
        grid->setObjectName(QString("ZOZGrid_%1").arg(i));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setWordWrap(false);
        grid->setShowGrid(false);
        grid->setColumnWidth(0, numberWidth);
        grid->setColumnWidth(1, nameWidth);
        if (columns[i] == 3) grid->horizontalHeader()->setStretchLastSection(true);
        if (i == BankMgrList::Categories) {
            grid->setColumnWidth(0, 0);
            grid->setColumnHidden(0, true);
            grid->setColumnWidth(1, std::max(1600 / Twips, nameWidth));
            grid->horizontalHeader()->setStretchLastSection(true);
        }
        grid->hide();
        grid->setAcceptDrops(true);
        grid->viewport()->setAcceptDrops(true);
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        ZOZFrame[i]->setAcceptDrops(true);
        ZOZFrame[i]->installEventFilter(this);
        box->addWidget(grid);
        connect(grid, &QTableWidget::cellClicked, this, [this, i](int row, int) { ClickRow(i, row); });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, i](int row, int) { OpenRename(i, row); });
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideRename(); });
    }
    // Program and combination lists: number, name and category.
    const int bankWidth = numberWidth + nameWidth + fm.horizontalAdvance(QString(16, 'W')) * 3 / 4 + 30;
    const int sideWidth = numberWidth + nameWidth + 30;
    ZOZFrame[0]->setMinimumWidth(std::max(4485 / Twips, bankWidth));
    ZOZFrame[1]->setMinimumWidth(std::max(4485 / Twips, bankWidth));
    ZOZFrame[2]->setMinimumWidth(std::max(2625 / Twips, sideWidth));
    ZOZFrame[3]->setMinimumWidth(std::max(2625 / Twips, sideWidth));
    ZOZFrame[4]->setMinimumWidth(std::max(1965 / Twips, nameWidth + 30));

    auto* lists = new QHBoxLayout;
    lists->setSpacing(3);
    lists->addWidget(ZOZFrame[0], 4);
    lists->addWidget(ZOZFrame[1], 4);
    auto* side = new QVBoxLayout;
    side->addWidget(ZOZFrame[2], 3525);
    side->addWidget(ZOZFrame[3], 1890);
    lists->addLayout(side, 2);
    lists->addWidget(ZOZFrame[4], 2);
    outer->addLayout(lists, 1);

    RenText = new QLineEdit(this);
    RenText->setObjectName("RenText");
    RenText->setMaxLength(64);
    RenText->hide();
    RenText->installEventFilter(this);
    connect(RenText, &QLineEdit::editingFinished, this, [this] { HideRename(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        LoadFromFile();
    });

    resize(13680 / Twips, 6675 / Twips);
}

void Zod_Load::buildMenus() {
    // File.
    mnuFile = new QMenu(this);
    mnuFile->setObjectName("mnuFile");
    mnuNew = mnuFile->addAction("&New", this, [this] { New(); });
    mnuLoadAll = mnuFile->addAction("Load &All User Banks Data", this, [this] {
        TakeAllFromEditor(Set(), links_.App->WorkingSet);
        BnComClick(0);
    });
    mnuFile->addSeparator();
    mnuSaveAs = mnuFile->addAction("&Save As...\tCtrl+S", this, [this] { savePart(FileKind::SaveAllData, 0); });
    mnuLoadFile = mnuFile->addAction("&Load from File\tCtrl+O", this, [this] { LoadFromFile(); });
    mnuFile->addSeparator();
    mnuTransfer = mnuFile->addAction("Transfer All to &Editor", this, [this] { SendAllSetParts(); });
    mnuSendAll = mnuFile->addAction("Send All to Karma", this, [this] {
        if (links_.Bulk) links_.Bulk->Transmit(35);
    });
    mnuFile->addSeparator();
    mnuProperty = mnuFile->addAction("&Property", this, [this] {
        // Modeless over the manager; modal when the manager itself is modal.
        showContents(isModal());
    });
    mnuFile->addSeparator();
    for (int i = 0; i < 10; ++i) {
        MNUHistory[i] = mnuFile->addAction(QString(), this, [this, i] { ChooseRecentFile(i); });
        MNUHistory[i]->setVisible(false);
    }
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("E&xit                     Esc", this, [this] { close(); });
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { PrepareFileMenu(); });

    // Programs.
    mnuPrg = new QMenu(this);
    mnuPrg->setObjectName("mnuPrg");
    mnuPB = mnuPrg->addMenu("&Load Bank");
    for (int i = 0; i < PrgBankCount; ++i)
        mnuPBItem[i] = mnuPB->addAction("Program Bank &" + BankLetter(i), this, [this, i] {
            CopySetProgramBank(links_.App->WorkingSet, Set(), i, Set().PrgBankShown);
            ShowSetProgramBank(Set().PrgBankShown);
        });
    mnuPBFile = mnuPB->addAction("&From File", this, [this] {
        loadPart(BankMgrList::Programs,
                 Set().PrgBankShown == MossBankIndex ? FileKind::LoadMossBank : FileKind::LoadProgramBank);
    });
    mnuSaveP = mnuPrg->addAction("&Save Program Bank A As", this, [this] {
        savePart(Set().PrgBankShown == MossBankIndex ? FileKind::SaveMossBank : FileKind::SaveProgramBank,
                 Set().PrgBankShown);
    });
    mnuSendP = mnuPrg->addMenu("Send To");
    for (int i = 0; i < PrgBankCount; ++i)
        mnuSendPItem[i] = mnuSendP->addAction("Program Bank &" + BankLetter(i), this, [this, i] {
            SendSetPart(FileKind::SaveProgramBank, Set().PrgBankShown, i);
        });
    mnuRemoveP = mnuPrg->addAction("&Remove Program Bank A", this, [this] {
        Set().PrgBankPresent[Set().PrgBankShown] = false;
        ShowSetProgramBank(Set().PrgBankShown);
    });
    connect(mnuPrg, &QMenu::aboutToShow, this, [this] { PreparePrgMenu(); });

    // Combinations.
    mnuCMB = new QMenu(this);
    mnuCMB->setObjectName("mnuCMB");
    mnuCB = mnuCMB->addMenu("&Load Bank");
    for (int i = 0; i < CmbBankCount; ++i)
        mnuCBItem[i] = mnuCB->addAction("Combi Bank &" + BankLetter(i), this, [this, i] {
            CopySetCombiBank(links_.App->WorkingSet, Set(), i, Set().CmbBankShown);
            ShowSetCombiBank(Set().CmbBankShown);
        });
    mnuCBFile = mnuCB->addAction("&From File", this, [this] { loadPart(BankMgrList::Combis, FileKind::LoadCombiBank); });
    mnuSaveC = mnuCMB->addAction("&Save Combination Bank A As", this,
                                 [this] { savePart(FileKind::SaveCombiBank, Set().CmbBankShown); });
    mnuSendC = mnuCMB->addMenu("Send To");
    for (int i = 0; i < CmbBankCount; ++i)
        mnuSendCItem[i] = mnuSendC->addAction("Combi Bank &" + BankLetter(i), this, [this, i] {
            SendSetPart(FileKind::SaveCombiBank, Set().CmbBankShown, i);
        });
    mnuRemoveC = mnuCMB->addAction("&Remove Combination Bank A", this, [this] {
        Set().CmbBankPresent[Set().CmbBankShown] = false;
        ShowSetCombiBank(Set().CmbBankShown);
    });
    connect(mnuCMB, &QMenu::aboutToShow, this, [this] { PrepareCmbMenu(); });

    // Drum kits.
    mnuDRM = new QMenu(this);
    mnuDRM->setObjectName("mnuDRM");
    QMenu* dkLoad = mnuDRM->addMenu("&Load Bank");
    mnuDKLoad = dkLoad->addAction("User Drum Kits", this, [this] {
        CopySetDrumKits(links_.App->WorkingSet, Set(), links_.App->WorkingSet.LastKit);
        ShowSetDrumKits();
    });
    mnuDKFile = dkLoad->addAction("&From File", this, [this] { loadPart(BankMgrList::DrumKits, FileKind::LoadDrumKitBank); });
    mnuDKSave = mnuDRM->addAction("&Save Bank As ", this, [this] { savePart(FileKind::SaveDrumKitBank, 0); });
    mnuDKSend = mnuDRM->addAction("Send to Drum Kit Bank", this, [this] { SendSetPart(FileKind::SaveDrumKitBank, 0, 0); });
    mnuDKRemove = mnuDRM->addAction("&Remove Drum Kit Bank", this, [this] {
        Set().KitsPresent = false;
        ShowSetDrumKits();
    });
    connect(mnuDRM, &QMenu::aboutToShow, this, [this] { PrepareDrmMenu(); });

    // User GEs.
    mnuARP = new QMenu(this);
    mnuARP->setObjectName("mnuARP");
    QMenu* geLoad = mnuARP->addMenu("&Load Bank");
    mnuGELoad = geLoad->addAction("&User GE", this, [this] {
        CopySetUserGEs(links_.App->WorkingSet, Set());
        Set().UserGEPresent = true;
        ShowSetUserGEs();
    });
    mnuGEFile = geLoad->addAction("&From File", this, [this] { loadPart(BankMgrList::UserGEs, FileKind::LoadUserGEBank); });
    mnuGESave = mnuARP->addAction("&Save Bank As ", this, [this] { savePart(FileKind::SaveUserGEBank, 0); });
    mnuGESend = mnuARP->addAction("Send to User GE Bank", this, [this] { SendSetPart(FileKind::SaveUserGEBank, 0, 0); });
    mnuGERemove = mnuARP->addAction("&Remove User GE Bank", this, [this] {
        Set().UserGEPresent = false;
        ShowSetUserGEs();
    });
    connect(mnuARP, &QMenu::aboutToShow, this, [this] { PrepareArpMenu(); });

    // Global.
    mnuGLB = new QMenu(this);
    mnuGLB->setObjectName("mnuGLB");
    mnuGLInsert = mnuGLB->addAction("&Insert Current Global", this, [this] {
        CopySetGlobal(links_.App->WorkingSet, Set());
        ShowSetCategories();
    });
    mnuGLFile = mnuGLB->addAction("Load from &File", this, [this] { loadPart(BankMgrList::Categories, FileKind::LoadGlobal); });
    mnuGLSave = mnuGLB->addAction("&Save", this, [this] { savePart(FileKind::SaveGlobal, 0); });
    mnuGLSend = mnuGLB->addAction("Send Global Settings to &Karma", this, [this] { SendSetPart(FileKind::SaveGlobal, 0, 0); });
    mnuGLRemove = mnuGLB->addAction("&Remove Globals", this, [this] {
        Set().GlobalPresent = false;
        ShowSetCategories();
    });
    connect(mnuGLB, &QMenu::aboutToShow, this, [this] { PrepareGlbMenu(); });

    // Copy and paste.
    mnuPOP = new QMenu(this);
    mnuPOP->setObjectName("mnuPOP");
    mnuCopy = mnuPOP->addAction("&Copy", this, [this] { CopyEntry(); });
    mnuPaste = mnuPOP->addAction("&Paste", this, [this] { PasteEntry(); });

    QMenu* menus[6] = {mnuFile, mnuPrg, mnuCMB, mnuDRM, mnuARP, mnuGLB};
    for (int i = 0; i < 6; ++i)
        connect(mnpFile[i], &QPushButton::clicked, this, [this, i, menus] {
            HideRename();
            popupBelow(menus[i], mnpFile[i]);
        });
}

void Zod_Load::popupBelow(QMenu* menu, QPushButton* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- Showing the set ----------------------------------------------------------------------

void Zod_Load::New() {
    if (!links_.Manager) return;
    links_.Manager->Sets.Clear(BankMgrSet());
    Set().GlobalSize = links_.App ? links_.App->WorkingSet.GlobalSize : GlobalSize;
    BnComClick(0);
}

void Zod_Load::BnComClick(int n) {
    if (n < 0 || n >= PrgBankCount || !links_.Manager) return;
    HideRename();
    for (QTableWidget* grid : ZOZGrid) grid->hide();
    for (int i = 0; i < 6; ++i) BnCom[i]->setChecked(i == n);
    BankSet& set = Set();
    set.PrgBankShown = n;
    ZOZFrame[0]->setTitle("Program Bank " + BankLetter(n));
    ShowSetProgramBank(n);
    set.CmbBankShown = n;
    ZOZFrame[1]->setTitle("Combination Bank " + BankLetter(n));
    ShowSetCombiBank(n);
    ShowSetDrumKits();
    ShowSetUserGEs();
    ShowSetCategories();
}

void Zod_Load::fillList(QTableWidget* grid, int rows) {
    grid->hide();
    grid->setRowCount(rows);
}

void Zod_Load::setRow(QTableWidget* grid, int row, const QString& number, const QString& name,
                      const QString& category, bool withCategory) {
    auto put = [grid, row](int column, const QString& text) {
        if (QTableWidgetItem* item = grid->item(row, column)) {
            item->setText(text);
        } else {
            item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->setItem(row, column, item);
        }
    };
    put(0, number);
    put(1, name);
    if (withCategory) put(2, category);
}

void Zod_Load::ShowSetProgramBank(int b) {
    QTableWidget* grid = ZOZGrid[BankMgrList::Programs];
    fillList(grid, SlotsPerBank);
    const BankSet& set = Set();
    if (b < 0 || b >= PrgBankCount || !set.PrgBankPresent[b]) return;
    for (int slot = 0; slot < SlotsPerBank; ++slot) {
        const Bytes& rec = set.PrgData[b][slot];
        setRow(grid, slot, Number(slot), Latin1(RecordName(rec)), Latin1(SetProgramCategoryName(set, rec)), true);
    }
    grid->show();
}

void Zod_Load::ShowSetCombiBank(int b) {
    QTableWidget* grid = ZOZGrid[BankMgrList::Combis];
    fillList(grid, SlotsPerBank);
    const BankSet& set = Set();
    if (b < 0 || b >= CmbBankCount || !set.CmbBankPresent[b]) return;
    for (int slot = 0; slot < SlotsPerBank; ++slot) {
        const Bytes& rec = set.CmbData[b][slot];
        setRow(grid, slot, Number(slot), Latin1(RecordName(rec)), Latin1(SetCombiCategoryName(set, rec)), true);
    }
    grid->show();
}

void Zod_Load::ShowSetDrumKits() {
    QTableWidget* grid = ZOZGrid[BankMgrList::DrumKits];
    const BankSet& set = Set();
    const int last = std::clamp(set.LastKit, -1, KitSlotCount - 1);
    fillList(grid, last + 1);
    if (!set.KitsPresent) return;
    for (int k = 0; k <= last; ++k) setRow(grid, k, Number(k), Latin1(PrintableText(RecordName(set.DrumKits[k]))));
    grid->show();
}

void Zod_Load::ShowSetUserGEs() {
    QTableWidget* grid = ZOZGrid[BankMgrList::UserGEs];
    const int count = LastUserGE - FirstUserGE + 1;
    fillList(grid, count);
    const BankSet& set = Set();
    if (!set.UserGEPresent) return;
    for (int n = 0; n < count; ++n) setRow(grid, n, Number(n), Latin1(set.GENames[FirstUserGE + n]));
    grid->show();
}

void Zod_Load::ShowSetCategories() {
    QTableWidget* grid = ZOZGrid[BankMgrList::Categories];
    fillList(grid, BankMgrCategoryRows);
    const BankSet& set = Set();
    if (!set.GlobalPresent) return;
    for (int row = 0; row < BankMgrCategoryRows; ++row) setRow(grid, row, QString(), Latin1(SetCategoryRow(set, row)));
    grid->show();
}

// ---- Showing the window ---------------------------------------------------------------------

void Zod_Load::showModeless() {
    setWindowModality(Qt::NonModal);
    show();
    raise();
    activateWindow();
}

void Zod_Load::showModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void Zod_Load::AutoShow(int n) {
    hide();
    if (!links_.Manager) return;
    links_.Manager->BankMgrSet = n;
    if (n != 0) {
        showModeless();
        BnComClick(0);
        return;
    }
    New();
    Timer1->start();
    showModal();
}

void Zod_Load::LoadFromFile() {
    if (!links_.Manager) return;
    std::string name = Set().AllDataFile;  // a failed load leaves the set's file as it was
    if (AskLoadBankMgrPart(Set(), 0, FileKind::LoadAllData, name, loadLinks())) {
        BnComClick(0);
        showContents(true);
        return;
    }
    if (BankMgrSet() == 0) hide();
}

void Zod_Load::AutoLoad(int kind, const std::string& path) {
    hide();
    if (kind != FileKind::LoadAllData || !links_.Manager) return;
    links_.Manager->BankMgrSet = 0;
    if (!LoadBankMgrPart(Set(), 0, FileKind::LoadAllData, path, loadLinks())) return;
    BnComClick(0);
    showContents(true);
    showModal();
}

void Zod_Load::ChooseRecentFile(int i) {
    if (!links_.RecentFiles || i < 0 || i >= static_cast<int>(links_.RecentFiles->size())) return;
    const std::string path = (*links_.RecentFiles)[static_cast<std::size_t>(i)];
    if (LoadBankMgrPart(Set(), 0, FileKind::LoadAllData, path, loadLinks())) {
        BnComClick(0);
        showContents(isModal());
        return;
    }
    message("Cannot find " + path + " file\r\nReference will be removed.");
    RemoveRecentFile(*links_.RecentFiles, path);
}

bool Zod_Load::contentsAvailable() const { return links_.Windows && links_.Windows->Find(ContentsWindow); }

bool Zod_Load::showContents(bool modal) {
    if (!contentsAvailable()) return false;
    QWidget* w = links_.Windows->Get(ContentsWindow);
    if (!w) return false;
    auto* contents = qobject_cast<ZOD_Prop*>(w);
    if (!modal) {
        if (contents) contents->ShowContents(this, false);
        else w->show();
        return true;
    }
    // Modal: the caller goes on once the window has been closed.
    QPointer<QWidget> guard(w);
    QEventLoop loop;
    struct HideWatch : QObject {
        QEventLoop* loop = nullptr;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop->quit();
            return false;
        }
    } watch;
    watch.loop = &loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (contents) {
        contents->ShowContents(this, true);
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    if (guard) guard->installEventFilter(&watch);
    if (guard && guard->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watch);
    return true;
}

// ---- Menus ---------------------------------------------------------------------------------

void Zod_Load::PrepareFileMenu() {
    mnuSaveAs->setEnabled(true);
    mnuSendAll->setEnabled(true);
    mnuProperty->setEnabled(contentsAvailable());
    mnuSendAll->setEnabled(links_.Bulk != nullptr);
    const std::vector<std::string> none;
    const std::vector<std::string>& list = links_.RecentFiles ? *links_.RecentFiles : none;
    for (int i = 0; i < 10; ++i) {
        if (i < static_cast<int>(list.size())) {
            MNUHistory[i]->setText(QString::fromStdString(RecentFileCaption(list[i])).replace('&', "&&"));
            MNUHistory[i]->setData(QString::fromStdString(list[i]));
            MNUHistory[i]->setVisible(true);
        } else {
            MNUHistory[i]->setVisible(false);
        }
    }
}

void Zod_Load::PreparePrgMenu() {
    const BankSet& set = Set();
    const int b = set.PrgBankShown;
    for (int i = 0; i < PrgBankCount; ++i) {
        const bool fits = (b == MossBankIndex) == (i == MossBankIndex);
        mnuPBItem[i]->setEnabled(fits);
        mnuSendPItem[i]->setEnabled(fits);
    }
    const QString caption = ZOZFrame[0]->title();
    const bool present = b >= 0 && b < PrgBankCount && set.PrgBankPresent[b];
    mnuSaveP->setText("&Save " + caption + " As");
    mnuRemoveP->setText("&Remove " + caption);
    mnuSaveP->setEnabled(present);
    mnuSendP->setEnabled(present);
    mnuRemoveP->setEnabled(present);
}

void Zod_Load::PrepareCmbMenu() {
    const BankSet& set = Set();
    const int b = set.CmbBankShown;
    const QString caption = ZOZFrame[1]->title();
    const bool present = b >= 0 && b < CmbBankCount && set.CmbBankPresent[b];
    mnuSaveC->setText("&Save " + caption + " As");
    mnuRemoveC->setText("&Remove " + caption);
    mnuSaveC->setEnabled(present);
    mnuSendC->setEnabled(present);
    mnuRemoveC->setEnabled(present);
}

void Zod_Load::PrepareDrmMenu() {
    const bool present = Set().KitsPresent;
    for (QAction* a : {mnuDKSave, mnuDKSend, mnuDKRemove}) a->setEnabled(present);
}

void Zod_Load::PrepareArpMenu() {
    const bool present = Set().UserGEPresent;
    for (QAction* a : {mnuGESave, mnuGESend, mnuGERemove}) a->setEnabled(present);
}

void Zod_Load::PrepareGlbMenu() {
    const bool present = Set().GlobalPresent;
    for (QAction* a : {mnuGLSave, mnuGLSend, mnuGLRemove}) a->setEnabled(present);
    mnuGLInsert->setEnabled(true);
}

// ---- Loading and saving parts -----------------------------------------------------------------

BankMgrLoadLinks Zod_Load::loadLinks() {
    BankMgrLoadLinks links;
    links.Files.ShowMessage = [this](const std::string& text) { message(text); };
    links.Files.OpenDialog = [this](int kind, std::string& name) {
        return links_.Dialog && links_.Dialog->ShowFileDialog(kind, name, "open");
    };
    if (links_.App) {
        links.Files.WorkingLastKit = links_.App->WorkingSet.LastKit;
        links.Working = &links_.App->WorkingSet;
    }
    if (links_.RecentFiles)
        links.AddRecentFile = [this](const std::string& path) {
            AddRecentFile(*links_.RecentFiles, links_.RecentFilesFile, path,
                          [this](const std::string& text) { message(text); }, links_.Write);
        };
    return links;
}

void Zod_Load::loadPart(int list, int kind) {
    HideRename();
    BankSet& set = Set();
    std::string name;
    int bank = 0;
    switch (list) {
        case BankMgrList::Programs: name = set.PrgBankFile; bank = set.PrgBankShown; break;
        case BankMgrList::Combis: name = set.CmbBankFile; bank = set.CmbBankShown; break;
        case BankMgrList::DrumKits: name = set.DrumKitFile; break;
        case BankMgrList::UserGEs: name = set.UserGEFile; break;
        default: name = set.GlobalFile; break;
    }
    if (!AskLoadBankMgrPart(set, bank, kind, name, loadLinks())) return;
    switch (list) {
        case BankMgrList::Programs: ShowSetProgramBank(set.PrgBankShown); break;
        case BankMgrList::Combis: ShowSetCombiBank(set.CmbBankShown); break;
        case BankMgrList::DrumKits: ShowSetDrumKits(); break;
        case BankMgrList::UserGEs: ShowSetUserGEs(); break;
        default: ShowSetCategories(); break;
    }
}

void Zod_Load::savePart(int kind, int index) {
    HideRename();
    if (!links_.Files) return;
    std::string name;
    links_.Files->SaveToFile(Set(), index, kind, name);
}

void Zod_Load::DropFiles(int list, const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty()) return;
    const QUrl url = mime->urls().front();
    if (!url.isLocalFile()) return;
    HideRename();
    switch (LoadFileIntoShownPart(Set(), list, PathText(url.toLocalFile()), loadLinks())) {
        case DropLoad::WholeSet: BnComClick(0); break;
        case DropLoad::Part:
            switch (list) {
                case BankMgrList::Programs: ShowSetProgramBank(Set().PrgBankShown); break;
                case BankMgrList::Combis: ShowSetCombiBank(Set().CmbBankShown); break;
                case BankMgrList::DrumKits: ShowSetDrumKits(); break;
                case BankMgrList::UserGEs: ShowSetUserGEs(); break;
                default: ShowSetCategories(); break;
            }
            break;
        case DropLoad::Nothing: break;
    }
}

// ---- Sending ---------------------------------------------------------------------------------

MovePartLinks Zod_Load::moveLinks() {
    MovePartLinks links;
    links.ShowMessage = [this](const std::string& text) { message(text); };
    links.Write = links_.Write;
    links.ShowDrumKit = links_.ShowDrumKit;
    return links;
}

void Zod_Load::SendSetPart(int kind, int bank, int target) {
    HideRename();
    if (!links_.App || !MoveSetPartToWorking(*links_.App, Set(), kind, bank, target, moveLinks())) return;
    if (kind == FileKind::SaveProgramBank && links_.RefreshProgramBankNames) links_.RefreshProgramBankNames(target);
    if (kind == FileKind::SaveCombiBank && links_.RefreshCombiBankNames) links_.RefreshCombiBankNames(target);
    // A part moved while everything is transferred is never sent on its own.
    if (sendingAll_) return;
    if (!confirm(SendPartQuestion(kind))) return;
    switch (kind) {
        case FileKind::SaveProgramBank: if (links_.Bulk) links_.Bulk->Transmit(114, target); break;
        case FileKind::SaveCombiBank: if (links_.Bulk) links_.Bulk->Transmit(115, target); break;
        case FileKind::SaveGlobal:
            if (links_.Transmit) links_.Transmit->SendGlobalDump(links_.App->WorkingSet.GlobalData);
            break;
        case FileKind::SaveUserGEBank: if (links_.Bulk) links_.Bulk->Transmit(113); break;
        case FileKind::SaveDrumKitBank: if (links_.Bulk) links_.Bulk->Transmit(82); break;
        default: break;
    }
}

void Zod_Load::SendAllSetParts() {
    HideRename();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sendingAll_ = true;
    const BankSet& set = Set();
    for (int b = 0; b < PrgBankCount; ++b)
        if (set.PrgBankPresent[b]) SendSetPart(FileKind::SaveProgramBank, b, b);
    for (int b = 0; b < CmbBankCount; ++b)
        if (set.CmbBankPresent[b]) SendSetPart(FileKind::SaveCombiBank, b, b);
    if (set.KitsPresent) SendSetPart(FileKind::SaveDrumKitBank, 0, 0);
    if (set.UserGEPresent) SendSetPart(FileKind::SaveUserGEBank, 0, 0);
    if (set.GlobalPresent) SendSetPart(FileKind::SaveGlobal, 0, 0);
    sendingAll_ = false;
    QApplication::restoreOverrideCursor();
    if (confirm(DumpAllQuestion()) && links_.Bulk) links_.Bulk->Transmit(35);
}

// ---- Rows: clicks, copy and paste, rename ---------------------------------------------------------

void Zod_Load::ClickRow(int list, int row) {
    HideRename();
    QTableWidget* grid = ZOZGrid[list];
    if (row < 0 || grid->currentRow() < 0) return;
    BankSet& set = Set();
    if (list == BankMgrList::Programs) {
        const int b = set.PrgBankShown;
        if (AutoP->isChecked() && AutoP->isEnabled() && links_.App) {
            // An empty slot is not auditioned: nothing is sent and the current program stays.
            const Bytes rec = GetSetProgram(set, b, row);
            if (!rec.empty()) {
                links_.App->WorkingSet.CurProgram = rec;
                if (links_.Transmit) links_.Transmit->SendProgramDump(rec);
            }
        }
        if (AutoS->isChecked() && links_.ShowProgramProperty) links_.ShowProgramProperty(set, b, row, 1);
    } else if (list == BankMgrList::Combis) {
        if (AutoS->isChecked() && links_.ShowCombiProperty) links_.ShowCombiProperty(set, set.CmbBankShown, row);
    }
}

bool Zod_Load::PreparePopup(int list, int row) {
    if (list < BankMgrList::Programs || list > BankMgrList::UserGEs) return false;
    if (row < 0 || row >= ZOZGrid[list]->rowCount() || !ZOZGrid[list]->isVisible()) return false;
    popupList_ = list;
    popupRow_ = row;
    const QTableWidgetItem* cell = ZOZGrid[list]->item(row, 1);
    mnuCopy->setText("&Copy " + (cell ? cell->text() : QString()));
    const AppState* app = links_.App;
    QString paste = "&Paste";
    bool enabled = false;
    switch (list) {
        case BankMgrList::Programs:
            if (Set().PrgBankShown == MossBankIndex) {
                paste += Latin1(MossClipText(*app, false));
                enabled = app->Clips.MossClipboard.HoldsData;
            } else {
                paste += Latin1(ProgramClipText(*app, false));
                enabled = app->Clips.PrgClipboard.HoldsData;
            }
            break;
        case BankMgrList::Combis:
            paste += Latin1(CombiClipText(*app, false));
            enabled = app->Clips.CmbClipboard.HoldsData;
            break;
        case BankMgrList::DrumKits:
            paste += Latin1(DrumKitClipText(*app, false));
            enabled = app->Clips.DrumKitClipboard.HoldsData;
            break;
        default:
            paste += " " + Latin1(links_.Manager->GEClip.Name);
            enabled = links_.Manager->GEClip.HoldsData;
            break;
    }
    mnuPaste->setText(paste);
    mnuPaste->setEnabled(enabled);
    return true;
}

void Zod_Load::CopyEntry() {
    if (popupList_ < 0 || !links_.App) return;
    BankSet& set = Set();
    AppState& app = *links_.App;
    const int row = popupRow_;
    switch (popupList_) {
        case BankMgrList::Programs: {
            // A record that does not fit its bank (or an empty slot) is not copied.
            const Bytes rec = GetSetProgram(set, set.PrgBankShown, row);
            if (!rec.empty()) CopyProgram(app, rec, 0);
            break;
        }
        case BankMgrList::Combis: {
            const Bytes rec = GetSetCombi(set, set.CmbBankShown, row);
            if (!rec.empty()) CopyCombi(app, rec, 0);
            break;
        }
        case BankMgrList::DrumKits: CopyDrumKit(app, GetSetDrumKit(set, row), 0); break;
        case BankMgrList::UserGEs: {
            const Bytes rec = GetSetUserGE(set, row);
            if (!rec.empty()) CopyGEToClipboard(links_.Manager->GEClip, rec);
            break;
        }
        default: break;
    }
}

void Zod_Load::PasteEntry() {
    if (popupList_ < 0 || !links_.App) return;
    BankSet& set = Set();
    const Clipboards& clips = links_.App->Clips;
    const int row = popupRow_;
    switch (popupList_) {
        case BankMgrList::Programs: {
            const Clipboard& clip = set.PrgBankShown == MossBankIndex ? clips.MossClipboard : clips.PrgClipboard;
            if (clip.HoldsData) PutSetProgram(set, set.PrgBankShown, row, clip.Items[0]);
            ShowSetProgramBank(set.PrgBankShown);
            break;
        }
        case BankMgrList::Combis:
            if (clips.CmbClipboard.HoldsData) PutSetCombi(set, set.CmbBankShown, row, clips.CmbClipboard.Items[0]);
            ShowSetCombiBank(set.CmbBankShown);
            break;
        case BankMgrList::DrumKits:
            if (clips.DrumKitClipboard.HoldsData) PutSetDrumKit(set, row, clips.DrumKitClipboard.Items[0]);
            ShowSetDrumKits();
            break;
        case BankMgrList::UserGEs:
            if (links_.Manager->GEClip.HoldsData) PutSetUserGE(set, row, links_.Manager->GEClip.Record);
            ShowSetUserGEs();
            break;
        default: return;
    }
    QTableWidget* grid = ZOZGrid[popupList_];
    if (row < grid->rowCount()) grid->setCurrentCell(row, 1);
}

void Zod_Load::OpenRename(int list, int row) {
    HideRename();
    QTableWidget* grid = ZOZGrid[list];
    if (row < 0 || row >= grid->rowCount() || grid->currentRow() < 0 || !grid->isVisible()) return;
    if (list == BankMgrList::Categories && !IsCategoryNameRow(row)) return;
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    const QPoint topLeft = grid->viewport()->mapTo(this, cell.topLeft());
    RenText->setGeometry(QRect(topLeft, QSize(grid->columnWidth(1), std::max(cell.height(), RenText->sizeHint().height()))));
    const QTableWidgetItem* item = grid->item(row, 1);
    RenText->setText(item ? item->text().trimmed() : QString());
    renameList_ = list;
    renameRow_ = row;
    RenText->raise();
    RenText->show();
    RenText->setFocus();
    RenText->selectAll();
}

void Zod_Load::HideRename() {
    if (!RenText || !RenText->isVisible() || committing_) return;
    committing_ = true;
    commitRename();
    RenText->hide();
    renameList_ = -1;
    renameRow_ = -1;
    committing_ = false;
}

void Zod_Load::commitRename() {
    const int list = renameList_, row = renameRow_;
    if (list < 0 || row < 0) return;
    const QByteArray text = RenText->text().toLatin1();
    BankSet& set = Set();
    if (!RenameSetEntry(set, list, row, std::string(text.constData(), static_cast<std::size_t>(text.size()))))
        return;
    QTableWidget* grid = ZOZGrid[list];
    switch (list) {
        case BankMgrList::Programs:
            grid->item(row, 1)->setText(Latin1(RecordName(set.PrgData[set.PrgBankShown][row])));
            break;
        case BankMgrList::Combis:
            grid->item(row, 1)->setText(Latin1(RecordName(set.CmbData[set.CmbBankShown][row])));
            break;
        case BankMgrList::DrumKits: grid->item(row, 1)->setText(Latin1(PrintableText(RecordName(set.DrumKits[row])))); break;
        case BankMgrList::UserGEs: ShowSetUserGEs(); break;
        default:
            if (row <= 16) ShowSetProgramBank(set.PrgBankShown);
            else ShowSetCombiBank(set.CmbBankShown);
            ShowSetCategories();
            break;
    }
    if (row < grid->rowCount()) grid->setCurrentCell(row, 1);
}

// ---- Events ---------------------------------------------------------------------------------------

int Zod_Load::listOf(QObject* watched) const {
    for (int i = 0; i < 5; ++i)
        if (watched == ZOZFrame[i] || watched == ZOZGrid[i] || watched == ZOZGrid[i]->viewport()) return i;
    return -1;
}

bool Zod_Load::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RenText) {
        // Enter commits at once; Esc commits too (there is no leaving without it).
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                HideRename();
                return true;
            }
        }
        return false;
    }
    const int list = listOf(watched);
    if (list < 0) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // The lists take no typing: a character key is used up here.
            auto* e = static_cast<QKeyEvent*>(event);
            if (watched == ZOZGrid[list] && !e->text().isEmpty() && e->text().at(0).isPrint()) return true;
            return false;
        }
        case QEvent::MouseButtonPress: {
            if (watched != ZOZGrid[list]->viewport()) return false;
            HideRename();
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::RightButton) return false;
            const QModelIndex idx = ZOZGrid[list]->indexAt(e->position().toPoint());
            if (idx.isValid()) ZOZGrid[list]->setCurrentCell(idx.row(), 1);
            if (PreparePopup(list, ZOZGrid[list]->currentRow())) mnuPOP->popup(e->globalPosition().toPoint());
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            e->acceptProposedAction();
            DropFiles(list, e->mimeData());
            return true;
        }
        default: return false;
    }
}

void Zod_Load::Activate() {
    const int mode = links_.App ? links_.App->CurrentMode : ModeCombi;
    AutoP->setEnabled(mode == ModeProgram || mode == ModeProgramEdit);
}

void Zod_Load::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
    QWidget::changeEvent(event);
}

void Zod_Load::showEvent(QShowEvent* event) {
    Activate();
    QWidget::showEvent(event);
}

void Zod_Load::closeEvent(QCloseEvent* event) {
    HideRename();
    Timer1->stop();
    if (BankMgrLoaded()) {
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

// ---- Messages ------------------------------------------------------------------------------------

void Zod_Load::message(const std::string& text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
    else velmoray::ShowMessage(MessageText(text), this);
}

bool Zod_Load::confirm(const std::string& text) {
    if (links_.AskConfirm) return links_.AskConfirm(text);
    return velmoray::AskConfirm(MessageText(text), true, false, this) == ConfirmOK;
}

// ---- The category list for the property windows ----------------------------------------------

std::optional<std::string> Zod_Load::CategoryCell(int row) const {
    const QTableWidget* grid = ZOZGrid[BankMgrList::Categories];
    if (grid->isHidden()) return std::nullopt;
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 1)) return std::nullopt;
    const QByteArray text = grid->item(row, 1)->text().toLatin1();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

}  // namespace velmoray
