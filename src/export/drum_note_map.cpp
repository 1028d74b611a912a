/*
 * Builds the note-name text for one drum kit and saves it where the user chooses. WriteDrumMapIns
 * takes the caption and key texts from the shown kit, asks for a path, has BuildDrumMapIns compose
 * the text and hands it to the writer. The text has a note-name list and an instrument definition,
 * tied together by one instrument name.
 */
#include "export/drum_note_map.h"

#include <filesystem>

#include "core/file_names.h"
#include "core/model.h"

namespace velmoray {

namespace {

void AddLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

}  // namespace

// A caption of nothing but blanks gives the empty string; leading blanks stay.
std::string DrumMapKitName(const std::string& caption) {
    const auto last = caption.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : caption.substr(0, last + 1);
}

std::string BuildDrumMapIns(const std::string& caption, const std::vector<DrumKeyTexts>& keys) {
    // This name heads both sections and is the target of the Key line. All three must match, or
    // the instrument would not find its note names.
    const std::string instrument = std::string(ModelName) + " " + DrumMapKitName(caption) + " Drums";
    const std::string& S = CakewalkSeparator();
    std::string out;
    out.reserve(6000);
    AddLine(out, S);
    AddLine(out, "");
    AddLine(out, ".Patch Names");
    AddLine(out, "");
    AddLine(out, S);
    AddLine(out, "");
    AddLine(out, ".Note Names");
    AddLine(out, "");
    AddLine(out, "[" + instrument + "]");
    for (std::size_t r = 0; r < keys.size(); ++r) {
        const std::string& low = keys[r].low;
        // The name starts at index 9 of the low-sample text. A text of 9 characters or fewer
        // leaves "5=" with no name, so the line numbers still match the keys.
        AddLine(out, std::to_string(r) + "=" + (low.size() > 9 ? low.substr(9) : std::string()));
    }
    AddLine(out, "");
    AddLine(out, S);
    AddLine(out, "");
    AddLine(out, ".Instrument Definitions");
    AddLine(out, "");
    AddLine(out, "[" + instrument + "]");
    AddLine(out, "Patch[*]=1..128");
    AddLine(out, "Key[*,*]=" + instrument);
    AddLine(out, "Drum[*,*]=1");
    AddLine(out, "");
    AddLine(out, "");
    return out;
}

bool WriteDrumMapIns(const ShownDrumKit& kit, const ChooseSavePathFn& choose, const FileWriter& write,
                     const ExportMessageFn& show) {
    const std::string caption = kit.Caption();
    if (!choose) return false;
    const std::optional<std::string> path = choose(ProposedFileName(DrumMapKitName(caption)));
    // A cancelled dialog and an empty path are treated alike: nothing is built, written or shown.
    if (!path || path->empty()) return false;
    const std::string text = BuildDrumMapIns(caption, kit.KeyTexts());
    const WriteResult written = write(std::filesystem::path(*path), Bytes::fromText(text));
    // Without a show function a failed write is reported by the return value alone.
    if (!written.ok && show) {
        std::string message = "The drum map could not be written:\r\n" + *path;
        if (!written.message.empty()) message += "\r\n" + written.message;
        show(message);
    }
    return written.ok;
}

}  // namespace velmoray
