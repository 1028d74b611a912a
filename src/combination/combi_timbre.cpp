/*
 * Turns timbre blocks into grid texts and applies single parameter changes to them. A change goes
 * through UpdateChnPar, which stores it in the record first and then reads the block back to
 * refresh the grid, the zone strips and the open Flow and Mixer windows. A load takes the other
 * path: ShowLoadedTimbre redraws a whole row from a block that is already stored. Both share
 * CurTimbre, which decides whether the part labels follow.
 */
#include "combination/combi_timbre.h"

#include <cstdio>

#include "combination/timbre_table.h"
#include "core/model.h"
#include "core/value_names.h"

namespace velmoray {

namespace {

constexpr int FirstProgramColumn = 1;
// Table row m is shown in column m + 5, so row 0 is in column 5 and row 38 in column 43.
constexpr int FirstValueColumn = 5;

// Parameter numbers of the fields outside the 39-row table.
constexpr int ProgramPar = 0;
constexpr int KeyTopPar = 31;
constexpr int KeyBottomPar = 34;
constexpr int VelTopPar = 35;
constexpr int VelBottomPar = 38;
constexpr int LastTimbrePar = 43;

std::string ThreeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

std::string ProgramColumn(const TimbreProgramText& p, int column) {
    switch (column) {
        case 1: return p.Bank;
        case 2: return p.Number;
        case 3: return p.Name;
        case 4: return p.Category;
        default: return {};
    }
}

// Bank and program of a loaded block: a bank above 6 shows as GM.
TimbreProgramText LoadedProgram(const AppState& app, const Bytes& timbre) {
    // The limit affects only what is shown and looked up; byte 2 of the block keeps its value. A
    // stored bank of 9 reads as bank 6 here.
    const int bank = timbre.at(2) > GMBankIndex ? GMBankIndex : timbre.at(2);
    return TimbreProgram(app, bank, timbre.at(1));
}

bool Open(const CombiState& s, CombiWindow w) { return s.CmbWinOpen[static_cast<std::size_t>(w)] == 1; }

void ShowCell(CombiContext c, int t, int column, const std::string& text) {
    if (c.Cmb.Panel) c.Cmb.Panel->ShowGridCell(t + 1, column, text);
}

void ShowProgramCells(CombiContext c, int t, const TimbreProgramText& p) {
    for (int column = FirstProgramColumn; column < FirstValueColumn; ++column)
        ShowCell(c, t, column, ProgramColumn(p, column));
}

// Channels are stored from 0, so 0 gives "Ch.1" and 15 gives "Ch.16"; 16 and above give "GBL".
std::string PartChText(int channel) { return channel > 15 ? "GBL" : "Ch." + std::to_string(channel + 1); }

// Writes a change into the timbre block; false when the number has no field.
bool StoreTimbrePar(Bytes& timbre, int number, int high, int low) {
    switch (number) {
        case ProgramPar:
            timbre.set(1, low);
            timbre.set(2, high);
            return true;
        case KeyTopPar: timbre.set(22, low); return true;
        case KeyBottomPar: timbre.set(23, low); return true;
        case VelTopPar: timbre.set(25, low); return true;
        case VelBottomPar: timbre.set(26, low); return true;
        // A high part of 127 marks a negative value, for which the whole byte becomes 255 whatever
        // low holds.
        case 9: timbre.set(21, high == 127 ? 255 : low); return true;
        // Rebuilds a signed byte from two 7-bit parts. For -12 the parts are 127 and 116, and 116
        // + 128 = 244, which is -12 in eight bits.
        case 10: timbre.set(8, high == 127 ? low + 128 : low); return true;
        case 12: timbre.set(7, high == 127 ? low + 128 : low); return true;
        case 11: {
            // From high 64 on, the 14-bit sign bit is set and 16384 is taken off. Parts 127 and
            // 100 give 16356 - 16384 = -28, stored as FFE4h.
            const int value = high * 128 + low - (high >= 64 ? 16384 : 0);
            timbre.setBe16(9, static_cast<unsigned>(value) & 0xFFFFu);
            return true;
        }
        default: break;
    }
    const std::optional<int> m = TimbreParIndex(number);
    if (!m) return false;
    const TimbreParField& f = TimbreParDef()[static_cast<std::size_t>(*m)];
    // A field from bit 3 down to bit 0 gets the mask 15, so a low of 19 is stored as 3 and cannot
    // spill into neighbouring bits.
    const unsigned mask = (1u << (f.hi - f.lo + 1)) - 1u;
    timbre.setBits(static_cast<std::size_t>(f.byte), f.hi, f.lo, static_cast<unsigned>(low) & mask);
    return true;
}

}  // namespace

std::string TimbreGridHeader(int column) {
    static const char* const fixed[] = {"", "Bn", "Prg", "Patch Name", "Category"};
    if (column >= 0 && column < FirstValueColumn) return fixed[column];
    return TimbreParShortNames()[column - FirstValueColumn];
}

std::string TimbreBankText(int bank) {
    if (bank >= 0 && bank < GMBankIndex) return std::string(1, static_cast<char>('A' + bank));
    if (bank == GMBankIndex) return "GM";
    if (bank < 0) return {};
    // Bank 9 gives 'A' + 2, hence "x- C".
    return "x- " + std::string(1, static_cast<char>('A' + (bank - 7)));
}

TimbreProgramText TimbreProgram(const AppState& app, int bank, int number) {
    TimbreProgramText p;
    // Bank and number are filled in before the look-up, so they still show when the working set
    // has no such program. GM number 4 becomes "005".
    p.Bank = TimbreBankText(bank);
    p.Number = ThreeDigits(bank == GMBankIndex ? number + 1 : number);
    const auto& banks = app.WorkingSet.PrgData;
    if (bank < 0 || number < 0 || static_cast<std::size_t>(bank) >= banks.size()) return p;
    const auto& slots = banks[static_cast<std::size_t>(bank)];
    if (static_cast<std::size_t>(number) >= slots.size()) return p;
    const Bytes& record = slots[static_cast<std::size_t>(number)];
    if (record.size() < PrgCategoryPos) return p;  // an empty (or foreign) slot
    p.Name = record.text(1, 16);
    // The remainder keeps the index within 0..15, whatever the upper four bits of the byte hold.
    p.Category = app.PrgCategoryNames[record.at(PrgCategoryPos) % 16];
    return p;
}

std::string TimbreGridText(const AppState& app, const Bytes& timbre, int n, int column) {
    // Past this check the block has its full length, so the byte reads below stay inside it.
    if (timbre.size() != TimbreSize || column < 0 || column >= TimbreGridColumns) return {};
    if (column == 0) return "0" + std::to_string(n + 1);
    if (column < FirstValueColumn) return ProgramColumn(LoadedProgram(app, timbre), column);
    return TimbreValueText(timbre, column - FirstValueColumn);
}

int TimbreParValue(const CombiState& state, int m, int n) {
    if (n < 0 || n >= TimbreCount) return 0;
    // A missing value and a stored 0 look the same to the caller.
    return TimbreValue(state.CmbRec.Timbre[static_cast<std::size_t>(n)], m).value_or(0);
}

void ShowPartLabels(CombiContext c) {
    CombiState& s = c.Cmb;
    if (!s.Panel || s.CurTimbre < 0 || s.CurTimbre >= TimbreCount) return;
    const Bytes& timbre = s.CmbRec.Timbre[static_cast<std::size_t>(s.CurTimbre)];
    if (timbre.size() != TimbreSize) return;
    for (int k = 0; k < FirstValueColumn; ++k)
        s.Panel->ShowPartLab(k, " " + TimbreGridText(c.App, timbre, s.CurTimbre, k));
}

// The block must already be in the record, and index must be 0..7 because it goes straight into
// the array.
void ShowLoadedTimbre(CombiContext c, int index) {
    CombiState& s = c.Cmb;
    const Bytes& timbre = s.CmbRec.Timbre[static_cast<std::size_t>(index)];
    if (CombiEditorListener* page = s.Panel) {
        for (int column = 1; column < TimbreGridColumns; ++column)
            page->ShowGridCell(index + 1, column, TimbreGridText(c.App, timbre, index, column));
        // The strips take the bottom limit as 0 and the top as 1, while the block stores top
        // before bottom, so the byte numbers run backwards here.
        page->SetZoneLines(0, index, timbre.at(23));
        page->SetZoneLines(1, index, timbre.at(22));
        page->SetVelLines(0, index, timbre.at(26));
        page->SetVelLines(1, index, timbre.at(25));
    }
    if (index == s.CurTimbre) ShowPartLabels(c);
}

bool UpdateChnPar(CombiContext c, int page, int parameter, int high, int low) {
    const int t = page - 1;
    if (t < 0 || t >= TimbreCount || parameter < 0 || parameter > LastTimbrePar) return false;
    CombiState& s = c.Cmb;
    Bytes& timbre = s.CmbRec.Timbre[static_cast<std::size_t>(t)];
    // Storing comes before any display call, because the texts below are read from the block. A
    // refusal here means no view has been told anything.
    if (timbre.size() != TimbreSize || !StoreTimbrePar(timbre, parameter, high, low)) return false;

    CombiEditorListener* panel = s.Panel;
    switch (parameter) {
        case ProgramPar: {
            const TimbreProgramText p = TimbreProgram(c.App, high, low);
            ShowProgramCells(c, t, p);
            // The grid row follows a program change of any timbre; the part labels and the program
            // captions in Flow and Mixer follow only for CurTimbre.
            if (t != s.CurTimbre) return true;
            ShowPartLabels(c);
            if (s.Flow && Open(s, CmbWinFlow)) s.Flow->ShowInst(t, p);
            if (s.Mixer && Open(s, CmbWinMixer)) s.Mixer->ShowInst(t, p);
            return true;
        }
        case KeyTopPar:
        case KeyBottomPar:
            if (panel) panel->SetZoneLines(parameter == KeyTopPar ? 1 : 0, t, timbre.at(parameter == KeyTopPar ? 22 : 23));
            return true;
        case VelTopPar:
        case VelBottomPar:
            if (panel) panel->SetVelLines(parameter == VelTopPar ? 1 : 0, t, timbre.at(parameter == VelTopPar ? 25 : 26));
            return true;
        default: break;
    }

    // Program and zone numbers have returned by now. For most others the store has proved that a
    // row exists, but 9 to 12 are stored without a look-up, so this dereference relies on the
    // table having rows for them.
    const int m = *TimbreParIndex(parameter);
    // Taking the text from the block rather than from low shows the value as stored, after masking
    // and sign handling.
    const std::string text = TimbreValueText(timbre, m);
    ShowCell(c, t, m + FirstValueColumn, text);
    const int v = TimbreValue(timbre, m).value_or(0);
    switch (parameter) {
        case 1: TellRouting(c, RoutingItem::iPan, t, v, text); break;
        case 2: TellRouting(c, RoutingItem::iLev, t, v, text); break;
        case 4:
            // The Mixer gets its own channel wording instead of the grid text, and the Flow window
            // is not told.
            if (s.Mixer && Open(s, CmbWinMixer)) s.Mixer->ShowItem(RoutingItem::PartCh, t, v, PartChText(v), c.App.IsUpdating);
            break;
        case 40:
            TellRouting(c, RoutingItem::iBus, t, v, text);
            if (s.Flow && Open(s, CmbWinFlow)) s.Flow->SetBusLines(t, v);
            if (s.Mixer && Open(s, CmbWinMixer)) s.Mixer->SetBusLines(t, v);
            break;
        case 41: TellRouting(c, RoutingItem::iSend1, t, v, text); break;
        case 42: TellRouting(c, RoutingItem::iSend2, t, v, text); break;
        default: break;
    }
    return true;
}

}  // namespace velmoray
