/*
 * Moves parts of an open PCG image between its cut items, the editor's clipboards and working set,
 * bank files and the instrument. Saving and sending share the same builders, which join a slot's
 * items into one block and put initial records in the gaps. Pasting replaces items in the image,
 * while inserting writes into the image's file bytes and then cuts the items again from them, so
 * that both views agree. Checks come before dialogs and changes, and the user is told through the
 * message link. Dialogs, questions and transfers are reached through PcgCommandLinks.
 */
#include "bankmanager/pcg_commands.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <vector>

#include "core/bank_store.h"
#include "core/clipboards.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"

namespace velmoray {
namespace {

// Drops an empty text and tolerates an unset sink, so callers can pass a result's message on
// without testing it.
void Tell(const MessageSink& sink, const std::string& text) {
    if (sink && !text.empty()) sink(text);
}

bool ValidSlot(int slot) { return slot >= 0 && slot < PcgSlotCount; }

// The length the records of a program slot have once converted: that of its first
// record, else the one its item size converts to; 0 when unknown.
std::size_t SlotProgramLength(const PcgImage& image, int slot) {
    const auto s = static_cast<std::size_t>(slot);
    // One item with data is enough, because PcgPasteRows refuses programs of another length than
    // the one found here.
    for (int k = 0; k < PcgItemsCut; ++k) {
        const PcgItem& item = image.PrgItems[s][static_cast<std::size_t>(k)];
        if (!item.empty()) return item.size();
    }
    // With every item empty, the item size of the chunk decides: 804 or 540 convert to 812-byte
    // programs, 868 or 604 to 876-byte ones. A result of 0 makes PcgPasteRows accept either
    // length.
    switch (image.PrgItemSize[s]) {
        case 812: case 804: case 540: return PcmProgramSize;
        case 876: case 868: case 604: return MossProgramSize;
        default: return 0;
    }
}

// Writes `bytes` into the image's file bytes from `pos` (1-based) without
// lengthening them. The image's items keep sharing the bytes they read from, so
// the file is not left behind in a copy for each insert.
void PutWithin(PcgImage& image, std::uint64_t pos, const Bytes& bytes) {
    // Positions are 1-based, so 0 means there is no such place; that or a start past the end
    // writes nothing.
    if (pos == 0 || pos > image.FileData.size()) return;
    // One span for the items of every program slot, every combination slot and the kit table. They
    // refer to the image's own items, not to copies, so put can work on those items directly. A
    // new kind of item that shares the file bytes would have to be added here.
    std::vector<std::span<PcgItem>> holders;
    holders.reserve(2 * PcgSlotCount + 1);
    for (auto& items : image.PrgItems) holders.emplace_back(items);
    for (auto& items : image.CmbItems) holders.emplace_back(items);
    holders.emplace_back(image.Kits);
    image.FileData.put(static_cast<std::size_t>(pos), bytes, holders);
}

// An unset question counts as Cancel, so nothing is sent to the instrument without an explicit OK.
bool Confirm(const PcgCommandLinks& links, const std::string& question) {
    return links.AskConfirm && links.AskConfirm(question);
}

}  // namespace

// ---- Bytes of the parts ------------------------------------------------------------

PcgBankData PcgProgramBankData(const PcgImage& image, int slot) {
    PcgBankData out;
    if (!ValidSlot(slot) || !image.PrgPresent[static_cast<std::size_t>(slot)]) return out;
    const auto& items = image.PrgItems[static_cast<std::size_t>(slot)];
    // The first item with data sets the record length for the whole bank.
    for (int k = 0; k < PcgItemsCut && out.recordSize == 0; ++k)
        out.recordSize = static_cast<int>(items[static_cast<std::size_t>(k)].size());
    // Any other length, or no item at all, leaves data empty and recordSize 0, which callers read
    // as a bank without records.
    if (out.recordSize != static_cast<int>(PcmProgramSize) && out.recordSize != static_cast<int>(MossProgramSize)) {
        out.recordSize = 0;
        return out;
    }
    const Bytes initial = out.recordSize == static_cast<int>(MossProgramSize) ? InitialMossPrg() : InitialPcmPrg();
    for (int k = 0; k < PcgItemsCut; ++k) {
        const PcgItem& item = items[static_cast<std::size_t>(k)];
        // An item of a different length is replaced just like an empty one. Every record then has
        // the same length, so item 5 of an 812-byte bank starts at byte 4061 and the whole bank
        // has 128 * 812 = 103936 bytes.
        if (static_cast<int>(item.size()) == out.recordSize) {
            out.data.append(item.bytes());
        } else {
            out.data.append(initial);
            ++out.filled;
        }
    }
    return out;
}

PcgBankData PcgCombiBankData(const PcgImage& image, int slot) {
    PcgBankData out;
    if (!ValidSlot(slot) || !image.CmbPresent[static_cast<std::size_t>(slot)]) return out;
    const auto& items = image.CmbItems[static_cast<std::size_t>(slot)];
    // Without this test a bank holding no usable item would come out as 128 initial combinations
    // and could replace a real bank; empty data lets the callers refuse it.
    if (std::none_of(items.begin(), items.begin() + PcgItemsCut, [](const PcgItem& b) { return b.size() == CombiSize; }))
        return out;
    out.recordSize = static_cast<int>(CombiSize);
    const Bytes initial = InitialCmb();
    for (int k = 0; k < PcgItemsCut; ++k) {
        const PcgItem& item = items[static_cast<std::size_t>(k)];
        if (item.size() == CombiSize) {
            out.data.append(item.bytes());
        } else {
            out.data.append(initial);
            // Counts items of a wrong length as well as empty ones; the number ends up in
            // PcgFilledMessage.
            ++out.filled;
        }
    }
    return out;
}

std::string PcgFilledMessage(int filled, bool combis) {
    const char* what = combis ? "combinations" : "programs";
    const char* initial = combis ? "the initial combination." : "the initial program.";
    return std::to_string(filled) + " of the 128 " + what + " of this bank are empty in the PCG file: each was taken as " +
           initial;
}

Bytes PcgAllKitData(const PcgImage& image) {
    // KitCount is brought into the table's range first, since it bounds the reads from Kits below.
    int count = std::clamp(image.KitCount, 0, PcgMaxKits);
    // Stretches the count to the last kit that holds data. With KitCount 10 and a kit pasted at
    // index 12, count becomes 13 and kits 10 and 11 go out as initial kits.
    for (int k = count; k < PcgMaxKits; ++k)
        if (!image.Kits[static_cast<std::size_t>(k)].empty()) count = k + 1;
    Bytes out;
    for (int k = 0; k < count; ++k) {
        const PcgItem& kit = image.Kits[static_cast<std::size_t>(k)];
        // Using one length for every kit keeps kit k at k * DrumKitSize + 1, where the send loop
        // looks for it.
        out.append(kit.size() == DrumKitSize ? kit.bytes() : InitialDrumKit());
    }
    return out;
}

Bytes FitPcgKitData(const Bytes& data) {
    if (data.size() == DrumKitBankSize) return data;
    // Works on a copy. Whole initial kits are appended until the length is reached, and the final
    // mid cuts any excess: 13 kits get 51 more, and empty data gives 64 initial kits.
    Bytes out = data;
    const Bytes empty = InitialDrumKit();
    while (out.size() < DrumKitBankSize) out.append(empty);
    return out.mid(1, DrumKitBankSize);
}

Bytes FitPcgGlobal(const Bytes& data) { return FitGlobalData(data); }

Bytes PcgGlobalBlock(const PcgImage& image) {
    // Without a usable global position, the block is fitted from empty data instead of being read
    // from some other place in the file.
    if (image.GlobalPos == 0 || image.GlobalPos > image.FileData.size()) return FitPcgGlobal({});
    return FitPcgGlobal(image.FileData.mid(static_cast<std::size_t>(image.GlobalPos), GlobalSize));
}

// ---- The contents window ------------------------------------------------------------

PcgContents PcgContentsText(const PcgImage& image) {
    const std::string crlf = "\r\n";
    PcgContents out;
    // The bank letter comes from the id stored with the chunk, not from the slot number.
    auto line = [&](const char* what, std::uint32_t id, std::uint32_t count) {
        return std::string(what) + PcgBankLetter(PcgBankSlot(id)) + " (" + std::to_string(count) + ")" + crlf;
    };
    for (std::size_t s = 0; s < PcgSlotCount; ++s) {
        // The MOSS slot has a fixed label without a bank letter, so it does not go through line().
        if (image.PrgPresent[s]) {
            out.Programs += s == static_cast<std::size_t>(MossBankIndex)
                                ? "Program MOSS Bank  (" + std::to_string(image.PrgCount[s]) + ")" + crlf
                                : line("Program Bank ", image.PrgBankId[s], image.PrgCount[s]);
        }
        if (image.CmbPresent[s]) out.Combis += line("Combi Bank ", image.CmbBankId[s], image.CmbCount[s]);
        if (image.DrmPresent[s]) out.Kits += line("Drum Kit Bank ", image.DrmBankId[s], image.DrmCount[s]);
    }
    if (!out.Others.empty()) out.Others += crlf;
    if (image.GlobalPresent) out.Others += "Global Data" + crlf;
    return out;
}

// ---- Copy and paste ----------------------------------------------------------------

int PcgCopyRows(AppState& app, const PcgImage& image, int list, const std::vector<int>& rows) {
    std::vector<int> sorted = rows;
    // Sorting and removing duplicates puts the clipboard in list order whatever the order of
    // selection, and copies a row once even if it is given twice.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Both the next clipboard item and the result. It moves on only after a successful copy, so
    // skipped rows leave no gaps: rows 7, 2, 2 with data put row 2 in item 0 and row 7 in item 1,
    // and return 2.
    int k = 0;
    for (int row : sorted) {
        switch (list) {
            case 0: {
                const Bytes item = PcgProgramItem(image, row);
                // An empty item or one of unknown length matches neither size and is passed over.
                if (item.size() == PcmProgramSize || item.size() == MossProgramSize) k += CopyProgram(app, item, k) ? 1 : 0;
                break;
            }
            case 1: {
                const Bytes item = PcgCombiItem(image, row);
                if (item.size() == CombiSize) k += CopyCombi(app, item, k) ? 1 : 0;
                break;
            }
            case 2: {
                const Bytes item = PcgKitItem(image, row);
                if (item.size() == DrumKitSize) k += CopyDrumKit(app, item, k) ? 1 : 0;
                break;
            }
            default: break;
        }
    }
    return k;
}

// Programs are chosen by the current slot alone; PcgPasteRows then looks at the record length to
// settle the real source.
const Clipboard* PcgListClipboard(const AppState& app, const PcgImage& image, int list) {
    switch (list) {
        case 0: return image.CurBank == MossBankIndex ? &app.Clips.MossClipboard : &app.Clips.PrgClipboard;
        case 1: return &app.Clips.CmbClipboard;
        case 2: return &app.Clips.DrumKitClipboard;
        default: return nullptr;
    }
}

// Makes its choices by the same tests as PcgListClipboard. Keep the two in step, or the menu would
// describe another clipboard than the one consulted for pasting.
std::string PcgPasteText(const AppState& app, const PcgImage& image, int list) {
    switch (list) {
        case 0: return image.CurBank == MossBankIndex ? MossClipText(app, false) : ProgramClipText(app, false);
        case 1: return CombiClipText(app, false);
        case 2: return DrumKitClipText(app, false);
        default: return {};
    }
}

// Replaces items in the image and does not write to FileData. Saving and sending of banks and kits
// work from the items, so they include what was pasted.
bool PcgPasteRows(AppState& app, PcgImage& image, int list, int row, const MessageSink& showMessage) {
    if (!ValidSlot(image.CurBank) || row < 0) return false;
    const auto s = static_cast<std::size_t>(image.CurBank);
    const Clipboard* chosen = PcgListClipboard(app, image, list);
    // Covers both a list without a clipboard and an empty clipboard, and must come before Items[0]
    // is read.
    if (!chosen || !chosen->HoldsData) return false;
    if (list == 0) {
        if (!image.PrgPresent[s]) return false;
        // The length of item 0 overrides the choice by slot: 812 bytes select the program
        // clipboard, 876 the MOSS one, and any other length ends the paste.
        const std::size_t size = chosen->Items[0].size();
        const Clipboard* source = size == PcmProgramSize ? &app.Clips.PrgClipboard
                                  : size == MossProgramSize ? &app.Clips.MossClipboard
                                                            : nullptr;
        if (!source) return false;
        const std::size_t want = SlotProgramLength(image, image.CurBank);
        // Keeps one record length within a bank. PcgProgramBankData takes its length from the
        // first item with data and would swap programs of the other length for initial ones.
        if (want != 0 && want != size) {
            Tell(showMessage, want == MossProgramSize ? "Only MOSS programs can be pasted into this bank."
                                                      : "A MOSS program can only be pasted into a MOSS bank.");
            return false;
        }
        // Stops at the end of the bank: five programs pasted at row 126 fill rows 126 and 127, and
        // the other three are dropped.
        for (int c = 0; c < source->Count && row + c < PcgItemsCut; ++c)
            image.PrgItems[s][static_cast<std::size_t>(row + c)] = source->Items[static_cast<std::size_t>(c)];
        return true;
    }
    if (list == 1) {
        // A slot without a combination bank in the file takes no paste, as with programs above.
        if (!image.CmbPresent[s]) return false;
        for (int c = 0; c < chosen->Count && row + c < PcgItemsCut; ++c)
            image.CmbItems[s][static_cast<std::size_t>(row + c)] = chosen->Items[static_cast<std::size_t>(c)];
        return true;
    }
    // Kits: as far as the kit table reaches; kits beyond the listed ones are kept
    // (saved and sent) but not listed.
    for (int c = 0; c < chosen->Count && row + c < PcgMaxKits; ++c)
        image.Kits[static_cast<std::size_t>(row + c)] = chosen->Items[static_cast<std::size_t>(c)];
    return true;
}

// ---- Saving and sending ------------------------------------------------------------

bool SavePcgPart(AppState& app, const PcgImage& image, int kind, const PcgCommandLinks& links) {
    // The image as a whole is checked first, then the requested part. A nonzero result from either
    // ends the command before any data is built.
    if (PcgPartCheck(image, FileKind::SavePcg, links.ShowMessage) != 0) return false;
    if (PcgPartCheck(image, kind, links.ShowMessage) != 0) return false;
    Bytes data;
    int filled = 0;
    switch (kind) {
        case FileKind::SaveProgramBank: {
            const PcgItem& first = image.PrgItems[static_cast<std::size_t>(image.CurBank)][0];
            if (first.size() != PcmProgramSize) {
                Tell(links.ShowMessage, PcgMossSyxMessage);
                return false;
            }
            // The first item is known to have 812 bytes here, so the bank is built at that length
            // and cannot come back empty.
            PcgBankData bank = PcgProgramBankData(image, image.CurBank);
            data = std::move(bank.data);
            filled = bank.filled;
            break;
        }
        case FileKind::SaveCombiBank: {
            PcgBankData bank = PcgCombiBankData(image, image.CurBank);
            // PcgCombiBankData gives empty data when no item is a full combination; refusing here
            // avoids writing an empty file.
            if (bank.data.empty()) {
                Tell(links.ShowMessage, PcgEmptyBankMessage);
                return false;
            }
            data = std::move(bank.data);
            filled = bank.filled;
            break;
        }
        case FileKind::SaveGlobal: data = PcgGlobalBlock(image); break;
        case FileKind::SaveDrumKitBank: data = FitPcgKitData(PcgAllKitData(image)); break;
        default: return false;
    }
    std::string name;
    // The data is ready before the dialog opens, so a part that cannot be saved is refused without
    // asking for a name. Cancel ends the command with nothing written.
    if (!links.SaveDialog || !links.SaveDialog(kind, name)) return false;
    if (EndsWithSyx(name)) {
        // Wraps the joined records in a bank dump; the function code tells a program bank from a
        // combination bank.
        if (kind == FileKind::SaveProgramBank) data = BuildBankDump(app.SysExHeader(), ProgramBankDumpFunction, data);
        else if (kind == FileKind::SaveCombiBank) data = BuildBankDump(app.SysExHeader(), CombiBankDumpFunction, data);
        else if (kind == FileKind::SaveDrumKitBank) {
            Tell(links.ShowMessage, PcgPartMessage(image, FileKind::SysexForm));
            return false;
        }
    }
    // An unset writer becomes a failed result, so it is reported in the same way as a real write
    // error.
    const WriteResult written = links.Write ? links.Write(name, data) : WriteResult{false, "Nothing could be written."};
    if (!written) {
        Tell(links.ShowMessage, written.message);
        return false;
    }
    // Told only after the file is written, since a cancelled or failed save has used no initial
    // records.
    if (filled > 0) Tell(links.ShowMessage, PcgFilledMessage(filled, kind == FileKind::SaveCombiBank));
    return true;
}

bool SEND_Component(AppState& app, const PcgImage& image, int fileType, int fromSlot, int toBank,
                    const PcgCommandLinks& links) {
    if (PcgPartCheck(image, FileKind::SavePcg, links.ShowMessage) != 0) return false;
    const KeptChangeScope kept(app);
    // The bank chunks are looked for on `fromSlot` (the menus pass the selected slot).
    const bool bankThere =
        ValidSlot(fromSlot) && (fileType == FileKind::SaveProgramBank ? image.PrgDataPos[static_cast<std::size_t>(fromSlot)] != 0
                                                                      : image.CmbDataPos[static_cast<std::size_t>(fromSlot)] != 0);
    // Banks are judged by the chunk position of fromSlot, which may differ from the image's
    // current slot. The global block and the kits belong to no chosen slot and go through
    // PcgPartCheck.
    if (fileType == FileKind::SaveProgramBank || fileType == FileKind::SaveCombiBank) {
        if (!bankThere) {
            Tell(links.ShowMessage, PcgPartMessage(image, fileType));
            return false;
        }
    } else if (PcgPartCheck(image, fileType, links.ShowMessage) != 0) {
        return false;
    }
    const std::string ask = std::string("Send bank to ") + ModelName + "?";
    switch (fileType) {
        case FileKind::SaveProgramBank: {
            PcgBankData bank = PcgProgramBankData(image, fromSlot);
            if (bank.data.empty()) {
                Tell(links.ShowMessage, PcgEmptyBankMessage);
                return false;
            }
            // The record length, not the slot number, decides whether this is a MOSS bank, and
            // with it the target and the wording of the question.
            const bool moss = bank.recordSize == static_cast<int>(MossProgramSize);
            const int target = moss ? MossBankIndex : toBank;
            const BankStoreResult stored = StoreProgramBank(app.WorkingSet, target, bank.data);
            // A refused store returns before BankStored, so no list is refreshed for a bank that
            // was not replaced.
            if (!stored) {
                Tell(links.ShowMessage, stored.message);
                return false;
            }
            if (links.BankStored) links.BankStored(FileKind::SaveProgramBank, target);
            if (bank.filled > 0) Tell(links.ShowMessage, PcgFilledMessage(bank.filled, false));
            // Cancel skips just the transfer: the bank stays in the working set and the result is
            // still true.
            if (Confirm(links, moss ? std::string("Send MOSS bank to ") + ModelName + "?" : ask) && links.Transmit)
                links.Transmit(114, target);
            return true;
        }
        case FileKind::SaveCombiBank: {
            PcgBankData bank = PcgCombiBankData(image, fromSlot);
            if (bank.data.empty()) {
                Tell(links.ShowMessage, PcgEmptyBankMessage);
                return false;
            }
            // Combinations have no special bank, so toBank is used as given.
            const BankStoreResult stored = StoreCombiBank(app.WorkingSet, toBank, bank.data);
            if (!stored) {
                Tell(links.ShowMessage, stored.message);
                return false;
            }
            if (links.BankStored) links.BankStored(FileKind::SaveCombiBank, toBank);
            if (bank.filled > 0) Tell(links.ShowMessage, PcgFilledMessage(bank.filled, true));
            if (Confirm(links, ask) && links.Transmit) links.Transmit(115, toBank);
            return true;
        }
        case FileKind::SaveGlobal: {
            // The block is stored first and then sent from the working set, so the editor and the
            // instrument get the same bytes.
            app.WorkingSet.GlobalData = PcgGlobalBlock(image);
            if (Confirm(links, std::string("Send Global to ") + ModelName + "?") && links.SendGlobalDump)
                links.SendGlobalDump(app.WorkingSet.GlobalData);
            return true;
        }
        case FileKind::SaveDrumKitBank: {
            const Bytes data = FitPcgKitData(PcgAllKitData(image));
            // Limits the copy to kits the working set uses, within the user range. Kits above that
            // keep their contents in memory, while the store file below receives the full fitted
            // block.
            const int last = std::clamp(app.WorkingSet.LastKit, 0, LastUserKit);
            // Kit k starts at DrumKitSize * k + 1, so with 4112 bytes per kit, kit 2 begins at
            // byte 8225.
            for (int k = 0; k <= last; ++k)
                app.WorkingSet.DrumKits[static_cast<std::size_t>(k)] =
                    data.mid(DrumKitSize * static_cast<std::size_t>(k) + 1, DrumKitSize);
            if (links.ShowDrumKit) {
                // Lives until the end of this block, so the updating state covers the redraw but
                // not the write or the question that follow.
                UpdatingScope updating(app);
                links.ShowDrumKit();
            }
            if (links.WriteWorking) {
                const WriteResult written = links.WriteWorking(DrumKitStorePath(app), data);
                // A failed write is reported but does not stop the sending, as the kits are
                // already in the working set.
                if (!written) Tell(links.ShowMessage, written.message);
            }
            if (Confirm(links, ask) && links.Transmit) links.Transmit(82, 0);
            return true;
        }
        default: return false;
    }
}

// ---- Inserting -----------------------------------------------------------------------

bool InsertPcgGlobal(PcgImage& image, const Bytes& block) {
    if (image.CurBank != 0 || !image.GlobalPresent || block.size() < GlobalSize) return false;
    // A longer block is cut to the global size, so bytes after the global data in the file stay as
    // they were.
    PutWithin(image, image.GlobalPos, block.mid(1, GlobalSize));
    // Has to follow the write, because it takes the global data from the file bytes just changed.
    PcgTakeGlobal(image, image.FileData);
    return true;
}

namespace {

// Writes the records of `data` (of `size` bytes each) over a chunk's items from
// item `first`, as far as the items the chunk really holds reach: its count,
// bounded by its own data and by 128. Nothing outside those items changes.
// Tells how many were written and how many left out.
void WriteOverChunk(PcgImage& image, std::uint64_t dataPos, std::uint64_t dataEnd, std::uint64_t count,
                    std::uint64_t size, int first, const Bytes& data, const char* what, const MessageSink& showMessage) {
    // A start outside the bank or a zero record size writes nothing and gives no message; the size
    // is also a divisor below.
    if (first < 0 || first >= PcgItemsCut || size == 0) return;
    // The smallest of the three limits wins. A chunk that claims 128 items but has data for 100
    // holds 100, so a full bank written from item 0 leaves 28 records out.
    const std::uint64_t held =
        std::min<std::uint64_t>({count, PcgChunkItems(dataPos, dataEnd, size), static_cast<std::uint64_t>(PcgItemsCut)});
    // The comparison comes first because the values are unsigned: a start past the held items
    // would otherwise wrap to a huge number. With 100 held and a start at item 90, the room is 10.
    const std::uint64_t room = held > static_cast<std::uint64_t>(first) ? held - static_cast<std::uint64_t>(first) : 0;
    // Rounds up, so an incomplete last record counts: 2000 bytes of 812-byte programs make 3
    // records.
    const std::uint64_t records = (data.size() + size - 1) / size;
    const std::uint64_t written = std::min(room, records);
    if (written > 0) {
        // Caps the length at the data present: 3 records of 812 would be 2436 bytes, but only 2000
        // are there to copy.
        const std::uint64_t bytes = std::min<std::uint64_t>(written * size, data.size());
        PutWithin(image, dataPos + size * static_cast<std::uint64_t>(first), data.mid(1, static_cast<std::size_t>(bytes)));
    }
    // The message is given after a full write too, so the user sees the numbers either way.
    const std::string told = std::to_string(written) + " of the " + std::to_string(records) + " " + what + " were written";
    if (written < records)
        Tell(showMessage, told + ": this bank of the PCG file holds only " + std::to_string(held) + "; " +
                              std::to_string(records - written) + " were left out.");
    else
        Tell(showMessage, told + "; none were left out.");
}

}  // namespace

bool InsertPcgProgramBank(PcgImage& image, const Bytes& data, int first, const BankSet& working,
                          const MessageSink& showMessage) {
    if (PcgPartCheck(image, FileKind::SavePcg, showMessage) != 0) return false;
    if (!ValidSlot(image.CurBank) || data.empty()) return false;
    const auto s = static_cast<std::size_t>(image.CurBank);
    // The record length of a program bank file: 812 bytes (the MOSS bank is 876).
    const std::uint64_t size = data.size() == MossBankSize ? MossProgramSize : PcmProgramSize;
    // The chunk's items must already have the data's record length. Records are not converted on
    // the way in, so a chunk of 804-byte or 540-byte items is refused.
    if (!image.PrgPresent[s] || image.PrgItemSize[s] != size) return false;
    WriteOverChunk(image, image.PrgDataPos[s], image.PrgDataEnd[s], image.PrgCount[s], size, first, data,
                   "programs", showMessage);
    // Cuts the slot's items again after the write; before it they would still show the old
    // programs. This replaces what the slot's items held, so it must not run ahead of
    // WriteOverChunk.
    PcgCutPrograms(image, s, image.FileData, working);
    return true;
}

bool InsertPcgCombiBank(PcgImage& image, const Bytes& data, int first, const BankSet& working,
                        const MessageSink& showMessage) {
    if (PcgPartCheck(image, FileKind::SavePcg, showMessage) != 0) return false;
    if (!ValidSlot(image.CurBank) || data.empty()) return false;
    const auto s = static_cast<std::size_t>(image.CurBank);
    // As with programs, nothing is converted: the chunk must hold items of the full combination
    // size.
    if (!image.CmbPresent[s] || image.CmbItemSize[s] != CombiSize) return false;
    WriteOverChunk(image, image.CmbDataPos[s], image.CmbDataEnd[s], image.CmbCount[s], CombiSize, first, data,
                   "combinations", showMessage);
    // Brings the slot's items in line with the bytes just written.
    PcgCutCombis(image, s, image.FileData, working);
    return true;
}

bool InsertPcgKitBank(PcgImage& image, const Bytes& data, int first, const MessageSink& showMessage) {
    if (PcgPartCheck(image, FileKind::SavePcg, showMessage) != 0) return false;
    if (PcgPartCheck(image, FileKind::SaveDrumKitBank, showMessage) != 0) return false;
    // Here first is the kit of data to begin with, and writing starts at the first kit the file
    // holds. In WriteOverChunk it is the item of the chunk to begin at. A negative value counts as
    // 0.
    std::size_t next = static_cast<std::size_t>(std::max(first, 0));
    // Rounds down, so an incomplete kit at the end is neither written nor counted.
    const std::size_t kits = data.size() / DrumKitSize;
    std::size_t written = 0;
    // Only the kits each drum chunk really holds are written over.
    for (std::size_t s = 0; s < PcgSlotCount && next < kits; ++s) {
        const std::uint64_t held = PcgHeldKits(image, s);
        // Runs on through the slots with one shared position in data. If two chunks hold 16 and 8
        // kits, kits 0..15 go to the first and 16..23 to the second.
        for (std::uint64_t e = 0; e < held && next < kits; ++e, ++next, ++written)
            PutWithin(image, image.DrmDataPos[s] + e * DrumKitSize, data.mid(next * DrumKitSize + 1, DrumKitSize));
    }
    const std::string told = std::to_string(written) + " of the " + std::to_string(kits) + " drum kits were written";
    // Kits skipped through first are not reported as left out: with 64 kits, first 4 and 24
    // written, 36 are.
    if (written + static_cast<std::size_t>(std::max(first, 0)) < kits)
        Tell(showMessage, told + ": the drum kit banks of the PCG file hold no more; " +
                              std::to_string(kits - written - static_cast<std::size_t>(std::max(first, 0))) +
                              " were left out.");
    else
        Tell(showMessage, told + "; none were left out.");
    // All kits are cut again at once, because the loop may have written into several chunks.
    PcgCutKits(image, image.FileData);
    return true;
}

PcgInserted LoadFileIntoPcg(AppState& app, PcgImage& image, const PcgCommandLinks& links) {
    if (PcgPartCheck(image, FileKind::SavePcg, links.ShowMessage) != 0) return PcgInserted::Nothing;
    // Repeats only for a file of an unexpected length, which opens the dialog again. Cancel, an
    // empty file and a read error all leave the function.
    for (;;) {
        std::string name;
        if (!links.OpenDialog || !links.OpenDialog(FileKind::LoadGlobal, name)) return PcgInserted::Nothing;
        const auto length = FileLength(name);
        if (!length || *length == 0) return PcgInserted::Nothing;
        // These four lengths must match the cases below. A length added here without its own case
        // would fall into the default and be written as drum kits.
        if (*length != GlobalSize && *length != PrgBankSize && *length != CmbBankSize && *length != DrumKitBankSize)
            continue;
        bool ok = false;
        const Bytes bytes = GetSizedFile(name, *length, ok);
        if (!ok) return PcgInserted::Nothing;
        // The length alone decides which part the file is; its contents are not examined. The
        // default can only be the drum kit length, as the test above lets no other remaining
        // length through.
        switch (*length) {
            case GlobalSize: return InsertPcgGlobal(image, bytes) ? PcgInserted::Global : PcgInserted::Nothing;
            case PrgBankSize:
                return InsertPcgProgramBank(image, bytes, 0, app.WorkingSet, links.ShowMessage) ? PcgInserted::Programs
                                                                                               : PcgInserted::Nothing;
            case CmbBankSize:
                return InsertPcgCombiBank(image, bytes, 0, app.WorkingSet, links.ShowMessage) ? PcgInserted::Combis
                                                                                             : PcgInserted::Nothing;
            default:
                return InsertPcgKitBank(image, bytes, 0, links.ShowMessage) ? PcgInserted::Kits : PcgInserted::Nothing;
        }
    }
}

}  // namespace velmoray
