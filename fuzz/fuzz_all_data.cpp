// Data files opened into a bank set: any bytes through ReadDataFileIntoSet.
// The first byte picks the form:
//   - even: the bytes as they are (a PCG file, an all-data file, anything);
//   - odd: a small all-data file assembled from the input: "Zandolique ", a model
//     byte, then up to eight sections, each a tag picked from the input, a bank
//     byte, and its data tiled from the input, whole (a bank of 128 records, a few
//     kits with their count in the tag, a few user GEs) or of a wrong length, then
//     "EndDataI". At most one whole bank goes into a file, so that a file stays
//     under about 150 KB (most far smaller) and the target runs hundreds of
//     inputs a second.
// The bytes sit in a buffer of exactly their size, so nothing outside the file is
// read. A refused file leaves the set exactly as it was. A taken one holds only
// records of their part's length, and every part taken is byte for byte the data
// after one of its tags in the file, ending exactly at a tag or at the end tag; in
// an assembled file whose sections are all whole it is the data of one of them,
// never bytes from inside another section. (Where sections were assembled at
// wrong lengths, a stretch that runs from a tag to exactly another tag reads as
// whole: the file holds nothing that tells it apart.)
// That tag stands where the file's structure puts a section: first after the
// header, or where a section before it ends (by the length its own tag gives), or
// else, found after a damaged section, its data end at a tag the writer puts
// after a section of its kind (a later bank of the kind, the next heading...).
// And what was taken, written again by the writer and read, gives the same set.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bankmanager/all_data_file.h"
#include "core/model.h"
#include "core/records.h"
#include "fuzz_input.h"
#include "fuzz_working_set.h"

using namespace velmoray;
using fuzz::Fail;

namespace {

// The set before the file: program bank D, a combination, a kit and a GE of its own.
const BankSet& Before() {
    static const BankSet set = [] {
        BankSet s;
        s.PrgData[3][0] = s.PrgData[3][127] = InitialPcmPrg();
        s.PrgBankPresent[3] = true;
        s.CmbData[2][0] = InitialCmb();
        s.DrumKits[0] = InitialDrumKit();
        s.GEData[FirstUserGE] = InitialUserGE();
        s.AllDataFile = "before.kar";
        return s;
    }();
    return set;
}

enum TagIndex { Global, Programs, ProgramBank, Combis, CombiBank, Kits, UserGEs, ProgramExp, End, TagCount };
const char* const Tags[TagCount] = {"GlobI850  ", "ProgKarma", "PrgBank I", "CombKarma", "CmbBank I",
                                    "DrmKitI",    "KarmaUsrGE", "PrgBank E", "EndDataI"};
const char* const AllTags[] = {"GlobI", "ProgKarma", "PrgBank I", "PrgBank E", "CombKarma", "CmbBank I",
                               "CmbBank E", "DrmKitI", "KarmaUsrGE"};

// A part of the set and the bytes it was assembled from (the data of a whole section).
struct Assembled {
    std::string part;
    Bytes data;
};

// `intact` tells whether every section was assembled whole, as the writer
// lays them out (the user GEs last), so that the file's sections are known.
Bytes Assemble(fuzz::Input& in, std::vector<Assembled>& whole, bool& intact) {
    intact = true;
    Bytes file = Bytes::fromText(AllDataSignature);
    file.append(in.byte() & 1 ? 0x5D : in.byte());
    file += Bytes(38, ' ');
    const int sections = static_cast<int>(in.pick(8)) + 1;
    bool bankSpent = false;
    for (int s = 0; s < sections; ++s) {
        const int tag = static_cast<int>(in.pick(TagCount));
        const unsigned choice = in.u16();
        const Bytes seed = in.take(in.pick(64));
        const bool bank = tag == ProgramBank || tag == ProgramExp || tag == CombiBank;
        const bool full = (choice & 1) != 0 && (!bank || (choice & 6) == 6);
        std::size_t length = 0;
        std::string part;
        switch (tag) {
            case Global:
                file += Bytes::fromText(Tags[tag]);
                length = full ? GlobalSize : choice % 900;
                intact = intact && length == GlobalSize;
                part = "global";
                break;
            case ProgramBank:
            case ProgramExp:
            case CombiBank: {
                const unsigned bank = in.pick(9);
                file += Bytes::fromText(Tags[tag]);
                file.append(static_cast<std::uint8_t>(bank));
                const std::size_t record = tag == CombiBank ? CombiSize : bank == 5 ? MossProgramSize : PcmProgramSize;
                length = full && !bankSpent ? 128 * record : choice % 2000;
                bankSpent = bankSpent || length == 128 * record;
                intact = intact && length == 128 * record && (tag != ProgramExp || record == PcmProgramSize);
                part = (tag == CombiBank ? "combis " : tag == ProgramBank ? "programs " : "exp ") + std::to_string(bank);
                break;
            }
            case Kits: {
                // The count in the tag names the last kit; a wrong one now and then.
                const unsigned kits = choice % 4 + 1;
                const unsigned named = choice & 0x100 ? (choice >> 9) % 8 : kits - 1;
                std::string field = std::string(Tags[tag]) + std::to_string(named);
                field.resize(10, ' ');
                file += Bytes::fromText(field);
                length = DrumKitSize * kits + (choice & 0x80 ? 7 : 0);
                intact = intact && named == kits - 1 && !(choice & 0x80);
                part = "kits";
                break;
            }
            case UserGEs:
                file += Bytes::fromText(Tags[tag]);
                length = GEDefSize * (choice % 6) + (choice & 0x100 ? 11 : 0);
                intact = intact && !(choice & 0x100) && s == sections - 1;
                part = "ges";
                break;
            default:
                file += Bytes::fromText(Tags[tag]);
                intact = intact && tag != End;
                break;
        }
        const Bytes data = fuzz::Tile(seed, length);
        if (!part.empty()) whole.push_back({part, data});
        file += data;
    }
    file += Bytes::fromText(AllDataEndTag);
    return file;
}

// The tag texts of a file that lie before its end tag, and the positions where a
// section starting at one of them ends by the length its tag gives.
class FileTags {
public:
    explicit FileTags(const std::string& text) : text_(text), endTag_(text.size() - 8) {
        for (const char* t : AllTags) {
            const std::string tag = t;
            for (std::size_t at = text.find(tag); at != std::string::npos && at + tag.size() <= endTag_;
                 at = text.find(tag, at + 1))
                at_[at] = tag;
        }
        for (const auto& [at, tag] : at_) {
            const std::size_t from = at + 10;
            const int bank = at + 9 < text.size() ? static_cast<std::uint8_t>(text[at + 9]) : 0;
            if (tag == "ProgKarma" || tag == "CombKarma") ends_.insert(at + 9);
            if (tag == "GlobI") ends_.insert(from + GlobalSize);
            if (tag == "PrgBank I") ends_.insert(from + 128 * (bank == 5 ? MossProgramSize : PcmProgramSize));
            if (tag == "PrgBank E") ends_.insert(from + 128 * PcmProgramSize);
            if (tag == "CmbBank I" || tag == "CmbBank E") ends_.insert(from + 128 * CombiSize);
            if (tag == "DrmKitI") {
                std::size_t last = 0, i = at + 7;
                for (; i < from && text[i] >= '0' && text[i] <= '9'; ++i) last = last * 10 + (text[i] - '0');
                if (i > at + 7) ends_.insert(from + (last + 1) * DrumKitSize);
                else countless_.push_back(from);  // its kits run up to a user GE tag
            }
        }
    }

    std::size_t EndTag() const { return endTag_; }
    bool At(std::size_t pos) const { return pos == endTag_ || at_.count(pos) != 0; }

    // Whether a section at `at` (tag `tag`, bank byte `bank`) whose data end at
    // `to` stands where the reader may take it.
    bool Placed(std::size_t at, const std::string& tag, int bank, std::size_t to) const {
        if (at == First() || ends_.count(at) != 0) return true;
        if (tag == "KarmaUsrGE")
            for (std::size_t from : countless_)
                if (at > from && (at - from) % DrumKitSize == 0) return true;
        return InOrder(tag, bank, to);
    }

private:
    std::size_t First() const {
        if (at_.count(50) != 0) return 50;
        const auto it = at_.lower_bound(12);
        return it == at_.end() ? std::string::npos : it->first;
    }
    // The writer's order: what may follow a section of `tag`.
    bool InOrder(const std::string& tag, int bank, std::size_t to) const {
        if (to == endTag_) return tag == "KarmaUsrGE";
        const auto it = at_.find(to);
        if (it == at_.end()) return false;
        const std::string& after = it->second;
        const bool higherBank = after == tag && static_cast<std::uint8_t>(text_[to + 9]) > bank;
        const auto any = [&](std::initializer_list<const char*> tags) {
            for (const char* t : tags)
                if (after == t) return true;
            return false;
        };
        if (tag == "GlobI") return after == "ProgKarma";
        if (tag == "PrgBank I") return higherBank || any({"PrgBank E", "CombKarma"});
        if (tag == "CmbBank I") return higherBank || any({"CmbBank E", "DrmKitI", "KarmaUsrGE"});
        if (tag == "DrmKitI") return after == "KarmaUsrGE";
        return false;
    }

    const std::string& text_;
    const std::size_t endTag_;
    std::map<std::size_t, std::string> at_;  // position -> tag text
    std::set<std::size_t> ends_;
    std::vector<std::size_t> countless_;
};

// Whether `bytes` follow one of the tags `tag` (with `bank` as its tenth byte when
// it is 0..255) in `file`, at ten bytes from the tag, end exactly at a section
// tag or at the end tag that closes the file, and stand where the reader may take them.
bool FollowsATag(const std::string& text, const FileTags& tags, const std::string& tag, int bank, const Bytes& bytes,
                 bool& placed) {
    bool found = false;
    placed = false;
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        if (bank >= 0 && (at + 9 >= text.size() || static_cast<std::uint8_t>(text[at + 9]) != bank)) continue;
        const std::size_t from = at + 10, to = from + bytes.size();
        if (to > tags.EndTag() || text.compare(from, bytes.size(), bytes.text()) != 0 || !tags.At(to)) continue;
        found = true;
        if (tags.Placed(at, tag, bank, to)) placed = true;
    }
    return found;
}

bool AssembledAs(const std::vector<Assembled>& whole, const std::string& part, const Bytes& bytes) {
    for (const Assembled& a : whole)
        if (a.part == part && a.data == bytes) return true;
    return false;
}

Bytes JoinedGEs(const BankSet& set) {
    Bytes out;
    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) out += set.GEData[ge];
    return out;
}

// Whether two sets hold the same parts, as the writer sees them (kits past the
// last one and other leftovers of a part taken twice are not part of the file).
bool SameParts(const BankSet& a, const BankSet& b) {
    if (a.GlobalPresent != b.GlobalPresent || (a.GlobalPresent && a.GlobalData != b.GlobalData)) return false;
    for (int k = 0; k <= 5; ++k) {
        const auto bank = static_cast<std::size_t>(k);
        if (a.PrgBankPresent[bank] != b.PrgBankPresent[bank] || a.CmbBankPresent[bank] != b.CmbBankPresent[bank])
            return false;
        if (a.PrgBankPresent[bank] && JoinProgramBank(a, k) != JoinProgramBank(b, k)) return false;
        if (a.CmbBankPresent[bank] && JoinCombiBank(a, k) != JoinCombiBank(b, k)) return false;
    }
    if (a.KitsPresent != b.KitsPresent || (a.KitsPresent && JoinDrumKits(a) != JoinDrumKits(b))) return false;
    return a.UserGEPresent == b.UserGEPresent && (!a.UserGEPresent || JoinedGEs(a) == JoinedGEs(b));
}

void Check(const BankSet& set, const Bytes& file, const std::vector<Assembled>* whole) {
    const std::string text = file.text();
    const FileTags tags(text);
    const auto taken = [&](const std::string& tag, int bank, const std::string& part, const Bytes& bytes) {
        bool placed = false;
        if (!FollowsATag(text, tags, tag, bank, bytes, placed))
            Fail(("a part not taken whole from behind its tag: " + part).c_str());
        if (!placed) Fail(("a part taken where the file's structure puts no section: " + part).c_str());
        if (whole && !AssembledAs(*whole, part, bytes)) Fail(("a part built from other bytes: " + part).c_str());
    };
    for (int b = 0; b <= 5; ++b) {
        for (int n = 0; n < 128; ++n) {
            const std::size_t p = set.PrgData[b][n].size(), c = set.CmbData[b][n].size();
            if (set.PrgBankPresent[b] && p != (b == 5 ? MossProgramSize : PcmProgramSize))
                Fail("a program of another length in a present bank");
            if (set.CmbBankPresent[b] && c != CombiSize) Fail("a combination of another length in a present bank");
        }
        if (set.PrgBankPresent[b]) taken("PrgBank I", b, "programs " + std::to_string(b), JoinProgramBank(set, b));
        if (set.CmbBankPresent[b]) taken("CmbBank I", b, "combis " + std::to_string(b), JoinCombiBank(set, b));
    }
    if (set.KitsPresent) {
        if (set.LastKit < 0 || set.LastKit >= KitSlotCount) Fail("LastKit out of range");
        for (int k = 0; k <= set.LastKit; ++k)
            if (set.DrumKits[k].size() != DrumKitSize) Fail("a kit of another length");
        taken("DrmKitI", -1, "kits", JoinDrumKits(set));
    }
    if (set.UserGEPresent) {
        for (int ge = FirstUserGE; ge <= LastUserGE; ++ge)
            if (!set.GEData[ge].empty() && set.GEData[ge].size() != GEDefSize) Fail("a user GE of another length");
        taken("KarmaUsrGE", -1, "ges", JoinedGEs(set));
    }
    if (set.GlobalPresent) {
        if (set.GlobalData.size() != GlobalSize) Fail("a global block of another length");
        taken("GlobI", -1, "global", set.GlobalData);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Input in(data, size);
    std::vector<Assembled> whole;
    bool intact = false;
    const bool assembled = in.byte() % 2 != 0;
    const Bytes file = assembled ? Assemble(in, whole, intact) : in.rest();
    BankSet set = Before();
    const bool ok = ReadDataFileIntoSet(set, file, fuzz::WorkingSet(), [](const std::string& text) {
        if (text.empty()) Fail("an empty message");
    });
    if (!ok) {
        if (!(set == Before())) Fail("a refused file changed the set");
        return 0;
    }
    // A PCG file merges into the set and a fixed image is read by its layout: the
    // section checks are for all-data files.
    const bool allData = file.size() != AllDataSize && file.text(1, 11) == AllDataSignature;
    if (!allData) return 0;
    Check(set, file, intact ? &whole : nullptr);
    BankSet again;
    if (!ReadDataFileIntoSet(again, BuildAllDataFile(set, AllDataStamp{}), fuzz::WorkingSet(), {}) ||
        !SameParts(again, set))
        Fail("what was taken, written again, reads back otherwise");
    return 0;
}
