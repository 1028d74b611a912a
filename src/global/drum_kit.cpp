/*
 * Reads and writes the parameters of drum sound blocks and builds the texts shown for kits and
 * sounds. One constant table gives each parameter's byte and encoding, and both the writer and the
 * reader go through it, so a changed entry moves both together. Positions count from 1, in the
 * block as in the record. PutDrumPar checks kit, key and data, then leaves the encoding to
 * PutDrumSoundPar, which can also write into a record laid out differently. The text functions
 * take sample and bank names from the DrumSampleNaming passed in.
 */
#include "global/drum_kit.h"

namespace velmoray {

namespace {

constexpr DrumParDef plain(std::size_t b) { return {b, DrumField::Plain, 0}; }
constexpr DrumParDef flag(std::size_t b, int bit) { return {b, DrumField::Flag, bit}; }
constexpr DrumParDef number(std::size_t b) { return {b, DrumField::SampleNumber, 0}; }
constexpr DrumParDef sign(std::size_t b) { return {b, DrumField::Signed, 0}; }

// The high sample (0..10) and the low sample (11..21) share one order, twelve
// bytes apart; then the key's own settings.
constexpr std::array<DrumParDef, DrumParCount> kDrumPars = {
    plain(1),  number(3),  flag(2, 0),  flag(2, 1),                         // 0..3 high bank, sample, offset, reverse
    sign(5),   sign(6),    sign(7),     sign(8),    sign(9), sign(10), sign(11),  // 4..10 level .. res
    plain(13), number(15), flag(14, 0), flag(14, 1),                        // 11..14 low sample
    sign(17),  sign(18),   sign(19),    sign(20),   sign(21), sign(22), sign(23),  // 15..21
    plain(25), plain(26),  plain(27),   plain(28),  plain(29),              // 22..26 pan, bus, sends, group
    flag(30, 0), flag(30, 1), flag(30, 2), flag(30, 3),                     // 27..30 assign, trigger, note on/off
    plain(31),                                                              // 31 velocity switch
};

// Checks the index only; the record found there may still hold no data, which callers that write
// must test with HasDrumKitData.
bool validKit(const BankSet& set, int kit) {
    return kit >= 0 && static_cast<std::size_t>(kit) < set.DrumKits.size();
}

}  // namespace

const std::array<DrumParDef, DrumParCount>& DrumParTable() { return kDrumPars; }

Bytes DrumSoundBlockOf(const Bytes& kit, int key) {
    if (!HasDrumKitData(kit) || key < 0 || key >= DrumKeyCount) return {};
    return kit.mid(DrumSoundPos(key), DrumSoundBlockSize);
}

bool PutDrumSoundPar(Bytes& record, std::size_t offset, int parameter, int msb, int lsb) {
    if (parameter < 0 || parameter >= DrumParCount) return false;
    const DrumParDef& d = kDrumPars[static_cast<std::size_t>(parameter)];
    // Keeps both values to seven bits, so the sums below stay within 16383 for a sample number and
    // 255 for a signed byte.
    msb &= 0x7F;
    lsb &= 0x7F;
    const std::size_t pos = offset + d.byte;
    switch (d.field) {
        case DrumField::Plain:
            record.set(pos, lsb);
            break;
        case DrumField::Flag:
            // A flag carries 0 or 1; any other value counts as on.
            record.setBit(pos, d.bit, lsb != 0);
            break;
        case DrumField::SampleNumber:
            // For example, msb 9 and lsb 82 give 128 x 9 + 82 = 1234.
            record.setBe16(pos, static_cast<unsigned>(128 * msb + lsb));
            break;
        case DrumField::Signed:
            // A msb other than 0 marks a negative value: 7F 7F is stored as 127 + 128 = 255, which
            // DrumParValue reads back as -1.
            record.set(pos, msb == 0 ? lsb : lsb + 128);
            break;
    }
    return true;
}

bool PutDrumPar(BankSet& set, int kit, int key, int parameter, int msb, int lsb) {
    if (!validKit(set, kit) || key < 0 || key >= DrumKeyCount) return false;
    Bytes& record = set.DrumKits[static_cast<std::size_t>(kit)];
    if (!HasDrumKitData(record)) return false;
    // The table counts bytes from 1, hence the minus 1. For key 2 the block starts at 16 + 1 + 64
    // = 81, so the offset is 80 and parameter 4, byte 5 of the block, lands on byte 85 of the
    // record.
    return PutDrumSoundPar(record, DrumSoundPos(key) - 1, parameter, msb, lsb);
}

int DrumParValue(const Bytes& block, int parameter) {
    if (parameter < 0 || parameter >= DrumParCount) return 0;
    const DrumParDef& d = kDrumPars[static_cast<std::size_t>(parameter)];
    switch (d.field) {
        case DrumField::Plain: return block.at(d.byte);
        case DrumField::Flag: return block.bit(d.byte, d.bit) ? 1 : 0;
        case DrumField::SampleNumber: return static_cast<int>(block.be16(d.byte));
        case DrumField::Signed: {
            const int b = block.at(d.byte);
            // 255 becomes -1 and 156 becomes -100, while 99 is still read as positive.
            return b > 99 ? b - 256 : b;
        }
    }
    return 0;
}

std::string DrumKitName(const BankSet& set, int kit) {
    static const char* const gmNames[GMKitCount] = {
        " (GM) STANDARD", " (GM) ROOM",   " (GM) POWER",     " (GM) ELECTRONIC", " (GM) ANALOG",
        " (GM) JAZZ",     " (GM) BRUSH",  " (GM) ORCHESTRA", " (GM) SFX",
    };
    // GM kits follow directly after LastKit and take their names from the list above, not from
    // their records. With LastKit 63, kit 64 uses entry 0 and kit 72 entry 8.
    if (kit > set.LastKit && kit <= set.LastKit + GMKitCount)
        return std::to_string(kit) + gmNames[kit - set.LastKit - 1];

    std::string number = std::to_string(kit);
    // Pads to three digits, 5 becoming "005". The upper limit keeps the length at two or less, so
    // the unsigned subtraction can't wrap.
    if (kit >= 0 && kit < 100) number.insert(0, 3 - number.size(), '0');
    std::string name = number + " ";
    // A kit number outside the set still gives its number and a blank, without touching DrumKits.
    if (validKit(set, kit)) name += set.DrumKits[static_cast<std::size_t>(kit)].text(1, DrumKitNameLength);
    return name;
}

std::string DrumSampleText(int bank, int number, const DrumSampleNaming& names) {
    std::string name = names.DrumSampleName(bank, number);
    if (name.empty()) name = std::to_string(number);
    return names.SampleBankText(bank) + name;
}

std::string DrumSoundText(const Bytes& block, const DrumSampleNaming& names) {
    return DrumSampleText(block.at(1), static_cast<int>(block.be16(3)), names) + " | " +
           DrumSampleText(block.at(13), static_cast<int>(block.be16(15)), names);
}

DrumKeyTexts DrumKeyText(const Bytes& kit, int key, const DrumSampleNaming& names) {
    const Bytes block = kit.mid(DrumSoundPos(key), DrumSoundBlockSize);
    return {DrumSampleText(block.at(1), static_cast<int>(block.be16(3)), names),
            DrumSampleText(block.at(13), static_cast<int>(block.be16(15)), names)};
}

}  // namespace velmoray
