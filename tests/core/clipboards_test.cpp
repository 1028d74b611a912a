/*
 * Checks what copying and pasting programs, combinations, drum kits, effects and drum sounds does
 * to the clipboards in AppState, and how sorting orders records. A rig replaces the links to the
 * editor and the instrument with lambdas that hand out fixed records or note the call, so a case
 * can count dumps, requests and messages. Copies of programs, combinations and kits fill an item
 * and set the count; a program paste then depends on the clipboard that goes with the current
 * bank. The sorting cases need no rig: they pass record lists straight in and look at what was
 * appended to the target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/records.h"

using namespace velmoray;

namespace {

// A record of `size` bytes named `name` (padded to 16), the rest `fill`.
Bytes Named(std::size_t size, const std::string& name, int fill = 0x11) {
    Bytes r(size, static_cast<std::uint8_t>(fill));
    std::string padded = name;
    padded.resize(16, ' ');
    r.put(1, Bytes::fromText(padded));
    return r;
}

// AppState with every clipboard link recorded.
struct ClipRig {
    AppState app;
    Bytes edited = Named(PcmProgramSize, "EDITED PCM");
    Bytes editedCombi = Named(CombiSize, "EDITED COMBI");
    int mossRequests = 0, pendingCleared = 0;
    std::vector<Bytes> programDumps, combiDumps;
    std::vector<std::string> messages;

    // The links capture this, so a rig has to stay where it was built: a copied rig's links would
    // still read from and count in the first one.
    ClipRig() {
        ClipboardLinks& l = app.Clips.Links;
        l.GetProgramData = [this] { return edited; };
        l.GetCombiData = [this] { return editedCombi; };
        l.RequestMossProgram = [this] { ++mossRequests; };
        l.ClearPendingAction = [this] { ++pendingCleared; };
        l.SendProgramDump = [this](const Bytes& p) {
            programDumps.push_back(p);
            return true;
        };
        l.SendCombiDump = [this](const Bytes& c) {
            combiDumps.push_back(c);
            return true;
        };
        // The text carries the length of the block it was given, which lets a case see how much of
        // the record was passed.
        l.DrumSoundText = [](const Bytes& block) { return " ROM:" + std::to_string(block.size()); };
        l.ShowMessage = [this](const std::string& t) { messages.push_back(t); };
    }
    Clipboards& clips() { return app.Clips; }
};

}  // namespace

// The record's length picks the clipboard, whatever its mode byte says (a PCM
// program whose byte 477 carries the MOSS mark still goes to the program clipboard).
TEST(Clipboards, CopyProgramPicksTheClipboardByLength) {
    ClipRig rig;
    Bytes pcmMarked = Named(PcmProgramSize, "PCM MARKED");
    pcmMarked.set(MossMarkPos, 3);
    ASSERT_TRUE(CopyProgram(rig.app, pcmMarked, 0));
    EXPECT_EQ(rig.clips().PrgClipboard.Items[0], pcmMarked);

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(CopyProgram(rig.app, Named(MossProgramSize, "MOSS " + std::to_string(i)), i));
    // The count follows the last item written, index + 1: items 0, 1 and 2 give 3.
    EXPECT_EQ(rig.clips().MossClipboard.Count, 3);
    EXPECT_TRUE(rig.clips().MossClipboard.HoldsData);
    EXPECT_EQ(ProgramName(rig.clips().MossClipboard.Items[2]), "MOSS 2          ");
    EXPECT_EQ(rig.clips().PrgClipboard.Count, 1) << "the program clipboard is left as it was";
    EXPECT_EQ(rig.clips().PrgClipboard.Items[0], pcmMarked);
    EXPECT_EQ(rig.pendingCleared, 4);

    EXPECT_FALSE(CopyProgram(rig.app, pcmMarked, 513)) << "item 513 is past the clipboard";
    EXPECT_FALSE(CopyProgram(rig.app, pcmMarked, -1));
    EXPECT_EQ(rig.clips().PrgClipboard.Count, 1);
}

// Any other record stands for the program being edited; on bank F the instrument
// is asked instead and nothing is stored yet.
TEST(Clipboards, CopyProgramOfTheEditedProgram) {
    // None of the lengths 0, 100 and 877 is a program's; 877 is one more than a MOSS record.
    for (const Bytes& other : {Bytes{}, Bytes(100, 1), Bytes(877, 1)}) {
        ClipRig rig;
        ASSERT_TRUE(CopyProgram(rig.app, other, 4));
        EXPECT_EQ(rig.clips().PrgClipboard.Items[4], rig.edited);
        EXPECT_EQ(rig.clips().PrgClipboard.Count, 5);

        rig.app.CurPrgBank = MossBankIndex;
        // False here means not copied yet: the request has gone out, and SetMossClipboard finishes
        // the copy when the reply comes.
        EXPECT_FALSE(CopyProgram(rig.app, other, 0));
        EXPECT_EQ(rig.mossRequests, 1);
        EXPECT_FALSE(rig.clips().MossClipboard.HoldsData);
        EXPECT_EQ(rig.pendingCleared, 1) << "the request keeps its pending action";

        // The reply arrives: the only item of the MOSS clipboard.
        rig.clips().MossClipboard.Count = 7;
        // The count was 7 before this, so the 1 below shows that a reply sets the count and does
        // not merely raise it.
        SetMossClipboard(rig.app, Named(MossProgramSize, "REPLY"));
        EXPECT_EQ(rig.clips().MossClipboard.Count, 1);
        EXPECT_EQ(ProgramName(rig.clips().MossClipboard.Items[0]), "REPLY           ");
        SetMossClipboard(rig.app, Named(PcmProgramSize, "NOT MOSS"));
        EXPECT_EQ(ProgramName(rig.clips().MossClipboard.Items[0]), "REPLY           ");
    }
    // The edited program is a MOSS program: its length sends it to the MOSS clipboard.
    ClipRig rig;
    rig.edited = Named(MossProgramSize, "EDITED MOSS");
    ASSERT_TRUE(CopyProgram(rig.app, {}, 0));
    EXPECT_EQ(rig.clips().MossClipboard.Items[0], rig.edited);
    EXPECT_FALSE(rig.clips().PrgClipboard.HoldsData);
}

TEST(Clipboards, CombinationsKitsEffectsAndDrumSounds) {
    ClipRig rig;
    const Bytes combi = Named(CombiSize, "COMBI");
    ASSERT_TRUE(CopyCombi(rig.app, combi, 1));
    EXPECT_EQ(rig.clips().CmbClipboard.Items[1], combi);
    ASSERT_TRUE(CopyCombi(rig.app, Bytes(1000, 1), 0)) << "another length: the edited combination";
    EXPECT_EQ(rig.clips().CmbClipboard.Items[0], rig.editedCombi);
    // Writing item 0 after item 1 takes the count from 2 back to 1, so a series has to be copied
    // in rising order for the count to cover it.
    EXPECT_EQ(rig.clips().CmbClipboard.Count, 1);

    EXPECT_FALSE(CopyDrumKit(rig.app, Bytes(4111, 1), 0));
    EXPECT_FALSE(CopyDrumKit(rig.app, Bytes(4113, 1), 0));
    EXPECT_FALSE(rig.clips().DrumKitClipboard.HoldsData) << "a kit of another length copies nothing";
    ASSERT_TRUE(CopyDrumKit(rig.app, Named(DrumKitSize, "KIT"), 2));
    EXPECT_EQ(rig.clips().DrumKitClipboard.Count, 3);

    Bytes mfx(20, 5);
    std::string caption = "Stereo Chorus";
    caption.resize(80, ' ');
    mfx.append(Bytes::fromText(caption));
    CopyMFX(rig.app, mfx);
    EXPECT_TRUE(rig.clips().MFXClipFilled);
    EXPECT_EQ(rig.clips().MFXClip, mfx);
    EXPECT_EQ(rig.clips().MFXClipCaption, caption);
    CopyMFX(rig.app, {});
    EXPECT_EQ(rig.clips().MFXClipCaption, "") << "outside the edit modes an empty item is copied";

    Bytes sound(112, 9);
    CopyDrumSound(rig.app, sound);
    EXPECT_TRUE(rig.clips().DrumSoundClipFilled);
    EXPECT_EQ(rig.clips().DrumSoundClipName, " ROM:32") << "named from the first 32 bytes";
}

TEST(Clipboards, PastesFollowTheClipboardOfTheCurrentKind) {
    ClipRig rig;
    const Bytes pcm = Named(PcmProgramSize, "PCM");
    const Bytes moss = Named(MossProgramSize, "MOSS");
    EXPECT_EQ(PasteProgram(rig.app, pcm), Bytes{}) << "an empty clipboard pastes nothing";
    EXPECT_TRUE(rig.programDumps.empty());

    CopyProgram(rig.app, pcm, 0);
    EXPECT_TRUE(PrgClipHasData(rig.app));
    rig.app.CurPrgBank = MossBankIndex;
    EXPECT_FALSE(PrgClipHasData(rig.app)) << "bank F reads the MOSS clipboard";
    EXPECT_EQ(PasteProgram(rig.app, pcm), Bytes{});
    CopyProgram(rig.app, moss, 0);
    EXPECT_TRUE(PrgClipHasData(rig.app));
    EXPECT_EQ(&CurrentProgramClipboard(rig.app), &rig.clips().MossClipboard);

    // A program that does not fit the current bank is refused with a message.
    EXPECT_EQ(PasteProgram(rig.app, pcm), Bytes{});
    // One message in all so far, so the two pastes from empty clipboards above were refused
    // silently.
    EXPECT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(PasteProgram(rig.app, moss), moss);
    rig.app.CurPrgBank = 2;
    EXPECT_EQ(PasteProgram(rig.app, pcm), pcm);
    EXPECT_EQ(PasteProgram(rig.app, moss), Bytes{});
    EXPECT_EQ(rig.messages.size(), 2u);
    // Only the two accepted pastes sent a dump, in the order they were made; the refused ones
    // return empty Bytes and send nothing.
    ASSERT_EQ(rig.programDumps.size(), 2u);
    EXPECT_EQ(rig.programDumps[0], moss);
    EXPECT_EQ(rig.programDumps[1], pcm);

    const Bytes combi = Named(CombiSize, "C");
    EXPECT_EQ(PasteCombi(rig.app, combi), Bytes{});
    CopyCombi(rig.app, combi, 0);
    EXPECT_EQ(PasteCombi(rig.app, combi), combi);
    EXPECT_EQ(PasteCombi(rig.app, Bytes(10, 1)), Bytes{});
    EXPECT_EQ(rig.combiDumps.size(), 1u);
}

TEST(Clipboards, PasteMenuTexts) {
    ClipRig rig;
    EXPECT_EQ(ProgramClipText(rig.app, true), "");
    CopyProgram(rig.app, Named(PcmProgramSize, "Piano 1"), 0);
    CopyProgram(rig.app, Named(PcmProgramSize, "Strings 4"), 1);
    // Names lose their padding, a single blank goes in front, and three dots join the first and
    // the last item.
    EXPECT_EQ(ProgramClipText(rig.app, true), " Piano 1...Strings 4");
    EXPECT_EQ(ProgramClipText(rig.app, false), " Piano 1");
    // Copying to item 0 again brings the count back to 1, so the earlier item 1 no longer shows.
    CopyProgram(rig.app, Named(PcmProgramSize, "Piano 1"), 0);
    EXPECT_EQ(ProgramClipText(rig.app, true), " Piano 1") << "count 1";

    CopyProgram(rig.app, Named(MossProgramSize, "  Lead   "), 0);
    EXPECT_EQ(MossClipText(rig.app, true), " Lead");
    CopyCombi(rig.app, Named(CombiSize, "Pad"), 0);
    EXPECT_EQ(CombiClipText(rig.app, false), " Pad");
    CopyDrumKit(rig.app, Named(DrumKitSize, "Kit A"), 0);
    CopyDrumKit(rig.app, Named(DrumKitSize, "Kit B"), 1);
    EXPECT_EQ(DrumKitClipText(rig.app, true), " Kit A...Kit B");
}

TEST(Sorting, ByNameWithoutRegardToCase) {
    const std::vector<Bytes> source = {Bytes::fromText("b"), Bytes::fromText("A"), Bytes::fromText("a")};
    std::vector<Bytes> target = {Bytes::fromText("kept")};
    // Starts out true to show that a good sort clears the flag.
    bool failed = true;
    SortByName(source, target, "S", failed);
    EXPECT_FALSE(failed);
    // The sort appends, so the record already in the target stays in front. A and a tie when case
    // is ignored, and their source order, 2 before 3, decides.
    EXPECT_EQ(target, (std::vector<Bytes>{Bytes::fromText("kept"), Bytes::fromText("A"), Bytes::fromText("a"),
                                          Bytes::fromText("b")}));

    // Positions compare as text: item 10 comes before item 2 of the same name.
    std::vector<Bytes> same(10, Bytes::fromText("x"));
    same[1] = Bytes::fromText("X second");
    // Index 9 is item 10, and its key X10 sorts between x1 and x3.
    same[9] = Bytes::fromText("X");
    std::vector<Bytes> sorted;
    SortByName(same, sorted, "S", failed);
    ASSERT_EQ(sorted.size(), 10u);
    EXPECT_EQ(sorted[0], Bytes::fromText("x"));  // "x" + 1
    EXPECT_EQ(sorted[1], Bytes::fromText("X"));  // "X" + 10
    EXPECT_EQ(sorted.back(), Bytes::fromText("X second"));
}

TEST(Sorting, ANameWithAZeroByteFailsTheSort) {
    Bytes broken = Bytes::fromText("Bad Name");
    broken.set(4, 0);
    const std::vector<Bytes> source = {broken, Bytes::fromText("Good 1"), Bytes::fromText("Good 2")};
    std::vector<Bytes> target;
    bool failed = false;
    // The record with the zero byte is left out, the other two are still sorted and appended, and
    // the flag stays up.
    SortByName(source, target, "S", failed);
    EXPECT_TRUE(failed) << "even though the later names are valid";
    EXPECT_EQ(target, (std::vector<Bytes>{Bytes::fromText("Good 1"), Bytes::fromText("Good 2")}));

    target.clear();
    // With X in place of S nothing is appended, and the flag is cleared although the broken name
    // is still in the source.
    SortByName(source, target, "X", failed);
    EXPECT_TRUE(target.empty());
    EXPECT_FALSE(failed);
}

TEST(Sorting, ByByteInTextOrder) {
    auto rec = [](int value, int tag) {
        Bytes r(200, 0);
        r.set(137, value);
        r.set(1, tag);
        return r;
    };
    const std::vector<Bytes> source = {rec(3, 1), rec(12, 2), rec(100, 3), rec(3, 4)};
    std::vector<Bytes> target;
    // As numbers the order would be 3, 3, 12, 100; as text 100 comes before 12 and 12 before 3.
    // The two records with 3 keep their source order.
    SortByByte(source, target, 137);
    ASSERT_EQ(target.size(), 4u);
    EXPECT_EQ(target[0].at(1), 3);  // 100
    EXPECT_EQ(target[1].at(1), 2);  // 12
    EXPECT_EQ(target[2].at(1), 1);  // 3, position 0
    EXPECT_EQ(target[3].at(1), 4);  // 3, position 3

    // A record too short for the position sorts as 0.
    target.clear();
    // Bytes{7} has no byte 137, and reading past the end gives 0, so it sorts ahead of the 5.
    SortByByte({rec(5, 1), Bytes{7}}, target, 137);
    EXPECT_EQ(target[0], (Bytes{7}));
}
