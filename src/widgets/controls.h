#pragma once
// The editors' shared controls. Every editor window builds its sliders, value
// labels, LED switches and value menus from these, so that one rule holds
// everywhere:
//  - a person's gesture sends (through the sender the window gives), once per
//    change and once more on release when the last value sent differs;
//  - a value shown from the record never sends (ShowValue, Show);
//  - a value that arrives while the person still holds the slider waits until
//    the release, then shows.

#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSlider>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractSlider;
class QWheelEvent;

namespace velmoray {

struct AppState;

// Sizes and places on the windows are reckoned in twips, 15 to a pixel.
inline constexpr int TwipsPerPixel = 15;

// The object name of control `i` of an indexed set: "name_i".
inline QString Indexed(const char* name, int i) { return QString("%1_%2").arg(name).arg(i); }

// Names and texts from instrument data are Latin-1 bytes, shown unchanged.
QString Latin1(const std::string& text);
// A name from a record as a list or label shows it: through Latin-1, with the
// bytes no font can draw (PrintableText) as blanks.
QString ShownName(const std::string& name);
std::string FromLatin1(const QString& text);

// --- Pictures ---------------------------------------------------------------
// Switch pictures, entry 0 off and 1 on, drawn here.
enum class LedColour { Green, Red, Yellow, Magenta };
struct LedPair {
    QPixmap off, on;
    const QPixmap& operator[](int state) const { return state ? on : off; }
};
LedPair LedPics(LedColour colour, int size = 14);
inline LedPair GreenLedPics() { return LedPics(LedColour::Green); }
inline LedPair RedLedPics() { return LedPics(LedColour::Red); }
inline LedPair YellowLedPics() { return LedPics(LedColour::Yellow); }
inline LedPair MagentaLedPics() { return LedPics(LedColour::Magenta); }
// The pictures of a sign switch (-1, 0, +1 as entries 0, 1, 2: show value + 1):
// a minus, a dot and a plus on a dark key.
std::vector<QPixmap> SignPics(int size = 14);

// --- A label that acts as a button --------------------------------------------
// Value labels, panels used as buttons and picture switches: they report left
// clicks, right clicks and double clicks, and press and release (for the press
// look of the editors' panels).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void clicked();
    void rightClicked();
    void doubleClicked();
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A switch image: shows one picture of its list (an LED pair, the three sign
// pictures -1/0/+1 ...). Show() only paints; clicks are reported as by
// ClickLabel and the window decides what they send. While the button is held the
// image shows a thin border (the press look).
class PictureSwitch : public ClickLabel {
    Q_OBJECT
public:
    explicit PictureSwitch(std::vector<QPixmap> pictures = {}, QWidget* parent = nullptr);
    explicit PictureSwitch(const LedPair& pair, QWidget* parent = nullptr);

    void SetPictures(std::vector<QPixmap> pictures);
    // Shows picture `index`; an index outside the list shows the nearest one.
    void Show(int index);
    int Shown() const { return shown_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<QPixmap> pictures_;
    int shown_ = 0;
};

// --- A slider bound to one parameter ---------------------------------------------
// The window gives the sender once (SetSender). A change of value sends it unless
// the editor is applying data (AppState::IsUpdating) and keeps the text of the
// value sent in Tag; a release sends again when Tag's number (an empty Tag reads 0)
// differs from the value. setValue() from code acts as the person's move (the
// value-label cycle and the envelope masters rely on that); ShowValue() is the
// record's value and never sends. A slider whose ReleaseAlwaysSends is set sends
// its value again on every release (the effect and master EQ windows' rule).
class ParamSlider : public QSlider {
    Q_OBJECT
public:
    explicit ParamSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    using Sender = std::function<void(int value)>;
    void SetSender(const AppState* state, Sender send);

    // The record's value: shown at once, or when the person lets go of the slider.
    void ShowValue(int value);
    // The record's range, set without sending (nor a value the new range moves).
    void ShowRange(int minimum, int maximum);
    // `count` tick marks spread evenly over the range (at least two: both ends).
    void SetTickCount(int count);
    int TickCount() const { return tickCount_; }
    // The value last sent, as text ("" until the first send).
    QString Tag;

    // What a release does: sends again when Tag differs from the value (or
    // always, with ReleaseAlwaysSends).
    void Release();
    bool ReleaseAlwaysSends = false;

signals:
    // A value the person chose was sent (after Tag is set).
    void sent(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onChanged(int value);
    void send(int value);

    const AppState* state_ = nullptr;
    Sender send_;
    bool showing_ = false;
    bool pending_ = false;
    int pendingValue_ = 0;
    int tickCount_ = 0;
};

// A click on the label cycles the slider (minimum -> middle -> maximum ->
// minimum); the slider's own change handler then sends.
void BindCycleLabel(ClickLabel* label, QAbstractSlider* slider);

// --- Value menus ------------------------------------------------------------------
// A popup menu of value names (Latin-1); choosing entry i calls pick(i). The entry
// `current` is checked. An entry named "-" is a separator that keeps its index.
QMenu* MakeValueMenu(QWidget* parent, const std::vector<std::string>& names, std::function<void(int index)> pick,
                     int current = -1);
// Marks entry `current` of a menu made above (none when outside).
void CheckValueMenu(QMenu* menu, int current);
// Pops the menu up just below `over` without waiting.
void PopupBelow(QMenu* menu, const QWidget* over);

// --- Scrolled panels ---------------------------------------------------------------
// The wheel anywhere over the given panels scrolls them through `scroll`
// (which says whether it did): a slider, knob, spin box or combo box the
// pointer passes over as the panel moves changes nothing and sends nothing.
// Such a control takes the wheel only once it has the focus (clicked), and a
// list inside a panel scrolls itself.
class PanelWheel : public QObject {
public:
    PanelWheel(std::vector<QPointer<QWidget>> panels, std::function<bool(QWheelEvent*)> scroll, QObject* parent);
    void SetPanels(std::vector<QPointer<QWidget>> panels) { panels_ = std::move(panels); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> panels_;
    std::function<bool(QWheelEvent*)> scroll_;
};

}  // namespace velmoray
