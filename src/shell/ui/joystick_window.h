#pragma once
// jsk, "Joystick Controls": controllers, pitch bend and aftertouch played from a
// mouse pad, two assignable controller sliders and a PC joystick, on the play
// channel. It stays above the other windows without taking the focus.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/working_store.h"
#include "shell/ui/pc_joystick.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace velmoray {

struct AppState;
struct Settings;
class MIDI_Transmit;
class ClickLabel;

// The mouse pad: coordinates 0 at the left and top to 130 at the right and
// bottom (one unit a pixel); it reports presses, moves and releases with the
// buttons held, and draws the two marker lines.
class JoyPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int Span = 130;
    explicit JoyPad(QWidget* parent = nullptr);

    // Marker lines: lh runs across at y, lv down at x; a hidden line is off the pad.
    void ShowLineH(int y);
    void ShowLineV(int x);
    void HideLineH() { lineH_ = -1; update(); }
    void HideLineV() { lineV_ = -1; update(); }
    int LineH() const { return lineH_; }  // -1 hidden
    int LineV() const { return lineV_; }

signals:
    void moved(double x, double y, Qt::MouseButtons held);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int lineH_ = -1, lineV_ = -1;
};

struct JoystickLinks {
    MIDI_Transmit* Transmit = nullptr;
    // JoyLeftCC, JoyRightCC and JoyAutoResetOff live in the settings.
    Settings* Config = nullptr;
    // The PC joystick; unset: SDL2's first joystick.
    std::function<std::unique_ptr<JoystickDevice>()> OpenJoystick;
    FileWriter Write = WriteWholeFile;  // joycnt.ini, written when empty
};

class jsk : public QWidget {
    Q_OBJECT
public:
    jsk(AppState& state, JoystickLinks links, QWidget* parent = nullptr);
    ~jsk() override;

    JoyPad* Picture1 = nullptr;
    ClickLabel* conv = nullptr;  // " LM: " & name of JoyLeftCC
    ClickLabel* conh = nullptr;  // " RM: " & name of JoyRightCC
    QComboBox* con = nullptr;    // controller names, entry k = controller k
    QComboBox* chan = nullptr;   // "Channel 1".."Channel 16"
    QPushButton* coma = nullptr;  // "JS Auto Reset" / "JS Auto R Off"
    QPushButton* cex = nullptr;   // "Exit"
    std::vector<QSlider*> vsaa, vsbb;      // (0): JoyLeftCC, JoyRightCC
    std::vector<ClickLabel*> sva, svb;     // their value labels
    QSlider* vsph = nullptr;  // pitch bend, rests at 64
    QSlider* vsaf = nullptr;  // aftertouch, rests at 0
    QCheckBox* Check1 = nullptr;  // "Enable PC Joystick"
    QProgressBar* um = nullptr;   // the extra keyboard's last controller value
    QLabel* StatA = nullptr;
    QLabel* StatB = nullptr;

    // JoystickOpen: set while the window is loaded.
    bool JoystickOpen() const { return open_; }
    // The extra keyboard's controller value, for `um`.
    void ShowLevel(int value);
    // Reads the PC joystick (a timer does it while "Enable PC Joystick" is checked).
    void PollJoystick();
    int H() const { return h_; }
    int V() const { return v_; }

protected:
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void controller(int cc, int value);
    void padMoved(double x, double y, Qt::MouseButtons held);
    void padReleased(Qt::MouseButton button);
    void joystickButton(int button, bool down);
    void joystickMoved(int x, int y);
    void resetBoth();
    void showAssignments();
    void assign(bool left);
    void toggleAutoReset();
    int leftCC() const;
    int rightCC() const;
    bool autoResetOff() const;

    AppState& state_;
    JoystickLinks links_;
    std::vector<std::string> names_;
    std::unique_ptr<JoystickDevice> joystick_;
    QTimer* poll_ = nullptr;
    JoyAxes axes_;
    int h_ = 0, v_ = 0;
    int joyButton_ = 0;
    bool assigningLeft_ = true;
    bool filling_ = false;
    bool open_ = true;
};

}  // namespace velmoray
