/*
 * Keeps up to three program edit windows, built on demand, and links them to the rest of the
 * editor. Incoming values go to the windows marked open and on to a next listener, while edits
 * leave through Send. The open_ flags are the shared state: each PrgToolWindow sets its own as it
 * is shown, activated, hidden, closed or destroyed, and the hub reads them before passing anything
 * on. A window that missed changes catches up in activate(), which refills it.
 */
#include "program/ui/prg_windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "program/ui/prg_common.h"
#include "program/ui/prg_look.h"
#include "program/ui/prg_out.h"
#include "program/ui/prg_pitch_eg.h"
#include "widgets/window_registry.h"

namespace velmoray {

// ---- the hub ---------------------------------------------------------------------------

ProgramEditWindows::ProgramEditWindows(PrgWindowLinks links, ProgramWindowsListener* next)
    : links_(std::move(links)), next_(next) {}

// ~PrgToolWindow calls SetEditWinOpen on this hub, which needs open_; in the destructor's body the
// members still exist.
ProgramEditWindows::~ProgramEditWindows() {
    // Windows still alive must not tell a hub that is gone.
    delete common_.data();
    delete pitchEG_.data();
    delete out_.data();
}

QString ProgramEditWindows::WindowName(int page) {
    switch (page) {
        case PrgWinCommon: return "Prg_Common";
        case PrgWinPitchEG: return "Prg_PitchEG";
        case PrgWinOutputMix: return "Prg_Out";
        default: return {};
    }
}

int ProgramEditWindows::Slot(int n) {
    switch (n) {
        case PrgWinCommon: return 0;
        case PrgWinPitchEG: return 1;
        case PrgWinOutputMix: return 2;
        default: return -1;
    }
}

bool ProgramEditWindows::EditWinOpen(int n) const {
    const int s = Slot(n);
    return s >= 0 && open_[static_cast<std::size_t>(s)];
}

void ProgramEditWindows::SetEditWinOpen(int n, bool open) {
    const int s = Slot(n);
    if (s >= 0) open_[static_cast<std::size_t>(s)] = open;
}

// Returns the existing window or builds it. The registry's factory and ShowPrgWindow both come
// here, so they share one window per page. A closed window deletes itself, so its pointer must
// turn null for a new one to be built.
QWidget* ProgramEditWindows::MakeWindow(int page) {
    switch (page) {
        case PrgWinCommon:
            if (!common_) common_ = new Prg_Common(*this, links_.Owner);
            return common_;
        case PrgWinPitchEG:
            if (!pitchEG_) pitchEG_ = new Prg_PitchEG(*this, links_.Owner);
            return pitchEG_;
        case PrgWinOutputMix:
            if (!out_) out_ = new Prg_Out(*this, links_.Owner);
            return out_;
        default: return nullptr;
    }
}

QWidget* ProgramEditWindows::Window(int page) const {
    switch (page) {
        case PrgWinCommon: return common_;
        case PrgWinPitchEG: return pitchEG_;
        case PrgWinOutputMix: return out_;
        default: return nullptr;
    }
}

Prg_Common* ProgramEditWindows::Common() const { return common_; }
Prg_PitchEG* ProgramEditWindows::PitchEG() const { return pitchEG_; }
Prg_Out* ProgramEditWindows::Out() const { return out_; }

// A page without a window here brings back the last one shown, and a negative LastPrgWindow means
// there is none. The old window is hidden before LastPrgWindow is overwritten, as it is found
// through that number.
void ProgramEditWindows::ShowPrgWindow(int page) {
    const int selected = Slot(page) >= 0 ? page : LastPrgWindow;
    if (selected < 0) return;
    if (EditWinOpen(PrgWinCommon) || EditWinOpen(PrgWinPitchEG) || EditWinOpen(PrgWinOutputMix)) {
        if (QWidget* last = Window(LastPrgWindow)) last->hide();
    }
    LastPrgWindow = selected;
    QWidget* w = nullptr;
    if (links_.Windows) w = links_.Windows->Get(WindowName(selected));
    if (!w) w = MakeWindow(selected);
    if (!w) return;
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

// Returns false with nothing sent when there is no transmitter or while IsUpdating is set, so
// filling the controls from a program does not send its values back.
bool ProgramEditWindows::Send(int page, int parameter, int value) {
    if (!links_.Transmit || links_.App->IsUpdating) return false;
    return links_.Transmit->SendPrgPar(ModeProgramEdit, page, parameter, value);
}

void ProgramEditWindows::PopupBlockMenu(int start, QPoint at) {
    if (links_.BlockMenu) links_.BlockMenu(start, at);
}

bool ProgramEditWindows::outShown() const { return out_ && EditWinOpen(PrgWinOutputMix) && out_->isVisible(); }

// The three windows kept here are handled without telling next_, even when closed; other windows
// are passed on. The Par methods below differ: they tell both.
void ProgramEditWindows::UpDateMe(ProgramWindow window) {
    switch (window) {
        case ProgramWindow::Common:
            if (common_ && EditWinOpen(PrgWinCommon)) common_->UpDateMe();
            return;
        case ProgramWindow::PitchEG:
            if (pitchEG_ && EditWinOpen(PrgWinPitchEG)) pitchEG_->UpDateMe();
            return;
        case ProgramWindow::OutputMix:
            if (outShown()) out_->UpDateMe();
            return;
        default: break;
    }
    if (next_) next_->UpDateMe(window);
}

void ProgramEditWindows::CommonPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (common_ && EditWinOpen(PrgWinCommon)) common_->CommonPar(parameter, value, text, moveSlider);
    if (next_) next_->CommonPar(parameter, value, text, moveSlider);
}

void ProgramEditWindows::PitchEGPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (pitchEG_ && EditWinOpen(PrgWinPitchEG)) pitchEG_->PitchEGPar(parameter, value, text, moveSlider);
    if (next_) next_->PitchEGPar(parameter, value, text, moveSlider);
}

void ProgramEditWindows::OutputMixPar(OutputMixItem item, int osc, int value, const std::string& text,
                                      bool moveSlider) {
    if (outShown()) out_->OutputMixPar(item, osc, value, text, moveSlider);
    if (next_) next_->OutputMixPar(item, osc, value, text, moveSlider);
}

void ProgramEditWindows::SwitchMode() {
    if (outShown()) out_->SwitchMode();
    if (next_) next_->SwitchMode();
}

void ProgramEditWindows::EQPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (next_) next_->EQPar(parameter, value, text, moveSlider);
}

void RegisterProgramEditWindows(WindowRegistry& registry, ProgramEditWindows& windows) {
    // The lambdas keep a reference to the hub, so it must outlive their use by the registry; page
    // is copied because the loop variable ends with each turn.
    for (int page : {PrgWinCommon, PrgWinPitchEG, PrgWinOutputMix}) {
        RegisteredWindow& entry =
            registry.AddFactory(ProgramEditWindows::WindowName(page), [&windows, page] { return windows.MakeWindow(page); });
        entry.isOpen = [&windows, page] { return windows.EditWinOpen(page); };
    }
}

// ---- the shared window behaviour ------------------------------------------------------

PrgToolWindow::PrgToolWindow(ProgramEditWindows& hub, int number, const QString& name, const QString& caption,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      hub_(hub),
      number_(number) {
    setObjectName(name);
    setWindowTitle(caption);
    // Closing destroys the window, so showing the page again builds a new one with fresh controls.
    setAttribute(Qt::WA_DeleteOnClose);
    prglook::StyleWindow(this);
}

PrgToolWindow::~PrgToolWindow() { hub_.SetEditWinOpen(number_, false); }

// The flag comes first, so the hub already counts the window as open while it fills. Activated()
// runs before the scope object exists, which then lasts to the end and covers UpDateMe. In Prg_Out
// this order sets the controls for the oscillator mode before values go into them.
void PrgToolWindow::activate() {
    hub_.SetEditWinOpen(number_, true);
    Activated();
    UpdatingScope filling(hub_.App());
    UpDateMe();
}

// Losing the focus does not close a window: while still visible it stays marked open and keeps
// receiving values.
void PrgToolWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) activate();
        else hub_.SetEditWinOpen(number_, isVisible());
    }
    QWidget::changeEvent(event);
}

void PrgToolWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activate();
}

void PrgToolWindow::hideEvent(QHideEvent* event) {
    hub_.SetEditWinOpen(number_, false);
    QWidget::hideEvent(event);
}

void PrgToolWindow::closeEvent(QCloseEvent* event) {
    hub_.SetEditWinOpen(number_, false);
    event->accept();
}

void PrgToolWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    event->accept();  // typed characters are swallowed
}

void PrgToolWindow::mousePressEvent(QMouseEvent* event) {
    const int block = BackgroundBlock();
    // A label passes its presses on to the window; its own click decides (a
    // group label opens the menu itself, a caption does nothing).
    const bool onLabel = qobject_cast<QLabel*>(childAt(event->position().toPoint())) != nullptr;
    // Block 0, as Prg_Out returns, means no menu; Prg_PitchEG passes its 489 on as the start.
    if (block > 0 && !onLabel && event->button() == Qt::LeftButton)
        hub_.PopupBlockMenu(block, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void PrgToolWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prglook::PaintSkin(p, rect());
}

}  // namespace velmoray
