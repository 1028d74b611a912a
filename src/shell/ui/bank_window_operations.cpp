// The bank windows' operations on slots, the current sound and whole banks: the
// slot popup, the Edit menu's own commands, the rename box, the exchange of two
// slots by drag and drop, files dropped from the desktop and the exchange
// progress window. The rules live in transfer/bank_operations.h; this file is the
// window's side of them.

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "widgets/grid_routines.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"
#include "shell/ui/bank_window.h"

namespace velmoray {

namespace {
// What a drag of a bank slot carries besides the shared drag buffer.
constexpr const char* SlotMime = "application/x-velmoray-bank-slot";
}  // namespace

// ---- TRN_SMALL ----------------------------------------------------------------------------

TRN_SMALL::TRN_SMALL(QWidget* parent) : QDialog(parent) {
    setObjectName("TRN_SMALL");
    setWindowTitle("Transmiting....");
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here remain. The close button matters: it is how the user gives up waiting,
    // which closeEvent reports.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMinimumWidth(260);
    column->addWidget(ProgressBar1);
    // The dialog takes the size of its contents and cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Clearing finished_ arms closeEvent: from here on a close that does not come through
// FinishSmallTransmit counts as unconfirmed. The size is adjusted before the move because the
// centring uses width() and height().
void TRN_SMALL::Start(int value) {
    finished_ = false;
    ProgressBar1->setValue(value);
    setWindowModality(Qt::ApplicationModal);
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

// The regular end of the wait. finished_ is set before close(), because close() runs closeEvent at
// once and would otherwise emit Unconfirmed for an exchange that was answered. With the window
// hidden there is nothing to end, so an early or repeated call does nothing.
void TRN_SMALL::FinishSmallTransmit() {
    if (!isVisible()) return;
    finished_ = true;
    ProgressBar1->setValue(100);
    close();
}

void TRN_SMALL::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // Reached with finished_ still false only when the window is closed before the answer came.
    // Setting the flag before the signal keeps it to one Unconfirmed for each Start.
    if (!finished_) {
        finished_ = true;
        emit Unconfirmed();
    }
}

// ---- The window's own commands ------------------------------------------------------------

void BankWindow::tell(const std::string& text) {
    // A handler set from outside takes the text; the message box is the fallback when none is set.
    if (Actions.ShowMessage) Actions.ShowMessage(text);
    else velmoray::ShowMessage(MessageText(text), this);
}

void BankWindow::bindOwnCommands() {
    // What the window does with the working set and the senders alone.
    Actions.CopyCurrent = [this] {
        if (program()) CopyProgram(state_, Bytes{}, 0);
        else CopyCombi(state_, Bytes{}, 0);
    };
    // Both store the sound into the slot it came from: its row shows the new name.
    const auto showEditedSlot = [this] {
        // EditedSlot can come back empty; then no row belongs to the current sound and no name is
        // redrawn.
        if (const std::optional<SlotRef> slot = EditedSlot(state_, kind_))
            ShowSlotName(slot->Bank, slot->Slot, slotName(slot->Bank, slot->Slot));
    };
    // While the chosen slot's own sound has not come, both wait for it and
    // then act on it: they never store into the slot of the sound held before.
    const EditKind edited = program() ? EditKind::Program : EditKind::Combi;
    // A true result from WaitForHeldSound ends this call, and the callback later runs the whole
    // action again from the top. The callback holds a QPointer because the window may be destroyed
    // during the wait. Without a transmitter there is nothing to wait for and the paste goes
    // ahead.
    Actions.PasteCurrent = [this, showEditedSlot, edited] {
        MIDI_Transmit* tx = main_.links().Transmit;
        if (tx && tx->WaitForHeldSound(edited, "Paste", [self = QPointer(this)] {
                if (self) self->Actions.PasteCurrent();
            }))
            return;
        if (velmoray::PasteCurrent(state_, kind_)) showEditedSlot();
    };
    Actions.InitializeCurrent = [this, showEditedSlot, edited] {
        MIDI_Transmit* tx = main_.links().Transmit;
        // Unlike the paste, initializing passes the transmitter on by reference, so without one
        // the command does nothing.
        if (!tx) return;
        if (tx->WaitForHeldSound(edited, "Initialize", [self = QPointer(this)] {
                if (self) self->Actions.InitializeCurrent();
            }))
            return;
        velmoray::InitializeCurrent(state_, *tx, kind_);
        showEditedSlot();
    };
    Actions.InitializeBank = [this](int bank) { InitializeBankList(bank); };

    // The Edit menu's paste item follows the clipboard of the current bank.
    connect(EditMenu, &QMenu::aboutToShow, this, [this] {
        QAction* paste = Item(program() ? "&Paste Program" : "&Paste Combination");
        if (!paste) return;
        // State and caption are worked out each time the menu opens, because the clipboard can
        // change between two openings.
        paste->setEnabled(bool(Actions.PasteCurrent) && CurrentClipHasData(state_, kind_));
        paste->setText(Latin1(EditPasteCaption(state_, kind_)));
    });

    // The rename box.
    connect(CurSndT, &ClickLabel::clicked, this, &BankWindow::StartRename);
    // Enter in a QLineEdit emits returnPressed and then editingFinished, while losing the focus
    // emits only the latter. Both lead to CommitRename, whose renaming_ flag lets just the first
    // one through.
    connect(ReText, &QLineEdit::returnPressed, this, &BankWindow::CommitRename);
    connect(ReText, &QLineEdit::editingFinished, this, &BankWindow::CommitRename);

    // Has to come after the Actions above are assigned, so that an enabler that tests one of them
    // finds it set.
    for (auto& [item, enabled] : enablers_) item->setEnabled(enabled());

    SmallTransmit = new TRN_SMALL(this);
    connect(SmallTransmit, &TRN_SMALL::Unconfirmed, this, &BankWindow::exchangeUnconfirmed);
}

// The lists are made first, since PrGrid is indexed right after the range check. A bank outside 0
// to BankCount() - 1 changes nothing.
void BankWindow::InitializeBankList(int bank) {
    makeLists();
    if (bank < 0 || bank >= BankCount()) return;
    InitializeBank(state_, kind_, bank);
    QTableWidget* list = PrGrid[static_cast<size_t>(bank)];
    const bool visible = list->isVisible();
    // Hidden while the names are rewritten, so that the rows are not repainted one by one.
    list->hide();
    RefreshBankNames(bank);
    list->setVisible(visible);
}

// ---- The slot popup --------------------------------------------------------------------------

void BankWindow::buildSlotPopup() {
    // The handlers connected below read PopBank and PopSlot when an item is triggered, not when
    // the menu is built. OpenSlotPopup must therefore have set both before any item is used.
    PopMenu = new QMenu(program() ? "Pop" : "pop", this);
    PopMenu->setObjectName(program() ? "Pop" : "pop");
    PopCopy = PopMenu->addAction("&Copy");
    PopPaste = PopMenu->addAction(program() ? "&Paste" : "&Paste ");
    PopSave = PopMenu->addAction("&Save");
    PopLoad = PopMenu->addAction(program() ? "&Load Single Program" : "&Load");
    PopInsert = PopMenu->addAction(program() ? "&Insert Initial" : "&Insert INITIAL");
    PopProperty = PopMenu->addAction(program() ? "Pr&ogram Property" : "C&ombination Property");

    connect(PopCopy, &QAction::triggered, this, [this] { CopySlot(state_, kind_, PopBank, PopSlot); });
    connect(PopPaste, &QAction::triggered, this, [this] {
        if (MIDI_Transmit* tx = main_.links().Transmit) PasteSlot(state_, *tx, kind_, PopBank, PopSlot);
    });
    connect(PopSave, &QAction::triggered, this, [this] {
        // SlotRecord returns a pointer that may be null; a slot without a record is not saved.
        Bytes* record = SlotRecord(state_, kind_, PopBank, PopSlot);
        if (record && Actions.SaveRecord) Actions.SaveRecord(*record);
    });
    connect(PopLoad, &QAction::triggered, this, [this] {
        if (!Actions.LoadRecord) return;
        // The target is copied before LoadRecord runs, so the record goes to the slot the command
        // was given for even if PopBank and PopSlot change in the meantime.
        const int bank = PopBank, slot = PopSlot;
        Bytes record;
        // The first argument is true only for the MOSS bank of a program window; a combination
        // bank with the same index passes false. A false result leaves the slot as it was.
        if (!Actions.LoadRecord(program() && bank == MossBankIndex, record)) return;
        if (MIDI_Transmit* tx = main_.links().Transmit) WriteLoadedRecord(state_, *tx, kind_, bank, slot, record);
    });
    connect(PopInsert, &QAction::triggered, this, [this] {
        MIDI_Transmit* tx = main_.links().Transmit;
        // The row is redrawn only when InsertInitial reports that it did its work.
        if (!tx || !InsertInitial(state_, *tx, kind_, PopBank, PopSlot)) return;
        ShowSlotName(PopBank, PopSlot, slotName(PopBank, PopSlot));
    });
    connect(PopProperty, &QAction::triggered, this, [this] {
        if (program() && PopBank == MossBankIndex) return;  // no properties of MOSS programs
        if (Actions.ShowProperty) Actions.ShowProperty(PopBank, PopSlot);
    });
}

// Fixes the slot the popup acts on, then sets each item from what the slot allows and what the
// window can do now. With `show` false the items are prepared but the menu stays closed. An
// invalid slot returns before PopBank and PopSlot change.
void BankWindow::OpenSlotPopup(int bank, int slot, const QPoint& at, bool show) {
    if (bank < 0 || bank >= BankCount() || slot < 0 || slot >= SlotsPerBank) return;
    PopBank = bank;
    PopSlot = slot;
    const SlotPopupState s = SlotPopupFor(state_, kind_, bank, slot);
    // Paste and Insert write through the transmitter, so both are greyed without one, whatever the
    // slot allows.
    const bool sends = main_.links().Transmit != nullptr;
    PopCopy->setEnabled(s.Copy);
    // An empty caption means no new text: the item keeps the one it has. The paste caption below
    // is set without this test.
    if (!s.CopyCaption.empty()) PopCopy->setText(Latin1(s.CopyCaption));
    if (!s.SaveCaption.empty()) PopSave->setText(Latin1(s.SaveCaption));
    PopPaste->setEnabled(s.Paste && sends);
    PopPaste->setText(Latin1(s.PasteCaption));
    PopSave->setEnabled(s.Save && bool(Actions.SaveRecord));
    PopLoad->setEnabled(s.Load && bool(Actions.LoadRecord));
    PopInsert->setEnabled(s.Insert && sends);
    PopProperty->setEnabled(s.Property && bool(Actions.ShowProperty));
    if (show) PopMenu->popup(at);
}

// ---- Rename ------------------------------------------------------------------------------------

void BankWindow::StartRename() {
    renaming_ = true;
    // When the box itself already has the focus, the control remembered earlier is kept; otherwise
    // CommitRename would hand the focus back to the box it is about to hide.
    if (QApplication::focusWidget() != ReText) focusBeforeRename_ = QApplication::focusWidget();
    ShowRenameBoxOverPanel(CurSndT, ReText);
}

void BankWindow::CommitRename() {
    if (!renaming_) return;
    // Cleared before the rest, because moving the focus and hiding the box below can emit
    // editingFinished and enter this method again; that second call must stop at the test above.
    renaming_ = false;
    const std::string name = RenameCurrent(state_, kind_, FromLatin1(ReText->text()));
    // The displayed name is read back from the working set after the rename, so it shows what was
    // stored rather than what was typed.
    const Bytes& current = program() ? state_.WorkingSet.CurProgram : state_.WorkingSet.CurCombi;
    ShowCurrentName(program() ? ProgramName(current) : CombiName(current));
    if (Actions.RenameEditRecord) Actions.RenameEditRecord(name);
    // Left by Enter, the box gives the focus back to the control that had it, so
    // that hiding the box moves it to no bank list (which would pick a slot).
    if (ReText->hasFocus() && focusBeforeRename_ && focusBeforeRename_->isVisible())
        focusBeforeRename_->setFocus(Qt::OtherFocusReason);
    focusBeforeRename_ = nullptr;
    ReText->hide();
}

// ---- Exchange by drag and drop -------------------------------------------------------------------

int BankWindow::listOf(QObject* viewport) const {
    // Mouse and drop events of a table arrive at its viewport, so that is what is compared, not
    // the table. The result is -1 for any other object.
    for (int b = 0; b < BankCount(); ++b)
        if (PrGrid[static_cast<size_t>(b)]->viewport() == viewport) return b;
    return -1;
}

// CanDrag has to pass first: the record pointer is dereferenced below without a test of its own.
// On success the drag fields and the shared buffer are filled together, and endDrag resets them
// together.
bool BankWindow::StartSlotDrag(int bank, int slot) {
    if (!CanDrag(state_, kind_, bank, slot)) return false;
    DragSlot = slot;
    DragBank = bank;
    DragOn = true;
    DragBuffer() = std::vector<Bytes>{*SlotRecord(state_, kind_, bank, slot)};
    return true;
}

// With slot 5 of bank 0 dragged, row 9 of bank 0 gives target 9, row 9 of bank 2 still gives 5,
// and the space below the last row (row -1) gives 5 as well.
void BankWindow::DragOverList(int bank, int row) {
    if (!DragOn) return;
    // Within its own list the drag extends the selection to the row under the mouse;
    // over another list it keeps the dragged slot's number.
    const int target = bank == DragBank && row >= 0 ? row : DragSlot;
    main_.SetStatB(ExchangeText(kind_, DragBank, DragSlot, bank, target));
}

void BankWindow::DropOnList(int bank, int row) {
    const KeptChangeScope kept(state_);
    bool exchanged = false;
    if (DragOn) {
        // The same rule as in DragOverList, so the drop acts on the slot the status line
        // announced.
        DropSlot = bank == DragBank && row >= 0 ? row : DragSlot;
        DropBank = bank;
        const bool option = DragDropEnabled();
        MIDI_Transmit* tx = main_.links().Transmit;
        if (tx && rx_ && DropExchanges(kind_, DragOn, option, DragBank, DragSlot, DropBank, DropSlot)) {
            // The drag's text goes before the exchange runs: what the exchange
            // tells on the status line (a write not sent) stays there.
            main_.SetStatB("");
            exchanged = true;
            // Qt keeps override cursors on a stack, so each one set needs its
            // restoreOverrideCursor. Do not add a return between here and that call.
            QApplication::setOverrideCursor(Qt::SizeHorCursor);
            // The exchange ends when the instrument answered its writes, or did not.
            const QPointer<BankWindow> self(this);
            // The hooks can outlive this call, since an exchange may go on waiting for the
            // instrument. They hold a QPointer, so they do nothing once the window is gone.
            ExchangeHooks hooks;
            hooks.Finished = [self] {
                if (self) self->FinishSmallTransmit();
            };
            hooks.Tell = [self](const std::string& text) {
                if (self) self->tell(text);
            };
            const ExchangeOutcome outcome =
                ExchangeSlots(state_, *rx_, *tx, kind_, DragBank, DragSlot, DropBank, DropSlot, std::move(hooks));
            // Only a waiting exchange opens the progress window, at half. The Finished hook later
            // takes it to 100 and closes it; closing it by hand leads to exchangeUnconfirmed
            // instead.
            if (outcome == ExchangeOutcome::Waiting) SmallTransmit->Start(50);
            if (outcome != ExchangeOutcome::Nothing) {
                QTableWidget* list = PrGrid[static_cast<size_t>(DropBank)];
                // The selection moves to the drop slot with the list's signals blocked, so the
                // move is not taken for the user picking that slot.
                const QSignalBlocker quiet(list);
                list->setCurrentCell(DropSlot, 0);
            }
            QApplication::restoreOverrideCursor();
        }
    }
    // Comes last because endDrag zeroes the slot numbers used above. After an exchange the status
    // line is kept, as it may hold the exchange's own message.
    endDrag(!exchanged);
}

// Also the sign that a drop was handled: DragOn is false afterwards, so the mouse code that
// started the drag does not end it a second time.
void BankWindow::endDrag(bool clearStatus) {
    DragSlot = DragBank = DropSlot = DropBank = 0;
    DragOn = false;
    if (clearStatus) main_.SetStatB("");
    DragBuffer().clear();
}

void BankWindow::FinishSmallTransmit() {
    if (SmallTransmit) SmallTransmit->FinishSmallTransmit();
}

// Runs when the progress window is closed before the answer. The parked exchange is dropped, and
// its text is shown unless it is empty.
void BankWindow::exchangeUnconfirmed() {
    if (!rx_) return;
    const std::string told = DropParkedExchange(state_, *rx_, kind_);
    if (!told.empty()) tell(told);
}

// ---- Files from the desktop ---------------------------------------------------------------------

void BankWindow::DropFilesOnList(int bank, const QList<QUrl>& urls) {
    // Only the first dropped item counts; the others are ignored, and so is a first item that is
    // not a local file.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QString path = urls.first().toLocalFile();
    std::string message;
    switch (DropFileOnBank(state_.WorkingSet, kind_, bank, path.toStdString(), message)) {
        case FileDropOutcome::Loaded: {
            QTableWidget* list = PrGrid[static_cast<size_t>(bank)];
            const bool visible = list->isVisible();
            list->hide();
            RefreshBankNames(bank);
            list->setVisible(visible);
            break;
        }
        case FileDropOutcome::DataFile:
            if (main_.links().Actions.OpenDroppedDataFile) main_.links().Actions.OpenDroppedDataFile(path, 29);
            break;
        case FileDropOutcome::Ignored:
            break;  // a drop that cannot be taken ends quietly
    }
}

// ---- Events of the bank lists -----------------------------------------------------------------

bool BankWindow::slotEvent(QObject* watched, QEvent* event) {
    // Returning true consumes the event, false lets the table handle it as usual. Objects that are
    // not the viewport of a bank list are passed on.
    const int bank = listOf(watched);
    if (bank < 0) return false;
    QTableWidget* list = PrGrid[static_cast<size_t>(bank)];
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                pressAt_ = mouse->position().toPoint();
                pressBank_ = bank;
            }
            // The table must still see the press: it makes the pressed row current, and the drag
            // below starts from currentRow().
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton) || pressBank_ != bank || DragOn) return false;
            // A small tremble during a click is no drag; the mouse has to travel Qt's start
            // distance, counted as horizontal plus vertical pixels.
            if ((mouse->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
                return false;
            const int row = list->currentRow();
            // One press gives at most one attempt at a drag, even when the slot turns out not to
            // be draggable.
            pressBank_ = -1;
            if (row < 0 || !StartSlotDrag(bank, row)) return false;
            auto* drag = new QDrag(list);
            auto* mime = new QMimeData;
            mime->setData(SlotMime, QByteArray::fromStdString(SlotLabel(kind_, bank, row)));
            drag->setMimeData(mime);
            // Qt disposes of a QDrag itself after exec, but an ExecDrag handler may leave it
            // alive. The guard becomes null once the object is deleted, so it is released here
            // only if it still exists.
            const QPointer<QDrag> guard(drag);
            if (ExecDrag) ExecDrag(drag);
            else drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
            if (guard) guard->deleteLater();
            // Ended over another window (a library takes the buffer) or nowhere.
            if (DragOn) endDrag();
            return true;
        }
        case QEvent::MouseButtonRelease:
            pressBank_ = -1;
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* e = static_cast<QDragMoveEvent*>(event);
            const QMimeData* mime = e->mimeData();
            if (mime && mime->hasUrls()) {
                e->acceptProposedAction();
            } else if (DragOn) {
                DragOverList(bank, list->rowAt(static_cast<int>(e->position().y())));
                e->acceptProposedAction();
            } else {
                // Neither files nor a slot dragged from this window: the list refuses it.
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QMimeData* mime = e->mimeData();
            if (mime && mime->hasUrls()) DropFilesOnList(bank, mime->urls());
            else if (DragOn) DropOnList(bank, list->rowAt(static_cast<int>(e->position().y())));
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace velmoray
