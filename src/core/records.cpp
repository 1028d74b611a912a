/*
 * Reads and writes name and category fields at fixed positions in program and combination records,
 * and gives the two program lengths in two independent ways: from a mark in the content, or from
 * the bank number. Category names are looked up in the global block by category number.
 */
#include "core/records.h"

namespace velmoray {

int ProgramRecordSize(const Bytes& program) {
    if (program.empty()) return -1;
    // Only the remainder modulo 4 counts, so 3 and 7 both give the MOSS size and 4 gives the PCM
    // size.
    return program.at(MossMarkPos) % 4 == 3 ? static_cast<int>(MossProgramSize)
                                            : static_cast<int>(PcmProgramSize);
}

std::size_t ProgramSizeForBank(int bank) {
    return bank == MossBankIndex ? MossProgramSize : PcmProgramSize;
}

bool FitsProgramBank(const Bytes& program, int bank) {
    return program.size() == ProgramSizeForBank(bank);
}

std::string ProgramName(const Bytes& program) { return program.text(1, 16); }
std::string CombiName(const Bytes& combi) { return combi.text(1, 16); }

int PrgCategory(const Bytes& program) { return static_cast<int>(program.bits(PrgCategoryPos, 3, 0)); }
int CmbCategory(const Bytes& combi) { return static_cast<int>(combi.bits(CmbCategoryPos, 3, 0)); }

void SetPrgCategory(Bytes& program, int category) {
    program.setBits(PrgCategoryPos, 3, 0, static_cast<unsigned>(category));
}

void SetCmbCategory(Bytes& combi, int category) {
    combi.setBits(CmbCategoryPos, 3, 0, static_cast<unsigned>(category));
}

std::string PrgCategoryNameIn(const Bytes& global, int c) {
    // Checked before the offset is formed, so c cannot point outside the sixteen entries.
    if (c < 0 || c > 15) return {};
    return global.text(GlobalPrgCategoryNamesPos + CategoryNameLength * c, CategoryNameLength);
}

std::string CmbCategoryNameIn(const Bytes& global, int c) {
    if (c < 0 || c > 15) return {};
    return global.text(GlobalCmbCategoryNamesPos + CategoryNameLength * c, CategoryNameLength);
}

}  // namespace velmoray
