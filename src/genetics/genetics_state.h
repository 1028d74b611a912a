#pragma once
// What Genetics keeps for the whole run, whether its window is loaded or not:
// the last kids, the kept Top Offspring, the "RAM Samples" flag and the one
// random generator of every breeding and copy run. The application state owns
// one; tests make their own.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/working_store.h"
#include "genetics/gene_mix.h"

namespace velmoray {

struct GeneticsState {
    std::vector<Bytes> KidsList = std::vector<Bytes>(KidCount);  // empty until the first run
    std::vector<Bytes> TopOffspring;                             // the kept kids, in the order kept
    int RamSamples = 0;                                          // 0 ROM, 1 RAM multisamples
    // -1 while the window is active, else whether it is visible; the mode
    // change away from Program mode hides the window while it is set.
    int GeneVisible = 0;
    std::unique_ptr<RandomSource> Random = std::make_unique<SeededRandom>();

    // The breeding buttons (mode 0..3) and the copy runs, on KidsList.
    void Breed(int mode, const Bytes& mommy, const Bytes& daddy, const GeneExcludes& excluded,
               const std::function<void(int)>& progress = {});
    void Copy(GeneCopyRun run, const std::vector<Bytes>& mommyBank, int selected,
              const std::function<void(int)>& progress = {});
    // "Copy Mommy to Kids": kid i becomes slot i of Mommy's bank, whatever it holds.
    void CopyMommyToKids(const std::vector<Bytes>& mommyBank);
    // "Rename Kids" OK: every 812-byte kid gets `text` cut or padded with blanks to
    // 13 characters, then its own number in three digits.
    void RenameKids(const std::string& text);
    // "<<": keeps a kid when it is exactly 812 bytes long; true when kept.
    bool Keep(const Bytes& kid);
    // The kept programs back to back (the program library file's contents).
    Bytes JoinTopOffspring() const;
    // "Save Top Offspring As": replaces the file whole (a failed write keeps the old file).
    WriteResult SaveTopOffspring(const std::filesystem::path& path, const FileWriter& write = WriteWholeFile) const;
};

// "A000 " + the program's 16-character name: a row of a parent list.
std::string ParentRow(int bank, int slot, const Bytes& program);
// "001  " + the kept program's first 16 characters: row n (from 1) of the Top Offspring list.
std::string TopRow(int n, const Bytes& program);
// "Auto write to Bn: B Pr: 005".
std::string AutoWriteCaption(int bank, int slot);

}  // namespace velmoray
