// The Bank Manager's lists: clicks on a row, copy and paste between rows, and
// renaming an entry in place.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "bankmanager/ui/zod_load.h"
#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/formatters.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"

namespace velmoray {

// ---- Rows: clicks, copy and paste, rename ---------------------------------------------------------

void Zod_Load::ClickRow(int list, int row) {
    // Goes first because committing a rename can redraw lists and set the current row, which the
    // test below reads.
    HideRename();
    QTableWidget* grid = ZOZGrid[list];
    if (row < 0 || grid->currentRow() < 0) return;
    BankSet& set = Set();
    if (list == BankMgrList::Programs) {
        const int b = set.PrgBankShown;
        // The tick counts only while the box is enabled, as the box may be ticked and still be
        // disabled.
        if (AutoP->isChecked() && AutoP->isEnabled() && links_.App) {
            // An empty slot is not auditioned: nothing is sent and the current program stays.
            const Bytes rec = GetSetProgram(set, b, row);
            if (!rec.empty()) {
                // Auditioning replaces the current program of the working set with this record,
                // the same one that is then sent, so the two agree.
                links_.App->WorkingSet.CurProgram = rec;
                if (links_.Transmit) links_.Transmit->SendProgramDump(rec);
            }
        }
        if (AutoS->isChecked() && links_.ShowProgramProperty) links_.ShowProgramProperty(set, b, row, 1);
    } else if (list == BankMgrList::Combis) {
        if (AutoS->isChecked() && links_.ShowCombiProperty) links_.ShowCombiProperty(set, set.CmbBankShown, row);
    }
}

bool Zod_Load::PreparePopup(int list, int row) {
    // Keeps the category list out and also guards the ZOZGrid indexing that follows.
    if (list < BankMgrList::Programs || list > BankMgrList::UserGEs) return false;
    if (row < 0 || row >= ZOZGrid[list]->rowCount() || !ZOZGrid[list]->isVisible()) return false;
    // The menu's entries carry no arguments, so the list and row are remembered here for CopyEntry
    // and PasteEntry.
    popupList_ = list;
    popupRow_ = row;
    const QTableWidgetItem* cell = ZOZGrid[list]->item(row, 1);
    mnuCopy->setText("&Copy " + (cell ? cell->text() : QString()));
    const AppState* app = links_.App;
    QString paste = "&Paste";
    bool enabled = false;
    switch (list) {
        case BankMgrList::Programs:
            // Moss programs have a clipboard of their own. PasteEntry makes the same choice, and
            // the two must agree or the caption would offer something other than what is pasted.
            if (Set().PrgBankShown == MossBankIndex) {
                paste += Latin1(MossClipText(*app, false));
                enabled = app->Clips.MossClipboard.HoldsData;
            } else {
                paste += Latin1(ProgramClipText(*app, false));
                enabled = app->Clips.PrgClipboard.HoldsData;
            }
            break;
        case BankMgrList::Combis:
            paste += Latin1(CombiClipText(*app, false));
            enabled = app->Clips.CmbClipboard.HoldsData;
            break;
        case BankMgrList::DrumKits:
            paste += Latin1(DrumKitClipText(*app, false));
            enabled = app->Clips.DrumKitClipboard.HoldsData;
            break;
        default:
            paste += " " + Latin1(links_.Manager->GEClip.Name);
            enabled = links_.Manager->GEClip.HoldsData;
            break;
    }
    mnuPaste->setText(paste);
    mnuPaste->setEnabled(enabled);
    return true;
}

void Zod_Load::CopyEntry() {
    // popupList_ is -1 until PreparePopup has accepted a row, so a call before that does nothing.
    if (popupList_ < 0 || !links_.App) return;
    BankSet& set = Set();
    AppState& app = *links_.App;
    const int row = popupRow_;
    switch (popupList_) {
        case BankMgrList::Programs: {
            // A record that does not fit its bank (or an empty slot) is not copied.
            const Bytes rec = GetSetProgram(set, set.PrgBankShown, row);
            // With an empty record the clipboard keeps what it held before.
            if (!rec.empty()) CopyProgram(app, rec, 0);
            break;
        }
        case BankMgrList::Combis: {
            const Bytes rec = GetSetCombi(set, set.CmbBankShown, row);
            if (!rec.empty()) CopyCombi(app, rec, 0);
            break;
        }
        case BankMgrList::DrumKits: CopyDrumKit(app, GetSetDrumKit(set, row), 0); break;
        case BankMgrList::UserGEs: {
            const Bytes rec = GetSetUserGE(set, row);
            if (!rec.empty()) CopyGEToClipboard(links_.Manager->GEClip, rec);
            break;
        }
        default: break;
    }
}

void Zod_Load::PasteEntry() {
    if (popupList_ < 0 || !links_.App) return;
    BankSet& set = Set();
    const Clipboards& clips = links_.App->Clips;
    const int row = popupRow_;
    switch (popupList_) {
        case BankMgrList::Programs: {
            // Chosen by the bank shown now, not by where the copy was made: an ordinary program on
            // the clipboard is not pasted into the Moss bank.
            const Clipboard& clip = set.PrgBankShown == MossBankIndex ? clips.MossClipboard : clips.PrgClipboard;
            if (clip.HoldsData) PutSetProgram(set, set.PrgBankShown, row, clip.Items[0]);
            ShowSetProgramBank(set.PrgBankShown);
            break;
        }
        case BankMgrList::Combis:
            if (clips.CmbClipboard.HoldsData) PutSetCombi(set, set.CmbBankShown, row, clips.CmbClipboard.Items[0]);
            ShowSetCombiBank(set.CmbBankShown);
            break;
        case BankMgrList::DrumKits:
            if (clips.DrumKitClipboard.HoldsData) PutSetDrumKit(set, row, clips.DrumKitClipboard.Items[0]);
            ShowSetDrumKits();
            break;
        case BankMgrList::UserGEs:
            if (links_.Manager->GEClip.HoldsData) PutSetUserGE(set, row, links_.Manager->GEClip.Record);
            ShowSetUserGEs();
            break;
        // Leaves before the selection code, which is meant only for a list that was just redrawn.
        default: return;
    }
    QTableWidget* grid = ZOZGrid[popupList_];
    // The redraw may leave fewer rows than before, so the row is tested again before it is
    // selected.
    if (row < grid->rowCount()) grid->setCurrentCell(row, 1);
}

void Zod_Load::OpenRename(int list, int row) {
    // An earlier rename must be committed before renameList_ and renameRow_ are overwritten below,
    // or its text would go to the wrong entry.
    HideRename();
    QTableWidget* grid = ZOZGrid[list];
    if (row < 0 || row >= grid->rowCount() || grid->currentRow() < 0 || !grid->isVisible()) return;
    if (list == BankMgrList::Categories && !IsCategoryNameRow(row)) return;
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    // visualRect is relative to the grid's viewport, while the box is positioned in this window,
    // so the corner is converted.
    const QPoint topLeft = grid->viewport()->mapTo(this, cell.topLeft());
    // The box covers the name column but is never lower than its own size hint: a 20 pixel row
    // with a hint of 24 gives a height of 24.
    RenText->setGeometry(QRect(topLeft, QSize(grid->columnWidth(1), std::max(cell.height(), RenText->sizeHint().height()))));
    const QTableWidgetItem* item = grid->item(row, 1);
    RenText->setText(item ? item->text().trimmed() : QString());
    renameList_ = list;
    renameRow_ = row;
    RenText->raise();
    RenText->show();
    RenText->setFocus();
    RenText->selectAll();
}

void Zod_Load::HideRename() {
    // committing_ makes a call that arrives during the commit or the hiding return at once, so the
    // name is written only once.
    if (!RenText || !RenText->isVisible() || committing_) return;
    committing_ = true;
    // Has to run before the list and row are reset to -1, since it reads both.
    commitRename();
    RenText->hide();
    renameList_ = -1;
    renameRow_ = -1;
    committing_ = false;
}

void Zod_Load::commitRename() {
    const int list = renameList_, row = renameRow_;
    if (list < 0 || row < 0) return;
    // Names are stored as Latin-1 bytes, so characters outside that set are lost. The length is
    // passed on explicitly.
    const QByteArray text = RenText->text().toLatin1();
    BankSet& set = Set();
    if (!RenameSetEntry(set, list, row, std::string(text.constData(), static_cast<std::size_t>(text.size()))))
        return;
    QTableWidget* grid = ZOZGrid[list];
    switch (list) {
        case BankMgrList::Programs:
            // The name is read back from the record, so the cell shows what was stored rather than
            // what was typed.
            grid->item(row, 1)->setText(Latin1(RecordName(set.PrgData[set.PrgBankShown][row])));
            break;
        case BankMgrList::Combis:
            grid->item(row, 1)->setText(Latin1(RecordName(set.CmbData[set.CmbBankShown][row])));
            break;
        case BankMgrList::DrumKits: grid->item(row, 1)->setText(Latin1(PrintableText(RecordName(set.DrumKits[row])))); break;
        case BankMgrList::UserGEs: ShowSetUserGEs(); break;
        default:
            // A category name also appears beside the entries that use it. Row 5 redraws the
            // programs and row 20 the combinations, and the category list follows in both cases.
            if (row <= 16) ShowSetProgramBank(set.PrgBankShown);
            else ShowSetCombiBank(set.CmbBankShown);
            ShowSetCategories();
            break;
    }
    if (row < grid->rowCount()) grid->setCurrentCell(row, 1);
}

}  // namespace velmoray
