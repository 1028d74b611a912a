#pragma once
// A_Cnt_Scale: the user scale editor. Mode 0 edits the 16 user octave scales
// (12 detunes each, the scale chosen with HS), mode 1 the all-notes scale (128
// detunes, twelve at a time on eleven pages). Every detune is -99..+99 and is
// written straight into the working global block; it reaches the instrument
// with the next "SEND" of the Global Settings window.
//
// The window shows the bytes as they are when a scale or page is chosen; it does
// not follow later changes of the block. Esc or its close box unloads it, so
// the next DisplayScale starts again at page 0 and octave scale 0.

#include <QString>
#include <QWidget>
#include <array>

#include "widgets/controls.h"

namespace velmoray {

struct AppState;

// "USER SCALE OCTAVE" (mode 0) and "USER SCALE ALL" (mode 1): the Global
// Settings panels that open the editor, and the editor's caption.
QString ScaleWindowCaption(int mode);

class A_Cnt_Scale : public QWidget {
    Q_OBJECT
public:
    explicit A_Cnt_Scale(AppState& state, QWidget* parent = nullptr);

    // Shows the window in mode 0 (octave scales) or 1 (all-notes scale).
    void DisplayScale(int mode);

    int Mode() const { return mode_; }
    int Page() const { return page_; }
    // Shows all-notes page p (0..10), as a click on its picture does.
    void ShowPage(int page);

    std::array<ParamSlider*, 12> VS{};
    std::array<ClickLabel*, 12> SSP{};
    QSlider* HS = nullptr;
    QLabel* LabelO = nullptr;  // "User Octave"
    QLabel* HSValue = nullptr; // the octave scale shown, 1..16
    std::array<ClickLabel*, 11> Image1{};
    QLabel* ValueO = nullptr;  // the page shown, 1..11

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showOctaveScale(int scale);
    void showSlider(int i, std::size_t pos);
    void store(int i, int value);
    std::size_t byteOf(int i) const;

    AppState& state_;
    int mode_ = 0;
    int page_ = 0;
};

}  // namespace velmoray
