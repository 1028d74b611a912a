#pragma once
// A_Cnt_Glb, "Global Settings": edits the working global block (master tune,
// transpose, curves, polarities, convert position, auto KARMA, foot-switch and
// pedal assignments, the program and combination category names) and opens the
// user scale editor for the scales in the same block.
//
// Edits change only the editor's copy of the block; "SEND" sends it as one
// global dump (a load or an initialise sends at once). Every global dump that
// is dispatched, the echo of "SEND" and the instrument's answer to "RECEIVE"
// included, comes back through ApplyGlobalData to Display_Globals.
//
// The window also owns the category menus PrgCat and CmbCat (widgets/category_menus.h).
// It is made on first use and then only hides until shutdown clears
// GlobalWinLoaded.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "core/bytes.h"
#include "core/working_store.h"
#include "widgets/category_menus.h"
#include "widgets/controls.h"

class QMenu;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace velmoray {

struct AppState;
class FileDialog;
class MIDI_Transmit;
class WindowRegistry;

// What the window needs of the rest of the editor; anything left out is skipped
// (its command does nothing or stays disabled).
struct GlobalSettingsLinks {
    MIDI_Transmit* Transmit = nullptr;
    // For the user scale editor "A_Cnt_Scale".
    WindowRegistry* Windows = nullptr;
    // Where chosen categories go (owned by the composition root).
    const CategoryRoutes* Categories = nullptr;
    // The shared open/save dialog; without it "Load Global Settings" and "Save
    // Global Settings" stay disabled.
    FileDialog* Dialog = nullptr;
    // Writes a saved file (through a temporary file); unset: the common writer.
    FileWriter Write;
    std::function<void(const std::string& text)> ShowMessage;
};

class A_Cnt_Glb : public QWidget, public CategoryMenuOwner {
    Q_OBJECT
public:
    A_Cnt_Glb(AppState& state, GlobalSettingsLinks links, QWidget* parent = nullptr);
    ~A_Cnt_Glb() override;

    // 1 from the load; shutdown sets it to 0 so that closing really closes.
    bool GlobalWinLoaded = false;

    // Shows a global block: the category tables (which ApplyGlobalData has
    // just filled from it) and the settings of bytes 1..7. Never stores.
    void Display_Globals(const Bytes& block);

    // CategoryMenuOwner.
    CategoryMenu* CategoryMenuOf(CategoryKind kind) override;

    // Commands of the menus.
    void Receive();      // "RECEIVE"
    void Send();         // "SEND"
    void LoadGlobalSettings();
    void SaveGlobalSettings();
    void InitializeGlobalSettings();
    // The rename box: opens over column 1 of row `row` of PrGrid (kind 0) or
    // CmGrid (kind 1); EndCategoryEdit stores what it holds.
    void EditCategoryName(int kind, int row);
    void EndCategoryEdit();

    // Controls (their object names are the names below, arrays as "TPs_3").
    QToolBar* SSTool = nullptr;
    ClickLabel* RecMen = nullptr;
    QToolButton* SSFile = nullptr;
    QMenu* MidiMenu = nullptr;  // "Midi": "RECEIVE", "SEND"
    QMenu* FILEM = nullptr;
    QAction* LoadItem = nullptr;
    QAction* SaveItem = nullptr;
    QAction* InitItem = nullptr;

    QScrollBar* GlV0 = nullptr;   // GlV(0): master tune -50..+50
    ClickLabel* GlP0 = nullptr;   // GlP(0): the tuning in Hz
    ClickLabel* SSMst = nullptr;  // "440.00 Hz": back to 0 cents
    std::array<ParamSlider*, 6> TPs{};
    std::array<ClickLabel*, 8> TPv{};
    std::array<PictureSwitch*, 2> ComS{};
    QMenu* Ass31 = nullptr;  // mnu31(0..10)
    QMenu* ass32 = nullptr;  // mnu32(0..11)
    QTableWidget* PrGrid = nullptr;
    QTableWidget* CmGrid = nullptr;
    QLineEdit* ReText = nullptr;
    std::array<ClickLabel*, 2> SEdit{};
    QPushButton* SSCommand2 = nullptr;  // "Done"
    CategoryMenu* PrgCat = nullptr;
    CategoryMenu* CmbCat = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void storeTune(int cents);
    void storeSlider(int i, int value);
    void showSlider(int i, int value);
    void clickLed(int i);
    void pickAssign(int which, int item);
    void showCategoryNames();
    void categoryChosen(CategoryKind kind, int category, const QString& tag, const QString& caption);
    void showScale(int mode);
    Bytes& block();

    AppState& state_;
    GlobalSettingsLinks links_;
    bool showing_ = false;
    int editRow_ = -1;
    int editKind_ = 0;
};

}  // namespace velmoray
