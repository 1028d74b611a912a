#pragma once
// SampleChooser: the base of the two sample choosers (the multisample chooser
// A_Snd_Voice and the drum sample picker A_Drm_Voice). It lists the names of one
// column of a sample-name table in a four-column list, by number or A to Z,
// under a tool strip of panels:
//   SSRec(0) "ROM"          list column 0 (enables " Instrument")
//   SSRec(1) "RAM"          column 1; stays hidden
//   SSRec(2) "Sort"         pops up mnuSort ("Sort by Number", "Sort A - Z")
//   SSRec(3) " File"        imports a name list: the chosen text file is written
//                           unchanged over the user list beside the program
//                           (mltsampl.txt / samples.txt) and read back
//   SSRec(4) " Instrument"  pops up the instrument-group menu (column 0 only)
//   SSRec(5) "EXB"          drops down the board list EXBList (columns 6..13)
// with the description panel Desc (the last choice) and the panel "Done"
// (SSPanel1) along the bottom. Every panel click first hides the board list;
// " Instrument" is enabled by "ROM" and disabled by any other panel.
//
// A click on a row calls Pick() with the sample number the row names and its
// text; the subclass sends it. Closing the window (close box, Enter, Esc,
// "Done") only hides it until shutdown (WindowRegistry::Unload). Keys without a
// modifier go on to the PC piano through the application's shortcut filter;
// typed characters never reach the lists.
//
// The rows, their A to Z form and the number of a row are core/sample_list.h.

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/sample_list.h"
#include "core/working_store.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;

namespace velmoray {

class ClickLabel;
class FileDialog;

struct SampleChooserLinks {
    const SampleNameTable* Table = nullptr;
    std::vector<InstrumentGroup> Groups;  // of column 0
    // " File": the shared dialog (kind 33), the user list it replaces and what
    // takes the chosen list's text into the table's column 1.
    FileDialog* Dialog = nullptr;
    std::filesystem::path NamesFile;
    std::function<void(const std::string& text)> TakeNames;
    FileWriter Write = WriteWholeFile;
    std::function<void(const std::string&)> ShowMessage;
};

class SampleChooser : public QWidget {
    Q_OBJECT
public:
    SampleChooser(SampleChooserLinks links, QWidget* parent = nullptr);

    // Tool-strip panel indexes.
    enum Panel { ROM = 0, RAM = 1, Sort = 2, File = 3, Instrument = 4, EXB = 5 };

    QWidget* qSd = nullptr;                  // the tool strip
    std::array<ClickLabel*, 6> SSRec{};
    QLabel* Desc = nullptr;
    QListWidget* oscList = nullptr;
    QListWidget* EXBList = nullptr;          // the eight board names
    ClickLabel* SSPanel1 = nullptr;          // "Done"
    QMenu* mnuSort = nullptr;
    std::array<QAction*, 2> mnuSortN{};      // "Sort by Number", "Sort A - Z"
    QMenu* mnuINSTR = nullptr;
    std::vector<QAction*> mnuINS;            // the instrument groups

    int ShownColumn = 0;
    SampleOrder Order = SampleOrder::ByNumber;

    // Lists the shown column in that order (the sort menu's entries).
    void ListColumn(SampleOrder order);
    void SSRec_Click(int panel);
    // A board of the board list (0..7): its column 6 + index, by number.
    void ChooseBoard(int index);
    // An instrument group: by number first, then the group's first sample at the top.
    void ChooseGroup(int index);
    // The panel last marked as the listed column (ROM, RAM or EXB).
    int SelectedColumnPanel() const { return selectedPanel_; }

protected:
    // A row was clicked: the number it names (-1 for none) and its text.
    virtual void Pick(int number, const QString& row) = 0;

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolStrip();
    void importNames();
    void markColumnPanel(int panel);
    void rowClicked();
    void fitColumns();
    void message(const std::string& text);

    SampleChooserLinks links_;
    int selectedPanel_ = ROM;
};

}  // namespace velmoray
