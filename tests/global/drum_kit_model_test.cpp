/*
 * Drives the drum kit model with messages as they come from the instrument and reads the result
 * from the working set and the recording fakes. An accepted dump passes through a fixed chain:
 * check, store in the working set, save, then either ask for the next kit or refresh the window
 * and end the receive. A dump that fails the check must leave no trace in that chain. The last
 * tests cover what the window shows and the paste of one sound.
 */
#include <gtest/gtest.h>

#include "global/drum_fakes.h"
#include "global/drum_kit_model.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

class DrumModelTest : public ::testing::Test {
protected:
    // User kits start as zeros so that written bytes stand out; GM kits hold random bytes, so a
    // stray write to one shows.
    DrumModelTest() : view(app) {
        app.GlobalChannel = 3;
        for (int k = 0; k <= app.WorkingSet.LastKit; ++k) app.WorkingSet.DrumKits[k] = Bytes(DrumKitSize, 0);
        for (int k = 64; k <= 72; ++k) app.WorkingSet.DrumKits[k] = RandomBytes(DrumKitSize, 100 + k);
    }
    DrumKitModel Model() {
        return DrumKitModel(app, drums, {&sender, &store, &names, &receive, &view, &messages});
    }

    AppState app;
    DrumState drums;
    RecordingSender sender;
    RecordingStore store;
    SmallNameTable names;
    FakeReceiveWindow receive;
    FakeDrumView view;
    RecordingMessages messages;
};

}  // namespace

// --- drum parameter changes -------------------------------------------------

TEST_F(DrumModelTest, ParameterChangeIsShownThenStoredInItsOwnKit) {
    app.CurDrumKit = 3;  // the change names kit 7: it goes there, whichever kit is current
    // The body is kit, key, a byte left 0 here, parameter, then the value in two 7-bit halves: 2 *
    // 128 + 44 = 300. Key 36 starts at 17 + 32 * 36 = 1169, and the kit stores the value as a
    // plain 16-bit number at 1171.
    EXPECT_TRUE(Model().OnDrumParChange(Bytes{7, 36, 0, 1, 2, 44}));
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].kit, 7);
    EXPECT_EQ(view.updates[0].key, 36);
    EXPECT_EQ(view.updates[0].parameter, 1);
    EXPECT_EQ(view.updates[0].msb, 2);
    EXPECT_EQ(view.updates[0].lsb, 44);
    EXPECT_EQ(app.WorkingSet.DrumKits[7].be16(DrumSoundPos(36) + 2), 300u);
    EXPECT_EQ(app.WorkingSet.DrumKits[3], Bytes(DrumKitSize, 0));
}

TEST_F(DrumModelTest, ParameterChangeThatCannotApplyChangesNothing) {
    app.WorkingSet.DrumKits[5] = Bytes();           // a kit with no data
    app.WorkingSet.DrumKits[6] = Bytes(4111, 0);    // a damaged one
    app.WorkingSet.DrumKits[73] = Bytes();
    const auto kits = app.WorkingSet.DrumKits;
    // In turn: a kit without data, one a byte short of 4112, a number past the last GM kit, key
    // 128, parameter 32, and bodies of five bytes and of none.
    for (const Bytes& body : {Bytes{5, 0, 0, 0, 0, 1}, Bytes{6, 0, 0, 0, 0, 1}, Bytes{73, 0, 0, 0, 0, 1},
                              Bytes{1, 128, 0, 0, 0, 1}, Bytes{1, 0, 0, 32, 0, 1}, Bytes{1, 0, 0, 0, 0},
                              Bytes{}}) {
        EXPECT_FALSE(Model().OnDrumParChange(body)) << body.hex();
    }
    EXPECT_EQ(app.WorkingSet.DrumKits, kits);
    EXPECT_TRUE(view.updates.empty());
}

// --- one-kit dumps ----------------------------------------------------------

TEST_F(DrumModelTest, SingleKitOutsideABulkReceiveIsStoredSavedAndShown) {
    const Bytes kit = RandomBytes(DrumKitSize, 1);
    app.CurDrumKit = 12;
    drums.CurDrumKey = 40;
    EXPECT_EQ(Model().ReceiveDrumKitStep(12, OneKitDump(app, 12, kit)), DrumDumpResult::Stored);

    EXPECT_EQ(app.WorkingSet.DrumKits[12], kit);
    EXPECT_EQ(store.savedKits, std::vector<int>{12});
    // A single kit answers a request, so the request window closes and the receive window is left
    // alone.
    EXPECT_EQ(receive.requestUnloads, 1);
    EXPECT_EQ(receive.receiveUnloads, 0);
    EXPECT_TRUE(sender.requests.empty());
    ASSERT_EQ(view.shownBlocks.size(), 1u);
    EXPECT_EQ(view.shownBlocks[0], kit.mid(DrumSoundPos(40), 32));
    // The flag is up while the window is filled, so that the controls don't take the new data for
    // edits by the user, and it is down again afterwards.
    EXPECT_TRUE(view.shownWhileUpdating[0]);
    EXPECT_FALSE(app.IsUpdating);
}

TEST_F(DrumModelTest, BulkReceiveRequestsEachNextKitAndReportsIt) {
    receive.bulk = true;
    DrumKitModel model = Model();
    for (int k = 0; k < 63; ++k) {
        ASSERT_EQ(model.ReceiveDrumKitStep(k, OneKitDump(app, k, RandomBytes(DrumKitSize, k))),
                  DrumDumpResult::Stored);
        ASSERT_EQ(sender.requests.size(), static_cast<std::size_t>(k + 1));
        EXPECT_EQ(sender.requests.back().code, RequestOneDrumKit);
        EXPECT_EQ(sender.requests.back().b, k + 1);
        // After kit 0 the request and the status both say 1, but with different meanings: the
        // request names the next kit, counted from 0, while status and progress count the kits
        // received.
        EXPECT_EQ(receive.statuses.back(), "Drum Kit - Int: " + std::to_string(k + 1) + " received...");
        EXPECT_EQ(receive.progress.back(), k + 1);
    }
    EXPECT_EQ(receive.statuses.front(), "Drum Kit - Int: 1 received...");
    EXPECT_TRUE(view.shownBlocks.empty()) << "the window is refreshed once, after the last kit";
    EXPECT_EQ(receive.requestUnloads, 0);
    for (int k = 0; k < 63; ++k) EXPECT_EQ(app.WorkingSet.DrumKits[k], RandomBytes(DrumKitSize, k));
}

TEST_F(DrumModelTest, LastKitEndsTheBulkReceiveOrGoesOnWithTheUserGEs) {
    struct Case { bool receiveAll; std::vector<int> jobs; int unloads; };
    for (const Case& c : {Case{true, {ReceiveJobUserGEs}, 0}, Case{false, {}, 1}}) {
        // Window and view are new for each case so that their counts start at zero; sender and
        // store are shared, hence the clear() and the look at only the newest saved kit.
        FakeReceiveWindow window;
        window.bulk = true;
        window.receiveAll = c.receiveAll;
        FakeDrumView shown(app);
        DrumKitModel model(app, drums, {&sender, &store, &names, &window, &shown, &messages});
        sender.requests.clear();
        const Bytes kit = RandomBytes(DrumKitSize, 63);

        EXPECT_EQ(model.ReceiveDrumKitStep(63, OneKitDump(app, 63, kit)), DrumDumpResult::Stored);
        EXPECT_EQ(app.WorkingSet.DrumKits[63], kit);
        EXPECT_EQ(store.savedKits.back(), 63);
        EXPECT_TRUE(sender.requests.empty()) << "no kit 64 is asked for";
        EXPECT_EQ(window.startedJobs, c.jobs);
        EXPECT_EQ(window.receiveUnloads, c.unloads);
        ASSERT_EQ(shown.shownWhileUpdating.size(), 1u);
        EXPECT_TRUE(shown.shownWhileUpdating[0]);
        EXPECT_FALSE(app.IsUpdating);
    }
}

TEST_F(DrumModelTest, OneKitDumpsThatDoNotFitAreRefused) {
    const Bytes kit = RandomBytes(DrumKitSize, 5);
    Bytes otherChannel = OneKitDump(app, 4, kit);
    otherChannel.set(3, 0x30);
    Bytes otherFunction = OneKitDump(app, 4, kit);
    otherFunction.set(5, 0x51);
    Bytes unterminated = OneKitDump(app, 4, kit);
    unterminated.resize(unterminated.size() - 1);
    struct Case { const char* what; int kit; Bytes message; };
    // The messages are well formed but for the fault named. The kit argument must lie in 0 to 63
    // and agree with the number in the message, and the data must unpack to exactly 4112 bytes.
    const Case cases[] = {
        {"first GM kit", 64, OneKitDump(app, 64, kit)},
        {"last GM kit", 72, OneKitDump(app, 72, kit)},
        {"past the kits", 100, OneKitDump(app, 100, kit)},
        {"negative kit", -1, OneKitDump(app, 0, kit)},
        {"kit number differs from the message", 4, OneKitDump(app, 5, kit)},
        {"short kit", 4, OneKitDump(app, 4, kit.mid(1, DrumKitSize - 1))},
        {"long kit", 4, OneKitDump(app, 4, kit + Bytes{1})},
        {"no data", 4, OneKitDump(app, 4, Bytes())},
        {"another global channel", 4, otherChannel},
        {"another function", 4, otherFunction},
        {"no closing F7", 4, unterminated},
    };
    // A refusal must have no effect in a bulk receive either: no next request, no status, no
    // window closed. The recorders are read once after both rounds, so they cover all 22 calls.
    for (bool bulk : {false, true}) {
        receive.bulk = bulk;
        for (const Case& c : cases) {
            const auto kits = app.WorkingSet.DrumKits;
            EXPECT_EQ(Model().ReceiveDrumKitStep(c.kit, c.message), DrumDumpResult::Refused) << c.what;
            EXPECT_EQ(app.WorkingSet.DrumKits, kits) << c.what;
        }
    }
    EXPECT_TRUE(store.savedKits.empty());
    EXPECT_TRUE(sender.requests.empty());
    EXPECT_TRUE(receive.statuses.empty());
    EXPECT_EQ(receive.requestUnloads + receive.receiveUnloads, 0);
    EXPECT_TRUE(view.shownBlocks.empty());
}

TEST_F(DrumModelTest, AFailedSaveKeepsTheKitAndIsToldOncePerReceive) {
    store.fails = true;
    EXPECT_EQ(Model().ReceiveDrumKitStep(2, OneKitDump(app, 2, RandomBytes(DrumKitSize, 2))),
              DrumDumpResult::StoredUnsaved);
    EXPECT_EQ(app.WorkingSet.DrumKits[2], RandomBytes(DrumKitSize, 2));
    EXPECT_EQ(messages.shown.size(), 1u);

    messages.shown.clear();
    receive.bulk = true;
    // Model() builds a new model for each kit, so the rule of one message per receive can't rest
    // on a member of the model. 64 kits make 63 requests, as the last one asks for nothing.
    for (int k = 0; k <= 63; ++k) Model().ReceiveDrumKitStep(k, OneKitDump(app, k, RandomBytes(DrumKitSize, k)));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(sender.requests.size(), 63u) << "the chain goes on";
}

// --- all-kits dumps ---------------------------------------------------------

TEST_F(DrumModelTest, AllKitsDumpStoresEveryUserKitAndRewritesTheWholeFile) {
    const Bytes kits = RandomBytes(DrumKitBankSize, 77);
    const Bytes gm = app.WorkingSet.DrumKits[64];
    const Bytes message = AllKitsDump(app, kits);
    // 64 kits of 4112 bytes are 263168. Packed 7 to 8, that is 37595 groups of 8 plus 4 bytes for
    // the last 3, or 300764; 8 bytes in front and the closing F7 make 300773.
    ASSERT_EQ(message.size(), 300773u);
    app.CurDrumKit = 9;

    EXPECT_EQ(Model().ReceiveAllDrumKits(message), DrumDumpResult::Stored);
    for (int k = 0; k <= 63; ++k) EXPECT_EQ(app.WorkingSet.DrumKits[k], kits.mid(1 + DrumKitSize * k, DrumKitSize));
    EXPECT_EQ(app.WorkingSet.DrumKits[64], gm);
    ASSERT_EQ(store.wholeFiles.size(), 1u);
    EXPECT_EQ(store.wholeFiles[0].size(), DrumKitBankSize);
    EXPECT_EQ(store.wholeFiles[0], kits);
    EXPECT_TRUE(store.savedKits.empty());
    ASSERT_EQ(view.shownWhileUpdating.size(), 1u);
    EXPECT_TRUE(view.shownWhileUpdating[0]);
    EXPECT_EQ(view.kitNames.back(), "009 " + kits.text(1 + DrumKitSize * 9, 16));
    EXPECT_EQ(receive.receiveUnloads, 1);
}

TEST_F(DrumModelTest, AllKitsDumpDuringABulkReceive) {
    struct Case { bool receiveAll; std::vector<int> jobs; };
    for (const Case& c : {Case{true, {ReceiveJobUserGEs}}, Case{false, {}}}) {
        FakeReceiveWindow window;
        window.bulk = true;
        window.receiveAll = c.receiveAll;
        DrumKitModel model(app, drums, {&sender, &store, &names, &window, &view, &messages});
        EXPECT_EQ(model.ReceiveAllDrumKits(AllKitsDump(app, RandomBytes(DrumKitBankSize, 1))),
                  DrumDumpResult::Stored);
        // The receive goes on with the user GEs only if everything was asked for. The window stays
        // open in both cases, unlike after kit 63 of a receive that goes kit by kit.
        EXPECT_EQ(window.startedJobs, c.jobs);
        EXPECT_EQ(window.receiveUnloads, 0);
    }
}

TEST_F(DrumModelTest, AllKitsDumpOfAnotherLengthIsRefused) {
    const Bytes kits = RandomBytes(DrumKitBankSize + DrumKitSize, 4);
    Bytes oneKitLayout = AllKitsDump(app, kits.mid(1, DrumKitBankSize));
    // The length is right here; only byte 6 says one kit (0x01) and not all kits (0x00).
    oneKitLayout.set(6, 0x01);
    // 63 kits, 65 kits, one byte more and one byte less than 64 kits, and no data at all. Even one
    // byte changes the message length: 300774 or 300772 instead of 300773.
    for (const Bytes& message : {AllKitsDump(app, kits.mid(1, DrumKitBankSize - DrumKitSize)),
                                 AllKitsDump(app, kits),
                                 AllKitsDump(app, kits.mid(1, DrumKitBankSize + 1)),
                                 AllKitsDump(app, kits.mid(1, DrumKitBankSize - 1)),
                                 AllKitsDump(app, Bytes()), oneKitLayout}) {
        const auto before = app.WorkingSet.DrumKits;
        EXPECT_EQ(Model().ReceiveAllDrumKits(message), DrumDumpResult::Refused) << message.size();
        EXPECT_EQ(app.WorkingSet.DrumKits, before);
    }
    EXPECT_TRUE(store.wholeFiles.empty());
    EXPECT_EQ(receive.receiveUnloads, 0);
}

// --- the Drum Kits window ---------------------------------------------------

TEST_F(DrumModelTest, ShowDrumKitFillsTheWindowForTheCurrentKitAndKey) {
    Bytes& kit = app.WorkingSet.DrumKits[20];
    kit.put(1, Bytes::fromText("Brush Kit       "));
    // Each half of a sound begins with the bank, and its sample number is the 16-bit value at
    // bytes 3 and 4. The low half lies 12 bytes further on, where 0x01 0x9D is 256 + 157 = 413.
    kit.put(DrumSoundPos(5), Bytes{1, 0, 0, 7});                 // key 5 high: RAM 7
    kit.put(DrumSoundPos(5) + 12, Bytes{0, 0, 0x01, 0x9D});      // key 5 low: ROM 413, unnamed
    app.CurDrumKit = 20;
    drums.CurDrumKey = 5;

    Model().ShowDrumKit();
    ASSERT_EQ(view.keyTexts.size(), 1u);
    ASSERT_EQ(view.keyTexts[0].size(), 128u);
    EXPECT_EQ(view.keyTexts[0][5].high, " RAM:007 My Clap");
    EXPECT_EQ(view.keyTexts[0][5].low, " ROM:413");
    EXPECT_EQ(view.keyTexts[0][0].high, " ROM:000 BD-Dry 1");
    EXPECT_EQ(view.kitNames, std::vector<std::string>{"020 Brush Kit       "});
    EXPECT_EQ(view.shownBlocks, std::vector<Bytes>{kit.mid(DrumSoundPos(5), 32)});
    EXPECT_EQ(view.keyHighlights, std::vector<int>{5});
}

TEST_F(DrumModelTest, ShowDrumKitTurnsAKitWithoutDataIntoTheEmptyKit) {
    // Empty, too short, and one byte too long: each is replaced by 4112 zeros in the working set
    // itself, not just on the screen, and in a GM slot too.
    for (Bytes damaged : {Bytes(), Bytes(4000, 0x33), Bytes(DrumKitSize + 1, 0x33)}) {
        app.WorkingSet.DrumKits[68] = damaged;
        app.CurDrumKit = 68;
        Model().ShowDrumKit();
        EXPECT_EQ(app.WorkingSet.DrumKits[68], Bytes(DrumKitSize, 0));
        // The kit is all zeros now, so this name can't come from its bytes as a user kit's does.
        EXPECT_EQ(view.kitNames.back(), "68 (GM) ANALOG");
        EXPECT_EQ(view.shownBlocks.back(), Bytes(32, 0));
    }
}

// --- paste of a drum sound --------------------------------------------------

TEST_F(DrumModelTest, PasteSendsTheSamplesThenLetsTheEditorSendTheRest) {
    const Bytes sound = RandomBytes(32, 8);
    app.CurDrumKit = 2;
    drums.CurDrumKey = 60;
    app.IsUpdating = false;
    Model().PasteDrumSound(sound);

    ASSERT_EQ(sender.changes.size(), 4u);
    // Parameter numbers are not byte positions: the low half lies 12 bytes but only 11 parameters
    // after the high one, so 11 is byte 13 and 12 is bytes 15 and 16.
    const int expected[4][2] = {{0, sound.at(1)}, {1, static_cast<int>(sound.be16(3))},
                                {11, sound.at(13)}, {12, static_cast<int>(sound.be16(15))}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sender.changes[i].kit, 2);
        EXPECT_EQ(sender.changes[i].key, 60);
        EXPECT_EQ(sender.changes[i].parameter, expected[i][0]);
        EXPECT_EQ(sender.changes[i].value, expected[i][1]);
    }
    EXPECT_EQ(app.WorkingSet.DrumKits[2].mid(DrumSoundPos(60), 32), sound);
    EXPECT_EQ(view.shownBlocks, std::vector<Bytes>{sound});
    // Here the flag is down, unlike in a receive: the controls then take the block as an edit and
    // send the parameters that the four changes above leave out.
    EXPECT_EQ(view.shownWhileUpdating, std::vector<bool>{false});
}

TEST_F(DrumModelTest, PasteIntoAGMKitOrOfABrokenSoundDoesNothing) {
    const auto kits = app.WorkingSet.DrumKits;
    app.CurDrumKit = 64;
    Model().PasteDrumSound(RandomBytes(32, 1));
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Current Drum Kit is not a User Drum Kit!\r\nSelect User Drum Kit first."});

    app.CurDrumKit = 1;
    // Sizes 0, 31 and 33 are dropped without a message, so the count stays at the one from the GM
    // kit.
    for (const Bytes& wrong : {Bytes(), RandomBytes(31, 2), RandomBytes(33, 3)}) Model().PasteDrumSound(wrong);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(sender.changes.empty());
    EXPECT_TRUE(view.shownBlocks.empty());
    EXPECT_EQ(app.WorkingSet.DrumKits, kits);
}
