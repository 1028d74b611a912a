#pragma once
// The Drum Kits window: the kit lists (user and GM), the grid of the 128 keys
// of the current kit, the kit's name (click to rename), the tool bar with the
// kit menus and the drum sound library, and the drum key editor beside the grid.
// It is the drum model's view: every kit fill and applied change shows here.

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>
#include <array>

#include "core/app_state.h"
#include "global/drum_audition.h"
#include "global/drum_kit_model.h"
#include "global/ui/drum_key_editor.h"
#include "global/ui/drum_kits_links.h"
#include "widgets/controls.h"

namespace velmoray {

class A_Drm_Voice;

class BANKS_Drm : public QWidget, public DrumKitView, public DrumKeyEditorHost {
    Q_OBJECT
public:
    BANKS_Drm(AppState& app, DrumState& drums, DrumKitsLinks links, QWidget* parent = nullptr);
    ~BANKS_Drm() override;

    std::array<QToolButton*, 2> PBnCom{};  // "BANK INT", "BANK GM"
    QListWidget* BNList = nullptr;
    QString BNListTag;                      // "0" user kits, "1" GM kits, "" before first use
    QTableWidget* RKGrid = nullptr;
    ClickLabel* Desc = nullptr;
    QLineEdit* ReText = nullptr;
    std::array<QToolButton*, 3> mnpFile{};  // File, Library, Edit
    QToolButton* RecMen = nullptr;          // Midi
    QToolButton* WinM = nullptr;            // Exit Drum Edit Mode
    TritonLE_Drm* Karma_Drm = nullptr;

    int BanksDrmVisible = 0;     // -1 from each activation
    bool BanksDrmLoaded = true;  // cleared at shutdown; while set, closing only hides

    // The drum-kit edit button of the program editor: the Program window hides,
    // this window shows at the top left sized to the key editor with the current
    // kit, a user kit is asked of the instrument, a GM kit is shown read-only.
    void OpenFromProgram();
    void Me_show();
    // Hides the window and gives the instrument back the editor's mode.
    void HideKits();
    void Activated();
    void Deactivated();

    void ChooseBank(int i);    // PBnCom click
    void ChooseKit(int row);   // BNList click
    void StartRename();        // Desc click
    void EndRename();
    void ShowMenu(int i);      // tool bar: 0 File, 1 Library, 2 Edit, 3 Midi
    void ExitDrumEdit();       // WinM

    // DrumKitView and DrumKeyEditorHost.
    void Update_Drm(int kit, int key, int parameter, int msb, int lsb) override;
    void ShowKeyTexts(const std::vector<DrumKeyTexts>& rows) override;
    void ShowKitName(const std::string& name) override;
    void Show_Drum(const Bytes& block) override;
    void Up_KeyP(int key) override;
    void Select_Drum(int key) override;
    void KeyChosen(int key) override;
    void ShowSampleCell(int key, int column, const std::string& text) override;
    void OpenSamplePicker(int tag) override;
    void ExitToProgram() override;

    A_Drm_Voice* Picker();
    DrumAudition& Audition() { return audition_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void paintCell(int row, int column, bool current);
    void onCellChanged(int row, int column, int previousRow, int previousColumn);
    void onCellPressed(int row, int column);
    QWidget* frame();
    void sizeToEditor();

    AppState& app_;
    DrumState& drums_;
    DrumKitsLinks links_;
    DrumAudition audition_;
    bool renaming_ = false;
};

}  // namespace velmoray
