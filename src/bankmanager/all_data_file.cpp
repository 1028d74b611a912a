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
// Larger than any data file of this instrument or a PCG file by far; a larger
// file is no data file and is not read into memory.
constexpr std::uintmax_t MaxDataFileSize = 64u * 1024u * 1024u;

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

constexpr std::array<std::string_view, 10> SectionTags = {TagGlobal,  TagPrograms, TagProgramBank, TagProgramExp,
                                                          TagCombis,  TagCombiBank, TagCombiExp,   TagKits,
                                                          TagUserGEs, TagEnd};

// The nearest position >= `from` where any section tag stands; 0 when none.
// One pass from `from` on: a file of many stray tags costs no more than its length.
std::size_t NextSection(const Bytes& data, std::size_t from, std::size_t end) {
    for (std::size_t pos = std::max<std::size_t>(from, 1); pos <= end; ++pos)
        for (std::string_view tag : SectionTags)
            if (data.at(pos) == static_cast<std::uint8_t>(tag.front()) && TagAt(data, pos, end, tag)) return pos;
    return 0;
}

// The bytes data[pos .. pos+len-1] when they lie inside data[1..end]; else nothing.
std::optional<Bytes> Whole(const Bytes& data, std::size_t pos, std::size_t len, std::size_t end) {
    if (pos < 1 || pos > end + 1 || len > end + 1 - pos) return std::nullopt;
    return data.mid(pos, len);
}

// Stores a bank's records one by one at the bank's length; true when one was
// stored. A present bank always holds 128 whole records: a slot the file leaves
// without one keeps the set's record when it fits, else gets the initial record.
bool PutProgramItems(BankSet& set, int bank, const std::vector<Bytes>& items) {
    bool any = false;
    for (std::size_t n = 0; n < SlotCount && n < items.size(); ++n)
        if (!items[n].empty() && PutSetProgram(set, bank, static_cast<int>(n), items[n])) any = true;
    if (!any) return false;
    const Bytes initial = bank == MossBank ? InitialMossPrg() : InitialPcmPrg();
    for (std::size_t n = 0; n < SlotCount; ++n)
        if (GetSetProgram(set, bank, static_cast<int>(n)).empty()) (void)PutSetProgram(set, bank, static_cast<int>(n), initial);
    return true;
}

bool PutCombiItems(BankSet& set, int bank, const std::vector<Bytes>& items) {
    bool any = false;
    for (std::size_t n = 0; n < SlotCount && n < items.size(); ++n)
        if (!items[n].empty() && PutSetCombi(set, bank, static_cast<int>(n), items[n])) any = true;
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

bool ParseAllDataFile(BankSet& set, const Bytes& data, const MessageSink& showMessage) {
    // The sections lie between the header and the end tag.
    const std::size_t end = data.size() >= TagEnd.size() ? data.size() - TagEnd.size() : 0;
    // The first section follows the 50-character header; a file whose header is
    // another length has it found behind the signature and model byte.
    std::size_t pos = AllDataHeaderSize + 1;
    if (std::none_of(SectionTags.begin(), SectionTags.end(),
                     [&](std::string_view tag) { return TagAt(data, pos, end, tag); }))
        pos = NextSection(data, 13, end);
    if (pos == 0) return false;
    bool stored = false;
    // The first user GE tag at or after a position. Positions only grow, so the
    // rest of the file is searched again only past the tag last found.
    std::size_t geFound = 0;
    std::size_t geSearchedFrom = 0;
    const auto userGEsFrom = [&](std::size_t from) {
        if (geSearchedFrom == 0 || from < geSearchedFrom || (geFound != 0 && geFound < from)) {
            geFound = FindTag(data, from, end, TagUserGEs);
            geSearchedFrom = from;
        }
        return geFound;
    };

    while (pos <= end) {
        if (TagAt(data, pos, end, TagGlobal)) {
            if (auto global = Whole(data, pos + TagSize, GlobalSize, end)) {
                PutSetGlobal(set, *global);
                set.GlobalSize = GlobalSize;
                stored = true;
                pos += TagSize + GlobalSize;
                continue;
            }
            pos += TagGlobal.size();
        } else if (TagAt(data, pos, end, TagPrograms) || TagAt(data, pos, end, TagCombis)) {
            pos += TagPrograms.size();
            continue;
        } else if (TagAt(data, pos, end, TagProgramBank) && pos + TagSize - 1 <= end) {
            const int b = data.at(pos + 9);
            if (b < InternalBanks) {
                const std::size_t length = SlotCount * ProgramBankRecordSize(b);
                const Bytes bank =
                    ConvertProgramBankData(data.mid(pos + TagSize, std::min(length, end + 1 - (pos + TagSize))),
                                           showMessage);
                if (!bank.empty()) {
                    const BankStoreResult r = StoreSetProgramBank(set, b, bank);
                    if (r) stored = true;
                    else if (!r.message.empty() && showMessage) showMessage(r.message);
                    pos += TagSize + length;
                    continue;
                }
            }
            pos += TagSize;
        } else if (TagAt(data, pos, end, TagCombiBank) && pos + TagSize - 1 <= end) {
            const int b = data.at(pos + 9);
            if (b < InternalBanks) {
                const Bytes bank = ConvertCombiBankData(
                    data.mid(pos + TagSize, std::min(CombiBankSize, end + 1 - (pos + TagSize))), showMessage);
                if (!bank.empty() && StoreSetCombiBank(set, b, bank)) {
                    stored = true;
                    pos += TagSize + CombiBankSize;
                    continue;
                }
            }
            pos += TagSize;
        } else if (TagAt(data, pos, end, TagKits)) {
            // The kits run up to the user GE tag: whole kits only, at most 513.
            // A tag that stands a whole number of kits on is preferred to the
            // text inside a kit.
            const std::size_t from = pos + TagSize;
            std::size_t ge = 0;
            for (std::size_t k = 0; k <= static_cast<std::size_t>(KitSlotCount) && !ge; ++k)
                if (TagAt(data, from + k * DrumKitSize, end, TagUserGEs)) ge = from + k * DrumKitSize;
            if (!ge) ge = userGEsFrom(from);
            if (ge) {
                const std::size_t kits =
                    std::min<std::size_t>((ge - from) / DrumKitSize, static_cast<std::size_t>(KitSlotCount));
                if (kits > 0) {
                    set.KitsPresent = true;
                    set.KitDataSize = kits * DrumKitSize;
                    set.LastKit = static_cast<int>(kits) - 1;
                    StoreSetDrumKits(set, data.mid(from, set.KitDataSize), set.LastKit);
                    stored = true;
                }
                pos = ge;
                continue;
            }
            pos += TagKits.size();
        } else if (TagAt(data, pos, end, TagUserGEs)) {
            // The section ends before the end tag; whole records only.
            const std::size_t from = pos + TagSize;
            const std::size_t available = end + 1 > from ? end + 1 - from : 0;
            const std::size_t records = std::min(available / GEDefSize, UserGECount);
            if (records > 0) {
                StoreSetUserGEs(set, data.mid(from, records * GEDefSize));
                stored = true;
            }
            break;
        } else if (TagAt(data, pos, end, TagEnd)) {
            break;
        }
        // Something else stands here: look for the next section further on.
        const std::size_t next = NextSection(data, pos + 1, end);
        if (!next) break;
        pos = next;
    }
    return stored;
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
    for (int s = 0; s < InternalBanks; ++s) {
        const auto slot = static_cast<std::size_t>(s);
        if (image.PrgPresent[slot] && PutProgramItems(result, s, image.PrgItems[slot]))
            result.PrgBankPresent[slot] = true;
        if (image.CmbPresent[slot] && PutCombiItems(result, s, image.CmbItems[slot]))
            result.CmbBankPresent[slot] = true;
    }
    // More than one kit becomes the set's kits.
    if (image.KitCount > 1) {
        const int kits = std::min(image.KitCount, KitSlotCount);
        Bytes joined;
        joined.reserve(static_cast<std::size_t>(kits) * DrumKitSize);
        for (int k = 0; k < kits; ++k) joined += image.Kits[static_cast<std::size_t>(k)];
        result.KitsPresent = true;
        result.KitDataSize = joined.size();
        result.LastKit = kits - 1;
        StoreSetDrumKits(result, joined, result.LastKit);
    }
    result.GlobalPresent = false;
    if (image.GlobalPresent) PutSetGlobal(result, image.GlobalData);

    set = std::move(result);
    if (showMessage)
        for (const std::string& m : messages) showMessage(m);
    return true;
}

bool ReadDataFileIntoSet(BankSet& set, const Bytes& data, const BankSet& working, const MessageSink& showMessage) {
    if (data.size() == AllDataSize) {
        BankSet image;
        ReadFixedImage(image, data, showMessage);
        set = std::move(image);
        return true;
    }
    if (ImportPcgIntoSet(set, data, working, showMessage)) return true;
    const std::string_view signature = AllDataSignature;
    if (data.size() >= signature.size() + TagEnd.size() && TagAt(data, 1, data.size(), signature) &&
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
    if (!length || *length == 0 || *length > MaxDataFileSize) return false;
    Bytes data;
    if (!ReadSizedFile(path, data, *length)) return false;
    if (!ReadDataFileIntoSet(set, data, working, showMessage)) return false;
    if (addRecentFile) addRecentFile(path);
    set.AllDataFile = AllDataFileName(path);
    return true;
}

}  // namespace velmoray
