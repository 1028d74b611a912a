// The Bank Manager's menus: building them, preparing them as they open, and
// what their entries do with the parts of the set (load, save, send).
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "bankmanager/ui/zod_load.h"
#include "core/app_state.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "shell/file_commands.h"
#include "widgets/file_dialog.h"
#include "transfer/bulk_jobs.h"

namespace velmoray {

namespace {

// Builds six drop-down menus and the copy and paste popup, brings the six up to date whenever they
// open, and carries out what their entries do with the bank set. A load entry fills the shown part
// of the set and redraws its list, and a save entry hands the set to the file commands. A send
// entry moves the part into the working set first and transmits it only after a confirmation. The
// entries read Set() and its shown bank when they are chosen, not when they are built. buildMenus
// connects the mnpFile buttons, so these must exist before it runs.
QString MenuBankLetter(int b) { return QString(QChar('A' + b)); }

}  // namespace

void Zod_Load::buildMenus() {
    // File.
    mnuFile = new QMenu(this);
    mnuFile->setObjectName("mnuFile");
    mnuNew = mnuFile->addAction("&New", this, [this] {
        // Emptying waits for the answer: on Cancel, or when the save is not made, AskSaveSet
        // returns false and the set stays as it was.
        if (AskSaveSet(BankMgrSet())) New();
    });
    mnuLoadAll = mnuFile->addAction("Load &All User Banks Data", this, [this] {
        if (!AskSaveSet(BankMgrSet())) return;
        TakeAllFromEditor(Set(), links_.App->WorkingSet);
        BnComClick(0);
    });
    mnuFile->addSeparator();
    // Qt draws the text after the tab in the shortcut column only; it binds no key by itself.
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
    // The ten history entries are created once, empty and hidden. PrepareFileMenu fills them, and
    // entry i must stay tied to item i of the recent files, because i is what ChooseRecentFile
    // gets.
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
    // i is captured by value as the source bank, while the destination is the bank shown at the
    // moment of the click. With bank C shown, "Program Bank B" copies working bank 1 into bank 2
    // of the set.
    for (int i = 0; i < PrgBankCount; ++i)
        mnuPBItem[i] = mnuPB->addAction("Program Bank &" + MenuBankLetter(i), this, [this, i] {
            CopySetProgramBank(links_.App->WorkingSet, Set(), i, Set().PrgBankShown);
            ShowSetProgramBank(Set().PrgBankShown);
        });
    // The Moss bank has file kinds of its own, so the kind is picked at the click from the bank
    // then shown; the save entry below does the same.
    mnuPBFile = mnuPB->addAction("&From File", this, [this] {
        loadPart(BankMgrList::Programs,
                 Set().PrgBankShown == MossBankIndex ? FileKind::LoadMossBank : FileKind::LoadProgramBank);
    });
    mnuSaveP = mnuPrg->addAction("&Save Program Bank A As", this, [this] {
        savePart(Set().PrgBankShown == MossBankIndex ? FileKind::SaveMossBank : FileKind::SaveProgramBank,
                 Set().PrgBankShown);
    });
    mnuSendP = mnuPrg->addMenu("Send To");
    // Here i is the target in the working set and the shown bank is the source, the reverse of
    // "&Load Bank".
    for (int i = 0; i < PrgBankCount; ++i)
        mnuSendPItem[i] = mnuSendP->addAction("Program Bank &" + MenuBankLetter(i), this, [this, i] {
            SendSetPart(FileKind::SaveProgramBank, Set().PrgBankShown, i);
        });
    mnuRemoveP = mnuPrg->addAction("&Remove Program Bank A", this, [this] {
        // Removing only lowers the present flag; the records are not cleared here. With the flag
        // down, PreparePrgMenu disables save, send and remove, and SendAllSetParts passes the bank
        // over.
        Set().PrgBankPresent[Set().PrgBankShown] = false;
        ShowSetProgramBank(Set().PrgBankShown);
    });
    connect(mnuPrg, &QMenu::aboutToShow, this, [this] { PreparePrgMenu(); });

    // Combinations.
    mnuCMB = new QMenu(this);
    mnuCMB->setObjectName("mnuCMB");
    mnuCB = mnuCMB->addMenu("&Load Bank");
    for (int i = 0; i < CmbBankCount; ++i)
        mnuCBItem[i] = mnuCB->addAction("Combi Bank &" + MenuBankLetter(i), this, [this, i] {
            CopySetCombiBank(links_.App->WorkingSet, Set(), i, Set().CmbBankShown);
            ShowSetCombiBank(Set().CmbBankShown);
        });
    mnuCBFile = mnuCB->addAction("&From File", this, [this] { loadPart(BankMgrList::Combis, FileKind::LoadCombiBank); });
    mnuSaveC = mnuCMB->addAction("&Save Combination Bank A As", this,
                                 [this] { savePart(FileKind::SaveCombiBank, Set().CmbBankShown); });
    mnuSendC = mnuCMB->addMenu("Send To");
    for (int i = 0; i < CmbBankCount; ++i)
        mnuSendCItem[i] = mnuSendC->addAction("Combi Bank &" + MenuBankLetter(i), this, [this, i] {
            SendSetPart(FileKind::SaveCombiBank, Set().CmbBankShown, i);
        });
    mnuRemoveC = mnuCMB->addAction("&Remove Combination Bank A", this, [this] {
        // As with programs, only the flag changes, and the redraw follows it so that the list is
        // built from the new state.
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
        // The flag is raised beside the copy and before the redraw: PrepareArpMenu offers save,
        // send and remove only while it is set.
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
    // The category names are the part of the global that this window lists, so every change of the
    // global here ends by redrawing that list.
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

    // The order must match mnpFile, since index i pairs a button with its menu. The array is
    // local, so the lambda captures it by copy; a reference would dangle once buildMenus returns.
    QMenu* menus[6] = {mnuFile, mnuPrg, mnuCMB, mnuDRM, mnuARP, mnuGLB};
    for (int i = 0; i < 6; ++i)
        connect(mnpFile[i], &QPushButton::clicked, this, [this, i, menus] {
            // A rename still open is committed before the menu appears, so the chosen entry works
            // on the new name.
            HideRename();
            popupBelow(menus[i], mnpFile[i]);
        });
}

void Zod_Load::popupBelow(QMenu* menu, QPushButton* button) {
    // popup() takes screen coordinates and returns at once, without waiting for a choice. It emits
    // aboutToShow on the way, which is how the Prepare methods run before the menu is seen.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- Menus ---------------------------------------------------------------------------------

void Zod_Load::PrepareFileMenu() {
    mnuSaveAs->setEnabled(true);
    mnuSendAll->setEnabled(true);
    mnuProperty->setEnabled(contentsAvailable());
    mnuSendAll->setEnabled(links_.Bulk != nullptr);
    const std::vector<std::string> none;
    // The local empty vector gives the reference something to bind to when no recent list is
    // linked; every history entry is then hidden.
    const std::vector<std::string>& list = links_.RecentFiles ? *links_.RecentFiles : none;
    // Items past the tenth are left out and unused entries are hidden again, as the list may have
    // changed since the last opening. With three files, entries 0 to 2 show and 3 to 9 do not.
    for (int i = 0; i < 10; ++i) {
        if (i < static_cast<int>(list.size())) {
            // A single ampersand in a Qt menu caption marks the access key, so it is doubled:
            // "R&B" is set as "R&&B" and reads "R&B" on screen.
            MNUHistory[i]->setText(QString::fromStdString(RecentFileCaption(list[i])).replace('&', "&&"));
            // The unaltered path is kept as the entry's data, because the caption is formatted and
            // has its ampersands doubled.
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
        // True when both banks are the Moss bank or neither is. With the Moss bank shown only the
        // Moss entry stays enabled; with any other bank shown every entry but that one does.
        const bool fits = (b == MossBankIndex) == (i == MossBankIndex);
        mnuPBItem[i]->setEnabled(fits);
        mnuSendPItem[i]->setEnabled(fits);
    }
    // The frame title names the shown bank and replaces the "Bank A" wording given when the menu
    // was built, so the captions are only as current as that title.
    const QString caption = ZOZFrame[0]->title();
    // The range is tested before the index is used; a shown bank outside it counts as absent and
    // disables save, send and remove.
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
    // Combination banks have no counterpart to the Moss bank, so no load or send target is ruled
    // out and only presence decides.
    const bool present = b >= 0 && b < CmbBankCount && set.CmbBankPresent[b];
    mnuSaveC->setText("&Save " + caption + " As");
    mnuRemoveC->setText("&Remove " + caption);
    mnuSaveC->setEnabled(present);
    mnuSendC->setEnabled(present);
    mnuRemoveC->setEnabled(present);
}

void Zod_Load::PrepareDrmMenu() {
    // The load entries are left enabled when the kits are absent, since loading is the way to get
    // them back. The user GE and global menus follow the same rule.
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
    // Made afresh for each load. The callbacks capture this window and must not outlive it;
    // WorkingLastKit is a copy of the value at this moment, while Working points at the live
    // working set.
    BankMgrLoadLinks links;
    links.Files.ShowMessage = [this](const std::string& text) { message(text); };
    links.Files.OpenDialog = [this](int kind, std::string& name) {
        // Without a linked dialog this gives false, the same answer as a dialog that reports no
        // file.
        return links_.Dialog && links_.Dialog->ShowFileDialog(kind, name, "open");
    };
    if (links_.App) {
        links.Files.WorkingLastKit = links_.App->WorkingSet.LastKit;
        links.Working = &links_.App->WorkingSet;
    }
    // With no recent list the callback stays unset, so whoever receives these links has to test it
    // before calling.
    if (links_.RecentFiles)
        links.AddRecentFile = [this](const std::string& path) {
            AddRecentFile(*links_.RecentFiles, links_.RecentFilesFile, path,
                          [this](const std::string& text) { message(text); }, links_.Write);
        };
    return links;
}

void Zod_Load::loadPart(int list, int kind) {
    HideRename();
    // The list decides which remembered file name and bank go into the question, while kind
    // decides what is read. Kits, user GEs and the global have no bank choice and keep bank 0.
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
    // A load that was not made returns before any list is redrawn.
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
    // Committing the open rename first puts the name just typed into the saved file.
    HideRename();
    if (!links_.Files) return;
    std::string name;
    // Only a successful save of the whole set makes its present contents the reference for unsaved
    // work. Saving a single bank leaves the rest of the set in no file, so the set still counts as
    // changed.
    if (links_.Files->SaveToFile(Set(), index, kind, name) && kind == FileKind::SaveAllData && links_.Manager)
        links_.Manager->KeepSet(BankMgrSet());
}

void Zod_Load::DropFiles(int list, const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty()) return;
    // Only the first of several dropped files is taken, and a URL that is not a local file is
    // ignored.
    const QUrl url = mime->urls().front();
    if (!url.isLocalFile()) return;
    // This has to precede the question: a rename still open is then already in the set when it is
    // checked for changes.
    HideRename();
    // A dropped file replaces the set or one of its parts.
    if (!AskSaveSet(BankMgrSet())) return;
    switch (LoadFileIntoShownPart(Set(), list, PathText(url.toLocalFile()), loadLinks())) {
        case DropLoad::WholeSet:
            // The set now equals the file, so it is kept as the new unchanged state. A part load
            // below does not do this, because the other parts may still hold unsaved work.
            if (links_.Manager) links_.Manager->KeepSet(BankMgrSet());
            BnComClick(0);
            break;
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
    // The move into the working set comes first, and if it fails nothing is refreshed, asked or
    // transmitted.
    if (!links_.App || !MoveSetPartToWorking(*links_.App, Set(), kind, bank, target, moveLinks())) return;
    if (kind == FileKind::SaveProgramBank && links_.RefreshProgramBankNames) links_.RefreshProgramBankNames(target);
    if (kind == FileKind::SaveCombiBank && links_.RefreshCombiBankNames) links_.RefreshCombiBankNames(target);
    // A part moved while everything is transferred is never sent on its own.
    if (sendingAll_) return;
    // Declining here stops only the transmission; the part has already been moved into the working
    // set and stays there.
    if (!confirm(SendPartQuestion(kind))) return;
    switch (kind) {
        case FileKind::SaveProgramBank: if (links_.Bulk) links_.Bulk->Transmit(114, target); break;
        case FileKind::SaveCombiBank: if (links_.Bulk) links_.Bulk->Transmit(115, target); break;
        case FileKind::SaveGlobal:
            // The dump is taken from the working set, not from the bank set, so it sends what the
            // move above left there.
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
    // Must be raised before the first part is moved; otherwise SendSetPart would ask and transmit
    // for each one.
    sendingAll_ = true;
    const BankSet& set = Set();
    // Each present bank goes to the same position in the working set, and absent banks leave
    // theirs alone. With only banks A and C present, the moves are 0 to 0 and 2 to 2.
    for (int b = 0; b < PrgBankCount; ++b)
        if (set.PrgBankPresent[b]) SendSetPart(FileKind::SaveProgramBank, b, b);
    for (int b = 0; b < CmbBankCount; ++b)
        if (set.CmbBankPresent[b]) SendSetPart(FileKind::SaveCombiBank, b, b);
    if (set.KitsPresent) SendSetPart(FileKind::SaveDrumKitBank, 0, 0);
    if (set.UserGEPresent) SendSetPart(FileKind::SaveUserGEBank, 0, 0);
    if (set.GlobalPresent) SendSetPart(FileKind::SaveGlobal, 0, 0);
    sendingAll_ = false;
    // Qt stacks override cursors, so each set needs its restore. It is done before the question,
    // which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (confirm(DumpAllQuestion()) && links_.Bulk) links_.Bulk->Transmit(35);
}

}  // namespace velmoray
