#pragma once
// The Genetics window "GENE": pick a Mommy and a Daddy from the working banks,
// breed 128 kids, audition them (or write one into the current slot), keep the
// best as Top Offspring, save those as a program library file and hand kids to
// the program library. Its menus are popups opened by the panel buttons; its
// Ctrl+letter keys come through MENUSHORT.
//
// The kids, the Top Offspring and "RAM Samples" live in GeneticsState and
// outlive the window; the parents, the parent banks and the boxes belong to
// one loading of the window (Esc unloads it).

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/working_store.h"
#include "genetics/genetics_state.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;

namespace velmoray {

struct AppState;
class FileDialog;
class MIDI_Transmit;

struct GeneLinks {
    MIDI_Transmit* Transmit = nullptr;  // none: nothing is sent
    FileDialog* Dialog = nullptr;       // "Save Top Offspring As"
    FileWriter Write = WriteWholeFile;
    // Tells the user of a failed save; unset: the shared message box.
    std::function<void(const std::string&)> ShowMessage;
    // Hands programs to the program library, which files each by its category
    // (the library window is loaded for this, without being shown).
    std::function<void(const std::vector<Bytes>&)> SendToLibrary;
    // The programs put up for a drag (read by the program library and the
    // program phantom bank when dropped on).
    std::vector<Bytes>* DragBuffer = nullptr;
};

class GENE : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Genetics";

    GENE(AppState& app, GeneticsState& genes, GeneLinks links, QWidget* parent = nullptr);
    ~GENE() override;

    // Controls, named as their object names.
    std::array<QListWidget*, 2> PrList{};  // 0 Mommy, 1 Daddy
    QListWidget* Kids = nullptr;
    QListWidget* TopList = nullptr;
    std::array<QCheckBox*, GeneGroupCount> EXCL{};
    QCheckBox* EXCLRR = nullptr;  // "RAM Samples"
    QProgressBar* PBar = nullptr;
    std::array<QPushButton*, 8> GenR{};  // 0..4 and 7 ("GE Wiz"); 5 and 6 are menu items
    QPushButton* SSPanel3 = nullptr;     // "<<"
    QPushButton* BankFL = nullptr;       // "File"
    QWidget* SSPan = nullptr;
    QCheckBox* AutoWrite = nullptr;
    std::array<QPushButton*, 3> mnpFile{};  // "&Parent", "&Kids", "&Options"
    QLineEdit* ReText = nullptr;
    QPushButton* OKText = nullptr;
    QLabel* LabelMP0 = nullptr;           // "Mommy:"
    std::array<QLabel*, 7> Label1{};      // 0 "The Kids:", 1 "Daddy:", 2 "Exclude Parameters:", 6 "Top Offspring:"

    QMenu* mnuPar = nullptr;
    QMenu* mnuMom = nullptr;
    QMenu* mnuDad = nullptr;
    std::vector<QAction*> mnuMSB, mnuDSB;
    QMenu* mnuKids = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuRen = nullptr;
    QMenu* mnuKSend = nullptr;
    std::array<QAction*, 2> mnuSKL{};
    QAction* mnuCMK = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuTop = nullptr;
    QAction* mnuST = nullptr;
    QAction* mnuCT = nullptr;
    QMenu* mnuGE = nullptr;
    std::array<QAction*, 7> mnuGEA{};  // 5 and 6

    // The parents of the next run and the copies of the banks chosen for them.
    std::array<Bytes, 2> Parents;
    std::array<std::vector<Bytes>, 2> ParentBanks;

    // Ctrl+letter (key code): c Copy, n Rename Kids, k and t Selected kid, m Copy Mommy to Kids.
    void MENUSHORT(int key);

    // "Mommy Bank" / "Daddy Bank" item `bank` for parent p (0 Mommy, 1 Daddy).
    void ChooseBank(int p, int bank);
    // A row of a parent list clicked.
    void PickParent(int p, int row);
    // The generate buttons and the GE menu: 0..3 breed, 4 MFX Wiz, 5 and 6 the
    // GE copy runs, 7 pops up the GE menu.
    void Generate(int index);
    // A kid clicked.
    void AuditionKid(int row);
    // "<<" and a drop on the Top Offspring list.
    void KeepSelectedKid();
    bool DropOnTop(const QMimeData* mime);
    // What a drag of the selected kid carries (null when it may not be dragged);
    // fills the drag buffer with the kid.
    QMimeData* KidDragData();
    void AuditionTop(int row);
    void ClearTop();
    void SaveTopAs();
    // The Kids menu.
    void CopyKid();
    void OpenRename();
    void FinishRename();
    void SendSelectedKid();
    void SendAllKids();
    void CopyMommyToKids();
    // Activation: GeneVisible, the "RAM Samples" box and the Auto write box.
    void Activate();
    // Hides, clears and refills the kid list from KidsList.
    void ShowKidsList();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenus();
    void popupBelow(QMenu* menu, QWidget* button);
    void sendProgram(const Bytes& program);
    void allNotesOff();
    void addTopRow(const Bytes& program);
    const Bytes* selectedKid() const;
    void message(const std::string& text);

    AppState& app_;
    GeneticsState& genes_;
    GeneLinks links_;
    QPoint pressPos_;
};

}  // namespace velmoray
