/*
 * Edits the detune values of the user scales in the working global block through twelve vertical
 * sliders, one per note of an octave. The same sliders serve two modes: one octave scale picked
 * with HS, or one page of twelve notes picked with a picture. DisplayScale sets the mode, and the
 * refresh that follows reads the values from the block. A slider move takes the way back through
 * store, which asks byteOf for the target byte at that moment, so mode, scale and page must match
 * what the sliders show.
 */
#include "global/ui/user_scale_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "global/global_block.h"
#include "global/ui/global_settings_pictures.h"

namespace velmoray {

namespace {

// Notes 1, 3, 6, 8 and 10 of an octave are black keys: their panels sit higher.
bool IsBlackNote(int note) { return note == 1 || note == 3 || note == 6 || note == 8 || note == 10; }

constexpr int KeyOffset = 28;  // how much higher the black keys' panels sit

}  // namespace

QString ScaleWindowCaption(int mode) { return mode == 0 ? "USER SCALE OCTAVE" : "USER SCALE ALL"; }

// Builds the controls of both modes at once; DisplayScale later shows one set and hides the other.
// Ranges are set before signals are connected, so setting up HS refreshes nothing while the page
// controls do not exist yet.
A_Cnt_Scale::A_Cnt_Scale(AppState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
    setObjectName("A_Cnt_Scale");
    setWindowTitle(ScaleWindowCaption(0));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);

    // The twelve detune panels, one per note of an octave, C first.
    auto* keys = new QHBoxLayout;
    keys->setSpacing(3);
    const int textHeight = fontMetrics().height();
    // Wide enough for the longest text, so a panel keeps its width while its value changes.
    const int panelWidth = std::max(40, fontMetrics().horizontalAdvance("-99") + 16);
    for (int i = 0; i < 12; ++i) {
        auto* panel = new ClickLabel(QString(), this);
        panel->setObjectName(QString("SSP_%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setLineWidth(2);
        panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        panel->setMargin(2);
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setToolTip("Click: 0, +99, -99");
        QPalette look = panel->palette();
        look.setColor(QPalette::Window, IsBlackNote(i) ? QColor(0x30, 0x30, 0x34) : QColor(0xf4, 0xf4, 0xf0));
        look.setColor(QPalette::WindowText, IsBlackNote(i) ? Qt::white : Qt::black);
        panel->setPalette(look);
        panel->setFixedWidth(panelWidth);
        auto* inside = new QVBoxLayout(panel);
        // The top margin keeps one text line free for the panel's own value, which is drawn above
        // the slider.
        inside->setContentsMargins(2, textHeight + 6, 2, 4);
        auto* slider = new ParamSlider(Qt::Vertical, panel);
        slider->setObjectName(QString("VS_%1").arg(i));
        slider->setRange(-ScaleDetuneLimit, ScaleDetuneLimit);
        slider->setPageStep(10);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(ScaleDetuneLimit);
        slider->setMinimumHeight(180);
        // The index is captured by value, because the slider calls back long after the loop has
        // ended.
        slider->SetSender(&state_, [this, i](int value) { store(i, value); });
        inside->addWidget(slider, 0, Qt::AlignHCenter);
        // A label sizes itself by its text: the panel is made to hold its slider.
        panel->setMinimumHeight(inside->totalMinimumSize().height());
        BindCycleLabel(panel, slider);
        VS[static_cast<size_t>(i)] = slider;
        SSP[static_cast<size_t>(i)] = panel;

        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        // White keys get the gap above and black keys get it below, so all columns are equally
        // high and only the panels are shifted.
        if (!IsBlackNote(i)) column->addSpacing(KeyOffset);
        column->addWidget(panel);
        if (IsBlackNote(i)) column->addSpacing(KeyOffset);
        keys->addLayout(column);
    }
    root->addLayout(keys);

    // Mode 0: which octave scale.
    auto* octave = new QHBoxLayout;
    LabelO = new QLabel("User Octave", this);
    LabelO->setObjectName("LabelO");
    HS = new QSlider(Qt::Horizontal, this);
    HS->setObjectName("HS");
    HS->setRange(0, UserOctaveScaleCount - 1);
    HS->setPageStep(1);
    HS->setTickPosition(QSlider::TicksBelow);
    HS->setTickInterval(1);
    HSValue = new QLabel(this);
    HSValue->setObjectName("HSValue");
    HSValue->setAlignment(Qt::AlignCenter);
    HSValue->setFrameShape(QFrame::Panel);
    HSValue->setFrameShadow(QFrame::Sunken);
    HSValue->setMinimumWidth(fontMetrics().horizontalAdvance("00") + 12);
    octave->addWidget(LabelO);
    octave->addWidget(HS, 1);
    octave->addWidget(HSValue);
    root->addLayout(octave);
    connect(HS, &QSlider::valueChanged, this, [this](int s) { showOctaveScale(s); });
    connect(HS, &QSlider::sliderReleased, this, [this] { showOctaveScale(HS->value()); });

    // Mode 1: the eleven pages of twelve notes.
    auto* pages = new QHBoxLayout;
    pages->setSpacing(2);
    const QPixmap picture = ScalePagePicture();
    for (int p = 0; p < AllNotesPageCount; ++p) {
        auto* image = new ClickLabel(QString(), this);
        image->setObjectName(QString("Image1_%1").arg(p));
        image->setPixmap(picture);
        image->setFrameShape(QFrame::NoFrame);
        image->setLineWidth(2);
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(QString("Notes %1..%2").arg(12 * p).arg(std::min(12 * p + 11, AllNotesScaleNotes - 1)));
        // The frame while pressed is only feedback. ShowPage, run by the click, sets the frames of
        // all pictures anew.
        connect(image, &ClickLabel::pressed, image, [image] { image->setFrameShape(QFrame::Box); });
        connect(image, &ClickLabel::released, image, [image] { image->setFrameShape(QFrame::NoFrame); });
        connect(image, &ClickLabel::clicked, this, [this, p] { ShowPage(p); });
        Image1[static_cast<size_t>(p)] = image;
        pages->addWidget(image);
    }
    ValueO = new QLabel(this);
    ValueO->setObjectName("ValueO");
    ValueO->setAlignment(Qt::AlignCenter);
    ValueO->setFrameShape(QFrame::Panel);
    ValueO->setFrameShadow(QFrame::Sunken);
    ValueO->setMinimumWidth(fontMetrics().horizontalAdvance("00") + 12);
    pages->addStretch(1);
    pages->addWidget(ValueO);
    root->addLayout(pages);

    // 11 page pictures and 240 twips wide at least.
    setMinimumWidth(std::max(minimumSizeHint().width(), AllNotesPageCount * (picture.width() + 6) + 240 / 15));
    // Must come after the loops above, since ShowPage uses each picture and ValueO.
    ShowPage(0);
}

// Finds the block position of slider i for the current mode. A result of 0 means that the slider
// has no note, so callers must test for it before they use it.
std::size_t A_Cnt_Scale::byteOf(int i) const {
    return mode_ == 0 ? OctaveScaleByte(HS->value(), i) : AllNotesPageByte(page_, i);
}

// Shows the value at pos in slider and panel. Without a note both are disabled and the text is
// empty, which tells this case from a real detune of 0.
void A_Cnt_Scale::showSlider(int i, std::size_t pos) {
    ParamSlider* slider = VS[static_cast<size_t>(i)];
    ClickLabel* panel = SSP[static_cast<size_t>(i)];
    const bool hasNote = pos != 0;
    slider->setEnabled(hasNote);
    panel->setEnabled(hasNote);
    const int value = hasNote ? GlobalSigned(state_.WorkingSet.GlobalData, pos) : 0;
    slider->ShowValue(value);
    panel->setText(hasNote ? QString::number(value) : QString());
}

// Scales count from 0 here but from 1 on screen, so scale 0 reads "1". In mode 1 only that number
// changes, because the sliders then hold a page.
void A_Cnt_Scale::showOctaveScale(int scale) {
    HSValue->setText(QString::number(scale + 1));
    if (mode_ != 0) return;
    for (int i = 0; i < 12; ++i) showSlider(i, OctaveScaleByte(scale, i));
}

// A page out of range changes nothing. In mode 0 the page is only remembered and marked, and the
// sliders keep the octave scale.
void A_Cnt_Scale::ShowPage(int page) {
    if (page < 0 || page >= AllNotesPageCount) return;
    for (int p = 0; p < AllNotesPageCount; ++p)
        Image1[static_cast<size_t>(p)]->setFrameShape(p == page ? QFrame::Box : QFrame::NoFrame);
    page_ = page;
    ValueO->setText(QString::number(page + 1));
    if (mode_ != 1) return;
    for (int i = 0; i < 12; ++i) showSlider(i, AllNotesPageByte(page, i));
}

// Any mode other than 1 counts as 0. mode_ has to be set first, because both refresh methods check
// it before they touch the sliders. The last scale and page are kept between calls.
void A_Cnt_Scale::DisplayScale(int mode) {
    mode_ = mode == 1 ? 1 : 0;
    for (ClickLabel* image : Image1) image->setVisible(mode_ == 1);
    ValueO->setVisible(mode_ == 1);
    HS->setVisible(mode_ == 0);
    LabelO->setVisible(mode_ == 0);
    HSValue->setVisible(mode_ == 0);
    if (mode_ == 0) showOctaveScale(HS->value());
    else ShowPage(page_);
    setWindowTitle(ScaleWindowCaption(mode_));
    // show() alone would leave a minimized window minimized.
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
}

void A_Cnt_Scale::store(int i, int value) {
    const std::size_t pos = byteOf(i);
    if (pos == 0) return;  // page 10's last four sliders have no note
    Bytes& global = state_.WorkingSet.GlobalData;
    // Brings the block to its full size before the write, so that a block not yet filled can take
    // the value.
    if (global.size() != state_.WorkingSet.GlobalSize) global.resize(state_.WorkingSet.GlobalSize);
    SetGlobalSigned(global, pos, value);
    SSP[static_cast<size_t>(i)]->setText(QString::number(value));
}

void A_Cnt_Scale::paintEvent(QPaintEvent*) { PaintGlobalSettingsSkin(this); }

}  // namespace velmoray
