/*
 * Runs breeding, copying, renaming and keeping on the kids of one state object, and formats the
 * rows and the caption shown for them. Breed and CopyMommyToKids replace the kid list, while Copy
 * and RenameKids edit it in place. Breed and Copy draw from the same generator, so a run's numbers
 * depend on the draws before it.
 */
#include "genetics/genetics_state.h"

#include <cstdio>

#include "core/model.h"
#include "core/records.h"

namespace velmoray {

namespace {
std::string ThreeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}
char BankLetter(int bank) { return static_cast<char>('A' + bank); }
}  // namespace

void GeneticsState::Breed(int mode, const Bytes& mommy, const Bytes& daddy, const GeneExcludes& excluded,
                          const std::function<void(int)>& progress) {
    KidsList = BreedKids(mode, mommy, daddy, excluded, RamSamples, *Random, progress);
}

void GeneticsState::Copy(GeneCopyRun run, const std::vector<Bytes>& mommyBank, int selected,
                         const std::function<void(int)>& progress) {
    RunGeneCopy(run, KidsList, mommyBank, selected, *Random, progress);
}

void GeneticsState::CopyMommyToKids(const std::vector<Bytes>& mommyBank) {
    // A bank shorter than 128 slots leaves the remaining kids empty; a longer one is cut.
    KidsList.assign(KidCount, Bytes());
    for (std::size_t i = 0; i < KidsList.size() && i < mommyBank.size(); ++i) KidsList[i] = mommyBank[i];
}

void GeneticsState::RenameKids(const std::string& text) {
    // The stem is 13 bytes after padding, so with three digits it fills the 16 name bytes from
    // offset 1: "Pad" for kid 5 gives Pad, ten blanks, 005.
    std::string stem = text.substr(0, 13);
    stem.resize(13, ' ');
    for (std::size_t i = 0; i < KidsList.size(); ++i)
        if (KidsList[i].size() == PcmProgramSize)
            KidsList[i].put(1, Bytes::fromText(stem + ThreeDigits(static_cast<int>(i))));
}

bool GeneticsState::Keep(const Bytes& kid) {
    // Equal sizes let JoinTopOffspring put the programs back to back without separators.
    if (kid.size() != PcmProgramSize) return false;
    TopOffspring.push_back(kid);
    return true;
}

Bytes GeneticsState::JoinTopOffspring() const {
    Bytes all;
    all.reserve(TopOffspring.size() * PcmProgramSize);
    for (const Bytes& p : TopOffspring) all += p;
    return all;
}

WriteResult GeneticsState::SaveTopOffspring(const std::filesystem::path& path, const FileWriter& write) const {
    return write(path, JoinTopOffspring());
}

std::string ParentRow(int bank, int slot, const Bytes& program) {
    return BankLetter(bank) + ThreeDigits(slot) + " " + ProgramName(program);
}

std::string TopRow(int n, const Bytes& program) { return ThreeDigits(n) + "  " + program.text(1, 16); }

std::string AutoWriteCaption(int bank, int slot) {
    return std::string("Auto write to Bn: ") + BankLetter(bank) + " Pr: " + ThreeDigits(slot);
}

}  // namespace velmoray
