/*
 * Builds and runs the editor for one key of the current drum kit: piano, key bar, audition icon,
 * and the sliders and switches of a sound. A user's change goes out through the sender for the
 * current kit and key and comes back by Update_Drm, while Show_Drum fills the editor from a whole
 * sound block. Controls sit in arrays indexed by parameter number, so the builders, Show_Drum and
 * Update_Drm must agree on which array holds a parameter. The shared IsUpdating flag tells data
 * being applied from user edits. Key choices are handed to the host.
 */
#include "global/ui/drum_key_editor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "core/formatters.h"
#include "global/drum_kit.h"

namespace velmoray {

namespace {

// MIDI notes 21 to 108, the 88 keys of a piano. Drum keys run from 0 to 127, so code using this
// range must cope with keys that have no picture.
constexpr int kFirstPianoKey = 21;
constexpr int kLastPianoKey = 108;
constexpr int kWhiteWidth = 11;
constexpr int kWhiteHeight = 46;
constexpr int kBlackWidth = 7;
constexpr int kBlackHeight = 28;

bool IsBlackKey(int key) {
    switch (key % 12) {
    case 1: case 3: case 6: case 8: case 10:
        return true;
    default:
        return false;
    }
}

QPixmap KeyPicture(bool black) {
    const int w = black ? kBlackWidth : kWhiteWidth, h = black ? kBlackHeight : kWhiteHeight;
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QLinearGradient shade(0, 0, 0, h);
    if (black) {
        shade.setColorAt(0, QColor(70, 70, 70));
        shade.setColorAt(1, QColor(10, 10, 10));
    } else {
        shade.setColorAt(0, QColor(250, 250, 245));
        shade.setColorAt(1, QColor(215, 215, 205));
    }
    p.fillRect(pixmap.rect(), shade);
    p.setPen(QColor(90, 90, 90));
    // drawRect outlines one pixel beyond the given size, so both are cut by one to keep the right
    // and bottom edges inside the picture.
    p.drawRect(0, 0, w - 1, h - 1);
    return pixmap;
}

// A byte of the sound block read as the key editor shows it.
int SignedByte(const Bytes& block, std::size_t pos) {
    const int b = block.at(pos);
    // Bytes from 100 up stand for negative values: 206 becomes -50 and 192 becomes -64.
    return b > 99 ? b - 256 : b;
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(230, 220, 190));
    label->setPalette(pal);
    return label;
}

}  // namespace

QPixmap DrumIconPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF shell(s * 0.12, s * 0.38, s * 0.76, s * 0.46);
    p.setPen(QPen(QColor(40, 20, 10), 1));
    p.setBrush(QColor(180, 40, 30));
    p.drawRect(QRectF(shell.left(), shell.top() + s * 0.08, shell.width(), shell.height() - s * 0.12));
    p.setBrush(QColor(235, 230, 215));
    p.drawEllipse(QRectF(shell.left(), shell.top(), shell.width(), s * 0.18));
    p.setPen(QPen(QColor(200, 170, 110), s * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.55, s * 0.42), QPointF(s * 0.9, s * 0.08));
    return pixmap;
}

TritonLE_Drm::TritonLE_Drm(AppState& app, DrumState& drums, DrumSender& sender, const DrumSampleNaming& names,
                           DrumKeyEditorHost& host, QWidget* parent)
    : QWidget(parent), app_(app), drums_(drums), sender_(sender), names_(names), host_(host), audition_(sender),
      leds_(GreenLedPics()) {
    setObjectName("Karma_Drm");
    // Slots are null until the builders fill them, and a parameter keeps null in the arrays of
    // control kinds it lacks. Parameter 4, for instance, has a DrmV and a DrmP entry but no DrmH
    // or DrmS.
    DrmV.assign(DrumParCount, nullptr);
    DrmH.assign(DrumParCount, nullptr);
    DrmS.assign(DrumParCount, nullptr);
    DrmP.assign(DrumParCount, nullptr);
    // Indexed directly by MIDI note, so slots 0 to 20 stay null and must not be used.
    PianoG.assign(kLastPianoKey + 1, nullptr);
    build();
    QWidget::setEnabled(false);
}

TritonLE_Drm::~TritonLE_Drm() = default;

// Makes the slider together with its value label and files both under the parameter number. The
// label is not placed here; the calling builder takes it from DrmP.
ParamSlider* TritonLE_Drm::slider(int parameter, Qt::Orientation orientation, int minimum, int maximum) {
    auto* s = new ParamSlider(orientation, this);
    s->setObjectName(QString(orientation == Qt::Vertical ? "DrmV_%1" : "DrmH_%1").arg(parameter));
    s->ShowRange(minimum, maximum);
    // Kit and key are read when the value is sent, not when the slider is made, so one slider
    // serves whichever key is current.
    s->SetSender(&app_, [this, parameter](int value) {
        sender_.SendDrumParChange(app_.CurDrumKit, drums_.CurDrumKey, parameter, value);
    });
    // Orientation decides the array. Turning a slider the other way therefore also means changing
    // between DrmV and DrmH in Show_Drum and Update_Drm, which would otherwise reach a null
    // pointer.
    if (orientation == Qt::Vertical) {
        s->setMinimumHeight(70);
        DrmV[static_cast<std::size_t>(parameter)] = s;
    } else {
        s->setMinimumWidth(90);
        DrmH[static_cast<std::size_t>(parameter)] = s;
    }
    auto* label = new ClickLabel("0", this);
    label->setObjectName(QString("DrmP_%1").arg(parameter));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("IFX5 ") + 4);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(120, 255, 120));
    label->setPalette(pal);
    DrmP[static_cast<std::size_t>(parameter)] = label;
    // The Level labels only show; the others cycle their slider.
    if (parameter != 4 && parameter != 15) BindCycleLabel(label, s);
    return s;
}

// A click sends the opposite of what is shown and leaves the picture alone; the lamp changes when
// Update_Drm receives the applied change.
PictureSwitch* TritonLE_Drm::ledSwitch(int parameter) {
    auto* s = new PictureSwitch(leds_, this);
    s->setObjectName(QString("DrmS_%1").arg(parameter));
    s->setCursor(Qt::PointingHandCursor);
    connect(s, &ClickLabel::clicked, this, [this, s, parameter] {
        sender_.SendDrumParChange(app_.CurDrumKit, drums_.CurDrumKey, parameter, s->Shown() == 1 ? 0 : 1);
    });
    DrmS[static_cast<std::size_t>(parameter)] = s;
    return s;
}

// The two samples have the same parameters eleven apart, so one builder serves both. For the low
// sample d is 11, which makes Level 4 + 11 = 15, Start Offset 13 and Tune 17.
QWidget* TritonLE_Drm::sampleGroup(const QString& title, int first) {
    // first: 1 for the high sample (parameters 0..10), 12 for the low (11..21).
    const int d = first - 1;
    auto* box = new QGroupBox(title, this);
    box->setObjectName(first == 1 ? "HighSample" : "LowSample");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    // One label stands for two parameters, the bank and the sample number, and is filed under the
    // number's (1 or 12). It has no slider; a click opens the host's picker.
    auto* sample = new ClickLabel("", this);
    sample->setObjectName(QString("DrmP_%1").arg(first));
    sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sample->setAutoFillBackground(true);
    sample->setCursor(Qt::PointingHandCursor);
    sample->setToolTip("Choose the sample");
    sample->setMinimumWidth(sample->fontMetrics().horizontalAdvance(" ROM:000 BD-Dry 1 Long Name") + 8);
    QPalette pal = sample->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(0, 255, 255));
    sample->setPalette(pal);
    DrmP[static_cast<std::size_t>(first)] = sample;
    connect(sample, &ClickLabel::clicked, this, [this, first] { host_.OpenSamplePicker(first); });
    grid->addWidget(sample, 0, 0, 1, 5);

    auto* switches = new QHBoxLayout;
    switches->addWidget(ledSwitch(2 + d));
    switches->addWidget(Caption("Start Offset", box));
    switches->addSpacing(10);
    switches->addWidget(ledSwitch(3 + d));
    switches->addWidget(Caption("Reverse", box));
    switches->addStretch(1);
    grid->addLayout(switches, 1, 0, 1, 5);

    const struct { int p; const char* caption; int lo, hi; } verticals[] = {
        {4 + d, "Level", -99, 99}, {7 + d, "Attack", -64, 63}, {8 + d, "Decay", -64, 63},
        {9 + d, "Cutoff", -64, 63}, {10 + d, "Res", -64, 63}};
    int column = 0;
    for (const auto& v : verticals) {
        ParamSlider* s = slider(v.p, Qt::Vertical, v.lo, v.hi);
        grid->addWidget(Caption(v.caption, box), 2, column);
        grid->addWidget(s, 3, column, Qt::AlignHCenter);
        // The label exists because slider() has just filed it, so this line has to follow that
        // call.
        grid->addWidget(DrmP[static_cast<std::size_t>(v.p)], 4, column);
        ++column;
    }
    const struct { int p; const char* caption; int lo, hi; } horizontals[] = {
        {5 + d, "Transpose", -64, 63}, {6 + d, "Tune", -99, 99}};
    int row = 5;
    for (const auto& h : horizontals) {
        ParamSlider* s = slider(h.p, Qt::Horizontal, h.lo, h.hi);
        grid->addWidget(Caption(h.caption, box), row, 0);
        grid->addWidget(s, row, 1, 1, 3);
        grid->addWidget(DrmP[static_cast<std::size_t>(h.p)], row, 4);
        ++row;
    }
    return box;
}

QWidget* TritonLE_Drm::commonGroup() {
    auto* box = new QGroupBox("Common", this);
    box->setObjectName("CommonGroup");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const struct { int p; const char* caption; int lo, hi; } horizontals[] = {
        {22, "PAN", 0, 127}, {23, "Bus Sel", 0, 12}, {26, "Exclusive Group", 0, 127}};
    // Rows 0 to 2 hold the horizontal sliders. The vertical ones use rows 3 to 5 for caption,
    // slider and label, so row then moves on by 3 and the switches start at row 6.
    int row = 0;
    for (const auto& h : horizontals) {
        ParamSlider* s = slider(h.p, Qt::Horizontal, h.lo, h.hi);
        grid->addWidget(Caption(h.caption, box), row, 0);
        grid->addWidget(s, row, 1, 1, 2);
        grid->addWidget(DrmP[static_cast<std::size_t>(h.p)], row, 3);
        ++row;
    }
    const struct { int p; const char* caption; int lo, hi; } verticals[] = {
        {24, "Send 1", 0, 127}, {25, "Send 2", 0, 127}, {31, "Velocity SW", 1, 127}};
    int column = 0;
    for (const auto& v : verticals) {
        ParamSlider* s = slider(v.p, Qt::Vertical, v.lo, v.hi);
        grid->addWidget(Caption(v.caption, box), row, column);
        grid->addWidget(s, row + 1, column, Qt::AlignHCenter);
        grid->addWidget(DrmP[static_cast<std::size_t>(v.p)], row + 2, column);
        ++column;
    }
    row += 3;
    const struct { int p; const char* caption; } switches[] = {
        {27, "Voice Assign"}, {28, "Single Trigger"}, {29, "Receive Note ON"}, {30, "Receive Note OFF"}};
    for (const auto& sw : switches) {
        auto* line = new QHBoxLayout;
        line->addWidget(ledSwitch(sw.p));
        QLabel* caption = Caption(sw.caption, box);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(caption, 1);
        grid->addLayout(line, row++, 0, 1, 4);
    }
    return box;
}

void TritonLE_Drm::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    KeyL = new QLabel("C-1", this);
    KeyL->setObjectName("KeyL");
    KeyL->setMinimumWidth(KeyL->fontMetrics().horizontalAdvance("C#-1 ") + 6);
    KeyL->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    KeyL->setAutoFillBackground(true);
    QPalette keyPal = KeyL->palette();
    keyPal.setColor(QPalette::Window, Qt::black);
    keyPal.setColor(QPalette::WindowText, QColor(255, 200, 80));
    KeyL->setPalette(keyPal);
    top->addWidget(KeyL);
    KeyP = new QScrollBar(Qt::Horizontal, this);
    KeyP->setObjectName("KeyP");
    KeyP->setRange(kFirstPianoKey, kLastPianoKey);
    // Set before the connection is made, so onKeyBar does not run while the piano keys are still
    // missing; highlight would use their null entries.
    KeyP->setValue(60);
    top->addWidget(KeyP, 1);
    connect(KeyP, &QScrollBar::valueChanged, this, [this](int key) { onKeyBar(key); });
    top->addSpacing(8);
    top->addWidget(Caption("Audition", this));
    HSlider1 = new QSlider(Qt::Horizontal, this);
    HSlider1->setObjectName("HSlider1");
    HSlider1->setRange(-2, 1);
    HSlider1->setFixedWidth(60);
    HSlider1->setToolTip("Audition Key Adjust (in octaves)");
    connect(HSlider1, &QSlider::valueChanged, this, [this](int v) { drums_.AuditionOctave = v; });
    top->addWidget(HSlider1);
    BeatMe = new ClickLabel(QString(), this);
    BeatMe->setObjectName("BeatMe");
    BeatMe->setPixmap(DrumIconPicture(28));
    BeatMe->setToolTip("Audition");
    BeatMe->setCursor(Qt::PointingHandCursor);
    connect(BeatMe, &ClickLabel::pressed, this, [this](Qt::MouseButton button) {
        // The left button starts the note with the key and octave of that moment; releasing
        // whichever button ends it.
        if (button == Qt::LeftButton) audition_.Press(app_, drums_.CurDrumKey, drums_.AuditionOctave);
    });
    connect(BeatMe, &ClickLabel::released, this, [this](Qt::MouseButton) { audition_.Release(); });
    top->addWidget(BeatMe);
    WinM2 = new ClickLabel("Program", this);
    WinM2->setObjectName("WinM_2");
    WinM2->setToolTip("Exit Drum Edit Mode");
    WinM2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    WinM2->setCursor(Qt::PointingHandCursor);
    connect(WinM2, &ClickLabel::clicked, this, [this] { host_.ExitToProgram(); });
    top->addWidget(WinM2);
    column->addLayout(top);

    // The 88 keys A0..C8: white keys side by side, black keys over their gaps.
    auto* piano = new QWidget(this);
    piano->setObjectName("Piano");
    const QPixmap white = KeyPicture(false), black = KeyPicture(true);
    // x moves on for white keys and stands still for black ones. The 52 white keys take 572
    // pixels, and two more leave room for the frame.
    int x = 0;
    for (int key = kFirstPianoKey; key <= kLastPianoKey; ++key) {
        auto* k = new ClickLabel(QString(), piano);
        k->setObjectName(QString("PianoG_%1").arg(key));
        k->setPixmap(IsBlackKey(key) ? black : white);
        k->setLineWidth(1);
        if (IsBlackKey(key)) {
            // Centred on the line between two white keys: for key 22, x is 11, so the label begins
            // at 11 - 3 - 1 = 7 and is 9 wide.
            k->setGeometry(x - kBlackWidth / 2 - 1, 0, kBlackWidth + 2, kBlackHeight + 2);
        } else {
            k->setGeometry(x, 0, kWhiteWidth + 2, kWhiteHeight + 2);
            x += kWhiteWidth;
        }
        connect(k, &ClickLabel::pressed, this, [this, key](Qt::MouseButton button) {
            // A click goes through the key bar, so bar and piano share one path to onKeyBar.
            // Clicking the key already set changes no value and emits nothing.
            if (button == Qt::LeftButton) KeyP->setValue(key);
        });
        PianoG[static_cast<std::size_t>(key)] = k;
    }
    // Later siblings lie on top, so a white key made after a black one would cover part of it. The
    // black keys are raised once the row is complete.
    for (int key = kFirstPianoKey; key <= kLastPianoKey; ++key)
        if (IsBlackKey(key)) PianoG[static_cast<std::size_t>(key)]->raise();
    piano->setFixedSize(x + 2, kWhiteHeight + 2);
    column->addWidget(piano, 0, Qt::AlignHCenter);

    auto* groups = new QHBoxLayout;
    groups->addWidget(sampleGroup("               High Sample", 1));
    groups->addWidget(sampleGroup("               Low Sample", 12));
    groups->addWidget(commonGroup());
    column->addLayout(groups);

    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(230, 220, 190));
    setPalette(pal);
}

void TritonLE_Drm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(60, 50, 40));
    back.setColorAt(1, QColor(25, 20, 18));
    p.fillRect(rect(), back);
}

void TritonLE_Drm::hideEvent(QHideEvent* event) {
    // The icon may not get its mouse release once the editor is hidden, so a held note is ended
    // here.
    audition_.Release();
    QWidget::hideEvent(event);
}

void TritonLE_Drm::SetEnabled(bool on) { QWidget::setEnabled(on); }

void TritonLE_Drm::highlight(int key) {
    // Either key may lie outside the piano, and the range checks keep such a number from indexing
    // PianoG. The old frame goes first, so choosing the same key again leaves it framed.
    if (highlighted_ >= kFirstPianoKey && highlighted_ <= kLastPianoKey)
        PianoG[static_cast<std::size_t>(highlighted_)]->setFrameStyle(QFrame::NoFrame);
    if (key >= kFirstPianoKey && key <= kLastPianoKey)
        PianoG[static_cast<std::size_t>(key)]->setFrameStyle(QFrame::Box | QFrame::Plain);
    highlighted_ = key;
}

// Moves the bar on behalf of the program. Signals are blocked so that onKeyBar does not report a
// key choice back to the host, and highlight is therefore called directly. A key outside the piano
// leaves bar and highlight as they were.
void TritonLE_Drm::Up_KeyP(int value) {
    if (value < kFirstPianoKey || value > kLastPianoKey) return;
    {
        const QSignalBlocker quiet(KeyP);
        KeyP->setValue(value);
    }
    highlight(value);
}

void TritonLE_Drm::onKeyBar(int key) {
    // While data is being applied, a moving bar is not a choice by the user and is not reported.
    if (app_.IsUpdating) return;
    highlight(key);
    host_.KeyChosen(key);
}

// The switches send on a click and not when shown, so Show_Drum passes their values through here;
// they go out only while the flag is down.
void TritonLE_Drm::sendShown(int parameter, int value) {
    if (!app_.IsUpdating) sender_.SendDrumParChange(app_.CurDrumKit, drums_.CurDrumKey, parameter, value);
}

void TritonLE_Drm::showSample(int labelParameter, int bank, int number) {
    const std::string text = DrumSampleText(bank, number, names_);
    DrmP[static_cast<std::size_t>(labelParameter)]->setText(Latin1(text));
}

void TritonLE_Drm::showValue(int parameter, int value) {
    QString text = QString::number(value);
    if (parameter == 22) text = QString::fromStdString(PanText(value));
    if (parameter == 23) text = QString::fromStdString(BusIFXText(value));
    DrmP[static_cast<std::size_t>(parameter)]->setText(text);
}

// Fills the editor from a block with positions counted from 1. Parameters 4 to 10 sit at byte p +
// 1, 15 to 21 at p + 2 and 22 to 26 at p + 3; the switches are bits of bytes 2, 14 and 30. A block
// of another length is ignored. With the flag down this also sends, which pasting a sound relies
// on.
void TritonLE_Drm::Show_Drum(const Bytes& block) {
    if (block.size() != DrumSoundBlockSize) return;
    {
        const QSignalBlocker quiet(HSlider1);
        HSlider1->setValue(drums_.AuditionOctave);
    }
    KeyL->setText(QString::fromStdString(NoteOctaveText(drums_.CurDrumKey)));

    const auto flag = [&](int parameter, std::size_t pos, int bit) {
        const int on = block.bit(pos, bit) ? 1 : 0;
        DrmS[static_cast<std::size_t>(parameter)]->Show(on);
        sendShown(parameter, on);
    };
    flag(2, 2, 0);
    flag(3, 2, 1);
    // The sample is shown as text and not sent; PasteDrumSound sends bank and number itself.
    showSample(1, block.at(1), static_cast<int>(block.be16(3)));
    DrmV[4]->setValue(SignedByte(block, 5));
    DrmH[5]->setValue(SignedByte(block, 6));
    DrmH[6]->setValue(SignedByte(block, 7));
    for (int p = 7; p <= 10; ++p) DrmV[static_cast<std::size_t>(p)]->setValue(SignedByte(block, static_cast<std::size_t>(p + 1)));
    // The labels are written here as well, so they do not depend on the sliders reporting a
    // change.
    for (int p = 4; p <= 10; ++p) showValue(p, SignedByte(block, static_cast<std::size_t>(p + 1)));

    flag(13, 14, 0);
    flag(14, 14, 1);
    showSample(12, block.at(13), static_cast<int>(block.be16(15)));
    DrmV[15]->setValue(SignedByte(block, 17));
    DrmH[16]->setValue(SignedByte(block, 18));
    DrmH[17]->setValue(SignedByte(block, 19));
    for (int p = 18; p <= 21; ++p) DrmV[static_cast<std::size_t>(p)]->setValue(SignedByte(block, static_cast<std::size_t>(p + 2)));
    DrmH[22]->setValue(block.at(25));
    DrmH[23]->setValue(block.at(26));
    DrmV[24]->setValue(block.at(27));
    DrmV[25]->setValue(block.at(28));
    DrmH[26]->setValue(block.at(29));
    for (int p = 15; p <= 21; ++p) showValue(p, SignedByte(block, static_cast<std::size_t>(p + 2)));
    for (int p = 22; p <= 26; ++p) showValue(p, block.at(static_cast<std::size_t>(p + 3)));

    // Bits 0 to 3 of byte 30: parameter 29, for example, is bit 2.
    for (int p = 27; p <= 30; ++p) flag(p, 30, p - 27);
    DrmV[31]->setValue(block.at(31));
    showValue(31, block.at(31));
}

void TritonLE_Drm::Update_Drm(int kit, int key, int parameter, int msb, int lsb) {
    (void)kit;
    // The key must be current before anything is shown, because the stored block read below and
    // the controls belong to CurDrumKey.
    if (key != drums_.CurDrumKey) host_.Select_Drum(key);
    Bytes stored;
    const BankSet& set = app_.WorkingSet;
    if (app_.CurDrumKit >= 0 && static_cast<std::size_t>(app_.CurDrumKit) < set.DrumKits.size())
        stored = DrumSoundBlockOf(set.DrumKits[static_cast<std::size_t>(app_.CurDrumKit)], drums_.CurDrumKey);
    if (stored.empty()) stored = Bytes(DrumSoundBlockSize);
    // A change carries either the bank or the number; the other half comes from the stored block
    // so that the full name can be looked up. The key grid's cell follows, column 2 for the high
    // sample and 3 for the low.
    const auto sample = [&](int label, int bank, int number) {
        showSample(label, bank, number);
        host_.ShowSampleCell(key, label == 1 ? 2 : 3, DrumSampleText(bank, number, names_));
    };
    // An msb above 0 marks a negative value: 127 and 78 give 78 - 128 = -50, while 0 and 50 give
    // 50.
    const int v = msb > 0 ? lsb - 128 : lsb;
    switch (parameter) {
    case 0: sample(1, lsb, static_cast<int>(stored.be16(3))); break;
    // A sample number uses both bytes: msb 1 and lsb 4 make 132.
    case 1: sample(1, stored.at(1), 128 * msb + lsb); break;
    case 11: sample(12, lsb, static_cast<int>(stored.be16(15))); break;
    case 12: sample(12, stored.at(13), 128 * msb + lsb); break;
    case 2: case 3: case 13: case 14: case 27: case 28: case 29: case 30:
        DrmS[static_cast<std::size_t>(parameter)]->Show(lsb ? 1 : 0);
        break;
    case 4: case 7: case 8: case 9: case 10: case 15: case 18: case 19: case 20: case 21: case 24: case 25: case 31:
        // The slider is moved only while data is being applied; the label is written either way.
        if (app_.IsUpdating) DrmV[static_cast<std::size_t>(parameter)]->ShowValue(v);
        showValue(parameter, v);
        break;
    case 5: case 6: case 16: case 17: case 26:
        if (app_.IsUpdating) DrmH[static_cast<std::size_t>(parameter)]->ShowValue(v);
        showValue(parameter, v);
        break;
    case 22: case 23:
        // Pan and bus have no negative values, so lsb is used as it comes.
        if (app_.IsUpdating) DrmH[static_cast<std::size_t>(parameter)]->ShowValue(lsb);
        showValue(parameter, lsb);
        break;
    default:
        break;
    }
}

}  // namespace velmoray
