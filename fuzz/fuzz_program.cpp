// Any packed program (a file, a bank slot or a dump may hold any bytes) unpacks
// without harm: a record of 812 or 876 bytes packs back to exactly its bytes, any
// other length leaves the current program as it was, and any parameter change
// after it keeps the packed program at its size.
//
// Input: form (the program as given at any length, or one of the two sizes from a
// few repeated bytes, or the editor's initial program with byte edits), then
// parameter-change bodies of seven bytes and category writes.
#include <cstdint>

#include "core/app_state.h"
#include "core/records.h"
#include "fuzz_input.h"
#include "karma/karma_state.h"
#include "moss/moss_state.h"
#include "program/program_pack.h"
#include "program/program_state.h"
#include "program/program_update.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

const MossState& PristineMoss() {
    static const MossState moss;
    return moss;
}

const Bytes& Initial(bool moss) {
    static const Bytes pcm = InitialPcmPrg(), mossPrg = InitialMossPrg();
    return moss ? mossPrg : pcm;
}

Bytes MakeProgram(Input& in) {
    const std::uint8_t form = in.byte();
    switch (form % 4) {
    case 0: return in.take(in.u16() % 1024);
    case 1: return Tile(in.take(form >> 2), (form & 0x80) ? MossProgramSize : PcmProgramSize);
    default: {
        Bytes program = Initial((form & 4) != 0);
        for (int edits = (form >> 3) % 16; edits > 0; --edits) program.set(1 + in.u16() % program.size(), in.byte());
        return program;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AppState app;
    app.CurrentMode = in.flag() ? ModeProgramEdit : ModeProgram;
    ProgramState program;
    KarmaState karma;
    MossState moss = PristineMoss();
    const ProgramContext c{app, program, karma, moss};

    // A program held before, so that a refused one has something to leave alone.
    if (!UnpackProgram(c, Initial(in.flag()))) Fail("the initial program is refused");
    const Bytes held = GetProgramData(c);

    const Bytes record = MakeProgram(in);
    const bool fits = record.size() == PcmProgramSize || record.size() == MossProgramSize;
    if (UnpackProgram(c, record) != fits) Fail("a program was taken or refused by the wrong length");
    if (GetProgramData(c) != (fits ? record : held)) Fail("the packed program differs from what was unpacked");
    if (app.IsUpdating) Fail("the applying-data flag stayed raised");
    const std::size_t kept = GetProgramData(c).size();

    while (in.left() >= 7) {
        const Bytes body = in.take(7);
        if (body.at(1) == 0x7F) {
            (void)SetCurrentPrgCategory(c, static_cast<std::int8_t>(body.at(2)));
            const int category = CurrentPrgCategory(c);
            if (category < 0 || category > 15) Fail("category outside 0..15");
        } else {
            (void)UpdateProgram(c, body);
        }
        if (GetProgramData(c).size() != kept) Fail("a change resized the program");
    }
    return 0;
}
