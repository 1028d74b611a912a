/*
 * Shows which banks, kits, global data and all-data file a bank set holds, as three read-only text
 * panels above an OK button. The text comes from ListBankSetContents. ShowContents fills the
 * panels before the window appears, and each later activation fills them again through event(), so
 * a set changed while another window was in front shows up on return. Both ways of filling go
 * through fillFromCurrentSet and ShowSet.
 */
#include "bankmanager/ui/zod_prop.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "bankmanager/set_contents.h"
#include "widgets/controls.h"
#include "widgets/placement.h"

namespace velmoray {

namespace {

QLabel* Panel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setMargin(6);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

ZOD_Prop::ZOD_Prop(std::function<const BankSet*()> currentSet, QWidget* parent)
    : QWidget(parent, Qt::Window), currentSet_(std::move(currentSet)) {
    setObjectName("ZOD_Prop");
    setWindowTitle("Karma Bank Manager Contents");
    // Closing also deletes the window with its labels and button, so a pointer kept to it is dead
    // after OK or Esc.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    Label1 = Panel("Label1", this);
    Label2 = Panel("Label2", this);
    Label3 = Panel("Label3", this);
    Label3->setWordWrap(true);
    // Room for every bank line, the empty line, the kits and the global data.
    const QFontMetrics fm = Label1->fontMetrics();
    const int width = fm.horizontalAdvance("Program Bank INT-M") + 24;
    // Nine text lines plus the 6-pixel margin of Panel above and below: a line spacing of 16 gives
    // 9 * 16 + 12 = 156.
    const int height = fm.lineSpacing() * 9 + 12;
    for (QLabel* l : {Label1, Label2}) l->setMinimumSize(width, height);
    Label3->setMinimumHeight(fm.lineSpacing() + 12);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 1, 0, 1, 2);
    grid->addWidget(cmdOK, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void ZOD_Prop::ShowSet(const BankSet& set) {
    const BankSetContents contents = ListBankSetContents(set);
    Label1->setText(Latin1(contents.Programs));
    Label2->setText(Latin1(contents.Combis));
    Label3->setText(Latin1(contents.File));
}

void ZOD_Prop::fillFromCurrentSet() {
    if (!currentSet_) return;
    // The set is asked for anew on each call and its pointer is not kept, so the window never
    // holds on to a replaced set.
    if (const BankSet* set = currentSet_()) ShowSet(*set);
}

void ZOD_Prop::ShowContents(QWidget* owner, bool modal) {
    fillFromCurrentSet();
    ShowOwned(this, owner, modal);
}

bool ZOD_Prop::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) fillFromCurrentSet();
    return QWidget::event(e);
}

void ZOD_Prop::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmoray
