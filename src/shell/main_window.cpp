/*
 * Builds the editor's frame and connects its parts: the MDI area, menus, toolbar, on-screen piano
 * and status line. The outside world comes in through links_, which SetLinks can replace later; it
 * then passes the new links on to the mode switcher, the piano and the popup menus, which hold
 * their own copies. Mouse events on the piano arrive through eventFilter and become calls to
 * piano_, while status texts pass through statusLines_, which decides what is shown. Two short
 * timers drain the receiver's parameter queues after the call that asked for it has returned to
 * the event loop.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app_state.h"
#include "widgets/controls.h"
#include "shell/deletion_guard.h"
#include "shell/help_window.h"
#include "widgets/message_boxes.h"
#include "widgets/placement.h"
#include "widgets/shell_pictures.h"
#include "transfer/sound_selection.h"

namespace velmoray {

MainWindow::MainWindow(AppState& state, MainWindowLinks links, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      links_(std::move(links)),
      modes_(state, windows_),
      shortcuts_(windows_) {
    setObjectName("Qmain");
    setWindowTitle(ProgramTitle);
    setAcceptDrops(true);

    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MDIArea = new QMdiArea(centre);
    MDIArea->setObjectName("MDIArea");
    column->addWidget(MDIArea, 1);
    setCentralWidget(centre);

    buildMenus();
    buildToolbar();
    buildPiano();
    // The piano can join the column only after buildPiano has made it; it then sits below the MDI
    // area.
    column->addWidget(VPiano);
    buildStatusPanel();

    ParTmr = new QTimer(this);
    ParTmr->setObjectName("ParTmr");
    // The handler stops its timer, so one EnableParTmr call leads to one drain, about a
    // millisecond later. DmParTmr works the same way.
    ParTmr->setInterval(1);
    connect(ParTmr, &QTimer::timeout, this, &MainWindow::ParTmr_Timer);
    DmParTmr = new QTimer(this);
    DmParTmr->setObjectName("DmParTmr");
    DmParTmr->setInterval(1);
    connect(DmParTmr, &QTimer::timeout, this, &MainWindow::DmParTmr_Timer);

    RegisteredWindow& self = windows_.Add("Qmain", this);
    self.menuShort = [this](int key) { MENUSHORT(key); };

    modes_.Transmit = links_.Transmit;
    modes_.View = this;
    // The first entry into a kind's modes since the instrument's slot became
    // unknown puts the instrument on that kind's header slot.
    // A later one, while the chosen slot's sound has not come and nothing
    // asks for it any more, asks for it again.
    modes_.ModeChanged.push_back([this](int) {
        if ((inProgramModes() && !programSlotKnown_) || (inCombiModes() && !combiSlotKnown_)) {
            putInstrumentOnHeaderSlot();
        } else if (links_.Transmit && (inProgramModes() || inCombiModes())) {
            AskAgainIfNotCome(state_, *links_.Transmit, inProgramModes() ? EditKind::Program : EditKind::Combi);
        }
    });
    // The window starts in a mode already set, so its buttons and menu items are brought in line
    // with it here.
    if (const ModeLook* look = ModeLookOf(state_.CurrentMode)) ShowModeLook(*look);

    piano_ = std::make_unique<PcPiano>(state_, *this);
    filter_ = new ShortcutFilter(shortcuts_, windows_, this);
    // Uses both piano_ and filter_, so it must follow their creation, and it runs before the
    // filter begins to receive events.
    linkPiano();
    qApp->installEventFilter(filter_);
    // Every window the editor opens is placed over this one, inside the screen.
    placer_ = new WindowPlacer(this, centre, SSPanel1, this);
    // Qt calls the filter installed last first. The placer therefore sees an event before the
    // shortcut filter, and the deletion guard, installed next, before both; a deletion it holds
    // back does not reach the other two.
    qApp->installEventFilter(placer_);
    // No window goes while a dialog it may own still runs.
    DeferWindowDeletionWhileDialogsRun(this);

    // The frame fills the screen but for a margin at the right and the bottom.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A 1920 by 1080 screen gives a frame of 1904 by 1013; small screens stop at 640 by 480.
        resize(std::max(640, area.width() - 16), std::max(480, area.height() - 67));
    } else {
        resize(1024, 720);
    }
}

// The filters leave the application first, so that events raised during the teardown do not reach
// them while this window's members go.
MainWindow::~MainWindow() {
    if (filter_) qApp->removeEventFilter(filter_);
    if (placer_) qApp->removeEventFilter(placer_);
}

// Assigning links_ alone is not enough: the mode switcher, the piano and an already built MENUS
// keep what they were given before, so each is handed the new values.
void MainWindow::SetLinks(MainWindowLinks links) {
    links_ = std::move(links);
    SaveAllItem->setEnabled(static_cast<bool>(links_.Actions.SaveAllData));
    modes_.Transmit = links_.Transmit;
    linkPiano();
    // If the menus do not exist yet, Menus() takes the current links when it makes them.
    if (menus_) menus_->Links = popupLinks();
}

// Run by the constructor and again by SetLinks; a link added to the piano belongs here so that
// both paths set it.
void MainWindow::linkPiano() {
    filter_->Piano = KeyPiano();
    piano_->Transmit = links_.Transmit;
    piano_->TakeSnapshot = links_.Actions.TakeSnapshot;
    piano_->ShowSnapshots = links_.Actions.ShowSnapshots;
}

PopupLinks MainWindow::popupLinks() {
    // Works on a copy, so links_ keeps the plain callback and repeated calls do not wrap a
    // wrapper.
    PopupLinks popups = links_.Popups;
    if (!popups.Transmit) popups.Transmit = links_.Transmit;
    // The original callback is saved before the member is overwritten; the new one calls it and
    // then tells the piano as well.
    auto playMode = popups.SetPlayMode;
    popups.SetPlayMode = [this, playMode](int mode, const QString& caption) {
        if (playMode) playMode(mode, caption);
        piano_->SetPlayMode(mode, FromLatin1(caption));
    };
    return popups;
}

MENUS& MainWindow::Menus() {
    // Made on first use and owned by this window.
    if (!menus_) menus_ = new MENUS(state_, popupLinks(), this);
    return *menus_;
}

void MainWindow::SetMossPopupTarget(MossPopupTarget* moss) {
    // links_ serves menus made later, the second assignment those that already exist.
    links_.Popups.Moss = moss;
    if (menus_) menus_->Links.Moss = moss;
}

// ---- window parts ------------------------------------------------------------------

void MainWindow::buildStatusPanel() {
    SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName("SSPanel1");
    auto* row = new QHBoxLayout(SSPanel1);
    row->setContentsMargins(4, 0, 4, 0);
    StatA = new StatusLineLabel(SSPanel1);
    StatA->setObjectName("StatA");
    StatA->setMinimumWidth(360);
    StatB = new StatusLineLabel(SSPanel1);
    StatB->setObjectName("StatB");
    StatB->setMinimumWidth(200);
    // A click on either status text opens the same history list.
    for (StatusLineLabel* label : {StatA, StatB})
        connect(label, &StatusLineLabel::clicked, this, &MainWindow::ShowStatusHistory);
    pbar = new QProgressBar(SSPanel1);
    pbar->setObjectName("pbar");
    pbar->setRange(0, 127);
    pbar->setValue(0);
    pbar->setTextVisible(false);
    pbar->setMaximumWidth(160);
    FLY = new QLabel(SSPanel1);
    FLY->setObjectName("FLY");
    FLY->setFrameShape(QFrame::Panel);
    FLY->setStyleSheet("background: #ffffe1;");
    FLY->hide();
    row->addWidget(StatA, 3);
    row->addWidget(StatB, 2);
    row->addWidget(pbar, 1);
    row->addWidget(FLY, 2);
    statusBar()->addWidget(SSPanel1, 1);
    statusBar()->setSizeGripEnabled(false);
}

void MainWindow::buildPiano() {
    VPiano = new QWidget(this);
    VPiano->setObjectName("VPiano");
    auto* column = new QVBoxLayout(VPiano);
    column->setContentsMargins(4, 4, 4, 4);
    // This row stays empty until buildPianoKeys fills it.
    pianoKeys_ = new QHBoxLayout;
    pianoKeys_->setSpacing(0);
    column->addLayout(pianoKeys_);

    auto* controls = new QHBoxLayout;
    VolS = new QSlider(Qt::Horizontal, VPiano);
    VolS->setObjectName("VolS");
    VolS->setRange(0, 127);
    VolS->setToolTip("Note Velocity");
    VolS->setMaximumWidth(200);
    VolP = new QLabel(VPiano);
    VolP->setObjectName("VolP");
    VolP->setMinimumWidth(32);
    MidS = new QSlider(Qt::Horizontal, VPiano);
    MidS->setObjectName("MidS");
    MidS->setRange(0, 15);
    MidS->setToolTip("Midi Channel");
    MidS->setMaximumWidth(160);
    MidP = new QLabel("Ch. 1", VPiano);
    MidP->setObjectName("MidP");
    MidP->setMinimumWidth(48);
    PiLab = new QLabel("Key", VPiano);
    PiLab->setObjectName("PiLab");
    PiLab->setToolTip("Piano Mode");
    PiLab->setFrameShape(QFrame::Panel);
    PiLab->setMinimumWidth(90);
    PiLab->installEventFilter(this);
    // The panel and the mode label are watched so that eventFilter can open the play-mode menu on
    // a click.
    VPiano->installEventFilter(this);
    connect(VolS, &QSlider::valueChanged, this, [this](int v) {
        VolP->setText(QString::number(v));
        state_.PlayVelocity = v;
    });
    // The channel is stored from 0 to 15 and shown from 1 to 16: slider value 9 reads "Ch. 10".
    connect(MidS, &QSlider::valueChanged, this, [this](int v) {
        MidP->setText(QString("Ch. %1").arg(v + 1));
        state_.PlayChannel = v;
    });
    VolS->setValue(state_.PlayVelocity);
    // The text is set directly because a slider signals only a change: a new slider stands at 0,
    // so a stored velocity of 0 would leave the label blank.
    VolP->setText(QString::number(state_.PlayVelocity));
    controls->addWidget(VolS);
    controls->addWidget(VolP);
    controls->addSpacing(16);
    controls->addWidget(MidS);
    controls->addWidget(MidP);
    controls->addSpacing(16);
    controls->addWidget(PiLab);
    controls->addStretch();
    column->addLayout(controls);
    VPiano->hide();
}

// Must run only once, since a second run would append another 128 keys; ToggleVPiano checks that
// PianoG is empty.
void MainWindow::buildPianoKeys() {
    const QPixmap white = KeyPicture(false);
    const QPixmap black = KeyPicture(true);
    // Keys are appended in note order, so the index in PianoG is the note number, which
    // MarkPianoKey relies on.
    for (int note = 0; note < 128; ++note) {
        auto* key = new QLabel(VPiano);
        key->setObjectName(QString("PianoG_%1").arg(note));
        // The remainder is the place in the octave: note 61 gives 1, a black key, and note 60
        // gives 0, a white one.
        const int pc = note % 12;
        const bool isBlack = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        key->setPixmap(isBlack ? black : white);
        key->setProperty("black", isBlack);
        key->setFixedSize(8, 48);
        // This property is what marks a label as a key for eventFilter and pianoKeyAt.
        key->setProperty("note", note);
        // Without tracking, moves arrive only while a button is down, and PointerMoved would not
        // be called.
        key->setMouseTracking(true);
        key->installEventFilter(this);
        pianoKeys_->addWidget(key);
        PianoG.push_back(key);
    }
    pianoKeys_->addStretch();
}

void MainWindow::ToggleVPiano() {
    // The piano starts hidden: its keys are made when it first shows.
    if (VPiano->isHidden() && PianoG.isEmpty()) buildPianoKeys();
    // isHidden tells whether the piano itself was hidden, so the toggle also works while the main
    // window is not on screen.
    VPiano->setVisible(VPiano->isHidden());
}

void MainWindow::popupPlayModes(const QPoint& at) { Menus().ShowPiano->popup(at); }

void MainWindow::MarkPianoKey(int note, bool marked) {
    // Before the piano is first shown there are no keys, so every mark is dropped here; keys made
    // later start unmarked.
    if (note < 0 || note >= PianoG.size()) return;
    QLabel* key = PianoG[note];
    // An unchanged mark returns early and spares setting the style sheet again.
    if (key->property("marked").toBool() == marked) return;
    key->setProperty("marked", marked);
    // A played key wears a red border.
    key->setStyleSheet(marked ? "QLabel { border: 2px solid #e00000; }" : QString());
}

// Gives the note of the key under a screen position, or -1 beside the panel, on its background or
// on a child without a note.
int MainWindow::pianoKeyAt(const QPoint& global) const {
    const QWidget* under = VPiano->childAt(VPiano->mapFromGlobal(global));
    const QVariant note = under ? under->property("note") : QVariant();
    return note.isValid() ? note.toInt() : -1;
}

// The key pictures: a left-button press starts playing and every key the
// pointer then enters plays; letting go releases what was played. Moving over
// the keys with no button releases the held notes in single-key mode.
bool MainWindow::pianoMouse(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // During a drag Qt keeps sending moves to the label that was pressed, so the key under the
    // pointer must be found from the screen position and not from watched.
    const QPoint at = mouse->globalPosition().toPoint();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt reports the second of two quick presses as a double click; without this case a fast
        // repeated note would be lost.
        case QEvent::MouseButtonDblClick:
            if (mouse->button() == Qt::RightButton) {
                popupPlayModes(at);
            } else if (mouse->button() == Qt::LeftButton) {
                pianoDragging_ = true;
                pianoEntered_ = watched->property("note").toInt();
                piano_->KeyEntered(pianoEntered_);
            }
            return true;
        case QEvent::MouseMove:
            if (pianoDragging_ && (mouse->buttons() & Qt::LeftButton)) {
                const int key = pianoKeyAt(at);
                // Holding still on key 60 plays it once. Leaving the keys stores -1, so coming
                // back to 60 plays it again.
                if (key != pianoEntered_ && key >= 0) piano_->KeyEntered(key);
                pianoEntered_ = key;
            } else if (mouse->buttons() == Qt::NoButton) {
                piano_->PointerMoved();
            }
            return true;
        case QEvent::MouseButtonRelease:
            // Letting go of another button does not end a drag of the left one.
            if (mouse->button() == Qt::LeftButton && pianoDragging_) {
                // Wherever the button is let go, what the drag played stops.
                pianoDragging_ = false;
                pianoEntered_ = -1;
                piano_->KeyDropped();
            }
            return true;
        default:
            return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                            type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    // Key labels are sorted out first, or the test below would open the menu for a press on a key.
    if (mouseEvent && watched != PiLab && watched != VPiano && watched->property("note").isValid())
        return pianoMouse(watched, event);
    if (type == QEvent::MouseButtonPress) {
        // Any click on the panel or its mode label picks the play mode.
        popupPlayModes(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- status, modes, timers -------------------------------------------------------------

void MainWindow::SetStatA(const std::string& text) { TellStatus(StatusField::A, StatusHold::Passing, text); }
void MainWindow::SetStatB(const std::string& text) { TellStatus(StatusField::B, StatusHold::Passing, text); }

void MainWindow::TellStatus(StatusField field, StatusHold hold, const std::string& text) {
    // Echo texts and empty texts do not enter the history.
    if (hold != StatusHold::Echo && !text.empty()) {
        const QString whole = MessageText(text);
        // The newest text is at the front, and a direct repeat is stored once: A, A, B, A leaves
        // A, B, A.
        if (statusHistory_.empty() || statusHistory_.front() != whole) statusHistory_.push_front(whole);
        // At most one text is added per call, so removing one is enough to keep the limit.
        if (statusHistory_.size() > StatusHistoryLength) statusHistory_.pop_back();
    }
    // The history is already updated here, so it also holds texts that Tell does not let onto the
    // line.
    if (statusLines_.Tell(field, hold, text)) showStatus(field);
}

void MainWindow::EndStatus(const std::string& text) {
    // End names the field whose text has to be drawn again, or none when nothing changes.
    if (const std::optional<StatusField> field = statusLines_.End(text)) showStatus(*field);
}

void MainWindow::showStatus(StatusField field) {
    (field == StatusField::A ? StatA : StatB)->Show(MessageText(statusLines_.Shown(field)));
}

QStringList MainWindow::StatusHistory() const { return QStringList(statusHistory_.begin(), statusHistory_.end()); }

void MainWindow::ShowStatusHistory() {
    // The list is built once and only refilled on later calls.
    if (!StatusList) {
        StatusList = new QListWidget(this);
        StatusList->setObjectName("StatusHistory");
        // A popup window closes by itself on a click outside it.
        StatusList->setWindowFlags(Qt::Popup);
        StatusList->setWordWrap(true);
        StatusList->setTextElideMode(Qt::ElideNone);
        StatusList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        StatusList->setProperty("noPianoKeys", true);
        auto* close = new QAction(StatusList);
        close->setShortcut(Qt::Key_Escape);
        // This shortcut works only while the list has the focus, which is why setFocus follows
        // show below.
        close->setShortcutContext(Qt::WidgetShortcut);
        connect(close, &QAction::triggered, StatusList, &QWidget::close);
        StatusList->addAction(close);
    }
    StatusList->clear();
    const QStringList texts = StatusHistory();
    if (texts.isEmpty())
        StatusList->addItem(QStringLiteral("(no status texts yet)"));
    else
        StatusList->addItems(texts);
    // As wide as the status line, above it, inside the screen.
    const QRect line(SSPanel1->mapToGlobal(QPoint(0, 0)), SSPanel1->size());
    // Without a screen the line's own rectangle serves as the limit.
    QRect room = line;
    if (const QScreen* screen = SSPanel1->screen()) room = screen->availableGeometry();
    const int width = std::min(line.width(), room.width());
    // The width must be set before the rows are measured, since wrapped texts grow taller in a
    // narrower list. The height of 10 is provisional.
    StatusList->resize(width, 10);
    int height = 2 * StatusList->frameWidth();
    for (int row = 0; row < StatusList->count(); ++row) height += StatusList->sizeHintForRow(row);
    height = std::min(height, std::max(line.top() - room.top(), room.height() / 3));
    // QRect's right edge is the last pixel inside, hence the + 1: for pixels 0 to 1919 and a width
    // of 800 the left edge ends at 1120 at most.
    const int left = std::clamp(line.left(), room.left(), room.right() - width + 1);
    // A list too tall for the space above is pushed down over the line: 100 - 300 gives -200,
    // which becomes the top of the screen.
    const int top = std::clamp(line.top() - height, room.top(), room.bottom() - height + 1);
    StatusList->setGeometry(left, top, width, height);
    StatusList->show();
    StatusList->setFocus();
}

void MainWindow::ShowModeLook(const ModeLook& look) {
    // Setting each button from the comparison also releases the one pressed before.
    for (const char* key : ModeButtonKeys)
        if (QAction* b = Button(key)) b->setChecked(QString(key) == look.pressed);
    for (std::size_t i = 0; i < ModeTooltipKeys.size(); ++i)
        if (QAction* b = Button(ModeTooltipKeys[i])) b->setToolTip(look.tooltips[i]);
    // A checkedItem outside 0 to 2 leaves all three items unchecked.
    for (int i = 0; i < 3; ++i) ModeItem[i]->setChecked(i == look.checkedItem);
}

// Starting a running timer restarts it, so several calls in quick succession share one drain.
void MainWindow::EnableParTmr() { ParTmr->start(); }
void MainWindow::EnableDmParTmr() { DmParTmr->start(); }

void MainWindow::ParTmr_Timer() {
    // Stopping comes before the drain; the other way round, a restart requested during the drain
    // would be cancelled.
    ParTmr->stop();
    if (links_.Receive) links_.Receive->DrainParChangeQueue();
}

void MainWindow::DmParTmr_Timer() {
    // Stopped first for the same reason as in ParTmr_Timer.
    DmParTmr->stop();
    if (links_.Receive) links_.Receive->DrainDrumParChangeQueue();
}

// ---- events ------------------------------------------------------------------------------

void MainWindow::changeEvent(QEvent* event) {
    // This event comes on losing the activation too; only gaining it counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The state may have changed elsewhere, so both sliders take its values again. This is
        // also where MidS first gets the stored channel.
        MidS->setValue(state_.PlayChannel);
        VolS->setValue(state_.PlayVelocity);
        // Only the first activation opens the MIDI setup window.
        if (SetupShown == 0) windows_.ShowRestored("MIDI_IO");
        SetupShown = 1;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted on entering.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (FilesDropped(event->mimeData()->urls())) event->acceptProposedAction();
}

bool MainWindow::FilesDropped(const QList<QUrl>& urls) {
    // Only the first dropped item is looked at; the others are ignored.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return false;
    if (links_.Actions.OpenDroppedDataFile) links_.Actions.OpenDroppedDataFile(urls.first().toLocalFile(), 29);
    // A local file counts as taken even when no link is set to open it.
    return true;
}


void MainWindow::closeEvent(QCloseEvent* event) {
    // Only a Cancel in a question about unsaved work stops the close; past it the
    // shutdown sequence runs and the program ends.
    if (links_.Actions.MayClose && !links_.Actions.MayClose()) {
        event->ignore();
        return;
    }
    // Runs while the window and its parts still exist.
    if (links_.Actions.Shutdown) links_.Actions.Shutdown();
    event->accept();
}

}  // namespace velmoray
