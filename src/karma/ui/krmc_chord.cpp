/*
 * Edits the note slots and the velocity of one chord trigger on a drawn piano. Show_Me() loads
 * keys, labels and slider from the common block; SlotClicked() picks the slot that KeyClicked()
 * and OnOffClicked() then work on. Those two update the window first and send the note afterwards,
 * while a velocity goes out only once the slider is let go. Whether a slot is on is kept in the
 * widgets themselves: its marker is hidden, and its label and the ONOFF button read "OFF", when it
 * is not. These three have to change together.
 */
#include "karma/ui/krmc_chord.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "karma/karma_blocks.h"
#include "karma/ui/karma_controls.h"
#include "karma/ui/karma_windows.h"

namespace velmoray {

namespace {

// The velocity controls have index 32 in CPv and CPs, well clear of the slot labels 0..7.
constexpr int VelocityIndex = 32;

// Counts semitones from C: key 61 gives 61 % 12 = 1, a black key, and key 60 gives 0, a white one.
bool isBlack(int key) {
    const int pc = key % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// Our own key pictures: an ivory key with a shaded edge, an ebony key.
QPixmap keyPicture(bool black) {
    const int h = black ? Krmc_Chord::BlackKeyHeight : Krmc_Chord::WhiteKeyHeight;
    QPixmap picture(Krmc_Chord::KeyWidth, h);
    picture.fill(black ? QColor(0x18, 0x18, 0x1c) : QColor(0xf4, 0xf0, 0xe6));
    QPainter painter(&picture);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.drawRect(0, 0, Krmc_Chord::KeyWidth - 1, h - 1);
    if (black) {
        painter.fillRect(2, 2, Krmc_Chord::KeyWidth - 4, h - 6, QColor(0x3a, 0x3a, 0x40));
    } else {
        painter.fillRect(1, h - 5, Krmc_Chord::KeyWidth - 2, 4, QColor(0xd8, 0xd2, 0xc4));
    }
    return picture;
}

QPixmap markerPicture(const QColor& colour) {
    QPixmap picture(Krmc_Chord::MarkerWidth, Krmc_Chord::MarkerHeight);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, Krmc_Chord::MarkerWidth - 1, Krmc_Chord::MarkerHeight - 1);
    return picture;
}

}  // namespace

Krmc_Chord::Krmc_Chord(KarmaEditorWindows& karma, QWidget* parent) : QWidget(parent), karma_(karma) {
    setObjectName("Krmc_Chord");
    setWindowTitle("Chord Setup");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintKarmaSkin(this);
    build();
    karma_.Attach(this);
}

void Krmc_Chord::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    ComL.push_back(KarmaCaption(this, "Chord Trigger 1", "ComL_0"));
    column->addWidget(ComL[0]);

    // The piano: 128 key pictures side by side, the markers above them.
    piano_ = new QWidget(this);
    piano_->setObjectName("Piano");
    piano_->setFixedSize(128 * KeyWidth, WhiteKeyHeight);
    // Each picture is drawn once and used for all keys of its colour.
    const QPixmap white = keyPicture(false), black = keyPicture(true);
    for (int k = 0; k < 128; ++k) {
        auto* key = new ClickLabel({}, piano_);
        key->setObjectName(QString("PianoG_%1").arg(k));
        key->setPixmap(isBlack(k) ? black : white);
        // Black keys take a full column of their own instead of overlapping the white ones, so key
        // k starts at pixel 8 * k and key 127 ends at 1024.
        key->setGeometry(k * KeyWidth, 0, KeyWidth, isBlack(k) ? BlackKeyHeight : WhiteKeyHeight);
        connect(key, &ClickLabel::clicked, this, [this, k] { KeyClicked(k); });
        connect(key, &ClickLabel::pressed, key, [this, key](Qt::MouseButton) {
            // The frame appears only if a click would do something, by the same hidden-marker test
            // as in KeyClicked().
            if (!NoteCH[static_cast<std::size_t>(Chord_Note)]->isHidden()) key->setFrameStyle(QFrame::Box);
        });
        connect(key, &ClickLabel::released, key, [key](Qt::MouseButton) { key->setFrameStyle(QFrame::NoFrame); });
        PianoG.push_back(key);
    }
    // Made after the keys, so that as later siblings the markers are stacked above them.
    for (int n = 0; n < KarmaChordSlots; ++n) {
        auto* marker = new QLabel(piano_);
        marker->setObjectName(QString("NoteCH_%1").arg(n));
        marker->setFixedSize(MarkerWidth, MarkerHeight);
        marker->setPixmap(markerPicture(Qt::red));
        // A click on a marker goes through to the key underneath it.
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->hide();
        NoteCH.push_back(marker);
    }
    auto* pianoRow = new QHBoxLayout;
    pianoRow->addWidget(piano_);
    pianoRow->addStretch();
    column->addLayout(pianoRow);

    // The slot labels and the ON/OFF panel.
    auto* slotRow = new QHBoxLayout;
    // Sized up to the velocity index; the entries between the slots and 32 stay null, and in CPs
    // only entry 32 is ever filled.
    CPv.assign(VelocityIndex + 1, nullptr);
    CPs.assign(VelocityIndex + 1, nullptr);
    for (int n = 0; n < KarmaChordSlots; ++n) {
        ClickLabel* v = KarmaValueLabel(this, QString("CPv_%1").arg(n), 4);
        CPv[static_cast<std::size_t>(n)] = v;
        connect(v, &ClickLabel::clicked, this, [this, n] { SlotClicked(n); });
        slotRow->addWidget(v);
    }
    slotRow->addSpacing(16);
    ONOFF = new ClickLabel("ON", this);
    ONOFF->setObjectName("ONOFF");
    ONOFF->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ONOFF->setLineWidth(2);
    ONOFF->setAlignment(Qt::AlignCenter);
    ONOFF->setMinimumWidth(48);
    connect(ONOFF, &ClickLabel::clicked, this, &Krmc_Chord::OnOffClicked);
    connect(ONOFF, &ClickLabel::pressed, ONOFF, [this](Qt::MouseButton) { ONOFF->setFrameShadow(QFrame::Sunken); });
    connect(ONOFF, &ClickLabel::released, ONOFF, [this](Qt::MouseButton) { ONOFF->setFrameShadow(QFrame::Raised); });
    slotRow->addWidget(ONOFF);
    slotRow->addStretch();
    column->addLayout(slotRow);

    // The chord velocity.
    auto* velocity = new QHBoxLayout;
    velocity->addWidget(KarmaCaption(this, "Chord Velocity"));
    ParamSlider* s = KarmaSlider(this, "CPs_32", 0, 127);
    ClickLabel* v = KarmaValueLabel(this, "CPv_32", 3);
    CPs[VelocityIndex] = s;
    CPv[VelocityIndex] = v;
    // No sender function is given, because a velocity does not go out for each slider step; the
    // connections below decide when it does.
    s->SetSender(karma_.Links.App, {});
    connect(s, &ParamSlider::sent, this, [this, s, v](int value) {
        v->setText(QString::number(value));
        // During a drag only the label follows. The release sends the final value, and a change
        // made without dragging is sent right here.
        if (!s->isSliderDown()) velocityEdited();
    });
    connect(s, &QSlider::sliderReleased, this, &Krmc_Chord::velocityEdited);
    BindCycleLabel(v, s);
    velocity->addWidget(s, 1);
    velocity->addWidget(v);
    velocity->addStretch(2);
    column->addLayout(velocity);
}

// Sets the marker two pixels above the key's lower edge. White key 60 puts it at x = 480 + 2 and y
// = 56 - 12 - 2 = 42, black key 61 at x = 488 + 1 and y = 26 - 12 - 2 = 12.
void Krmc_Chord::placeMarker(int slot, int key) {
    QLabel* marker = NoteCH[static_cast<std::size_t>(slot)];
    const QRect k = PianoG[static_cast<std::size_t>(key)]->geometry();
    const int left = k.left() + (k.height() > WhiteKeyHeight / 2 ? 2 : 1);  // 30 or 15 twips
    marker->move(left, k.top() + k.height() - MarkerHeight - 2);
}

void Krmc_Chord::markCurrent() {
    for (int n = 0; n < KarmaChordSlots; ++n) {
        const bool current = n == Chord_Note;
        NoteCH[static_cast<std::size_t>(n)]->setPixmap(markerPicture(current ? Qt::cyan : Qt::red));
        QFont font = CPv[static_cast<std::size_t>(n)]->font();
        font.setBold(current);
        CPv[static_cast<std::size_t>(n)]->setFont(font);
    }
    // Several slots may hold the same note, so the current marker is raised to stay visible on a
    // shared key.
    NoteCH[static_cast<std::size_t>(Chord_Note)]->raise();
}

void Krmc_Chord::setCaption() {
    setWindowTitle(QString("Chord Setup - Switch No: %1 Note: %2").arg(Chord_No + 1).arg(Chord_Note + 1));
}

// Without a complete block the window keeps what it shows. The two public numbers are clamped
// first, because they index the block and the slot arrays.
void Krmc_Chord::Show_Me() {
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    Chord_No = std::clamp(Chord_No, 0, KarmaChordTriggers - 1);
    Chord_Note = std::clamp(Chord_Note, 0, KarmaChordSlots - 1);
    for (int n = 0; n < KarmaChordSlots; ++n) {
        const int note = KarmaChordNote(*block, Chord_No, n);
        QLabel* marker = NoteCH[static_cast<std::size_t>(n)];
        if (note == KarmaChordNoteOff) {
            marker->hide();
            CPv[static_cast<std::size_t>(n)]->setText("OFF");
        } else {
            placeMarker(n, note);
            marker->show();
            CPv[static_cast<std::size_t>(n)]->setText(Latin1(NoteOctaveText(note)));
        }
    }
    // Note_Index follows the current slot and is 0 when that slot is off, so 0 alone does not tell
    // an off slot from note 0.
    const int current = KarmaChordNote(*block, Chord_No, Chord_Note);
    if (current != KarmaChordNoteOff) {
        Note_Index = current;
        ONOFF->setText("ON");
    } else {
        Note_Index = 0;
        ONOFF->setText("OFF");
    }
    markCurrent();
    // The trigger's stored velocity, so that the slider starts from it.
    const int velocity = KarmaChordVelocity(*block, Chord_No);
    UpdatingScope applying(*karma_.Links.App);
    CPs[VelocityIndex]->ShowValue(velocity);
    CPv[VelocityIndex]->setText(QString::number(velocity));
}

// Show_Me() opens an UpdatingScope of its own inside this one, so the scopes have to nest.
void Krmc_Chord::Activate() {
    setCaption();
    ComL[0]->setText(QString("Chord Trigger %1").arg(Chord_No + 1));
    UpdatingScope applying(*karma_.Links.App);
    Show_Me();
}

// Changes only which slot is current; nothing is sent. The label text serves as the on/off state,
// so "OFF" must be spelled as in Show_Me() and OnOffClicked().
void Krmc_Chord::SlotClicked(int slot) {
    if (slot < 0 || slot >= KarmaChordSlots) return;
    Chord_Note = slot;
    const QString shown = CPv[static_cast<std::size_t>(slot)]->text();
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    const int note = block ? KarmaChordNote(*block, Chord_No, slot) : KarmaChordNoteOff;
    Note_Index = shown == "OFF" || note == KarmaChordNoteOff ? 0 : note;
    markCurrent();
    ONOFF->setText(shown == "OFF" ? "OFF" : "ON");
    setCaption();
}

// Moves the current slot to the key and sends it without waiting for the stored block to change.
// OnOffClicked() also comes through here to switch a slot on.
void Krmc_Chord::KeyClicked(int key) {
    if (key < 0 || key > 127) return;
    QLabel* marker = NoteCH[static_cast<std::size_t>(Chord_Note)];
    // isHidden() reports the marker's own hide(), not whether the window is on screen, so it is a
    // true test for an off slot.
    if (marker->isHidden()) return;  // the slot is off
    placeMarker(Chord_Note, key);
    marker->raise();
    Note_Index = key;
    CPv[static_cast<std::size_t>(Chord_Note)]->setText(Latin1(NoteOctaveText(key)));
    karma_.SendChordNote(Chord_No, Chord_Note, key);
}

void Krmc_Chord::OnOffClicked() {
    QLabel* marker = NoteCH[static_cast<std::size_t>(Chord_Note)];
    if (ONOFF->text() == "ON") {
        // Kept before the slot is switched off, because the note sent next is the off value and
        // the label loses its text.
        remembered_ = Note_Index;
        ONOFF->setText("OFF");
        marker->hide();
        CPv[static_cast<std::size_t>(Chord_Note)]->setText("OFF");
        karma_.SendChordNote(Chord_No, Chord_Note, KarmaChordNoteOff);
    } else {
        ONOFF->setText("ON");
        // The marker must be shown before KeyClicked() is called, since that returns at once for a
        // hidden one.
        marker->show();
        KeyClicked(remembered_);
    }
}

void Krmc_Chord::velocityEdited() {
    // Values set while the window is being filled are not edits and must not be sent back.
    if (karma_.Links.App->IsUpdating) return;
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    const int value = CPs[VelocityIndex]->value();
    // Letting go of the slider at the stored value sends nothing, which spares a dump of the whole
    // program or combination.
    if (KarmaChordVelocity(*block, Chord_No) == value) return;
    karma_.SendChordVelocity(Chord_No, value);
}

bool Krmc_Chord::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Activate();
    return QWidget::event(e);
}

void Krmc_Chord::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Activate();
}

}  // namespace velmoray
