#pragma once
// Cmb_PrgSel "Program Select": chooses the program of the current timbre
// (Combination Edit) or of the current song track (Sequencer mode) from a
// grid that lists one bank, or one category across banks A..F and GM.
// Entering a row sends the choice at once. The window also holds the channel
// Edit menu (copy, paste and initialise one timbre), which the combination
// editor page pops up over its PartLab(0).

#include <QWidget>

#include "combination/combi_state.h"
#include "combination/song_setup.h"
#include "widgets/controls.h"

class QListWidget;
class QMenu;
class QAction;
class QTableWidget;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class WindowRegistry;

struct PrgSelLinks {
    AppState* App = nullptr;
    CombiState* Cmb = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    SongState* Song = nullptr;          // SongTrack, the target in Sequencer mode
    WindowRegistry* Windows = nullptr;  // Seq_Main, for a song track's program
};

class Cmb_PrgSel : public QWidget {
    Q_OBJECT
public:
    explicit Cmb_PrgSel(PrgSelLinks links, QWidget* parent = nullptr);

    QLabel* SSTool = nullptr;          // the caption naming the target
    ClickLabel* PBnCom = nullptr;      // "BANK A": the bank list
    ClickLabel* SSPanel1 = nullptr;    // "CAT": the category list
    QListWidget* BNList = nullptr;
    QListWidget* CatlList = nullptr;
    QTableWidget* CatGrid = nullptr;   // 0 number label, 1 name, 2 category, 3 bank index (hidden)

    QMenu* mnuEditCH = nullptr;        // the channel Edit menu
    QAction* mnuCopyCh = nullptr;
    QAction* mnuPasteCh = nullptr;
    QAction* mnuInitCh = nullptr;

    // Lists bank a (0..5 A..F, 6 GM) in the grid, as a click on BNList entry a.
    void ListBank(int a);
    // Lists category c (0..15), as a click on CatlList entry c.
    void ListCategory(int c);
    // The program of grid row `row` chosen (as when the row is entered).
    void ChooseRow(int row);

    // The channel Edit menu for CurTimbre: sets Copy's and Initialize's
    // captions from the timbre ("&Copy Channel 3 A:005"), Paste enabled only
    // with something copied; then pops it up at `globalPos`.
    void SetEditChCaptions();
    void PopupEditCh(const QPoint& globalPos);
    void CopyCh();
    void PasteCh();
    void InitCh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void cellEntered(int row, int column, int previousRow, int previousColumn);
    // Stores `timbre` as CurTimbre's block and sends the whole combination;
    // nothing changes when the rebuilt combination would not be whole.
    void sendWithTimbre(const Bytes& timbre);

    PrgSelLinks links_;
};

}  // namespace velmoray
