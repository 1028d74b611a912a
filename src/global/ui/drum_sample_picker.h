#pragma once
// The drum sample picker: the drum sample names of one column (ROM or an
// expansion board) by number or A to Z; a click sets the high or low sample of
// the current key. The window also holds the Drum Kits window's File, Edit and
// Midi menus, which work whether the picker is shown or not.

#include <QListWidget>
#include <QMenu>
#include <QWidget>
#include <array>
#include <vector>

#include "core/app_state.h"
#include "global/drum_audition.h"
#include "global/ui/drum_kits_links.h"
#include "widgets/controls.h"

namespace velmoray {

// The instrument categories of the " Instrument" menu and their first ROM sample.
struct DrumInstrumentCategory {
    const char* caption;
    int firstSample;
};
const std::array<DrumInstrumentCategory, 18>& DrumInstrumentCategories();

// How many entries the picker lists for a column: 0..412 for the ROM, the
// board's drum samples for 6..13 (none on boards without drum samples).
int PickerSampleCount(int column);
// The lines of a column, by number ("000 BD-Dry 1") or A to Z ("BD-Dry 1 [000 ]").
std::vector<std::string> DrumSampleLines(const SampleNames& names, int column, bool alphabetical);
// The sample number a line of either order names.
int DrumSampleLineNumber(const std::string& line, bool alphabetical);

class A_Drm_Voice : public QWidget {
    Q_OBJECT
public:
    A_Drm_Voice(AppState& app, DrumState& drums, DrumKitsLinks links, QWidget* parent = nullptr);
    ~A_Drm_Voice() override;

    // "1" for the high sample, "12" for the low.
    QString Tag = "1";
    // Cleared at shutdown; while set, closing only hides the window.
    int DrmVoiceLoaded = 1;

    std::array<ClickLabel*, 6> SSRec{};
    ClickLabel* Desc = nullptr;
    ClickLabel* BeatMe = nullptr;
    QListWidget* oscList = nullptr;
    QListWidget* EXBList = nullptr;
    ClickLabel* SSPanel1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction *mnuSaveSng = nullptr, *mnuLoadSng = nullptr, *mnuSave = nullptr, *mnuLoad = nullptr, *mnuCDM = nullptr,
            *mnuCDME = nullptr, *mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuCopyDK = nullptr, *mnuPasteDK = nullptr, *mnuCopyR = nullptr;
    std::vector<QAction*> mnuROM;
    QMenu* mnuMidi = nullptr;
    QAction *mnuRec = nullptr, *mnuTrn = nullptr, *mnuRecSng = nullptr, *mnuTrnSng = nullptr;
    QMenu* mnuSort = nullptr;
    std::array<QAction*, 2> mnuSortN{};
    QMenu* mnuINST = nullptr;
    std::vector<QAction*> mnuINS;

    int Column() const { return column_; }
    bool Alphabetical() const { return mnuSortN[1]->isChecked(); }
    // Lists the current column: 0 by number, 1 A to Z.
    void ListColumn(int order);
    void ClickSSRec(int i);
    void PickBoard(int index);
    void PickCategory(int i);
    void PickLine(int row);
    void LoadSampleNames();

    // The menus made ready for the current kit and key before they pop up.
    void PrepareEditMenu();
    void PrepareMidiMenu();
    // The window's caption for the current key and Tag.
    void ShowCaption();

    DrumAudition& Audition() { return audition_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void markColumnButton(int i);
    void message(const std::string& text);
    bool confirm(const std::string& text);
    bool userKit() const;
    void showKit();
    void showAndConfirm();
    void saveBank();
    void loadBank();
    void copySound();
    void pasteSound();
    void copyKit();
    void pasteKit();
    void copyRom(int i);
    void hideKits();

    AppState& app_;
    DrumState& drums_;
    DrumKitsLinks links_;
    DrumAudition audition_;
    int column_ = 0;
};

}  // namespace velmoray
