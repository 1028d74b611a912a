/*
 * Checks the export of a drum kit's low sample names as an instrument definition text.
 * BuildDrumMapIns makes the text from a caption and 128 key texts, and WriteDrumMapIns adds a
 * proposed file name, the user's choice, the writing and the error message, all passed in as
 * functions so that no dialog or disk is needed. The last test checks WorkingDrumKit, which
 * supplies that caption and those key texts from the current kit of the working set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/records.h"
#include "export/drum_note_map.h"
#include "export_fixture.h"
#include "global/drum_kit.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// A kit with fixed contents, so the export can be tested without an AppState or kit record.
struct FixedKit : ShownDrumKit {
    std::string caption;
    std::vector<DrumKeyTexts> keys;
    std::string Caption() const override { return caption; }
    std::vector<DrumKeyTexts> KeyTexts() const override { return keys; }
};

FixedKit MyKit() {
    FixedKit kit;
    // The caption is the kit number and a name padded to 16 characters, as WorkingDrumKit gives it
    // below. The padding shows whether the export trims it.
    kit.caption = "003 MyKit" + std::string(11, ' ');
    for (int k = 0; k < 128; ++k) kit.keys.push_back({" ROM:000 High " + std::to_string(k), " ROM:001 Low " + std::to_string(k)});
    kit.keys[40].low = " RAM:1234";   // 9 characters: no name
    kit.keys[41].low = " RAM:12345";  // 10: one character
    return kit;
}

struct Written {
    std::vector<std::pair<fs::path, Bytes>> files;
    bool fail = false;
    // The returned function keeps a pointer to this object, so it must not outlive it, and it
    // reads fail at the time of the call. The file is recorded even when the write is reported as
    // failed.
    FileWriter fn() {
        return [this](const fs::path& p, const Bytes& b) {
            files.push_back({p, b});
            return fail ? WriteResult{false, "no room"} : WriteResult{true, ""};
        };
    }
};

}  // namespace

TEST(DrumNoteMap, OneNoteNamePerKeyUnderTheKitsInstrumentName) {
    const FixedKit kit = MyKit();
    const auto lines = Lines(BuildDrumMapIns(kit.caption, kit.keys));
    const std::string S = "; " + std::string(70, '-');
    const std::vector<std::string> head = {S, "", ".Patch Names", "", S, "", ".Note Names", "", "[Karma 003 MyKit Drums]"};
    // 9 head lines, 128 key lines and 11 tail lines, so the line for key k is lines[9 + k].
    ASSERT_EQ(lines.size(), head.size() + 128 + 11);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), head);
    EXPECT_EQ(lines[9], "0=Low 0");
    EXPECT_EQ(lines[9 + 40], "40=");
    // The name starts at the tenth character, so " RAM:12345" leaves just "5". A shorter text
    // leaves the name empty and no default takes its place.
    EXPECT_EQ(lines[9 + 41], "41=5");
    EXPECT_EQ(lines[9 + 127], "127=Low 127");
    // The Key line refers to the note name section by its title, so both must carry exactly the
    // same instrument name.
    const std::vector<std::string> tail = {"", S, "", ".Instrument Definitions", "", "[Karma 003 MyKit Drums]",
                                           "Patch[*]=1..128", "Key[*,*]=Karma 003 MyKit Drums", "Drum[*,*]=1", "", ""};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 11, lines.end()), tail);
}

TEST(DrumNoteMap, ProposesACleanKitNameAndWritesOnlyAChosenFile) {
    FixedKit kit = MyKit();
    // Slashes, control characters and outer blanks must not reach the proposed file name, while
    // the blank inside the name stays.
    kit.caption = " 003 My/Kit\\\x01\x7F  ";
    Written written;
    std::vector<std::string> proposed, shown;
    auto show = [&](const std::string& t) { shown.push_back(t); };

    // Cancel: nothing written, nothing shown.
    auto cancel = [&](const std::string& p) -> std::optional<std::string> {
        proposed.push_back(p);
        return std::nullopt;
    };
    // No chosen path counts as not written, so the result is false although nothing failed. Only a
    // failed write shows a message.
    EXPECT_FALSE(WriteDrumMapIns(kit, cancel, written.fn(), show));
    EXPECT_EQ(proposed, std::vector<std::string>{"003 MyKit"});
    EXPECT_TRUE(written.files.empty());

    auto choose = [](const std::string&) -> std::optional<std::string> { return std::string("/some/where/kit.ins"); };
    EXPECT_TRUE(WriteDrumMapIns(kit, choose, written.fn(), show));
    ASSERT_EQ(written.files.size(), 1u);
    EXPECT_EQ(written.files[0].first, fs::path("/some/where/kit.ins"));
    // The text is built from the caption as it is; the cleaning above applies to the proposed file
    // name alone.
    EXPECT_EQ(written.files[0].second.text(), BuildDrumMapIns(kit.caption, kit.keys));
    EXPECT_TRUE(shown.empty());

    // A failed write says so.
    written.fail = true;
    EXPECT_FALSE(WriteDrumMapIns(kit, choose, written.fn(), show));
    EXPECT_EQ(shown, std::vector<std::string>{"The drum map could not be written:\r\n/some/where/kit.ins\r\nno room"});
}

TEST(DrumNoteMap, TheWorkingSetsCurrentKitIsTheKitShown) {
    // Names samples 0 to 2 of bank 0 only. An empty name stands for an unnamed sample, which then
    // shows as its bank and plain number, as in " RAM:77".
    struct Names : DrumSampleNaming {
        std::string SampleBankText(int bank) const override { return bank == 0 ? " ROM:" : " RAM:"; }
        std::string DrumSampleName(int bank, int number) const override {
            return bank == 0 && number < 3 ? "00" + std::to_string(number) + " Kick " + std::to_string(number) : "";
        }
    } names;
    AppState app;
    app.CurDrumKit = 3;
    Bytes kit = InitialDrumKit();
    kit.put(1, Bytes::fromText("MyKit           "));
    // Within a key's sound data the low sample repeats the layout of the high one 12 bytes later:
    // the bank at 0 and 12, the big-endian number at 2 and 14.
    const std::size_t key5 = DrumSoundPos(5);
    kit.set(key5, 0);            // high sample bank ROM
    kit.setBe16(key5 + 2, 2);    // high sample 2
    kit.set(key5 + 12, 1);       // low sample bank RAM
    kit.setBe16(key5 + 14, 77);  // low sample 77, unnamed
    app.WorkingSet.DrumKits[3] = kit;
    const WorkingDrumKit shown(app, names);
    EXPECT_EQ(shown.Caption(), "003 MyKit           ");
    const auto keys = shown.KeyTexts();
    ASSERT_EQ(keys.size(), 128u);
    EXPECT_EQ(keys[5].high, " ROM:002 Kick 2");
    EXPECT_EQ(keys[5].low, " RAM:77");

    // A kit without data reads as the initial kit, and the set is not changed.
    app.CurDrumKit = 4;
    EXPECT_EQ(WorkingDrumKit(app, names).KeyTexts().size(), 128u);
    // Reading must not store the initial kit in the set, or merely showing an empty kit would fill
    // it.
    EXPECT_TRUE(app.WorkingSet.DrumKits[4].empty());
}
