// The overview panel's controls, their places (given in twips, 15 to a pixel)
// in the full and the compact arrangement, and its painted pictures.

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "midi/midi_transmit.h"
#include "program/ui/prg_look.h"
#include "program/ui/tritonle_prg.h"
#include "widgets/controls.h"
#include "widgets/placement.h"

namespace velmoray {

using prglook::Px;
using prglook::Twips;

namespace {

// Oscillator boxes: stacked on the left in the full panel, side by side at
// the top (where insert slot 1 stands) in the compact one.
constexpr int OscWidth = 3990;
constexpr int OscHeight = 705;
constexpr int OscFullLeft = 45;
constexpr int OscFullTop[2] = {810, 1620};
constexpr int OscCompactLeft = 4100;
constexpr int OscCompactTop = 30;
constexpr int OscGap = 60;
// The mode captions and what shares their rows.
constexpr int ModeTop = 60;
// The captions are 870 wide on a step of 930, so 60 twips (4 pixels) stay free between them. They
// start at 60, 990 and 1920, and LMode takes the fourth place at 2850.
constexpr int ModeLeft = 60;
constexpr int ModeWidth = 870;
constexpr int ModeHeight = 285;
constexpr int ModeStep = 930;
// The button bar: its height, and the margin below it.
constexpr int BarWidth = 3990;
constexpr int BarHeightTwips = 1350;
constexpr int BarMargin = 30;
// The effect rows: insert slots 1..5 from the left edge InsLeft, the master
// slots and the KARMA buttons from MasterLeft.
constexpr int RowTop = 30;
// A row's picture starts 30 below the row's top and is 600 high, so it ends 60 twips before the
// next row begins.
constexpr int RowStep = 690;
constexpr int InsLeft = 4095;
constexpr int SendLeft = 8850;  // InsertV(0)
constexpr int MasterLeft = 12270;

// Top of a row in the full arrangement, counted from 0: slot 0 gives 30 and slot 4 gives 30 + 4 *
// 690 = 2790 twips.
int RowOf(int slot) { return RowTop + RowStep * slot; }

// The compact panel gives the oscillators the top row: the five insert slots
// then sit below them one line each (picture, LED, type, send 1, send 2).
constexpr int LineTop = 750;
constexpr int LineStep = 330;
constexpr int LineHeight = 300;
constexpr int LineLed = InsLeft + 360;
constexpr int LineType = InsLeft + 660;
constexpr int LineTypeWidth = 2700;
// The places interlock, so a change to one needs the others checked. The type label ends at 4095 +
// 660 + 2700 = 7455 and the first caption starts at 8000 - 520 = 7480. The first slider runs from
// 8600 to 9900 and the second caption starts at 9940. The second slider ends at 11060 + 1160 =
// 12220, just left of MasterLeft.
constexpr int LineSend[2] = {8000, 10460};  // InsertV; its caption 520 to the left
constexpr int LineSlider[2] = {1300, 1160};

int LineOf(int slot) { return LineTop + LineStep * slot; }

// Returns a changed copy of the palette. The first setColor covers all colour groups, the disabled
// one too, so the disabled colour has to be set after it or it would be overwritten.
QPalette Text(QPalette base, const QColor& colour) {
    base.setColor(QPalette::WindowText, colour);
    base.setColor(QPalette::Disabled, QPalette::WindowText, prglook::Disabled);
    return base;
}

}  // namespace

// ---- SkinButton ------------------------------------------------------------------------

SkinButton::SkinButton(int picture, QWidget* parent) : QLabel(parent), picture_(picture) {
    // The constructor only stores the number. A pixmap is first set by a resize or by SetPicture.
    setCursor(Qt::PointingHandCursor);
    // Pictures are fetched at the button's exact size, so the label has nothing to scale.
    setScaledContents(false);
}

// ChoosePicture comes first because the pixmap is drawn from the number it stores.
void SkinButton::SetPicture(int picture) {
    ChoosePicture(picture);
    setPixmap(prglook::Picture(picture_, size()));
}

// Changes the number and the tooltip but leaves the pixmap alone, which lets showPicture put the
// drawing off while the button already knows its new picture.
void SkinButton::ChoosePicture(int picture) {
    picture_ = picture;
    setToolTip(QString::fromLatin1(prglook::PictureCaption(picture_)));
}

// The pixmap is made for one size, so a new size needs a new one of the same picture.
void SkinButton::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    setPixmap(prglook::Picture(picture_, size()));
}

// Only the left button reports a press, but the event is accepted for the others too, so that a
// press on the button does not go on to the parent.
void SkinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed();
    event->accept();
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    emit released();
    // The release is reported before the click, so a press frame is hidden again before the
    // click's handler runs. Letting go outside the button gives released without clicked, which
    // lets the user back out of a press.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

// ---- pictures ------------------------------------------------------------------------------

void TritonLE_Prg::showPicture(QLabel* label, int picture) {
    // Pictures are drawn at once unless picturesLater_ is set. In that case the request is queued
    // in picturesLeft_ for DrawPictures.
    if (!picturesLater_) {
        label->setPixmap(prglook::Picture(picture, label->size()));
        return;
    }
    // A label has at most one entry in the queue. A second request replaces the picture number and
    // keeps the entry's place, so an outdated picture is not drawn first.
    for (KeptPicture& kept : picturesLeft_)
        if (kept.label == label) {
            kept.picture = picture;
            return;
        }
    // The size is not kept with the entry: DrawPictures reads it when it draws, so a label resized
    // while it waits still gets a picture that fits.
    picturesLeft_.push_back({label, picture});
}

// The button's number and tooltip change right away and only the drawing waits. The queue gets -1
// instead of a number, which tells DrawPictures to ask the button itself.
void TritonLE_Prg::showPicture(SkinButton* button, int picture) {
    if (!picturesLater_) return button->SetPicture(picture);
    button->ChoosePicture(picture);
    // The cast selects the QLabel overload. Without it this call would pick the SkinButton
    // overload again and never end.
    showPicture(static_cast<QLabel*>(button), -1);
}

// Draws at most count of the waiting pictures, oldest first, and returns whether some are still
// waiting, so the work can be spread over several calls. With 5 waiting and a count of 2 it draws
// two, keeps three and returns true.
bool TritonLE_Prg::DrawPictures(int count) {
    int drawn = 0;
    // The counter outlives the loop because it is also the number of entries to erase afterwards.
    for (; drawn < count && drawn < PicturesLeft(); ++drawn) {
        const KeptPicture& kept = picturesLeft_[static_cast<std::size_t>(drawn)];
        // An entry whose label has been destroyed meanwhile is passed over but still counted, so
        // it leaves the queue with the others.
        if (!kept.label) continue;
        // A button draws what it shows now, whatever it was made with.
        if (auto* button = qobject_cast<SkinButton*>(kept.label.data()); button && kept.picture < 0)
            button->SetPicture(button->Picture());
        else kept.label->setPixmap(prglook::Picture(kept.picture, kept.label->size()));
    }
    // The entries are erased in one go after the loop, since the loop indexes the queue and holds
    // a reference into it.
    picturesLeft_.erase(picturesLeft_.begin(), picturesLeft_.begin() + drawn);
    // Once the queue is empty the waiting mode ends, and later showPicture calls draw directly.
    if (picturesLeft_.empty()) picturesLater_ = false;
    return !picturesLeft_.empty();
}

// Whatever is still waiting is drawn before the panel appears, so it does not come up with blank
// pictures. From then on pictures are drawn at once.
void TritonLE_Prg::showEvent(QShowEvent* event) {
    DrawPictures(PicturesLeft());
    picturesLater_ = false;
    QWidget::showEvent(event);
}

// ---- building --------------------------------------------------------------------------

void TritonLE_Prg::build() {
    // The panel's font passes to its children. The captions that are made bold below copy their
    // own font, which has the 11 pixels from here.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, prglook::ValueText);
    setPalette(pal);

    static const char* const modes[3] = {"SINGLE", "DOUBLE", "DRUM"};
    for (int m = 0; m < 3; ++m) {
        auto* l = new ClickLabel(QString::fromLatin1(modes[m]), this);
        l->setObjectName(QString("GrpBMd_%1").arg(m));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(Twips(ModeLeft + ModeStep * m, ModeTop, ModeWidth, ModeHeight));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setPalette(Text(l->palette(), prglook::ModeOff));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &ClickLabel::clicked, this, [this, m] { GrpBMd_Click(m); });
        // FramX is only made at the end of build. The handler captures this and reads the member
        // when the press comes, so connecting here is fine.
        connect(l, &ClickLabel::pressed, this, [this, l] { framePressed(FramX, l, true); });
        connect(l, &ClickLabel::released, this, [this] { FramX->hide(); });
        GrpBMd[static_cast<std::size_t>(m)] = l;
    }
    LMode = new QLabel("OSC 1", this);
    LMode->setObjectName("LMode");
    LMode->setGeometry(Twips(ModeLeft + ModeStep * 3, ModeTop, 1000, ModeHeight));
    LMode->setAlignment(Qt::AlignCenter);
    prglook::StyleCaption(LMode, QColor(0xff, 0xd0, 0x40));
    QFont bold = LMode->font();
    bold.setBold(true);
    LMode->setFont(bold);

    DrumName = new ClickLabel(QString(), this);
    DrumName->setObjectName("DrumName");
    DrumName->setGeometry(Twips(ModeLeft, 405, 2850, 285));
    prglook::StyleValueLabel(DrumName, Qt::AlignLeft | Qt::AlignVCenter);
    DrumName->setToolTip("Drum Kit");
    connect(DrumName, &ClickLabel::clicked, this, [this] { DrumName_Click(); });
    SSEdit = new ClickLabel("EDIT KIT", this);
    SSEdit->setObjectName("SSEdit");
    SSEdit->setGeometry(Twips(2970, 405, 1035, 285));
    SSEdit->setAlignment(Qt::AlignCenter);
    SSEdit->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSEdit->setLineWidth(2);
    // Without the filled background the Window colour set in the palette below would not be
    // painted.
    SSEdit->setAutoFillBackground(true);
    QPalette sp = SSEdit->palette();
    sp.setColor(QPalette::Window, QColor(0x50, 0x58, 0x64));
    sp.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    SSEdit->setPalette(sp);
    SSEdit->setCursor(Qt::PointingHandCursor);
    connect(SSEdit, &ClickLabel::clicked, this, [this] { SSEdit_Click(); });
    // The raised panel frame turns sunken while the mouse button is down, which makes the label
    // look like a push button without a press frame.
    connect(SSEdit, &ClickLabel::pressed, this, [this] { SSEdit->setFrameShadow(QFrame::Sunken); });
    connect(SSEdit, &ClickLabel::released, this, [this] { SSEdit->setFrameShadow(QFrame::Raised); });
    // Both start hidden but keep their geometry, and placeLayout relies on that of DrumName to
    // decide whether the button bar fits.
    DrumName->hide();
    SSEdit->hide();

    // The bar has to be built before the press frames, because FramY is created as a child of
    // PCMBar.
    for (int o = 0; o < 2; ++o) buildOscillator(o);
    buildBar();
    buildEffects();

    // The press frames, laid over a pressed button.
    auto frame = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setLineWidth(2);
        l->setPalette(Text(l->palette(), QColor(0xff, 0xe0, 0x40)));
        // The frame lies on top of the button it marks, so it must let mouse events through to
        // that button.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
        return l;
    };
    // Two frames are needed because a widget is placed in its parent's coordinates: FramX marks
    // buttons that are children of the panel, FramY those inside the bar.
    FramX = frame(this, "FramX");
    FramY = frame(PCMBar, "FramY");
}

// Everything of an oscillator is a child of its box and is placed in the box's coordinates.
// placeLayout therefore moves only the box, and the contents follow in both arrangements.
void TritonLE_Prg::buildOscillator(int o) {
    const auto i = static_cast<std::size_t>(o);
    auto* box = new ClickLabel(QString(), this);
    box->setObjectName(QString("OSCIL_%1").arg(o));
    // Only the size is set here; the position comes from placeLayout. The size must be known
    // before showPicture, which draws the picture at the label's size.
    box->resize(Px(OscWidth), Px(OscHeight));
    showPicture(box, 313);
    box->setCursor(Qt::PointingHandCursor);
    connect(box, &ClickLabel::clicked, this, [this, o] { OSCIL_Click(o); });
    connect(box, &ClickLabel::pressed, this, [box] { box->setFrameStyle(QFrame::Box | QFrame::Plain); });
    connect(box, &ClickLabel::released, this, [box] { box->setFrameStyle(QFrame::NoFrame); });
    OSCIL[i] = box;

    // The group number serves as index into GrpL, as part of the object name and as the argument
    // of GrpL_Click, so the three must stay the same.
    const int g = o == 0 ? 7 : 25;
    auto* caption = new ClickLabel(o == 0 ? "OSCILLATOR 1          " : "OSCILLATOR 2          ", box);
    caption->setObjectName(QString("GrpL_%1").arg(g));
    caption->setGeometry(Twips(90, 15, 2700, 210));
    prglook::StyleCaption(caption);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    connect(caption, &ClickLabel::clicked, this, [this, g] { GrpL_Click(g); });
    // The caption covers part of the box and takes the mouse there, so it has to switch the box's
    // frame itself for the whole box to look pressed.
    connect(caption, &ClickLabel::pressed, this, [box] { box->setFrameStyle(QFrame::Box | QFrame::Plain); });
    connect(caption, &ClickLabel::released, this, [box] { box->setFrameStyle(QFrame::NoFrame); });
    GrpL[static_cast<std::size_t>(g)] = caption;

    auto value = [&](const char* name, int left, int top, int width, Qt::Alignment align, auto click) {
        auto* l = new ClickLabel(QString(), box);
        l->setObjectName(QString("%1_%2").arg(name).arg(o));
        l->setGeometry(Twips(left, top, width, 225));
        prglook::StyleValueLabel(l, align);
        connect(l, &ClickLabel::clicked, this, click);
        return l;
    };
    auto small = [&](const char* text, int top, const char* name) {
        auto* l = new QLabel(QString::fromLatin1(text), box);
        // These two labels are numbered 0 for the first oscillator and 2 for the second, matching
        // the indices into PaL and PrL below.
        l->setObjectName(QString("%1_%2").arg(name).arg(2 * o));
        l->setGeometry(Twips(60, top, 150, 225));
        prglook::StyleCaption(l, prglook::ValueText);
        return l;
    };
    PaL[2 * i] = small("H", 240, "PaL");
    PrL[2 * i] = small("L", 480, "PrL");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    VoiceH[i] = value("VoiceH", 240, 240, 2520, left, [this, o] { VoiceH_Click(o); });
    VoiceL[i] = value("VoiceL", 240, 480, 2520, left, [this, o] { VoiceL_Click(o); });
    // The level labels do nothing on a click. They are given the arrow cursor below because they
    // would otherwise inherit the pointing hand from the box.
    LevHV[i] = value("LevHV", 2805, 240, 450, right, [] {});
    LevLV[i] = value("LevLV", 2805, 480, 450, right, [] {});
    // Volume and pan of both oscillators open through the same handler, which is not told the
    // oscillator.
    VolV[i] = value("VolV", 3315, 240, 600, right, [this] { MixClick(); });
    PanV[i] = value("PanV", 3315, 480, 600, Qt::AlignCenter, [this] { MixClick(); });
    LevHV[i]->setToolTip("Level of the high multisample");
    LevLV[i]->setToolTip("Level of the low multisample");
    VolV[i]->setToolTip("Amp level");
    PanV[i]->setToolTip("Pan");
    LevHV[i]->setCursor(Qt::ArrowCursor);
    LevLV[i]->setCursor(Qt::ArrowCursor);
}

void TritonLE_Prg::buildBar() {
    PCMBar = new QFrame(this);
    PCMBar->setObjectName("PCMBar");
    PCMBar->resize(Px(BarWidth), Px(BarHeightTwips));
    PCMBar->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Frames a bar button while it is held. It uses FramY because the button's position is
    // relative to the bar.
    auto press = [this](SkinButton* b) {
        connect(b, &SkinButton::pressed, this, [this, b] { framePressed(FramY, b, false); });
        connect(b, &SkinButton::released, this, [this] { FramY->hide(); });
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new SkinButton(305 + i, PCMBar);
        b->setObjectName(QString("GrpBp_%1").arg(i));
        // Six buttons on a step of 660 end at 30 + 5 * 660 + 630 = 3960, which leaves 30 twips to
        // the bar's right edge. The four wider ones below end at the same place: 30 + 3 * 990 +
        // 960.
        b->setGeometry(Twips(30 + 660 * i, 60, 630, 300));
        // Comes after setGeometry because the picture is drawn at the button's current size.
        showPicture(b, 305 + i);
        connect(b, &SkinButton::clicked, this, [this, i] { GrpBp_Click(i); });
        press(b);
        GrpBp[static_cast<std::size_t>(i)] = b;
    }
    for (int i = 0; i < 4; ++i) {
        auto* b = new SkinButton(301 + i, PCMBar);
        b->setObjectName(QString("GrpBM_%1").arg(i));
        b->setGeometry(Twips(30 + 990 * i, 420, 960, 300));
        showPicture(b, 301 + i);
        connect(b, &SkinButton::clicked, this, [this, i] { GrpBM_Click(i); });
        press(b);
        // The bar fills entries 0 to 3 of GrpBM; buildEffects adds 4 to 6, and GrpBM_Click gets
        // the same numbers.
        GrpBM[static_cast<std::size_t>(i)] = b;
    }
    // This switch is given no pictures. Its text and the background colour set below take their
    // place.
    ArpS = new PictureSwitch(std::vector<QPixmap>{}, PCMBar);
    ArpS->setObjectName("ArpS_97");
    ArpS->setText("KARMA\nON/OFF");
    ArpS->setAlignment(Qt::AlignCenter);
    ArpS->setGeometry(Twips(30, 810, 900, 480));
    ArpS->setAutoFillBackground(true);
    QPalette ap = ArpS->palette();
    ap.setColor(QPalette::Window, QColor(0x40, 0x26, 0x10));
    ap.setColor(QPalette::WindowText, QColor(0xff, 0xb0, 0x50));
    ArpS->setPalette(ap);
    ArpS->setCursor(Qt::PointingHandCursor);
    ArpS->setToolTip("KARMA on/off");
    connect(ArpS, &ClickLabel::clicked, this, [this] { ArpS_Click(); });

    auto* module = new ClickLabel(QString(), PCMBar);
    module->setObjectName("GrpPn_411");
    module->setGeometry(Twips(990, 780, 900, 510));
    showPicture(module, 341);
    module->setCursor(Qt::PointingHandCursor);
    module->setToolTip("KARMA module");
    connect(module, &ClickLabel::clicked, this, [this] { GrpPn_Click(411); });
    connect(module, &ClickLabel::pressed, this, [this, module] { framePressed(FramY, module, false); });
    connect(module, &ClickLabel::released, this, [this] { FramY->hide(); });
    GrpPn[411] = module;

    ParMV = new ClickLabel(QString(), PCMBar);
    ParMV->setObjectName("ParMV");
    ParMV->setGeometry(Twips(1950, 870, 1980, 330));
    prglook::StyleValueLabel(ParMV, Qt::AlignLeft | Qt::AlignVCenter);
    ParMV->setToolTip("GE of the KARMA module");
    // The name label acts as a second way to the module: it calls the same handler with the same
    // number as the picture beside it.
    connect(ParMV, &ClickLabel::clicked, this, [this] { GrpPn_Click(411); });
    connect(ParMV, &ClickLabel::pressed, this, [this] { framePressed(FramY, ParMV, false); });
    connect(ParMV, &ClickLabel::released, this, [this] { FramY->hide(); });
}

// The helper lambdas make one kind of widget each, file it under its index and add it to
// rowWidgets_. placeLayout shows and hides what is in that list, so a widget added to a row has to
// go in there too. The places given here are those of the full arrangement; placeInsertRow sets
// the insert slots again.
void TritonLE_Prg::buildEffects() {
    auto typeLabel = [this](int index, QRect at) {
        auto* l = new ClickLabel(QString(), this);
        l->setObjectName(QString("ParV_%1").arg(index));
        l->setGeometry(at);
        prglook::StyleValueLabel(l, Qt::AlignLeft | Qt::AlignVCenter);
        connect(l, &ClickLabel::clicked, this, [this, index] { ParV_Click(index); });
        ParV[static_cast<std::size_t>(index)] = l;
        rowWidgets_.push_back(l);
        return l;
    };
    auto onOff = [this](int index, QRect at, const LedPair& pics) {
        auto* s = new PictureSwitch(pics, this);
        s->setObjectName(QString("ParS_%1").arg(index));
        s->setGeometry(at);
        s->setCursor(Qt::PointingHandCursor);
        s->setToolTip("Effect on/off");
        connect(s, &ClickLabel::clicked, this, [this, index] { ParS_Click(index); });
        ParS[static_cast<std::size_t>(index)] = s;
        rowWidgets_.push_back(s);
    };
    auto picture = [this](int slot, QRect at, int resource) {
        auto* l = new ClickLabel(QString(), this);
        l->setObjectName(QString("GrpPn_%1").arg(slot));
        l->setGeometry(at);
        showPicture(l, resource);
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &ClickLabel::clicked, this, [this, slot] { GrpPn_Click(slot); });
        connect(l, &ClickLabel::pressed, this, [this, l] { framePressed(FramX, l, false); });
        connect(l, &ClickLabel::released, this, [this] { FramX->hide(); });
        GrpPn[static_cast<std::size_t>(slot)] = l;
        rowWidgets_.push_back(l);
    };
    auto slider = [this](const QString& name, QRect at, std::function<void(int)> send) {
        auto* s = new ParamSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setGeometry(at);
        s->setRange(0, 127);
        s->setFocusPolicy(Qt::ClickFocus);
        s->SetSender(links_.App, std::move(send));
        rowWidgets_.push_back(s);
        return s;
    };
    // The label is bound to a slider that must already exist, which is why the callers create the
    // slider first.
    auto number = [this](const QString& name, QRect at, QAbstractSlider* cycled) {
        auto* l = new ClickLabel(QString(), this);
        l->setObjectName(name);
        l->setGeometry(at);
        prglook::StyleValueLabel(l);
        BindCycleLabel(l, cycled);
        rowWidgets_.push_back(l);
        return l;
    };

    for (int s = 0; s < 5; ++s) {
        const int top = RowOf(s);
        picture(s, Twips(InsLeft, top + 30, 600, 600), 314 + s);
        typeLabel(32 + s, Twips(InsLeft + 675, top + 15, 3450, 300));
        // The type labels and the switches are numbered in separate arrays, one apart: slot 0 has
        // ParV 32 and ParS 33, slot 1 has ParV 33 and ParS 34. placeInsertRow uses the same
        // offsets.
        onOff(33 + s, Twips(InsLeft + 675, top + 375, 240, 240), MagentaLedPics());
        for (int k = 0; k < 2; ++k) {
            // Slot and send are packed into one index, and the sender takes them apart again. Slot
            // 3 with its second send gives i = 7, from which 7 / 2 = 3 is the slot and the odd
            // remainder selects parameter 8.
            const int i = 2 * s + k;
            const int y = top + 15 + 330 * k;
            InsertS[static_cast<std::size_t>(i)] =
                slider(QString("InsertS_%1").arg(i), Twips(SendLeft + 600, y, 2640, 300), [this, i](int v) {
                    // The link to the transmitter may be null; then the slider moves but nothing
                    // is sent.
                    if (links_.Transmit) links_.Transmit->SendIFXRouting(i / 2, i % 2 == 0 ? 7 : 8, v);
                });
            InsertV[static_cast<std::size_t>(i)] =
                number(QString("InsertV_%1").arg(i), Twips(SendLeft, y, 540, 300), InsertS[static_cast<std::size_t>(i)]);
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int top = RowOf(k);
        // The master slots follow the five insert slots, so they take the numbers 5 and 6 in
        // GrpPn.
        const int slot = 5 + k;
        picture(slot, Twips(MasterLeft, top + 30, 600, 600), 322 + k);
        typeLabel(k ? 76 : 56, Twips(MasterLeft + 660, top + 15, 2940, 300));
        onOff(k ? 77 : 57, Twips(MasterLeft + 660, top + 375, 240, 240), GreenLedPics());
        // One number, 80 or 81, links the return slider in TPs with the value label in ParV.
        const int t = 80 + k;
        TPs[static_cast<std::size_t>(t)] = slider(QString("TPs_%1").arg(t), Twips(MasterLeft + 2100, top + 345, 1500, 300),
                                                  [this, k](int v) {
                                                      if (links_.Transmit) links_.Transmit->SendMFXCommonPar(4 + k, v);
                                                  });
        typeLabel(t, Twips(MasterLeft + 1500, top + 345, 540, 300));
        // typeLabel aligns its text to the left, so the right alignment for a number has to be set
        // after that call, which also fills ParV.
        ParV[static_cast<std::size_t>(t)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ParV[static_cast<std::size_t>(t)]->setToolTip("Return level");
    }
    const int top = RowOf(2);
    auto* karma = new ClickLabel("K A R M A", this);
    karma->setObjectName("GrpL_100");
    karma->setGeometry(Twips(MasterLeft, top + 15, 3600, 240));
    prglook::StyleCaption(karma, QColor(0xff, 0x90, 0x30));
    QFont bold = karma->font();
    bold.setBold(true);
    karma->setFont(bold);
    connect(karma, &ClickLabel::clicked, this, [this] { GrpL_Click(100); });
    GrpL[100] = karma;
    rowWidgets_.push_back(karma);
    // These buttons continue the numbering of the bar's row, but they are children of the panel
    // and so are marked with FramX.
    for (int k = 0; k < 3; ++k) {
        auto* b = new SkinButton(331 + k, this);
        b->setObjectName(QString("GrpBM_%1").arg(4 + k));
        b->setGeometry(Twips(MasterLeft + 1230 * k, top + 300, 1170, 330));
        showPicture(b, 331 + k);
        connect(b, &SkinButton::clicked, this, [this, k] { GrpBM_Click(4 + k); });
        connect(b, &SkinButton::pressed, this, [this, b] { framePressed(FramX, b, false); });
        connect(b, &SkinButton::released, this, [this] { FramX->hide(); });
        GrpBM[static_cast<std::size_t>(4 + k)] = b;
        rowWidgets_.push_back(b);
    }
}

// ---- arranging ----------------------------------------------------------------------------

void TritonLE_Prg::placeLayout() {
    for (int o = 0; o < 2; ++o) {
        const auto i = static_cast<std::size_t>(o);
        // In the compact arrangement the second box stands to the right of the first by its width
        // and the gap: 266 + 4 = 270 pixels.
        if (full_) OSCIL[i]->move(Px(OscFullLeft), Px(OscFullTop[o]));
        else OSCIL[i]->move(Px(OscCompactLeft) + o * (OSCIL[0]->width() + Px(OscGap)), Px(OscCompactTop));
    }
    // The bar hangs from the bottom edge, so it moves with the panel's height while the
    // oscillators stay where they are.
    PCMBar->move(Px(OscFullLeft), height() - PCMBar->height() - Px(BarMargin));
    // The bar is shown only while it stays clear of the drum kit row. As built, that row ends at
    // pixel 45, so with a 90 pixel bar and a 2 pixel margin the panel must be at least 137 pixels
    // high.
    PCMBar->setVisible(PCMBar->y() >= DrumName->geometry().bottom());
    // The rows are placed first because the loop below judges each widget by its new geometry.
    for (int s = 0; s < 5; ++s) placeInsertRow(s);
    // Rows the height leaves no room for are hidden.
    for (QWidget* w : rowWidgets_) w->setVisible(w->geometry().bottom() < height());
    // The send and return captions are painted by paintEvent beside their labels, so the panel
    // must be repainted after the labels have moved.
    update();
}

void TritonLE_Prg::placeInsertRow(int s) {
    const auto at = [](auto& v, int i) { return v[static_cast<std::size_t>(i)]; };
    ClickLabel* picture = at(GrpPn, s);
    // A copy is needed here: geometry() refers to the widget's live rectangle, which the calls
    // below change.
    const QRect was = picture->geometry();
    if (full_) {
        const int top = RowOf(s);
        picture->setGeometry(Twips(InsLeft, top + 30, 600, 600));
        at(ParV, 32 + s)->setGeometry(Twips(InsLeft + 675, top + 15, 3450, 300));
        at(ParS, 33 + s)->setGeometry(Twips(InsLeft + 675, top + 375, 240, 240));
        for (int k = 0; k < 2; ++k) {
            const int y = top + 15 + 330 * k;
            at(InsertV, 2 * s + k)->setGeometry(Twips(SendLeft, y, 540, 300));
            at(InsertS, 2 * s + k)->setGeometry(Twips(SendLeft + 600, y, 2640, 300));
        }
    } else {
        // In the compact arrangement a slot takes a single line: its two sends stand side by side,
        // where the full one puts them under each other.
        const int top = LineOf(s);
        picture->setGeometry(Twips(InsLeft, top, LineHeight, LineHeight));
        at(ParS, 33 + s)->setGeometry(Twips(LineLed, top + 30, 240, 240));
        at(ParV, 32 + s)->setGeometry(Twips(LineType, top, LineTypeWidth, LineHeight));
        for (int k = 0; k < 2; ++k) {
            at(InsertV, 2 * s + k)->setGeometry(Twips(LineSend[k], top, 540, LineHeight));
            at(InsertS, 2 * s + k)->setGeometry(Twips(LineSend[k] + 600, top, LineSlider[k], LineHeight));
        }
    }
    // Picture 314 + s is drawn again only when the size changed, from 40 to 20 pixels square or
    // back. A mere move keeps the pixmap.
    if (picture->size() != was.size()) showPicture(picture, 314 + s);
}

// The last slot's line starts at 750 + 4 * 330 = 2070 twips. With its height of 300 and the margin
// of 30 that makes 2400, so the result is at least 160 pixels.
int TritonLE_Prg::compactHeight(int least) const {
    // Never so low that an insert slot is cut off.
    return std::max(least, Px(LineOf(4) + LineHeight + BarMargin));
}

// Lays the frame over a pressed widget. Both need the same parent, because the position is taken
// over in the parent's coordinates. For a mode caption the top is set back to ModeTop.
void TritonLE_Prg::framePressed(QLabel* frame, QWidget* over, bool modeCaption) {
    CopyPlacement(over, frame);
    if (modeCaption) frame->move(frame->x(), Px(ModeTop));
    // Widgets made or raised after the frame would otherwise cover it.
    frame->raise();
}

void TritonLE_Prg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Children are painted over their parent, so all that is drawn here lies behind the labels and
    // buttons.
    p.drawPixmap(rect(), prglook::Picture(300, size()));
    // Behind the mode captions.
    if (GrpBMd[0]->isVisible())
        for (const ClickLabel* m : GrpBMd) p.drawPixmap(m->geometry(), prglook::Picture(325, m->size()));
    // The send captions beside each visible insert slot, the return captions.
    for (int i = 0; i < 10; ++i) {
        const ClickLabel* v = InsertV[static_cast<std::size_t>(i)];
        // A slot hidden for lack of height loses its captions as well.
        if (!v->isVisible()) continue;
        // The place is worked out from the value label, so the caption follows it in both
        // arrangements. It is 480 wide and starts 520 to the left, leaving 40 twips before the
        // label.
        const QRect at(v->x() - Px(520), v->y(), Px(480), v->height());
        p.drawPixmap(at, prglook::Picture(i % 2 ? 320 : 319, at.size()));
    }
    for (int t : {80, 81}) {
        const ClickLabel* v = ParV[static_cast<std::size_t>(t)];
        if (!v->isVisible()) continue;
        // Here the distance is 540, so the caption runs from 13230 to 13710, between the on/off
        // switch that ends at 13170 and the label at 13770.
        const QRect at(v->x() - Px(540), v->y(), Px(480), v->height());
        p.drawPixmap(at, prglook::Picture(324, at.size()));
    }
}

}  // namespace velmoray
