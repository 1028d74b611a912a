/*
 * Lets the user set one KARMA parameter by picking a name from a list. The window that opens it
 * fills ParMenu, stores the target addresses and the offset with ShowParMenu, then calls
 * ShowKDial. Mouse clicks and Enter both end in Pick, which chooses the program or the combination
 * address by the mode at that moment, so one filled list serves both modes.
 */
#include "karma/ui/kdial.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/model.h"
#include "karma/ui/karma_windows.h"
#include "midi/midi_transmit.h"

namespace velmoray {

KDial::KDial(KarmaEditorWindows& karma, QWidget* parent) : QWidget(parent, Qt::Tool), karma_(karma) {
    setObjectName("KDial");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // The dial reads its own keys: the piano and the shortcut filter leave it alone.
    setProperty("noPianoKeys", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    ParMenu = new QListWidget(this);
    ParMenu->setObjectName("ParMenu");
    QPalette p = ParMenu->palette();
    p.setColor(QPalette::Base, QColor(0x40, 0x00, 0x00));
    p.setColor(QPalette::Text, QColor(0xff, 0xff, 0x00));
    ParMenu->setPalette(p);
    ParMenu->hide();
    ParMenu->installEventFilter(this);
    layout->addWidget(ParMenu);
    connect(ParMenu, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Pick(ParMenu->row(item)); });
    resize(2640 / 15, 4140 / 15);
}

void KDial::ShowParMenu(int pageProgram, int parameterProgram, int pageCombi, int parameterCombi, int offset) {
    IDpA = pageProgram;
    IDpB = parameterProgram;
    IDcA = pageCombi;
    IDcB = parameterCombi;
    OFFs = offset;
}

void KDial::ShowKDial(const QString& Cap, QWidget* owner) {
    ParMenu->show();
    setWindowTitle(Cap);
    // Calling setParent with window flags replaces the flags and hides the widget, so the button
    // hint is cleared again, the size is put back and show() must follow.
    if (owner && parentWidget() != owner) {
        const QSize size = this->size();
        setParent(owner, Qt::Tool);
        setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        resize(size);
    }
    if (!shownOnce_ && owner) {
        // First shown beside the window that fills it.
        move(owner->frameGeometry().topRight() + QPoint(4, 0));
        shownOnce_ = true;
    }
    show();
    raise();
}

void KDial::Pick(int row) {
    const AppState& app = *karma_.Links.App;
    MIDI_Transmit* tx = karma_.Links.Transmit;
    if (app.IsUpdating || row < 0 || row >= ParMenu->count() || !tx) return;
    // The offset turns a list position into a parameter value: with OFFs at -1, row 0 sends -1 and
    // row 5 sends 4. In a mode other than these two nothing is sent.
    const int value = row + OFFs;
    if (app.CurrentMode == ModeProgramEdit) {
        tx->SendPrgPar(ModeProgramEdit, IDpA, IDpB, value);
    } else if (app.CurrentMode == ModeCombiEdit) {
        tx->SendCmbPar(ModeCombiEdit, IDcA, IDcB, value);
    }
}

bool KDial::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ParMenu && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Pick(ParMenu->currentRow());
            // Returning true keeps the list from handling Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray
