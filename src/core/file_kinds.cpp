/*
 * Holds a fixed table of file dialog settings and looks them up by kind number. SetKind drives the
 * lookup: FileKindOf copies a row into an entry, FileKindTitle completes its title with the model
 * word, and the results land in the settings object. FilterPairs stands apart from that path and
 * splits a filter text into its pairs. The two text checks at the end use no table and compare
 * letters without regard to case.
 */
#include "core/file_kinds.h"

#include <array>
#include <cctype>

#include "core/model.h"

namespace velmoray {
namespace {

// Plain pointers to string literals allow a constexpr table; FileKindOf copies them into
// std::string members.
struct Row {
    // Not read by the lookup, which goes by position, so it has to agree with the row's place:
    // kind 1 at index 0.
    int kind;
    const char* extension;
    const char* filter;
    const char* title;
};

// A filter that a load row and its save row have in common is named here; one that differs between
// the two, as for kinds 19 and 20, is written in the row itself.
constexpr const char* kProgramFilter = " Single Program (*.k_p)|*.k_p| Sysex (*.syx)|*.syx| All files (*.*)|*.*|";
constexpr const char* kCombiFilter = " Single Combi (*.k_c)|*.k_c| Sysex (*.syx)|*.syx| All files (*.*)|*.*|";
constexpr const char* kCombiBankFilter = " Combi Bank (*.kcb)|*.kcb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|";
constexpr const char* kMFXFilter = " Single MFX (*.mfx)|*mfx|";  // the pattern has no dot
constexpr const char* kMFXLibraryFilter = " MFX Library (*.lfx)|*.lfx|";
constexpr const char* kGlobalFilter = " Global Settings (*.gbl)|*.gbl|";
constexpr const char* kDrumKitFilter = " Drum Kit (*.t_d)|*.t_d|";
constexpr const char* kDrumKitBankFilter = " Drum Kit Bank (*.dkb)|*.dkb|";
constexpr const char* kPcgFilter = " Karma PCG(*.pcg)|*.pcg|";
constexpr const char* kTextFilter = " Text Documents (*.txt)|*.txt|";
constexpr const char* kSongFilter = " Karma Song Setup (*.tsq)|*.tsq|";
constexpr const char* kMossProgramFilter = " Single MOSS Program (*.kms)|*.kms|";
constexpr const char* kMossLibraryFilter = " MOSS Program Library (*_ml)|*_ml| All files (*.*)|*.*|";

// Rows must stay in kind order without gaps, since kind n is read from index n - 1. The size is
// spelled out: with fewer than 43 rows the rest would be zero-filled, and FileKindOf would build
// strings from null pointers.
constexpr std::array<Row, 43> kKinds = {{
    {1, "k_p", kProgramFilter, "Load Single Program ["},
    {2, "k_p", kProgramFilter, "Save Program ["},
    {3, "k_c", kCombiFilter, "Load Single Combi ["},
    {4, "k_c", kCombiFilter, "Save Combi ["},
    {5, "kpb", " Program Banks (*.kpb)|*.kpb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|", "Load Program Bank ["},
    {6, "kpb", " Program Bank (*.kpb)|*.kpb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|", "Save Program Bank ["},
    {7, "kcb", kCombiBankFilter, "Load Combi Bank ["},
    {8, "kcb", kCombiBankFilter, "Save Combi Bank ["},
    {9, "klp",
     " Program Library (*.klp)|*.klp| Program Bank (*.kpb)|*.kpb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|",
     "Load Program Library data ["},
    {10, "klp", " Program Library (*.klp)|*.klp| Program Bank (*.kpb)|*.kpb|", "Save Program Library data ["},
    {11, "klc", " Combi Library (*.klc)|*.klc| Combi Bank (*.kcb)|*.kcb|", "Load Combi Library ["},
    {12, "klc", " Combi Library (*.klc)|*.klc| Combi Bank (*.kcb)|*.kcb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|",
     "Save Combi Library ["},
    {13, "mfx", kMFXFilter, "Load Single MFX ["},
    {14, "mfx", kMFXFilter, "Save Single MFX ["},
    {15, "lfx", kMFXLibraryFilter, "Load MFX Library data ["},
    {16, "lfx", kMFXLibraryFilter, "Save MFX Library data ["},
    {17, "gbl", kGlobalFilter, "Load Global Settings ["},
    {18, "gbl", kGlobalFilter, "Save Global Settings ["},
    {19, "ptl", " Pattern Library (*.ptl)|*.ptl|User GE Banks (*.geb)|*.geb|", "Load Pattern Library ["},
    {20, "ptl", " Pattern Library (*.ptl)|*.ptl|", "Save Pattern Library ["},
    {21, "geb", "  User GE Banks  (*.geb)|*.geb|", "Load  User GE Banks ["},
    {22, "geb", " User GE Banks (*.geb)|*.geb|", "Save  User GE Banks ["},
    {23, "t_d", kDrumKitFilter, "Load Drum Kit ["},
    {24, "t_d", kDrumKitFilter, "Save Drum Kit ["},
    {25, "dtl", " Drum Kit Library (*.dtl)|*.dtl| Drum Kit Bank (*.dkb)|*.dkb|", "Load Drum Kit Library ["},
    {26, "dtl", " Drum Kit Library (*.dtl)|*.dtl|", "Save Drum Kit Library ["},
    {27, "dkb", kDrumKitBankFilter, "Load Drum Kit Bank ["},
    {28, "dkb", kDrumKitBankFilter, "Save Drum Kit Bank ["},
    {29, "kar", " Karma (*.kar)|*.kar|  'Karma PCG(*.pcg)|*.pcg|", "Load All Data ["},
    {30, "kar", " Karma (*.kar)|*.kar|", "Save All Data ["},
    {31, "pcg", kPcgFilter, "Load PCG File - ["},
    {32, "pcg", kPcgFilter, "Save PCG File - ["},
    {33, "txt", kTextFilter, "Load Text File"},
    {34, "txt", kTextFilter, "Save Text File"},
    {35, "tsq", kSongFilter, "Save Song Setup ["},
    {36, "tsq", kSongFilter, "Save Song Setup ["},
    {37, "ins", " Cakewalk Ins (*.ins)|*.ins|", "Save Cakewalk Ins File"},
    {38, "kms", kMossProgramFilter, "Load Single MOSS Program ["},
    {39, "kms", kMossProgramFilter, "Save MOSS Program ["},
    {40, "kmb", " Moss Program Bank (*.kmb)|*.kmb| Program Bank (*.tpb)|*.tpb|", "Load Moss Program Bank ["},
    {41, "kmb", " Moss Program Bank (*.kmb)|*.kmb|", "Save Moss Program Bank ["},
    // The MOSS program library's own: no default extension, so a typed name
    // ending in "_ml" stays as it is.
    {42, "", kMossLibraryFilter, "Load MOSS Program Library ["},
    {43, "", kMossLibraryFilter, "Save MOSS Program Library ["},
}};

}  // namespace

std::optional<FileKindEntry> FileKindOf(int kind) {
    // Checked before the subtraction below, because kind 0 would become a huge index once cast to
    // an unsigned type.
    if (kind < 1 || kind > static_cast<int>(kKinds.size())) return std::nullopt;
    const Row& r = kKinds[static_cast<std::size_t>(kind - 1)];
    return FileKindEntry{r.extension, r.filter, r.title};
}

std::string FileKindTitle(const FileKindEntry& entry) {
    // The empty check must come first, as back() on an empty string is undefined. "Load Text File"
    // ends in "e" and is returned as stored.
    if (!entry.title.empty() && entry.title.back() == '[') return entry.title + ModelName + "]";
    return entry.title;
}

// Cuts the text at each "|" and then joins neighbouring pieces. " Karma (*.kar)|*.kar|" gives two
// pieces and so one pair; an empty filter gives no pairs.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : filter) {
        if (c == '|') {
            // An empty piece between two bars is stored too, so the pieces after it keep their
            // role as description or pattern.
            parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // A last piece without its "|" still counts.
    if (!piece.empty()) parts.push_back(piece);
    std::vector<std::pair<std::string, std::string>> pairs;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    // An odd count leaves a description without a pattern: "A|B|C" gives (A, B) and (C, "").
    if (parts.size() % 2 == 1) pairs.emplace_back(parts.back(), "");
    return pairs;
}

bool FileDialogSettings::SetKind(int kind) {
    const std::optional<FileKindEntry> entry = FileKindOf(kind);
    // Returns before the first assignment, so the three fields change together or not at all.
    // FileName is left alone in either case.
    if (!entry) return false;
    DefaultExt = entry->extension;
    Filter = entry->filter;
    DialogTitle = FileKindTitle(*entry);
    return true;
}

bool IsOpenAction(const std::string& action) {
    // The length must match exactly, so "open " with a blank is false, as is any word other than
    // "open". It also keeps the index below within the text.
    if (action.size() != 4) return false;
    const char* open = "open";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(action[i])) != open[i]) return false;
    return true;
}

bool EndsWithSyx(const std::string& path) {
    // Without this check the subtraction below would wrap around for short paths and substr would
    // throw. A path that is just ".syx" passes and counts as a match.
    if (path.size() < 4) return false;
    const std::string tail = path.substr(path.size() - 4);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which 8-bit letters can be where char is signed.
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 's' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'y' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'x';
}

}  // namespace velmoray
