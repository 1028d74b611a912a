#pragma once
// Krmc_Chord: the eight note slots of one chord trigger of the current KARMA
// common block on a 128-key piano. Each slot is a marker on its key; a slot
// label picks the current slot, a key click moves its note there and ON/OFF
// switches it off and on. Every edit (and a velocity edit once it ends) goes
// out as one dump of the whole program or combination, whose echo reloads
// the window.

#include <QWidget>
#include <vector>

#include "widgets/controls.h"

class QLabel;

namespace velmoray {

class KarmaEditorWindows;

class Krmc_Chord : public QWidget {
    Q_OBJECT
public:
    explicit Krmc_Chord(KarmaEditorWindows& karma, QWidget* parent = nullptr);

    int Chord_No = 0;    // trigger 0..3
    int Chord_Note = 0;  // current slot 0..7
    int Note_Index = 0;  // note of the current slot

    // Shows trigger Chord_No from the current common block.
    void Show_Me();
    // What activation does: the caption, the trigger label and Show_Me.
    void Activate();

    std::vector<ClickLabel*> PianoG;  // 128 keys, left to right
    std::vector<QLabel*> NoteCH;      // the eight slot markers
    std::vector<ClickLabel*> CPv;     // 0..7 the slot notes, 32 the velocity
    std::vector<ParamSlider*> CPs;    // 32 the chord velocity
    ClickLabel* ONOFF = nullptr;
    std::vector<QLabel*> ComL;        // 0 "Chord Trigger n"

    // Geometry of the piano, in pixels.
    static constexpr int KeyWidth = 8;
    static constexpr int WhiteKeyHeight = 56;
    static constexpr int BlackKeyHeight = 26;
    static constexpr int MarkerWidth = 6;   // 90 twips
    static constexpr int MarkerHeight = 12;  // 180 twips

    void KeyClicked(int key);
    void SlotClicked(int slot);
    void OnOffClicked();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void placeMarker(int slot, int key);
    void markCurrent();
    void setCaption();
    void velocityEdited();

    KarmaEditorWindows& karma_;
    QWidget* piano_ = nullptr;
    int remembered_ = 0;  // the note the current slot had when it was switched off
};

}  // namespace velmoray
