#pragma once
// PatchView ("Patch View"): lists the names of one program or combination bank
// of the working set, prints the list, and writes the DAW patch-name files: the
// Cubase patch-name script (by banks or by categories) and the Cakewalk
// instrument file, keeping their paths and the script layout in the settings.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/working_store.h"
#include "export/ui/save_dialog.h"

class QAction;
class QCheckBox;
class QColor;
class QFont;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace velmoray {

class MidiRoad;
struct Settings;

struct PatchViewLinks {
    AppState* State = nullptr;       // the working set and the category names
    Settings* SettingsFile = nullptr; // CubaseScriptPath, ScriptByCategory, CakewalkInsPath
    MidiRoad* Midi = nullptr;        // the senders' BankMap; its input is paused around dialogs
    FileWriter Write = WriteWholeFile;
    // Each unset one uses the real thing: the message box, QFileDialog,
    // QPrintDialog, QFontDialog followed by QColorDialog.
    std::function<void(const std::string& text)> ShowMessage;
    SaveDialogFn SaveDialog;
    std::function<bool(QPrinter& printer, QWidget* parent)> PrintSetup;
    std::function<bool(QFont& font, QColor& colour, QWidget* parent)> ChooseFont;
};

class PatchView : public QMainWindow {
    Q_OBJECT
public:
    explicit PatchView(PatchViewLinks links, QWidget* parent = nullptr);
    ~PatchView() override;

    QCheckBox* CatCheck = nullptr;   // "Display Categories"
    QGroupBox* ScriptOptions = nullptr;
    QCheckBox* Check1 = nullptr;     // "Banks"
    QCheckBox* Check2 = nullptr;     // "Categories"
    QPushButton* Command1 = nullptr; // "Create Cubase Script"
    QPushButton* Command2 = nullptr; // "Create Cakewalk INS"
    QLabel* LabelMP = nullptr;       // the bank map in use
    QPlainTextEdit* Text1 = nullptr;

    QMenu* FileMenu = nullptr;
    QAction* mnuFont = nullptr;      // "Fo&nt"
    QAction* mnuPrintSetup = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuCCP = nullptr;       // "Create Cubase Patchname file"
    QAction* mnuWCC = nullptr;       // "Create Cakewalk Instrument file"
    QAction* mnuExit = nullptr;
    QMenu* ProgramsMenu = nullptr;
    QMenu* CombinationsMenu = nullptr;
    std::vector<QAction*> SSPrg;     // banks A..F, then GM
    std::vector<QAction*> ssCMB;     // banks A..F

    // What the window does each time it becomes active: the layout boxes follow
    // the setting, the buttons' tooltips show the paths, the label the bank map.
    void Activate();
    void ShowProgramBankList(int bank);
    void ShowCombiBankList(int bank);
    void CreateCubaseScript();
    void CreateCakewalkIns();
    void ShowScriptText(const std::string& text);
    // The text box's content as bytes (Latin-1, CR LF between lines).
    std::string ShownText() const;
    QPrinter& Printer();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void showText(const std::string& text);
    void message(const std::string& text);
    std::optional<QString> askSavePath(const SaveDialogRequest& request);
    int bankMap() const;
    void command1();
    void command2();
    void chooseFont();
    void printSetup();
    void print();

    PatchViewLinks links_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace velmoray
