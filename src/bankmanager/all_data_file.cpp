#include "bankmanager/all_data_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "bankmanager/pcg_image.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"

namespace velmoray {
namespace {

constexpr int InternalBanks = 6;  // A..F
constexpr int MossBank = 5;
constexpr std::size_t TagSize = 10;
constexpr std::size_t SlotCount = 128;
constexpr std::size_t CombiBankSize = SlotCount * CombiSize;
constexpr std::size_t UserGECount = static_cast<std::size_t>(LastUserGE - FirstUserGE + 1);

constexpr std::string_view TagGlobal = "GlobI";
constexpr std::string_view TagPrograms = "ProgKarma";
constexpr std::string_view TagProgramBank = "PrgBank I";
constexpr std::string_view TagProgramExp = "PrgBank E";
constexpr std::string_view TagCombis = "CombKarma";
constexpr std::string_view TagCombiBank = "CmbBank I";
constexpr std::string_view TagCombiExp = "CmbBank E";
constexpr std::string_view TagKits = "DrmKitI";
constexpr std::string_view TagUserGEs = "KarmaUsrGE";
constexpr std::string_view TagEnd = "EndDataI";

std::size_t ProgramBankRecordSize(int bank) { return bank == MossBank ? MossProgramSize : PcmProgramSize; }

Bytes Text(std::string_view s) { return Bytes::fromText(s); }

std::string BankLetter(int b) { return std::string(1, static_cast<char>('A' + b)); }

// A text field cut or padded with blanks to `width` characters.
std::string Field(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Whether `tag` stands at 1-based position `pos` of data[1..end].
bool TagAt(const Bytes& data, std::size_t pos, std::size_t end, std::string_view tag) {
    if (pos < 1 || pos + tag.size() - 1 > end) return false;
    return std::equal(tag.begin(), tag.end(), data.begin() + static_cast<std::ptrdiff_t>(pos - 1),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The first position >= `from` where `tag` stands wholly inside data[1..end]; 0 when none.
std::size_t FindTag(const Bytes& data, std::size_t from, std::size_t end, std::string_view tag) {
    if (from < 1 || end > data.size() || from + tag.size() - 1 > end) return 0;
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(from - 1);
    const auto last = data.begin() + static_cast<std::ptrdiff_t>(end);
    const auto hit = std::search(first, last, tag.begin(), tag.end(),
                                 [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
    return hit == last ? 0 : static_cast<std::size_t>(hit - data.begin()) + 1;
}

// The bytes data[pos .. pos+len-1] when they lie inside data[1..end]; else nothing.
std::optional<Bytes> Whole(const Bytes& data, std::size_t pos, std::size_t len, std::size_t end) {
    if (pos < 1 || pos > end + 1 || len > end + 1 - pos) return std::nullopt;
    return data.mid(pos, len);
}

// Stores a bank's records one by one at the bank's length; true when one was
// stored. A present bank always holds 128 whole records: a slot the file leaves
// without one keeps the set's record when it fits, else gets the initial record.
bool PutProgramItems(BankSet& set, int bank, const std::vector<PcgItem>& items) {
    bool any = false;
    for (std::size_t n = 0; n < SlotCount && n < items.size(); ++n)
        if (!items[n].empty() && PutSetProgram(set, bank, static_cast<int>(n), items[n].bytes())) any = true;
    if (!any) return false;
    const Bytes initial = bank == MossBank ? InitialMossPrg() : InitialPcmPrg();
    for (std::size_t n = 0; n < SlotCount; ++n)
        if (GetSetProgram(set, bank, static_cast<int>(n)).empty()) (void)PutSetProgram(set, bank, static_cast<int>(n), initial);
    return true;
}

bool PutCombiItems(BankSet& set, int bank, const std::vector<PcgItem>& items) {
    bool any = false;
    for (std::size_t n = 0; n < SlotCount && n < items.size(); ++n)
        if (!items[n].empty() && PutSetCombi(set, bank, static_cast<int>(n), items[n].bytes())) any = true;
    if (!any) return false;
    for (std::size_t n = 0; n < SlotCount; ++n)
        if (set.CmbData[static_cast<std::size_t>(bank)][n].size() != CombiSize) {
            const Bytes held = GetSetCombi(set, bank, static_cast<int>(n));
            (void)PutSetCombi(set, bank, static_cast<int>(n), held.empty() ? InitialCmb() : held);
        }
    return true;
}

// The fixed-length image: the global block, program banks A..F of 812-byte
// records and combination banks A and B; the parts laid out after them would
// run past the image's end and are not read.
void ReadFixedImage(BankSet& set, const Bytes& data, const MessageSink& showMessage) {
    const std::size_t end = data.size();
    std::size_t pos = 1;
    if (auto global = Whole(data, pos, GlobalSize, end)) PutSetGlobal(set, *global);
    set.GlobalSize = GlobalSize;
    pos += GlobalSize;
    const std::size_t programBank = SlotCount * PcmProgramSize;
    for (int b = 0; b < InternalBanks; ++b, pos += programBank) {
        auto bank = Whole(data, pos, programBank, end);
        if (!bank) continue;
        const BankStoreResult r = StoreSetProgramBank(set, b, *bank);
        if (!r && !r.message.empty() && showMessage) showMessage(r.message);
    }
    for (int b = 0; b < InternalBanks; ++b, pos += CombiBankSize) {
        auto bank = Whole(data, pos, CombiBankSize, end);
        if (!bank) break;
        (void)StoreSetCombiBank(set, b, *bank);
    }
}

}  // namespace

// ---- Writing ------------------------------------------------------------------------------

Bytes AllDataHeader(const AllDataStamp& stamp) {
    std::string header = std::string(AllDataSignature) + "] " + std::to_string(stamp.Major) + "." +
                         std::to_string(stamp.Minor) + "." + std::to_string(stamp.Revision) + " " +
                         Field(stamp.Date, 10) + Field(stamp.Time, 10);
    if (header.size() < AllDataHeaderSize) header.resize(AllDataHeaderSize, ' ');
    return Text(header);
}

Bytes BuildAllDataFile(const BankSet& set, const AllDataStamp& stamp) {
    Bytes out = AllDataHeader(stamp);
    out.reserve(2600000);
    if (set.GlobalPresent) {
        const Bytes global = GetSetGlobal(set);
        out += Text(Field(std::string(TagGlobal) + std::to_string(global.size()), TagSize));
        out += global;
    }
    out += Text(TagPrograms);
    for (int b = 0; b < InternalBanks; ++b) {
        if (!set.PrgBankPresent[static_cast<std::size_t>(b)]) continue;
        out += Text(TagProgramBank).append(static_cast<std::uint8_t>(b));
        out += JoinProgramBank(set, b);
    }
    out += Text(TagCombis);
    for (int b = 0; b < InternalBanks; ++b) {
        if (!set.CmbBankPresent[static_cast<std::size_t>(b)]) continue;
        out += Text(TagCombiBank).append(static_cast<std::uint8_t>(b));
        out += JoinCombiBank(set, b);
    }
    if (set.KitsPresent) {
        out += Text(Field(std::string(TagKits) + std::to_string(set.LastKit), TagSize));
        out += JoinDrumKits(set);
    }
    out += Text(TagUserGEs);
    if (set.UserGEPresent) out += JoinUserGEs(set);
    out += Text(TagEnd);
    return out;
}

// ---- Reading ------------------------------------------------------------------------------

int AcceptAllDataModel(BankSet& set, int code) {
    set.GlobalSize = GlobalSize;
    return code;
}

int AcceptPcgModel(BankSet& set, int code) {
    set.GlobalSize = GlobalSize;
    set.KitDataSize = static_cast<std::size_t>(LastUserKit + 1) * DrumKitSize;
    set.LastKit = LastUserKit;
    return code;
}

namespace {

enum class Section { None, Global, Programs, Combis, ProgramBank, ProgramExp, CombiBank, CombiExp, Kits, UserGEs };

// The section whose tag stands at `pos` (the end tag is no section).
Section SectionAt(const Bytes& data, std::size_t pos, std::size_t endTag) {
    if (pos < 1 || pos >= endTag) return Section::None;
    const std::size_t end = endTag - 1;
    switch (data.at(pos)) {
        case 'G': return TagAt(data, pos, end, TagGlobal) ? Section::Global : Section::None;
        case 'P':
            if (TagAt(data, pos, end, TagPrograms)) return Section::Programs;
            if (TagAt(data, pos, end, TagProgramBank)) return Section::ProgramBank;
            return TagAt(data, pos, end, TagProgramExp) ? Section::ProgramExp : Section::None;
        case 'C':
            if (TagAt(data, pos, end, TagCombis)) return Section::Combis;
            if (TagAt(data, pos, end, TagCombiBank)) return Section::CombiBank;
            return TagAt(data, pos, end, TagCombiExp) ? Section::CombiExp : Section::None;
        case 'D': return TagAt(data, pos, end, TagKits) ? Section::Kits : Section::None;
        case 'K': return TagAt(data, pos, end, TagUserGEs) ? Section::UserGEs : Section::None;
        default: return Section::None;
    }
}

// One pass over the sections of an all-data file. `end` is the position of the
// end tag that closes the file: the sections lie before it.
class AllDataReader {
public:
    AllDataReader(BankSet& set, const Bytes& data, std::size_t end, const MessageSink& showMessage)
        : set_(set), data_(data), end_(end), show_(showMessage) {}

    bool Read(std::size_t pos);

private:
    // Where a section that starts at `pos` ends (the position after its data),
    // when its data end exactly at the next section's tag or at the end tag; 0
    // when it is not whole.
    std::size_t WholeEnd(std::size_t pos, Section kind);
    std::size_t KitsEnd(std::size_t from);
    // Whether the section that follows at `next` is one the writer puts after a
    // section of `kind` at `pos` (a later bank of the same kind, the next heading...).
    bool FollowsInOrder(std::size_t pos, Section kind, std::size_t next) const;
    // Where the writer puts a section of `kind` at `pos`: a later section has a
    // higher place (a bank's place counts its index).
    int WriterPlace(std::size_t pos, Section kind) const {
        switch (kind) {
            case Section::Global: return 1 * 256;
            case Section::Programs: return 2 * 256;
            case Section::ProgramBank: return 3 * 256 + data_.at(pos + 9);
            case Section::ProgramExp: return 4 * 256 + data_.at(pos + 9);
            case Section::Combis: return 5 * 256;
            case Section::CombiBank: return 6 * 256 + data_.at(pos + 9);
            case Section::CombiExp: return 7 * 256 + data_.at(pos + 9);
            case Section::Kits: return 8 * 256;
            case Section::UserGEs: return 9 * 256;
            case Section::None: break;
        }
        return 0;
    }
    bool Boundary(std::size_t pos) const { return pos == end_ || SectionAt(data_, pos, end_) != Section::None; }
    // A tag of an internal bank whose index names none of the banks A..F.
    bool NamesNoBank(std::size_t pos, Section kind) const {
        return (kind == Section::ProgramBank || kind == Section::CombiBank) && data_.at(pos + 9) >= InternalBanks;
    }
    void Take(std::size_t pos, Section kind, std::size_t next);
    void Damaged(std::size_t pos, Section kind);
    std::size_t NextTag(std::size_t from) const;
    void Note(std::vector<std::string>& list, const std::string& part) {
        if (std::find(list.begin(), list.end(), part) == list.end()) list.push_back(part);
    }
    void Tell(const std::string& text) {
        if (!text.empty() && std::find(messages_.begin(), messages_.end(), text) == messages_.end())
            messages_.push_back(text);
    }

    BankSet& set_;
    const Bytes& data_;
    const std::size_t end_;
    const MessageSink& show_;
    std::vector<std::string> taken_, refused_, messages_;
    // The first user GE tag at or after a position, remembered: positions only grow.
    std::size_t geFound_ = 0, geSearchedFrom_ = 0;
};

std::size_t AllDataReader::NextTag(std::size_t from) const {
    for (std::size_t pos = std::max<std::size_t>(from, 1); pos < end_; ++pos)
        if (SectionAt(data_, pos, end_) != Section::None) return pos;
    return 0;
}

std::size_t AllDataReader::KitsEnd(std::size_t from) {
    // The number in the tag names the last kit: the kits end there.
    const std::size_t pos = from - TagSize;
    std::size_t last = 0;
    bool digits = false;
    for (std::size_t i = pos + TagKits.size(); i < from && data_.at(i) >= '0' && data_.at(i) <= '9'; ++i) {
        last = last * 10 + (data_.at(i) - '0');
        digits = true;
    }
    if (digits) {
        if (last >= static_cast<std::size_t>(KitSlotCount)) return 0;
        const std::size_t kits = (last + 1) * DrumKitSize;
        return kits <= end_ - from && Boundary(from + kits) ? from + kits : 0;
    }
    // A tag without a number: the kits run up to the user GE tag, in whole kits.
    if (geSearchedFrom_ == 0 || from < geSearchedFrom_ || (geFound_ != 0 && geFound_ < from)) {
        geFound_ = FindTag(data_, from, end_ - 1, TagUserGEs);
        geSearchedFrom_ = from;
    }
    if (geFound_ == 0 || geFound_ == from) return 0;
    const std::size_t length = geFound_ - from;
    if (length % DrumKitSize != 0 || length / DrumKitSize > static_cast<std::size_t>(KitSlotCount)) return 0;
    return geFound_;
}

bool AllDataReader::FollowsInOrder(std::size_t pos, Section kind, std::size_t next) const {
    if (next == end_) return kind == Section::UserGEs;
    const Section after = SectionAt(data_, next, end_);
    const bool higherBank = after == kind && data_.at(next + 9) > data_.at(pos + 9);
    switch (kind) {
        case Section::Global: return after == Section::Programs;
        case Section::Programs:
            return after == Section::ProgramBank || after == Section::ProgramExp || after == Section::Combis;
        case Section::ProgramBank:
            return higherBank || after == Section::ProgramExp || after == Section::Combis;
        case Section::ProgramExp: return higherBank || after == Section::Combis;
        case Section::Combis:
            return after == Section::CombiBank || after == Section::CombiExp || after == Section::Kits ||
                   after == Section::UserGEs;
        case Section::CombiBank:
            return higherBank || after == Section::CombiExp || after == Section::Kits || after == Section::UserGEs;
        case Section::CombiExp: return higherBank || after == Section::Kits || after == Section::UserGEs;
        case Section::Kits: return after == Section::UserGEs;
        default: return false;
    }
}

std::size_t AllDataReader::WholeEnd(std::size_t pos, Section kind) {
    const std::size_t from = pos + TagSize;
    std::size_t length = 0;
    switch (kind) {
        case Section::Programs:
        case Section::Combis: {
            const std::size_t next = pos + TagPrograms.size();
            return next <= end_ && Boundary(next) ? next : 0;
        }
        case Section::Global: length = GlobalSize; break;
        case Section::ProgramBank: {
            const int b = data_.at(pos + 9);
            length = SlotCount * (b < InternalBanks ? ProgramBankRecordSize(b) : PcmProgramSize);
            break;
        }
        case Section::ProgramExp: length = SlotCount * PcmProgramSize; break;
        case Section::CombiBank:
        case Section::CombiExp: length = CombiBankSize; break;
        case Section::Kits: return from <= end_ ? KitsEnd(from) : 0;
        case Section::UserGEs: {
            // The user GEs close the file: whole records up to the end tag.
            if (from > end_) return 0;
            const std::size_t bytes = end_ - from;
            return bytes % GEDefSize == 0 && bytes / GEDefSize <= UserGECount ? end_ : 0;
        }
        case Section::None: return 0;
    }
    if (from > end_ || length > end_ - from) return 0;
    return Boundary(from + length) ? from + length : 0;
}

void AllDataReader::Take(std::size_t pos, Section kind, std::size_t next) {
    const std::size_t from = pos + TagSize;
    switch (kind) {
        case Section::Global:
            PutSetGlobal(set_, data_.mid(from, GlobalSize));
            set_.GlobalSize = GlobalSize;
            Note(taken_, "the global block");
            break;
        case Section::ProgramBank: {
            const int b = data_.at(pos + 9);
            if (b >= InternalBanks) {
                Note(refused_, "a program bank numbered " + std::to_string(b));
                break;
            }
            const Bytes bank = ConvertProgramBankData(data_.mid(from, next - from), show_);
            const BankStoreResult r = bank.empty() ? BankStoreResult{} : StoreSetProgramBank(set_, b, bank);
            if (r) {
                Note(taken_, "program bank " + BankLetter(b));
            } else {
                Tell(r.message);
                Note(refused_, "program bank " + BankLetter(b));
            }
            break;
        }
        case Section::CombiBank: {
            const int b = data_.at(pos + 9);
            if (b >= InternalBanks) {
                Note(refused_, "a combination bank numbered " + std::to_string(b));
                break;
            }
            const Bytes bank = ConvertCombiBankData(data_.mid(from, next - from), show_);
            if (!bank.empty() && StoreSetCombiBank(set_, b, bank)) {
                Note(taken_, "combination bank " + BankLetter(b));
            } else {
                Note(refused_, "combination bank " + BankLetter(b));
            }
            break;
        }
        case Section::ProgramExp:
            Note(refused_, "expansion program bank " + std::to_string(data_.at(pos + 9)));
            break;
        case Section::CombiExp:
            Note(refused_, "expansion combination bank " + std::to_string(data_.at(pos + 9)));
            break;
        case Section::Kits: {
            const std::size_t kits = (next - from) / DrumKitSize;
            set_.KitsPresent = true;
            set_.KitDataSize = kits * DrumKitSize;
            set_.LastKit = static_cast<int>(kits) - 1;
            StoreSetDrumKits(set_, data_.mid(from, set_.KitDataSize), set_.LastKit);
            Note(taken_, "the drum kits");
            break;
        }
        case Section::UserGEs:
            if (next > from) {
                StoreSetUserGEs(set_, data_.mid(from, next - from));
                Note(taken_, "the user GEs");
            }
            break;
        default: break;
    }
}

void AllDataReader::Damaged(std::size_t pos, Section kind) {
    switch (kind) {
        case Section::Global:
            Tell("Invalid Global data!");
            Note(refused_, "the global block");
            break;
        case Section::ProgramBank:
        case Section::ProgramExp: {
            Tell("Invalid Program bank data!");
            const int b = pos + 9 <= end_ ? data_.at(pos + 9) : 0;
            Note(refused_, kind == Section::ProgramBank && b < InternalBanks ? "program bank " + BankLetter(b)
                                                                             : "a program bank");
            break;
        }
        case Section::CombiBank:
        case Section::CombiExp: {
            Tell("Invalid Combi bank data!");
            const int b = pos + 9 <= end_ ? data_.at(pos + 9) : 0;
            Note(refused_, kind == Section::CombiBank && b < InternalBanks ? "combination bank " + BankLetter(b)
                                                                           : "a combination bank");
            break;
        }
        case Section::Kits:
            Tell("Invalid Drum Kit data!");
            Note(refused_, "the drum kits");
            break;
        case Section::UserGEs:
            Tell("Invalid User GE data!");
            Note(refused_, "the user GEs");
            break;
        case Section::Programs:
        case Section::Combis:
            // A heading followed by something else: the bytes after it are no section.
            Note(refused_, "damaged data after the " + std::string(kind == Section::Programs ? "program" : "combination") +
                               " heading");
            break;
        default: break;
    }
}

bool AllDataReader::Read(std::size_t pos) {
    // After a damaged section the reader looks for the next tag whose section is
    // whole; a tag text that does not start one is passed over without a word.
    bool searching = false;
    // The section read follows a bank tag that names no bank: no length put it
    // there, so it counts only where the writer's order of sections puts it.
    bool afterNoBank = false;
    int lastTaken = -1;  // the writer's place of the last section taken
    while (pos != 0 && pos < end_) {
        const Section kind = SectionAt(data_, pos, end_);
        std::size_t next = kind == Section::None ? 0 : WholeEnd(pos, kind);
        // A tag found by searching is taken only when its section is followed as
        // the writer orders them, and user GEs only as all 320: a tag text in a
        // record, whose stretch by chance ends at another tag text, is not.
        if (searching && next != 0 &&
            (!FollowsInOrder(pos, kind, next) ||
             (kind == Section::UserGEs && next - (pos + TagSize) != UserGECount * GEDefSize)))
            next = 0;
        if (next != 0 && afterNoBank && (!FollowsInOrder(pos, kind, next) || WriterPlace(pos, kind) <= lastTaken)) {
            // Out of the writer's order: damaged, and nothing after it is taken
            // (it would stand in for a section taken before it).
            Damaged(pos, kind);
            if (next < end_) Note(refused_, "all that follows it");
            break;
        }
        afterNoBank = false;
        if (next != 0) {
            Take(pos, kind, next);
            lastTaken = WriterPlace(pos, kind);
            pos = next;
            searching = false;
            continue;
        }
        if (!searching && NamesNoBank(pos, kind)) {
            // The tag itself is damaged: what follows it may be the next section.
            Note(refused_, std::string(kind == Section::ProgramBank ? "a program" : "a combination") +
                               " bank numbered " + std::to_string(data_.at(pos + 9)));
            pos += TagSize;
            afterNoBank = true;
            continue;
        }
        if (!searching && kind != Section::None) Damaged(pos, kind);
        searching = true;
        pos = NextTag(pos + 1);
    }
    if (show_) {
        for (const std::string& m : messages_) show_(m);
        if (!refused_.empty() && !taken_.empty()) {
            const auto join = [](const std::vector<std::string>& parts) {
                std::string out;
                for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
                return out;
            };
            show_("This file is damaged and was loaded only in part.\r\nLoaded: " + join(taken_) +
                  ".\r\nNot loaded: " + join(refused_) + ".");
        }
    }
    return !taken_.empty();
}

}  // namespace

bool ParseAllDataFile(BankSet& set, const Bytes& data, const MessageSink& showMessage) {
    // The sections lie between the header and the end tag.
    if (data.size() < AllDataHeaderSize + TagEnd.size()) return false;
    const std::size_t end = data.size() - TagEnd.size() + 1;
    // The first section follows the 50-character header; a file whose header is
    // another length has it found behind the signature and model byte.
    std::size_t pos = AllDataHeaderSize + 1;
    if (SectionAt(data, pos, end) == Section::None) {
        pos = 0;
        for (std::size_t p = 13; p < end && !pos; ++p)
            if (SectionAt(data, p, end) != Section::None) pos = p;
    }
    if (pos == 0) return false;
    AllDataReader reader(set, data, end, showMessage);
    return reader.Read(pos);
}

bool ImportPcgIntoSet(BankSet& set, const Bytes& data, const BankSet& working, const MessageSink& showMessage) {
    const int code = data.at(5);
    if (code != PcgModelKarma && code != PcgModelTriton) return false;
    const std::size_t end = data.size();
    if (!FindTag(data, 1, end, "PBK1") && !FindTag(data, 1, end, "MBK1") && !FindTag(data, 1, end, "CBK1") &&
        !FindTag(data, 1, end, "DBK1"))
        return false;

    // The reader's messages count only when it takes the file.
    std::vector<std::string> messages;
    PcgImage image;
    if (!OpenPcgData(image, data, working, [&](const std::string& m) { messages.push_back(m); })) return false;

    BankSet result = set;
    AcceptPcgModel(result, code);
    // A bank the file cuts short is not taken: the set keeps its own.
    std::vector<std::string> kept;
    for (int s = 0; s < InternalBanks; ++s) {
        const auto slot = static_cast<std::size_t>(s);
        if (image.PrgPresent[slot] && image.PrgCut[slot]) kept.push_back("program bank " + BankLetter(s));
        else if (image.PrgPresent[slot] && PutProgramItems(result, s, image.PrgItems[slot]))
            result.PrgBankPresent[slot] = true;
        if (image.CmbPresent[slot] && image.CmbCut[slot]) kept.push_back("combination bank " + BankLetter(s));
        else if (image.CmbPresent[slot] && PutCombiItems(result, s, image.CmbItems[slot]))
            result.CmbBankPresent[slot] = true;
    }
    const bool kitsCut = std::any_of(image.DrmCut.begin(), image.DrmCut.end(), [](bool cut) { return cut; });
    if (kitsCut) kept.push_back("the drum kits");
    // More than one kit becomes the set's kits.
    if (image.KitCount > 1 && !kitsCut) {
        const int kits = std::min(image.KitCount, KitSlotCount);
        Bytes joined;
        joined.reserve(static_cast<std::size_t>(kits) * DrumKitSize);
        for (int k = 0; k < kits; ++k) joined += image.Kits[static_cast<std::size_t>(k)].bytes();
        result.KitsPresent = true;
        result.KitDataSize = joined.size();
        result.LastKit = kits - 1;
        StoreSetDrumKits(result, joined, result.LastKit);
    }
    // A file without a global block leaves the set without one; a file cut short
    // may have lost its block, and the set keeps its own.
    if (image.GlobalPresent) PutSetGlobal(result, image.GlobalData);
    else if (!image.CutShort) result.GlobalPresent = false;

    set = std::move(result);
    if (showMessage) {
        for (const std::string& m : messages) showMessage(m);
        if (!kept.empty()) {
            std::string names;
            for (const std::string& k : kept) names += (names.empty() ? "" : ", ") + k;
            showMessage("Not loaded, as the file cuts them short (the set keeps what it held): " + names + ".");
        }
    }
    return true;
}

bool ReadDataFileIntoSet(BankSet& set, const Bytes& data, const BankSet& working, const MessageSink& showMessage) {
    if (data.size() == AllDataSize) {
        BankSet image;
        ReadFixedImage(image, data, showMessage);
        set = std::move(image);
        return true;
    }
    if (data.size() <= MaxPcgFileSize && ImportPcgIntoSet(set, data, working, showMessage)) return true;
    const std::string_view signature = AllDataSignature;
    if (data.size() >= signature.size() + TagEnd.size() && data.size() <= MaxAllDataFileSize && TagAt(data, 1, data.size(), signature) &&
        TagAt(data, data.size() - TagEnd.size() + 1, data.size(), TagEnd)) {
        BankSet fresh;
        if (AcceptAllDataModel(fresh, data.at(12)) == 0) return false;
        if (!ParseAllDataFile(fresh, data, showMessage)) return false;
        set = std::move(fresh);
        return true;
    }
    return false;
}

// ---- Recent files ----------------------------------------------------------------------------

void PushRecentFile(std::vector<std::string>& list, const std::string& path) {
    std::vector<std::string> next{path};
    for (const std::string& entry : list)
        if (entry != path && next.size() < static_cast<std::size_t>(RecentFileCount)) next.push_back(entry);
    list = std::move(next);
}

Bytes RecentFilesText(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& entry : list) text += entry + "\r\n";
    return Bytes::fromText(text);
}

bool AddRecentFile(std::vector<std::string>& list, const std::filesystem::path& file, const std::string& path,
                   const MessageSink& showMessage, const FileWriter& write) {
    PushRecentFile(list, path);
    const WriteResult r = write(file, RecentFilesText(list));
    if (!r && showMessage) showMessage(r.message);
    return r.ok;
}

std::string DataFileTooLargeMessage(const std::string& path) {
    return "The file " + path + " is larger than any data file or PCG file: it was not read.";
}

std::string AllDataFileName(const std::string& path) {
    if (path.size() >= 3) {
        std::string tail = path.substr(path.size() - 3);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (tail == "pcg") return path.substr(0, path.size() - 3) + "zod";
    }
    return path;
}

bool LoadAllDataFile(BankSet& set, const std::string& path, const BankSet& working, const MessageSink& showMessage,
                     const std::function<void(const std::string&)>& addRecentFile) {
    const std::optional<std::uintmax_t> length = FileLength(path);
    if (!length || *length == 0) return false;
    if (*length > MaxDataFileSize) {
        // Refused before a byte is read, whatever the file system says it holds.
        if (showMessage) showMessage(DataFileTooLargeMessage(path));
        return false;
    }
    Bytes data;
    if (!ReadSizedFile(path, data, *length)) return false;
    if (!ReadDataFileIntoSet(set, data, working, showMessage)) return false;
    if (addRecentFile) addRecentFile(path);
    set.AllDataFile = AllDataFileName(path);
    return true;
}

}  // namespace velmoray
