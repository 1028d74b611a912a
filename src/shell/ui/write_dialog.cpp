#include "shell/ui/write_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "combination/combi_record.h"
#include "combination/combi_state.h"
#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "program/program_pack.h"
#include "shell/ui/bank_window.h"
#include "widgets/controls.h"
#include "widgets/settings.h"
#include "widgets/shortcuts.h"
#include "midi/sysex_messages.h"

namespace velmoray {

namespace {

constexpr int BankCount = 6;  // A..F, for programs and combinations alike
constexpr int MossBank = 5;

// The name box's text as a 16-byte name: cut, or filled with blanks.
Bytes SixteenBytes(const QString& text) {
    std::string name = FromLatin1(text).substr(0, 16);
    name.resize(16, ' ');
    return Bytes::fromText(name);
}

// What the name box shows of a 16-byte name: the name without the blanks that
// fill it up, so the box has room to type in.
QString BoxText(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == QChar(' ')) --end;
    return name.left(end);
}

}  // namespace

std::string WriteWaitingText(const std::string& target) {
    return "Waiting for the instrument's program to write it to " + target + "...";
}

std::string WriteWaitsForSoundText(const std::string& chosen, const std::string& target) {
    return "Waiting for the sound of " + chosen + " to write it to " + target + "...";
}

std::string WriteDroppedText(const std::string& target) {
    return "Not written to " + target + ": another program was chosen before the instrument's program came.";
}

std::string WriteCancelledText(const std::string& target) {
    return "Not written to " + target + ": the Write window was closed before the instrument's program came.";
}

std::string WrittenText(const std::string& target) { return "Written to " + target + "."; }

std::string WriteNotSentText(const std::string& target, const std::string& why) {
    return "Not written to " + target + ": it was not sent (" + why + "). Only the editor's bank holds it in " +
           target + ".";
}

std::string WriteRefusedText(const std::string& target) {
    return "Not written to " + target + ": the instrument refused it. Only the editor's bank holds it in " + target +
           ".";
}

std::string WriteUnconfirmedText(const std::string& target) {
    return "The instrument did not confirm the write to " + target + ": it may not hold it there. The editor's bank "
           "holds it in " + target + ".";
}

std::string WriteRequestNotSentText(const std::string& target, const std::string& why) {
    return "Not written to " + target + ": the request for the instrument's program was not sent (" + why +
           "). Nothing was written.";
}

std::string WriteNoProgramText(const std::string& target) {
    return "Not written to " + target + ": the instrument did not send its program. Nothing was written.";
}

std::string WriteProgramCannotComeText(const std::string& target) {
    return "Not written to " + target +
           ": the instrument's program cannot come (the MIDI input from it is not open). Nothing was written.";
}

WRITE_Edit::WRITE_Edit(AppState& state, ProgramContext program, CombiState& combi, WriteLinks links, QWidget* parent)
    : QDialog(parent), state_(state), program_(program), combi_(combi), links_(links) {
    setObjectName("WRITE_Edit");
    setWindowTitle("Write");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The dialog reads its keys itself: Enter writes, Esc closes, other key
    // presses do nothing (the name box still takes typing).
    setProperty("noPianoKeys", true);

    auto* select = new QLabel("Select New Location:", this);
    auto* banks = new QHBoxLayout;
    banks->setSpacing(2);  // 30 twips
    for (int b = 0; b < BankCount; ++b) {
        auto* button = new QPushButton(QString(QChar('A' + b)), this);
        button->setObjectName(QString("SSbnk_%1").arg(b));
        button->setProperty("Tag", QString::number(b));
        button->setFixedWidth(32);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, b] { ChooseBank(b); });
        banks->addWidget(button);
        SSbnk.push_back(button);
    }
    banks->addStretch();

    Combo1 = new QListWidget(this);
    Combo1->setObjectName("Combo1");
    Combo1->setMinimumSize(260, 220);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    scnam = new QLineEdit(this);
    scnam->setObjectName("scnam");
    scnam->setMaxLength(16);
    scnam->setToolTip("Rename");
    WriteType = new QCheckBox("Use WRITE command", this);
    WriteType->setObjectName("WriteType");
    WriteType->setChecked(true);
    UCSChek = new QCheckBox("Update Cubase Script", this);
    UCSChek->setObjectName("UCSChek");
    UCSChek->setToolTip("Automatic Script update - To set path use PatchView");
    // Room for three lines from the start (the longest line it tells wraps to
    // three at the list's width): the dialog keeps its size when the wait shows.
    WaitLabel = new QLabel(this);
    WaitLabel->setObjectName("WaitLabel");
    WaitLabel->setWordWrap(true);
    WaitLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WaitLabel->setMinimumHeight(3 * WaitLabel->fontMetrics().lineSpacing());
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("Cancel");
    CancelButton->setAutoDefault(false);
    WriteButton = new QPushButton("&Write", this);
    WriteButton->setObjectName("Write");
    WriteButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addWidget(WriteButton);
    auto* all = new QVBoxLayout(this);
    all->addWidget(select);
    all->addLayout(banks);
    all->addWidget(Combo1);
    all->addWidget(Label2);
    all->addWidget(scnam);
    all->addWidget(WriteType);
    all->addWidget(UCSChek);
    all->addWidget(WaitLabel);
    all->addLayout(buttons);

    // The line chosen in the list, by a click or by the keys, is the one shown
    // and the one written.
    connect(Combo1, &QListWidget::itemSelectionChanged, this, &WRITE_Edit::showChosen);
    connect(UCSChek, &QCheckBox::clicked, this, [this](bool on) {
        if (links_.Config) links_.Config->UpdateCubaseScript = on ? 1 : 0;
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(WriteButton, &QPushButton::clicked, this, &WRITE_Edit::Write);
    // However the dialog closes (Cancel, Esc, the window's close), a write
    // still waiting for the instrument's program is given up.
    connect(scnam, &QLineEdit::textEdited, this, [this] { nameTyped_ = true; });
    connect(this, &QDialog::finished, this, [this] {
        dropWaitingCommand();
        if (const std::optional<WaitingWrite> dropped = state_.Edit.DropWaitingWrite()) {
            // Its request is given up: nothing answers it any more.
            if (dropped->Request != 0) state_.Questions.Close(dropped->Request);
            showWait(WriteCancelledText(SlotText(dropped->To)), StatusHold::Stays);
        }
        WaitLabel->clear();
    });
    state_.Edit.WaitDropped = [this](const WaitingWrite& dropped) {
        showWait(WriteDroppedText(SlotText(dropped.To)), StatusHold::Stays);
    };
    if (links_.Transmit)
        links_.Transmit->HeldSoundShown = [this](EditKind) {
            if (isVisible()) FollowHeldSound();
        };
    showChosen();
}

WRITE_Edit::~WRITE_Edit() {
    state_.Edit.WaitDropped = nullptr;
    if (links_.Transmit) {
        links_.Transmit->HeldSoundShown = nullptr;
        links_.Transmit->DropWaitingCommand(waitingCommand_);
    }
}

void WRITE_Edit::dropWaitingCommand() {
    if (waitingCommand_ == 0 || !links_.Transmit) return;
    links_.Transmit->DropWaitingCommand(waitingCommand_);
    waitingCommand_ = 0;
}

void WRITE_Edit::FollowHeldSound() {
    if (nameTyped_) return;
    const bool programs = programModes();
    if (!programs && !combiModes()) return;
    const EditKind kind = programs ? EditKind::Program : EditKind::Combi;
    const bool moss = programs && (state_.CurPrgBank == MossBank || state_.IsMossProgram);
    const QString write = moss ? "Write MOSS " : "Write ";
    if (const std::optional<SlotRef> chosen = state_.Edit.NotCome(kind)) {
        scnam->clear();
        setWindowTitle(write + Latin1(SlotText(*chosen)) + " " + NotReceivedText);
        return;
    }
    const QString name = Latin1(programs ? program_.Prg.PrgRec.Name.text() : combi_.CmbRec.Name.text());
    scnam->setText(BoxText(name));
    setWindowTitle(write + name);
}

void WRITE_Edit::showWait(const std::string& text, StatusHold hold) {
    WaitLabel->setText(Latin1(text));
    // A text that needs more lines than the room kept (a wider font) makes the
    // room and the dialog grow, instead of running over the list above it: a
    // window's layout does not count the height a wrapped line needs.
    const int needed = WaitLabel->heightForWidth(WaitLabel->width());
    if (needed > WaitLabel->minimumHeight()) WaitLabel->setMinimumHeight(needed);
    if (links_.StatusLine) links_.StatusLine->TellStatus(StatusField::A, hold, text);
}

bool WRITE_Edit::programModes() const {
    return state_.CurrentMode == ModeProgram || state_.CurrentMode == ModeProgramEdit;
}

bool WRITE_Edit::combiModes() const {
    return state_.CurrentMode == ModeCombi || state_.CurrentMode == ModeCombiEdit;
}

void WRITE_Edit::Activate() {
    nameTyped_ = false;
    if (links_.Config) UCSChek->setChecked(links_.Config->UpdateCubaseScript == 1);
    if (programModes()) {
        const QString name = Latin1(program_.Prg.PrgRec.Name.text());
        scnam->setText(BoxText(name));
        const bool moss = state_.CurPrgBank == MossBank || state_.IsMossProgram;
        for (int b = 0; b < BankCount; ++b) SSbnk[static_cast<size_t>(b)]->setVisible(moss ? b == MossBank : b != MossBank);
        setWindowTitle((moss ? "Write MOSS " : "Write ") + name);
        // Ticked at every opening: a write waits for the instrument's own
        // program unless the user unticks it this time.
        WriteType->setChecked(true);
        WriteType->setEnabled(!moss);
        ChooseBank(moss ? MossBank : (state_.CurPrgBank >= 0 && state_.CurPrgBank < MossBank ? state_.CurPrgBank : 0));
    } else if (combiModes()) {
        const QString name = Latin1(combi_.CmbRec.Name.text());
        scnam->setText(BoxText(name));
        for (QPushButton* b : SSbnk) b->setVisible(true);
        setWindowTitle("Write " + name);
        // A combination goes out as the slot write of its whole record at once.
        WriteType->setChecked(false);
        WriteType->setEnabled(false);
        ChooseBank(state_.CurCmbBank >= 0 && state_.CurCmbBank < BankCount ? state_.CurCmbBank : 0);
    } else {
        close();
        return;
    }
    FollowHeldSound();
}

void WRITE_Edit::ChooseBank(int bank) {
    if (bank < 0 || bank >= BankCount) return;
    chosenBank_ = bank;
    for (int b = 0; b < BankCount; ++b)
        SSbnk[static_cast<size_t>(b)]->setStyleSheet(b == bank ? "color: red; font-weight: bold;" : "");
    Combo1->hide();
    Combo1->clear();
    const bool combi = combiModes();
    const std::vector<Bytes>& bank_slots = combi ? state_.WorkingSet.CmbData[static_cast<size_t>(bank)]
                                            : state_.WorkingSet.PrgData[static_cast<size_t>(bank)];
    for (int slot = 0; slot < SlotsPerBank && slot < static_cast<int>(bank_slots.size()); ++slot) {
        const Bytes& record = bank_slots[static_cast<size_t>(slot)];
        const std::string name = combi ? CombiName(record) : ProgramName(record);
        Combo1->addItem(QString("%1%2 ").arg(QChar('A' + bank)).arg(slot, 3, 10, QChar('0')) + Latin1(name));
    }
    Combo1->show();
    showChosen();  // a fresh list has no line chosen
}

QListWidgetItem* WRITE_Edit::chosenLine() const {
    const QList<QListWidgetItem*> chosen = Combo1->selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.first();
}

void WRITE_Edit::showChosen() {
    const QListWidgetItem* line = chosenLine();
    Label2->setText(line ? "  >>> " + line->text() : QString());
    WriteButton->setEnabled(line != nullptr);
}

void WRITE_Edit::Write() {
    QListWidgetItem* line = chosenLine();
    if (!line) {
        if (state_.OffLineEditing) tell(WriteNoLocationText);
        return;
    }
    const SlotRef target{chosenBank_, Combo1->row(line)};
    // While the chosen slot's own sound has not come, the write waits for it
    // and then writes it: never the sound of the slot held before.
    dropWaitingCommand();
    const EditKind kind = programModes() ? EditKind::Program : EditKind::Combi;
    if (const std::optional<SlotRef> chosen = state_.Edit.NotCome(kind); chosen && links_.Transmit) {
        const QPointer<WRITE_Edit> self(this);
        waitingCommand_ = links_.Transmit->WaitForHeldSound(kind, "Write to " + SlotText(target), [self, target] {
            if (!self) return;
            self->waitingCommand_ = 0;
            self->writeTo(target);
        });
        if (waitingCommand_ != 0) {
            showWait(WriteWaitsForSoundText(SlotText(*chosen), SlotText(target)), StatusHold::Stays);
            return;
        }
    }
    writeTo(target);
}

void WRITE_Edit::writeTo(SlotRef target) {
    // Off-line the instrument sends no program to write on: the write runs now.
    const bool waits = programModes() && WriteType->isChecked() && !state_.OffLineEditing && links_.Transmit;
    // A write still waiting gives its place to this one: its request is given up.
    const std::uint64_t wait = ++waits_;
    if (const std::optional<WaitingWrite> dropped = state_.Edit.DropWaitingWrite(); dropped && dropped->Request != 0)
        state_.Questions.Close(dropped->Request);
    if (!waits) {
        WriteToLocation(target.Bank, target.Slot);
        return;
    }
    // The instrument is asked for its program as GETdump asks; what it answers
    // is written when it comes. A request that ends without it (refused at the
    // port at once, or not answered in its wait) ends the wait, told.
    state_.Edit.WaitToWrite(EditKind::Program, target);
    const QPointer<WRITE_Edit> self(this);
    links_.Transmit->RequestDump(Request::CurrentProgram, state_.CurPrgBank, state_.CurPrgNo,
                                 [self, wait, target](QuestionLedger::Id, QuestionLedger::Ending why,
                                                      const QuestionLedger::Answer& answer) {
                                     if (self) self->requestEnded(wait, target, why, answer);
                                 });
    if (state_.Edit.Waiting() && waits_ == wait) showWait(WriteWaitingText(SlotText(target)), StatusHold::Stays);
}

void WRITE_Edit::requestEnded(std::uint64_t wait, SlotRef target, QuestionLedger::Ending why,
                              const QuestionLedger::Answer& answer) {
    // The answer itself carries the write on (LoadCurrentProgram); a wait
    // given up or replaced was told where it ended.
    if (wait != waits_ || !state_.Edit.Waiting() || state_.Edit.Waiting()->To != target) return;
    const std::string slot = SlotText(target);
    std::string text;
    switch (why) {
        case QuestionLedger::Ending::NotSent: text = WriteRequestNotSentText(slot, answer.Why); break;
        case QuestionLedger::Ending::Overdue: text = WriteNoProgramText(slot); break;
        case QuestionLedger::Ending::Unanswerable: text = WriteProgramCannotComeText(slot); break;
        default: return;
    }
    state_.Edit.DropWaitingWrite();
    showWait(text, StatusHold::Stays);
}

void WRITE_Edit::writeEnded(EditKind kind, SlotRef target, const Bytes& record, QuestionLedger::Ending why,
                            const QuestionLedger::Answer& answer) {
    const std::string slot = SlotText(target);
    switch (why) {
        case QuestionLedger::Ending::Answered:
            if (answer.Refused) {
                showWait(WriteRefusedText(slot), StatusHold::Stays);
                return;
            }
            break;
        case QuestionLedger::Ending::Unanswerable:
            // Handed to the output while it reached the instrument, which
            // cannot answer here (the input from it is not open): it went.
            break;
        case QuestionLedger::Ending::NotSent:
            showWait(WriteNotSentText(slot, answer.Why), StatusHold::Stays);
            return;
        default:
            showWait(WriteUnconfirmedText(slot), StatusHold::Stays);
            return;
    }
    // The instrument holds the record in the slot: the sound held, stored
    // where it came from, holds no unwritten changes any more.
    state_.Edit.Written(kind, target, record);
    showWait(WrittenText(slot), StatusHold::Passing);
}

void WRITE_Edit::tell(const char* text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
}

void WRITE_Edit::WriteToLocation(int bank, int slot) {
    if (bank < 0 || bank >= BankCount || slot < 0 || slot >= SlotsPerBank) return;

    if (programModes()) {
        program_.Prg.PrgRec.Name = SixteenBytes(scnam->text());
        const Bytes record = GetProgramData(program_);
        // A record is only stored where it fits: MOSS programs in bank F, PCM ones in A..E.
        const std::size_t fits = bank == MossBank ? MossProgramSize : PcmProgramSize;
        if (record.size() != fits) {
            tell(WriteDoesNotFitText);
            return;
        }
        state_.WorkingSet.PrgData[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = record;
        sendToSlot(EditKind::Program, SlotRef{bank, slot}, record);
    } else if (combiModes()) {
        combi_.CmbRec.Name = SixteenBytes(scnam->text());
        const Bytes record = GetCombiData(combi_.CmbRec);
        if (record.size() != CombiSize) return;
        state_.WorkingSet.CmbData[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = record;
        sendToSlot(EditKind::Combi, SlotRef{bank, slot}, record);
    } else {
        return;
    }
    // The slot's line shows its new name while the list shows its bank (a
    // waiting write may end after another bank or line was chosen), and so
    // does the ">>>" line when it names that slot.
    if (bank != chosenBank_) return;
    Combo1->item(slot)->setText(QString("%1%2 ").arg(QChar('A' + bank)).arg(slot, 3, 10, QChar('0')) +
                                scnam->text().left(16).leftJustified(16, ' '));
    showChosen();
}

void WRITE_Edit::sendToSlot(EditKind kind, SlotRef target, const Bytes& record) {
    MIDI_Transmit* tx = links_.Transmit;
    if (!tx) {
        state_.Edit.Written(kind, target, record);
        return;
    }
    // The write is told when its question ends: the instrument's reply, or
    // why none came (also at once, when the output refuses it).
    const QPointer<WRITE_Edit> self(this);
    const MIDI_Transmit::Ended ended = [self, kind, target, record](QuestionLedger::Id, QuestionLedger::Ending why,
                                                                     const QuestionLedger::Answer& answer) {
        if (self) self->writeEnded(kind, target, record, why, answer);
    };
    const bool sent = kind == EditKind::Program ? tx->SendProgramToSlot(record, target.Bank, target.Slot, true, ended)
                                                : tx->SendCombiToSlot(record, target.Bank, target.Slot, true, ended);
    // Off line nothing is asked: the working bank alone is the store.
    if (sent && tx->LastAsked() == 0) {
        state_.Edit.Written(kind, target, record);
        if (!WaitLabel->text().isEmpty()) showWait(WrittenText(SlotText(target)), StatusHold::Passing);
    }
}

void WRITE_Edit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Activate();
}

void WRITE_Edit::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !programModes() && !combiModes())
        close();
}

void WRITE_Edit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Write(); break;
        case Qt::Key_Escape: reject(); break;
        default: break;  // swallowed
    }
    event->accept();
}

void WRITE_Edit::keyReleaseEvent(QKeyEvent* event) {
    if (links_.Piano && !event->isAutoRepeat()) links_.Piano->PcKeyUp(VirtualKeyCode(*event));
    event->accept();
}

}  // namespace velmoray
