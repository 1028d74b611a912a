// Any song setup file (.tsq): a file that is refused (missing, past the largest
// file of 128 lines, or holding no line) changes nothing; a taken file changes a
// field only from its own line, to a number in the 16-bit range, and a track's
// bank and program always stand for the program code it shows; a setup saved
// and read again is the same setup.
//
// Input: the file (see ChooseFile, lines of the input's bytes repeated).
#include <cstdint>

#include "combination/song_setup.h"
#include "core/list_files.h"
#include "fuzz_input_files.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

bool Same(const SongSetup& a, const SongSetup& b) {
    return a.ProgramCode == b.ProgramCode && a.Bank == b.Bank && a.Program == b.Program && a.Level == b.Level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Scratch().clear();
    SongSetup setup;
    setup.SetProgram(2, 3, 107);
    setup.Value(SongQuantity::Pan, 9) = 5;
    const SongSetup held = setup;
    const std::uintmax_t largest = ListFileLargest(SongSetupLineCount);
    const ChosenFile file = ChooseFile(in, Scratch().path() / "song.tsq", 5, {1280, largest}, largest);

    const int used = LoadSongSetupFile(setup, file.path);
    if (used < 0 || used > static_cast<int>(SongSetupLineCount)) Fail("lines used");
    if (file.sparse && used != 0) Fail("a file past the largest was read");
    if (used == 0 && !Same(setup, held)) Fail("a refused file changed the setup");
    for (int n = 0; n < 128; ++n) {
        const int group = n / SongTrackCount, ch = n % SongTrackCount;
        const int now = group == 0 ? setup.ProgramCode[ch] : setup.Level[group - 1][ch];
        const int was = group == 0 ? held.ProgramCode[ch] : held.Level[group - 1][ch];
        if (n >= used && now != was) Fail("a field changed without its line");
        if (now < -32768 || now > 32767) Fail("a field outside the 16-bit range");
    }
    for (int ch = 0; ch < SongTrackCount; ++ch) {
        const SongProgram p = DecodeProgramCode(setup.ProgramCode[ch]);
        if (setup.ProgramCode[ch] != held.ProgramCode[ch] && (p.Bank != setup.Bank[ch] || p.Program != setup.Program[ch]))
            Fail("a track's bank and program do not stand for its code");
    }

    if (!WriteLinesFile(Scratch().path() / "again.tsq", SongSetupLines(setup))) Fail("the setup could not be saved");
    SongSetup again = held;
    if (LoadSongSetupFile(again, Scratch().path() / "again.tsq") != 128) Fail("a saved setup is not 128 lines");
    if (again.ProgramCode != setup.ProgramCode || again.Level != setup.Level) Fail("a saved setup reads back otherwise");
    return 0;
}
