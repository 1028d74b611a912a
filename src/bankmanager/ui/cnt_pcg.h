#pragma once
// "PCG Manager" (Cnt_PCG): one Korg PCG file held in the PCG images, by bank
// button: the program and combination bank of the selected button, every drum
// kit of the file and the category names of its global block. Programs are
// auditioned on the instrument, items copied to the editor's clipboards and
// pasted into the file's banks; the menus save parts as bank files, send them to
// the working bank set and the instrument, and write the working global block or
// a bank file into the image (the file on disk is never rewritten).
//
// "PCG Contents" (PCG_Prop): the file's banks, one line each, rebuilt at every
// opening.
//
// Closing (Esc, "Exit", the close box) only hides the PCG Manager while
// `PcgMgrLoaded` is set; the image outlives hiding, so a file stays open until
// another is opened.
//
// Pastes and inserts change the image only, never the file on disk: an image so
// changed is asked about (Save, Don't Save, Cancel) before another file is
// opened and at the editor's close. Save writes it as a PCG file the user names.

#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bankmanager/pcg_commands.h"
#include "bankmanager/pcg_image.h"
#include "bankmanager/pcg_save.h"
#include "bankmanager/ui/pcg_prop.h"
#include "core/working_store.h"
#include "widgets/message_boxes.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;

namespace velmoray {

struct AppState;
class FileDialog;
class WindowRegistry;

struct PcgWindowLinks {
    FileDialog* Dialog = nullptr;
    WindowRegistry* Windows = nullptr;  // "PCG_Prop" is made through it when given
    FileWriter Write = WriteWholeFile;         // the files the user chose
    FileWriter WriteWorking = WriteWholeFile;  // the working drum kit file
    // Unset: the shared message boxes.
    std::function<bool(const std::string&)> AskConfirm;
    std::function<void(const std::string&)> ShowMessage;
    // The question that guards unsaved work (Save, Don't Save, Cancel). Unset: the shared box.
    SaveQuestion AskSave;
    // The Transmit window for a job with the bank as its Tag.
    std::function<void(int job, int bank)> Transmit;
    std::function<bool(const Bytes&)> SendProgramDump;
    std::function<bool(const Bytes&)> SendGlobalDump;
    // The Drum Kits window shows the current working kit again.
    std::function<void()> ShowDrumKit;
    // A working bank was replaced: the bank window's list shows its names.
    std::function<void(int bank)> RefreshProgramBankNames;
    std::function<void(int bank)> RefreshCombiBankNames;
};

// A list whose mouse presses are told after the list has taken them.
class PcgList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
signals:
    void pressed(Qt::MouseButton button, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class Cnt_PCG : public QWidget {
    Q_OBJECT
public:
    Cnt_PCG(AppState& app, PcgImages& images, PcgWindowLinks links, QWidget* parent = nullptr);
    ~Cnt_PCG() override;

    // Cleared at shutdown; while set, closing only hides.
    bool PcgMgrLoaded = true;
    // The last PCG file chosen, proposed by the next open dialog.
    std::string LastPcgPath;

    QWidget* SSPan = nullptr;
    std::array<QPushButton*, 6> mnpFile{};
    QCheckBox* AutoP = nullptr;
    std::array<QPushButton*, 13> BnCom{};
    QGroupBox* PRGFrame = nullptr;
    QGroupBox* CMBFrame = nullptr;
    QGroupBox* DRMFrame = nullptr;
    QGroupBox* GLBFrame = nullptr;
    QGroupBox* ARPFrame = nullptr;
    std::array<PcgList*, 5> PCGList{};

    // The popup menus: "&File", "Program Bank", "Combi Bank", "Drum Kit Bank",
    // "Pattern Bank", "Global" (by panel), and "Menu".
    std::array<QMenu*, 6> PanelMenu{};
    QMenu* mnuMenu = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuProps = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuPrgSave = nullptr;
    QMenu* mnuPrgSend = nullptr;
    std::vector<QAction*> mnuPrgTo;  // A..F
    QAction* mnuCmbSave = nullptr;
    QMenu* mnuCmbSend = nullptr;
    std::vector<QAction*> mnuCmbTo;  // A..F
    QAction* mnuDrmSave = nullptr;
    QAction* mnuDrmSend = nullptr;
    QAction* mnuPatSave = nullptr;
    QAction* mnuPatSend = nullptr;
    QAction* mnuGlbInsert = nullptr;
    QAction* mnuGlbLoad = nullptr;
    QAction* mnuGlbSave = nullptr;
    QAction* mnuGlbSend = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;

    PcgImage& Image() { return images_.Current(); }

    // "&Load PCG File": the open dialog, then OpenPcgFile.
    void OpenPCG();
    // Opens `path` into the image (the steps after the dialog).
    void OpenPcgFile(const std::string& path);
    void BnComClick(int n);
    void ShowPcgPrograms(int slot);
    void ShowPcgCombis(int slot);
    void ShowPcgKits();
    void ShowPcgGlobal();
    // The enabling of panel i's menu before it opens.
    void PrepareMenu(int panel);
    // What a mouse press in list `list` does before the popup opens.
    void ListPressed(int list);
    void Copy();
    void Paste();
    // "PCG Properties": the contents window, modal.
    void ShowProperties();
    QPointer<PCG_Prop> Properties;
    // Activation: "Auto Program Audition" only in Program mode.
    void Activate();
    // The list the popup "Menu" works on.
    int MenuList() const { return menuList_; }

    // Whether the image holds a paste or an insert not saved since it was opened.
    bool ImageChanged() const { return changed_; }
    // The question that guards a changed image; true when the caller may go on
    // (saved, or not to be saved), false on Cancel or a save not made.
    bool AskSaveImage();
    // At the editor's close: the same question.
    bool AskSaveBeforeClose() { return AskSaveImage(); }
    // Writes the image as a PCG file chosen in the save dialog; true when written.
    bool SavePcgFile();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void buildMenus();
    PcgCommandLinks commandLinks();
    void message(const std::string& text);
    bool askConfirm(const std::string& text);
    void audition();
    void savePart(int kind);
    void send(int kind, int bank);
    void insertCurrentGlobal();
    void loadFromFile();
    void refreshAfterInsert(PcgInserted what);

    AppState& app_;
    PcgImages& images_;
    PcgWindowLinks links_;
    void imageChanged(bool changed);
    int menuList_ = 0;
    bool changed_ = false;
    PcgPastedSlots pasted_;
    bool placed_ = false;  // centred on the screen at the first show
};

}  // namespace velmoray
