/*
 * Shows which banks the current PCG image holds, as columns of monospaced text in white on dark
 * blue. The constructor only lays out labels that start at "-"; their text comes from showEvent,
 * which calls Fill before the window appears, so an opening reads the image that is current at
 * that moment. The images are held by reference, so they have to outlive the window.
 */
#include "bankmanager/ui/pcg_prop.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "bankmanager/pcg_commands.h"
#include "widgets/controls.h"

namespace velmoray {

namespace {
// The label text of lines ended by CR LF (the last break dropped), or "-".
QString LabelText(const std::string& lines) {
    // "A\r\nB\r\n" becomes "A\nB": without dropping the last break the label would end in an empty
    // line.
    if (lines.empty()) return "-";
    QString t = Latin1(lines);
    t.replace("\r\n", "\n");
    if (t.endsWith('\n')) t.chop(1);
    return t;
}
}  // namespace

PCG_Prop::PCG_Prop(const PcgImages& images, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), images_(images) {
    setObjectName("PCG_Prop");
    setWindowTitle("PCG Contents");
    // Closing destroys the window, so a pointer kept to it has to be one that notices, such as a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
    setPalette(pal);

    QFont mono("Courier New");
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(8.25);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto makeLabel = [&](QLabel*& label, const char* name) {
        label = new QLabel("-", this);
        label->setObjectName(name);
        label->setFont(mono);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
    };
    makeLabel(LabelP, "LabelP");
    makeLabel(LabelC, "LabelC");
    makeLabel(LabelD, "LabelD");
    makeLabel(LabelA, "LabelA");
    makeLabel(LabelF, "LabelF");
    for (QLabel* l : {LabelP, LabelC, LabelD, LabelA}) row->addWidget(l, 1);
    outer->addLayout(row, 1);
    outer->addWidget(LabelF);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    OK->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    // 11535 x 4755 twips at design.
    resize(769, 317);
}

void PCG_Prop::Fill() {
    const PcgContents c = PcgContentsText(images_.Images[static_cast<std::size_t>(images_.CurImage)]);
    LabelP->setText(LabelText(c.Programs));
    LabelC->setText(LabelText(c.Combis));
    LabelD->setText(LabelText(c.Kits));
    LabelA->setText(LabelText(c.Others));
}

void PCG_Prop::showEvent(QShowEvent* event) {
    Fill();
    // Over its owner while that is on the screen; else the editor places it.
    if (parentWidget() && parentWidget()->window()->isVisible()) {
        // Centre on centre: with the owner's frame centred at (500, 400) and this window 769 x
        // 317, rect().center() is (384, 158) and the window moves to (116, 242).
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    QDialog::showEvent(event);
}

}  // namespace velmoray
