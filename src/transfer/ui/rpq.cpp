#include "transfer/ui/rpq.h"

#include <QHBoxLayout>
#include <QScreen>

#include "core/app_state.h"
#include "core/model.h"
#include "global/drum_kit.h"
#include "global/drum_kit_model.h"
#include "widgets/controls.h"
#include "transfer/midi_road.h"

namespace velmoray {

RPQ::RPQ(RPQLinks links, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      links_(std::move(links)) {
    setObjectName("RPQ");
    // A small box with a title bar the user can move, captioned like every box of the editor.
    setWindowTitle(ProgramTitle);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 4, 6);
    Label = new QLabel(this);
    Label->setObjectName("Label");
    Label->setAlignment(Qt::AlignCenter);
    Label->setMinimumWidth(Label->fontMetrics().horizontalAdvance("Sending 000 MMMMMMMMMMMMMMMM"));
    CloseP = new QPushButton("x", this);
    CloseP->setObjectName("CloseP");
    CloseP->setToolTip("Close");
    CloseP->setFlat(true);
    CloseP->setFixedWidth(CloseP->fontMetrics().horizontalAdvance("xx") + 10);
    row->addWidget(Label, 1);
    row->addWidget(CloseP, 0, Qt::AlignTop);
    SendTimer = new QTimer(this);
    SendTimer->setObjectName("SendTimer");
    SendTimer->setSingleShot(true);
    SendTimer->setInterval(10);
    connect(CloseP, &QPushButton::clicked, this, [this] { hide(); });
    connect(SendTimer, &QTimer::timeout, this, [this] { SendTimer_Timer(); });
}

void RPQ::SendDatas(const std::string& mode, int /*pass*/) {
    // Off-line no kit can arrive: the box would never close.
    if (mode == "RDRM" && links_.Midi && links_.Midi->Transmit.OffLine()) {
        hide();
        if (links_.ShowMessage) links_.ShowMessage(OffLineAnswerText);
        return;
    }
    mode_ = mode;
    Label->clear();
    adjustSize();
    // Over the middle of its owner (the main window), else of the screen.
    const QWidget* owner = parentWidget();
    const QRect area = owner ? owner->frameGeometry() : screen()->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    SendTimer->start();
}

void RPQ::SendTimer_Timer() {
    SendTimer->stop();
    if (!links_.State || !links_.Midi) return;
    AppState& app = *links_.State;
    const int kit = app.CurDrumKit;
    if (mode_ != "RDRM" && mode_ != "SDRM") return;
    // Only the user kits travel; a GM kit lives in the instrument's ROM.
    if (kit < 0 || kit > app.WorkingSet.LastKit) {
        hide();
        if (links_.ShowMessage) links_.ShowMessage(NotUserKitMessage);
        return;
    }
    if (mode_ == "RDRM") {
        Label->setText("Requesting Drum kit...");
        // Asked again (the instrument came back): the request still out is moot.
        links_.Midi->Transmit.DropDumpRequest();
        links_.Midi->Transmit.RequestDump(RequestOneDrumKit, 0, kit);
    } else {
        Label->setText(Latin1("Sending " + DrumKitName(app.WorkingSet, kit)));
        if (!links_.Midi->Transmit.SendDrumKitDump(app.WorkingSet.DrumKits[static_cast<std::size_t>(kit)], kit, true)) {
            hide();
            if (links_.ShowMessage) links_.ShowMessage("The drum kit holds no valid data: nothing was sent.");
        }
    }
}

}  // namespace velmoray
