/*
 * Turns the program and combination names of the working set into three kinds of text: plain bank
 * lists, a Cubase patch-name script and a Cakewalk instrument file. The Build functions and bank
 * lists only compose strings from AppState; the Write functions pass the result to writeAndTell,
 * which saves it and tells the user how it went. Both DAW files address the same sounds by bank
 * and program number, so their numbering has to agree.
 */
#include "export/patch_names.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "core/model.h"
#include "core/records.h"
#include "export/gm_names.h"

namespace velmoray {

namespace {

constexpr const char* CRLF = "\r\n";

// Maker's address on the script's "[creators last name]" line.
constexpr const char* MakerAddress = "www.velmoray.example";

void line(std::string& out, const std::string& text) {
    out += text;
    out += CRLF;
}

// Pads to three digits, 5 to "005"; longer numbers pass unchanged.
std::string three(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    return s;
}

// Exactly 16 characters: cut, or padded with blanks.
std::string fixed16(const std::string& s) {
    std::string out = s.substr(0, 16);
    out.resize(16, ' ');
    return out;
}

// Zero bytes inside a stored name would otherwise end up in the text file. Replacing them one for
// one keeps the length, and so the columns of the lists.
std::string blankZeros(std::string s) {
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

std::string rtrim(const std::string& s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// Bank 0 is 'A', bank 1 'B' and so on.
char bankLetter(int bank) { return static_cast<char>('A' + bank); }

// Neither index is checked here, so callers must stay within the banks and slots. GMBankIndex is
// accepted as a bank too. The result refers into app and is not a copy.
const Bytes& program(const AppState& app, int bank, int slot) {
    return app.WorkingSet.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
}

const Bytes& combi(const AppState& app, int bank, int slot) {
    return app.WorkingSet.CmbData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
}

// The numbers carry on from the GM bank's 128 programs, which ProgramBankList counts from 1.
const std::array<const char*, 8> GMKitListLines = {"129  GM Kit",   "130  Power Kit", "131  Analog Kit",
                                                   "132  Jazz Kit", "133  Brush Kit", "134  Perc Kit",
                                                   "135  Dance Kit", "136  Orch Kit"};

// The error_code overload keeps a missing file from throwing. An empty file counts as not written.
bool fileWritten(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), ec);
    return !ec && size > 0;
}

// Writes `text` to `path` when the path is long enough, then tells the user.
void writeAndTell(const std::string& text, const std::string& path, const FileWriter& write,
                  const ExportMessageFn& show, const std::string& createdIn, const std::string& whatFor) {
    bool ok = false;
    std::string why;
    // Paths of nine characters or fewer never reach the writer and end in the "Invalid Path"
    // message.
    if (PathLength(path) > 9) {
        const WriteResult written = write(std::filesystem::path(path), Bytes::fromText(text));
        // The writer's own report is not enough: the file must also be found on disk with some
        // content. If only that second test fails, the message carries no reason.
        ok = written.ok && fileWritten(path);
        if (!written.ok) why = written.message;
    }
    if (!show) return;
    if (ok) {
        show(createdIn + CRLF + path);
    } else {
        std::string message = std::string("Invalid Path") + CRLF + "Use PatchView's File Menu to set new path to " + whatFor;
        if (!why.empty()) message += CRLF + why;
        show(message);
    }
}

}  // namespace

// Counts characters of UTF-8 text by skipping continuation bytes (10xxxxxx), so "é" with its two
// bytes counts as one.
std::size_t PathLength(const std::string& path) {
    std::size_t n = 0;
    for (const char c : path)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// ---- Bank lists ---------------------------------------------------------------------

std::string ProgramBankList(const AppState& app, int bank, const std::string& caption, bool categories) {
    std::string out = caption + CRLF + CRLF;
    // A bank out of range gives just the caption and a blank line.
    if (bank < 0 || bank > GMBankIndex) return out;
    const bool gm = bank == GMBankIndex;
    for (int s = 0; s < SlotsPerBank; ++s) {
        const Bytes& record = program(app, bank, s);
        // GM programs are numbered from 1 and the others from 0, so slot 0 reads "001" in the GM
        // bank and "000" elsewhere.
        std::string text = three(gm ? s + 1 : s) + "  " + ProgramName(record);
        // The category read from the record is used as an index without a check; the fixed width
        // keeps the column even.
        if (categories) text += " " + fixed16(app.PrgCategoryNames[static_cast<std::size_t>(PrgCategory(record))]);
        line(out, text);
    }
    if (gm)
        for (const char* kit : GMKitListLines) line(out, kit);
    return blankZeros(out);
}

std::string CombiBankList(const AppState& app, int bank, const std::string& caption, bool categories) {
    std::string out = caption + CRLF + CRLF;
    // Unlike the program list there is no GM bank here, so CmbBankCount itself is already out of
    // range.
    if (bank < 0 || bank >= CmbBankCount) return out;
    for (int s = 0; s < SlotsPerBank; ++s) {
        const Bytes& record = combi(app, bank, s);
        std::string text = three(s) + "  " + CombiName(record);
        if (categories) text += " " + fixed16(app.CmbCategoryNames[static_cast<std::size_t>(CmbCategory(record))]);
        line(out, text);
    }
    return blankZeros(out);
}

// ---- Cubase patch-name script -------------------------------------------------------

namespace {

// What differs between the combination and program halves of the script, so that byBanks and
// byCategories can serve both. The programs flag selects the record and name functions.
struct ScriptKind {
    const char* mode;      // "Combinations" / "Programs"
    const char* warnWord;  // " Combinations in - " / " Programs in - "
    const char* catTag;    // the category line's tag and blanks
    int banks;
    bool programs;
};

const ScriptKind CombiKind{"Combinations", " Combinations in - ", "[g1]        ", CmbBankCount, false};
const ScriptKind ProgramKind{"Programs", " Programs in - ", "[g1] ", PrgBankCount, true};

// Bank letter, slot and name run together: 'B', 5 and "Strings" give "B005  Strings".
std::string namePart(char letter, int slot, const std::string& name) {
    return std::string(1, letter) + three(slot) + "  " + blankZeros(name);
}

std::string recordName(const AppState& app, const ScriptKind& kind, int bank, int slot) {
    return kind.programs ? ProgramName(program(app, bank, slot)) : CombiName(combi(app, bank, slot));
}

// The bracket holds the program number, msb and the bank: slot 5 of bank B with msb 63 starts
// "[p3, 5, 63, 1] B005". Four groups of 32 cover the 128 slots. Group titles count from 1 ("B:001
// - B:032"), whereas the entries below them count from 0.
void byBanks(std::string& out, const AppState& app, const ScriptKind& kind, int msb) {
    line(out, std::string("[mode] ") + kind.mode);
    static const char* const groupTags[4] = {"[g2]        ", "[g2] ", "[g2] ", "[g2] "};
    for (int b = 0; b < kind.banks; ++b) {
        const char x = bankLetter(b);
        line(out, std::string("[g1] ") + kind.mode + " " + x);
        for (int g = 0; g < 4; ++g) {
            line(out, std::string(groupTags[g]) + x + ":" + three(32 * g + 1) + " - " + x + ":" + three(32 * g + 32));
            for (int n = 32 * g; n < 32 * g + 32; ++n)
                line(out, "[p3, " + std::to_string(n) + ", " + std::to_string(msb) + ", " + std::to_string(b) + "] " +
                              namePart(x, n, recordName(app, kind, b, n)));
        }
    }
}

// Writes no [mode] line of its own, so it must follow the program part of byBanks to be listed
// under Programs. The names come from the fixed table and the bank is 56, 0 whatever msb the other
// banks use; the first entry reads "[p3, 0, 56, 0] GM:001 Piano".
void gmProgramBlock(std::string& out) {
    line(out, "[g1]        Programs GM 1");
    static const char* const groupTags[4] = {"[g2]     ", "[g2] ", "[g2] ", "[g2] "};
    const auto& names = GMProgramNames();
    for (int g = 0; g < 4; ++g) {
        line(out, std::string(groupTags[g]) + "G:" + three(32 * g + 1) + " - G:" + three(32 * g + 32));
        for (int n = 32 * g; n < 32 * g + 32; ++n)
            line(out, "[p3, " + std::to_string(n) + ", 56, 0] GM:" + three(n + 1) + " " +
                          names[static_cast<std::size_t>(n)]);
    }
}

void byCategories(std::string& out, std::vector<std::string>& warnings, const AppState& app,
                  const ScriptKind& kind, int msb) {
    line(out, std::string("[mode] ") + kind.mode);
    // Entries are first sorted into one list per category and written afterwards, because a
    // category draws from all banks. The record's category must be within 0..15, as it indexes
    // this array directly.
    std::array<std::vector<std::string>, 16> lists;
    for (int b = 0; b < kind.banks; ++b)
        for (int n = 0; n < SlotsPerBank; ++n) {
            const int c = kind.programs ? PrgCategory(program(app, b, n)) : CmbCategory(combi(app, b, n));
            lists[static_cast<std::size_t>(c)].push_back("[p2, " + std::to_string(n) + ", " + std::to_string(msb) +
                                                         ", " + std::to_string(b) + "] " +
                                                         namePart(bankLetter(b), n, recordName(app, kind, b, n)));
        }
    // GM programs are added after the lettered banks, so they stand last in their category and are
    // the first to fall to the cap. Here the names come from the GM bank's records, not from
    // GMProgramNames.
    if (kind.programs)
        for (int n = 0; n < SlotsPerBank; ++n) {
            const Bytes& record = program(app, GMBankIndex, n);
            lists[static_cast<std::size_t>(PrgCategory(record))].push_back(
                "[p2, " + std::to_string(n) + ", 56, 0] GM" + three(n + 1) + "  " + blankZeros(ProgramName(record)));
        }
    const auto& names = kind.programs ? app.PrgCategoryNames : app.CmbCategoryNames;
    for (std::size_t j = 0; j < lists.size(); ++j) {
        line(out, kind.catTag + fixed16(names[j]));
        const auto& list = lists[j];
        // The warning gives the full number of entries, counted before the list is cut below. The
        // category name is trimmed for the message only; the script line above keeps its 16
        // characters.
        if (list.size() >= ScriptCategoryCap)
            warnings.push_back(std::string("Warning: ") + CRLF + "There are " + std::to_string(list.size()) +
                               kind.warnWord + rtrim(names[j]) + " -  category!");
        const std::size_t count = std::min(list.size(), ScriptCategoryCap);
        for (std::size_t i = 0; i < count; ++i) line(out, list[i]);
    }
}

// The fixed "0" makes two-digit kit numbers: the second kit becomes "[p2, 10, 62, 0] 01  ROOM
// Kit".
void gmDrumKitBlock(std::string& out) {
    line(out, "[g1] GM DRUM KITS");
    const auto& kits = GMDrumKits();
    for (std::size_t i = 0; i < kits.size(); ++i)
        line(out, "[p2, " + std::to_string(kits[i].program) + ", 62, 0] 0" + std::to_string(i) + "  " + kits[i].name);
}

}  // namespace

CubaseScript BuildCubaseScript(const AppState& app, int bankMap, int scriptByCategory) {
    CubaseScript script;
    // A reference to the result's own text, so the helpers append straight into what is returned.
    std::string& out = script.text;
    out.reserve(80000);
    // Bank map 1 puts the lettered banks at msb 0, any other value at 63. The GM programs and drum
    // kits keep 56 and 62.
    const int msb = bankMap == 1 ? 0 : 63;

    line(out, "[cubase parse file]");
    line(out, "[parser version 0001]");
    line(out, "");
    line(out, std::string("[creators first name]Fenwarrow ") + ProgramTitle);
    line(out, std::string("[creators last name]") + MakerAddress);
    line(out, "[device manufacturer]Korg");
    line(out, std::string("[device name]") + ModelName);
    line(out, std::string("[script name]") + ModelName);
    line(out, "[script version]version 1.03");
    line(out, "");
    line(out, "[define patchnames]");
    line(out, "");

    // The order matters: a [mode] line holds for what follows it, so the GM programs and the drum
    // kits after this block fall under Programs. A value that is neither choice leaves the header
    // and the drum kits alone.
    if (scriptByCategory == ScriptByBanks) {
        byBanks(out, app, CombiKind, msb);
        byBanks(out, app, ProgramKind, msb);
        gmProgramBlock(out);
    } else if (scriptByCategory == ScriptByCategories) {
        byCategories(out, script.warnings, app, CombiKind, msb);
        byCategories(out, script.warnings, app, ProgramKind, msb);
    }
    gmDrumKitBlock(out);
    line(out, "[end]");
    return script;
}

std::string WriteCubaseScript(const AppState& app, int bankMap, int scriptByCategory, const std::string& path,
                              const FileWriter& write, const ExportMessageFn& show) {
    CubaseScript script = BuildCubaseScript(app, bankMap, scriptByCategory);
    // Warnings are shown before the file is written, so the closing message about the file comes
    // last.
    if (show)
        for (const auto& warning : script.warnings) show(warning);
    writeAndTell(script.text, path, write, show, "Cubase script created in: ", "Cubase script");
    // A member of a local variable is not moved by itself on return; without std::move the whole
    // text would be copied. The text is returned even when writing failed.
    return std::move(script.text);
}

// ---- Cakewalk instrument definition file --------------------------------------------

const std::string& CakewalkSeparator() {
    // Built once and shared by reference; the drum note map uses the same line.
    static const std::string separator = "; " + std::string(70, '-');
    return separator;
}

// The first half lists names under bracketed titles, and the second half points to those titles
// from Patch lines. Both are put together from korg and the same words, so a change to a title
// must be made in both places or the link is lost.
std::string BuildCakewalkIns(const AppState& app) {
    const std::string korg = std::string("Korg ") + ModelName;
    const std::string& S = CakewalkSeparator();
    std::string out;
    out.reserve(60000);

    line(out, S);
    line(out, "");
    line(out, "");
    line(out, ".Patch Names");
    line(out, "");

    // Writes one titled list per bank, with lines such as "5=B005 Strings". The section is
    // collected apart so that blankZeros runs over the new lines only and not over the whole text
    // again.
    auto banks = [&](const char* word, int count, bool programs) {
        std::string section;
        for (int b = 0; b < count; ++b) {
            const char x = bankLetter(b);
            line(section, "[" + korg + word + x + "]");
            for (int n = 0; n < SlotsPerBank; ++n)
                line(section, std::to_string(n) + "=" + x + three(n) + " " +
                                  (programs ? ProgramName(program(app, b, n)) : CombiName(combi(app, b, n))));
            line(section, "");
        }
        // A second blank line after the last bank sets the section off from the next.
        line(section, "");
        out += blankZeros(section);
    };
    banks(" Program Bank ", PrgBankCount, true);
    line(out, "");
    banks(" Combination Bank ", CmbBankCount, false);

    // The GM names come from the fixed table, as in the script's bank view, so no zero bytes need
    // replacing.
    line(out, "[" + korg + " GM]");
    const auto& names = GMProgramNames();
    for (int n = 0; n < SlotsPerBank; ++n)
        line(out, std::to_string(n) + "=GM:" + three(n + 1) + " " + names[static_cast<std::size_t>(n)]);
    line(out, "");

    line(out, "[" + korg + " GM Drum Kits]");
    // The key before "=" is the kit's program number, so the numbers have gaps: 0, 10, 16 and on.
    const auto& kits = GMDrumKits();
    for (std::size_t i = 0; i < kits.size(); ++i)
        line(out, std::to_string(kits[i].program) + "=GMK:0" + std::to_string(i) + "  " + kits[i].name);
    line(out, "");

    line(out, S);
    line(out, "");
    line(out, "");
    line(out, ".Instrument Definitions");
    line(out, "");

    line(out, "[" + korg + " Programs]");
    // The Patch number is 128 * msb + bank. The lettered banks use msb 0, which matches the
    // script's bank map 1; this file has no choice of bank map.
    for (int b = 0; b < PrgBankCount; ++b)
        line(out, "Patch[" + std::to_string(b) + "]=" + korg + " Program Bank " + bankLetter(b));
    // 7168 is 56 * 128 and 7936 on the next line is 62 * 128, the same banks the Cubase script
    // gives as "56, 0" and "62, 0".
    line(out, "Patch[7168]=" + korg + " GM");
    line(out, "Patch[7936]=" + korg + " GM Drum Kits");
    line(out, "");

    // Combinations use the bank numbers from 0 again; they do not clash with the programs because
    // they belong to a separate instrument.
    line(out, "[" + korg + " Combinations]");
    for (int b = 0; b < CmbBankCount; ++b)
        line(out, "Patch[" + std::to_string(b) + "]=" + korg + " Combination Bank " + bankLetter(b));
    line(out, "");
    line(out, "");
    return out;
}

// Returns the text whether or not the file could be written; success is told through show alone.
std::string WriteCakewalkIns(const AppState& app, const std::string& path, const FileWriter& write,
                             const ExportMessageFn& show) {
    std::string text = BuildCakewalkIns(app);
    writeAndTell(text, path, write, show, "Cakewalk Instrument File created in: ", "Cakewalk INS");
    return text;
}

}  // namespace velmoray
