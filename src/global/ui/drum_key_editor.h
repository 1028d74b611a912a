#pragma once
// The drum key editor: the 32 drum parameters of the current key of the current
// kit in sliders, switches and value labels. Every change the person makes goes
// out as a drum-kit parameter change; what is shown comes back from the applied
// change (Update_Drm), so the editor and the kit never disagree.

#include <QScrollBar>
#include <QSlider>
#include <QWidget>
#include <vector>

#include "core/app_state.h"
#include "core/bytes.h"
#include "global/drum_audition.h"
#include "global/drum_kit_model.h"
#include "widgets/controls.h"

namespace velmoray {

// The audition icon: a drum with a stick, drawn in code.
QPixmap DrumIconPicture(int size);

// What the key editor asks of the window it sits on.
class DrumKeyEditorHost {
public:
    virtual ~DrumKeyEditorHost() = default;
    // Makes `key` current and shows it (the window's Select_Drum).
    virtual void Select_Drum(int key) = 0;
    // A key chosen on the key bar or the piano: the grid goes to its row.
    virtual void KeyChosen(int key) = 0;
    // Key grid cell: column 2 high, 3 low sample text.
    virtual void ShowSampleCell(int key, int column, const std::string& text) = 0;
    // The drum sample picker for parameter "1" or "12".
    virtual void OpenSamplePicker(int tag) = 0;
    // Back to the Program window.
    virtual void ExitToProgram() = 0;
};

class TritonLE_Drm : public QWidget {
    Q_OBJECT
public:
    TritonLE_Drm(AppState& app, DrumState& drums, DrumSender& sender, const DrumSampleNaming& names,
                 DrumKeyEditorHost& host, QWidget* parent = nullptr);
    ~TritonLE_Drm() override;

    void Up_KeyP(int value);
    void Show_Drum(const Bytes& block);
    void Update_Drm(int kit, int key, int parameter, int msb, int lsb);
    // The persisted "Enabled" flag: enables or disables the whole panel.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on);

    // Controls indexed by parameter number (null where the parameter has none).
    std::vector<ParamSlider*> DrmV, DrmH;
    std::vector<PictureSwitch*> DrmS;
    std::vector<ClickLabel*> DrmP;
    QLabel* KeyL = nullptr;
    QScrollBar* KeyP = nullptr;
    std::vector<ClickLabel*> PianoG;  // 21..108
    QSlider* HSlider1 = nullptr;
    ClickLabel* BeatMe = nullptr;
    ClickLabel* WinM2 = nullptr;
    int HighlightedKey() const { return highlighted_; }

    DrumAudition& Audition() { return audition_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    QWidget* sampleGroup(const QString& title, int first);
    QWidget* commonGroup();
    ParamSlider* slider(int parameter, Qt::Orientation orientation, int minimum, int maximum);
    PictureSwitch* ledSwitch(int parameter);
    void sendShown(int parameter, int value);
    void showSample(int labelParameter, int bank, int number);
    void showValue(int parameter, int value);
    void highlight(int key);
    void onKeyBar(int key);

    AppState& app_;
    DrumState& drums_;
    DrumSender& sender_;
    const DrumSampleNaming& names_;
    DrumKeyEditorHost& host_;
    DrumAudition audition_;
    LedPair leds_;
    int highlighted_ = 100;
};

}  // namespace velmoray
