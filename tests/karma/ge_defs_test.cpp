/*
 * Checks how GE definitions are read, stored, shown and written back, with a temporary data folder
 * and recording fakes in place of the windows. A definition is a record of 2809 bytes: ROM GEs
 * below 1190 are read from their file one at a time, while user GEs 1190 to 1509 are loaded
 * together into app.WorkingSet. ShowGEDef fills the GE window or, while a receive is running,
 * steps a chain that requests the next user GE and writes the user file after the last. Many tests
 * call LoadUserGEs first, so that every user slot holds a full record. Positions in Bytes count
 * from 1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "karma/ge_defs.h"
#include "karma/karma_setters.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards.
class GEFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("velmoray-ge-" + std::to_string(rd()));
        fs::create_directories(dir);
        // The receive chain is given no folder of its own, so it finds the place for the user file
        // through this field.
        app.DataDir = dir;
    }
    void TearDown() override {
        std::error_code ec;
        // A folder without owner permissions could not be emptied, so they are added back first.
        // The error_code overloads keep a failed cleanup from throwing out of the test.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const Bytes& data) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    Bytes read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Bytes(std::move(v));
    }
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to compare equal to a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    AppState app;
    KarmaState st;
};

// A GE record with a given name, the other bytes a pattern of the seed.
Bytes geRecord(const std::string& name, int seed) {
    Bytes rec(GEDefSize);
    // Position 40 with seed 9 gets (280 + 9) % 251 = 38. Seeds 251 apart give the same pattern, so
    // records of such seeds differ only by their names.
    for (std::size_t i = 1; i <= GEDefSize; ++i) rec.set(i, static_cast<int>((i * 7 + seed) % 251));
    std::string padded = name;
    padded.resize(32, ' ');
    rec.put(1, Bytes::fromText(padded));
    return rec;
}

// Sets entry k of a record: name, lower and upper bound, value.
void setEntry(Bytes& rec, int k, const std::string& name, Bytes bounds) {
    std::string padded = name;
    padded.resize(36, ' ');
    // Entries of 42 bytes follow each other from position 34: 36 for the name, then three
    // big-endian 16-bit numbers. Entry 15 starts at 34 + 42 * 15 = 664, and its numbers take
    // positions 700 to 705.
    const std::size_t at = 34 + 42 * static_cast<std::size_t>(k);
    rec.put(at, Bytes::fromText(padded));
    rec.put(at + 36, bounds);
}

// Records what the KARMA code sends to its views. The updating flag has to be sampled inside
// moduleSelected, because SelectKarmaModule has already restored it by the time a test could look.
// Without an app pointer the sample is false.
struct GeRecordingViews : KarmaViews {
    std::vector<GEDefShown> shown;
    std::vector<int> selected;
    bool updatingWhenSelected = false;
    AppState* app = nullptr;
    void showGEDef(const GEDefShown& s) override { shown.push_back(s); }
    void moduleSelected(int m) override {
        selected.push_back(m);
        updatingWhenSelected = app && app->IsUpdating;
    }
};

// Plays a receive window that is open from the start, so ShowGEDef steps the chain. Closing it
// makes receiving() false, as with a real end of the receive, and the counter shows whether it was
// closed more than once.
struct FakeReceive : UserGEReceiveWindow {
    bool on = true;
    std::vector<std::string> status;
    std::vector<int> progress;
    int closed = 0;
    bool receiving() const override { return on; }
    void showStatus(const std::string& t) override { status.push_back(t); }
    void setProgress(int v) override { progress.push_back(v); }
    void close() override {
        ++closed;
        on = false;
    }
};

}  // namespace

TEST_F(GEFolder, WithoutUserFileEveryUserGEIsBlank) {
    // The return value counts the whole records taken from the file, not the slots filled: here it
    // is 0 although all 320 slots become blank records.
    EXPECT_EQ(LoadUserGEs(app.WorkingSet, dir), 0);
    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) {
        ASSERT_EQ(app.WorkingSet.GEData[ge], Bytes(2809, ' ')) << ge;
        ASSERT_EQ(app.WorkingSet.GENames[ge], std::string(30, ' ')) << ge;
    }
    EXPECT_EQ(ReadGEDef(app.WorkingSet, dir, 1190), Bytes(2809, ' '));
    EXPECT_TRUE(app.WorkingSet.GENames[1189].empty());  // ROM names are not touched
    EXPECT_TRUE(app.WorkingSet.GENames[1510].empty());
}

TEST_F(GEFolder, UserFileGivesRecordsAndThirtyCharacterNames) {
    Bytes file;
    for (int i = 0; i < UserGECount; ++i) file += geRecord("User GE number " + std::to_string(i) + " with a long name", i);
    file += Bytes::fromText("bytes after the last record are not read");
    write(GEUserFileName, file);

    EXPECT_EQ(LoadUserGEs(app.WorkingSet, dir), 320);
    EXPECT_EQ(app.WorkingSet.GEData[1190], geRecord("User GE number 0 with a long name", 0));
    EXPECT_EQ(app.WorkingSet.GEData[1509], geRecord("User GE number 319 with a long name", 319));
    // Loading keeps 30 of the record's 32 name characters, whereas StoreGEDef and ShowGEDef keep
    // all 32. The same GE can therefore have names of two lengths, depending on how it came in.
    EXPECT_EQ(app.WorkingSet.GENames[1190], "User GE number 0 with a long n");
    EXPECT_EQ(app.WorkingSet.GENames[1509].size(), 30u);
    EXPECT_EQ(ReadGEDef(app.WorkingSet, dir, 1300), app.WorkingSet.GEData[1300]);
}

TEST_F(GEFolder, ShortUserFileGivesBlankRecordsNeverShortOnes) {
    // Two whole records and half of a third.
    Bytes file = geRecord("First", 1) + geRecord("Second", 2) + geRecord("Third", 3).mid(1, 1400);
    write(GEUserFileName, file);

    // The file has 2 * 2809 + 1400 = 7018 bytes. The half record is dropped as a whole, so slot
    // 1192 is blank and holds no part of "Third".
    EXPECT_EQ(LoadUserGEs(app.WorkingSet, dir), 2);
    EXPECT_EQ(app.WorkingSet.GEData[1191], geRecord("Second", 2));
    EXPECT_EQ(app.WorkingSet.GEData[1192], Bytes(2809, ' '));
    EXPECT_EQ(app.WorkingSet.GENames[1192], std::string(30, ' '));
    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) ASSERT_EQ(app.WorkingSet.GEData[ge].size(), 2809u) << ge;
}

// A user GE file the editor did not write whole: it is never waited on, what
// whole records it holds are taken, and it is told and set aside, so that the
// next save does not write over it. A whole file and an empty one say nothing.
TEST_F(GEFolder, AnOddUserFileIsToldAndSetAside) {
    const fs::path user = dir / GEUserFileName;
    const fs::path aside = dir / (std::string(GEUserFileName) + ".bad");
    // One kind of odd file: how to create it, how many whole records must be taken from it, and
    // how the message must begin.
    struct Case {
        const char* what;
        std::function<void()> make;
        int taken;
        const char* said;  // empty: nothing is told and nothing set aside
    };
    const Bytes two = geRecord("First", 1) + geRecord("Second", 2);
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(user); }, 0, "geuser.dat could not be read (it is not a file)."},
        {"a named pipe", [&] { ::mkfifo(user.c_str(), 0644); }, 0, "geuser.dat could not be read (it is not a file)."},
        {"a link to a named pipe",
         [&] {
             ::mkfifo((dir / "pipe").c_str(), 0644);
             fs::create_symlink("pipe", user);
         },
         0, "geuser.dat could not be read (it is not a file)."},
        {"stray bytes", [&] { write(GEUserFileName, Bytes(1000, 0xA7)); }, 0,
         "geuser.dat holds 1000 bytes; it should hold 898880."},
        {"cut short", [&] { write(GEUserFileName, two + geRecord("Third", 3).mid(1, 1400)); }, 2,
         "geuser.dat holds 7018 bytes; it should hold 898880."},
        {"empty", [&] { write(GEUserFileName, Bytes()); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file and the one set aside, which would otherwise satisfy the
        // checks below. The working set is not reset, so the empty file, coming after the cut one,
        // also proves that records loaded earlier are blanked.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        std::vector<std::string> told;
        EXPECT_EQ(LoadUserGEs(app.WorkingSet, dir, &told), c.taken);
        // The first slot after the records taken: 1192 for the cut file, 1190 for the others.
        EXPECT_EQ(app.WorkingSet.GEData[1190 + c.taken], Bytes(2809, ' '));
        if (c.taken > 0) {
            EXPECT_EQ(app.WorkingSet.GEData[1191], geRecord("Second", 2));
        }
        if (*c.said == 0) {
            EXPECT_TRUE(told.empty());
            // symlink_status looks at the entry itself and does not follow a link, so the link to
            // a pipe counts as present or gone by its own name.
            EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        // rfind with start position 0 can only match at the beginning, so this checks how the
        // message starts.
        EXPECT_EQ(told[0].rfind(c.said, 0), 0u) << told[0];
        EXPECT_NE(told[0].find("It was set aside as geuser.dat.bad."), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.taken > 0 ? "The 2 whole user GEs it held were taken; the others start blank."
                                           : "The user GEs start blank."),
                  std::string::npos)
            << told[0];
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(user)));
    }
}

TEST_F(GEFolder, RomGEsComeWholeFromTheirPlaceInTheFile) {
    // Ten records, the last one cut short.
    Bytes rom;
    for (int n = 0; n < 10; ++n) rom += geRecord("ROM " + std::to_string(n), 100 + n);
    // GE 9 takes positions 9 * 2809 + 1 = 25282 to 28090, and the file now ends at 28089. One
    // missing byte is enough for the read to give nothing.
    rom.resize(rom.size() - 1);
    write(GERomFileName, rom);

    EXPECT_EQ(ReadGEDef(app.WorkingSet, dir, 5), rom.mid(14046, 2809));  // positions 14046..16854
    EXPECT_EQ(ReadGEDef(app.WorkingSet, dir, 0), rom.mid(1, 2809));
    EXPECT_TRUE(ReadGEDef(app.WorkingSet, dir, 9).empty());    // not whole in the file
    EXPECT_TRUE(ReadGEDef(app.WorkingSet, dir, 10).empty());   // past its end
    EXPECT_TRUE(ReadGEDef(app.WorkingSet, dir, 1189).empty());
    for (int n : {-1, 1510, 5000, 65535}) EXPECT_TRUE(ReadGEDef(app.WorkingSet, dir, n).empty()) << n;

    fs::remove(dir / GERomFileName);
    // GE 5 was read successfully above, so an empty result here shows that ReadGEDef does not keep
    // ROM records in the working set. ShowModuleGEDef does keep them.
    EXPECT_TRUE(ReadGEDef(app.WorkingSet, dir, 5).empty());
}

TEST_F(GEFolder, StoringADefinitionChecksNumberAndLength) {
    const Bytes rec = geRecord("Stored", 4);
    EXPECT_TRUE(StoreGEDef(app.WorkingSet, 1300, rec));
    EXPECT_EQ(app.WorkingSet.GEData[1300], rec);
    EXPECT_EQ(app.WorkingSet.GENames[1300], rec.text(1, 32));

    // A full copy of the banks, so that a refused store which wrote to some other slot would be
    // noticed too.
    const BankSet before = app.WorkingSet;
    EXPECT_FALSE(StoreGEDef(app.WorkingSet, 5000, rec));
    EXPECT_FALSE(StoreGEDef(app.WorkingSet, 1510, rec));
    EXPECT_FALSE(StoreGEDef(app.WorkingSet, -1, rec));
    // The length must match exactly: one byte less and, on the next line, one byte more are both
    // refused, with nothing cut or padded.
    EXPECT_FALSE(StoreGEDef(app.WorkingSet, 1301, rec.mid(1, 2808)));
    EXPECT_FALSE(StoreGEDef(app.WorkingSet, 1301, rec + Bytes{0}));
    EXPECT_EQ(app.WorkingSet.GEData, before.GEData);
    EXPECT_EQ(app.WorkingSet.GENames, before.GENames);
}

TEST_F(GEFolder, ShowingAGEFillsTheWindowAndTakesItsName) {
    GeRecordingViews views;
    st.Views = &views;
    Bytes rec = geRecord("Funky Strum", 9);
    // Each pair of bytes is a signed number: FF9Ch is 65436 - 65536 = -100, 0064h is 100 and FFF6h
    // is -10.
    setEntry(rec, 0, "Swing", Bytes{0xFF, 0x9C, 0x00, 0x64, 0xFF, 0xF6});  // -100..100, value -10
    setEntry(rec, 15, "Range", Bytes{0x01, 0x00, 0x01, 0xF4, 0x01, 0x2C});  // 256..500, value 300
    app.WorkingSet.GEData[1300] = rec;
    // Differs from the name inside the record, to show that showing a GE replaces the listed name
    // with the record's 32 characters.
    app.WorkingSet.GENames[1300] = "old name";

    app.CurrentMode = ModeProgramEdit;
    ShowGEDef(app, st, 0, 1300, app.WorkingSet);
    ASSERT_EQ(views.shown.size(), 1u);
    const GEDefShown& s = views.shown[0];
    const std::string name = "Funky Strum" + std::string(21, ' ');
    EXPECT_EQ(s.GE, 1300);
    EXPECT_EQ(s.Caption, " Parameters GE Module A - " + name);
    EXPECT_EQ(app.WorkingSet.GENames[1300], name);
    EXPECT_EQ(s.Params[0].Name, "Swing" + std::string(31, ' '));
    EXPECT_EQ(s.Params[0].Lower, -100);
    EXPECT_EQ(s.Params[0].Upper, 100);
    EXPECT_EQ(s.Params[0].Value, -10);
    EXPECT_EQ(s.Params[15].Lower, 256);
    EXPECT_EQ(s.Params[15].Upper, 500);
    EXPECT_EQ(s.Params[15].Value, 300);

    app.CurrentMode = ModeCombiEdit;
    // In combi mode the letter follows the selected module, so 2 gives C; program mode gave A.
    st.CurCmbModule = 2;
    ShowGEDef(app, st, 0, 1300, app.WorkingSet);
    EXPECT_EQ(views.shown.back().Caption, " Parameters GE Module C - " + name);

    app.CurrentMode = ModeGlobal;  // the window is filled, its caption stays
    ShowGEDef(app, st, 0, 1300, app.WorkingSet);
    EXPECT_FALSE(views.shown.back().Caption.has_value());
    EXPECT_EQ(views.shown.size(), 3u);
}

TEST_F(GEFolder, ShowingChangesNothingWithoutAUsableGE) {
    GeRecordingViews views;
    st.Views = &views;
    app.CurrentMode = ModeProgramEdit;
    app.WorkingSet.GEData[1300] = geRecord("Kept", 1);
    app.WorkingSet.GENames[1300] = "kept name";
    app.WorkingSet.GENames[5] = "Rom Five/A5";  // a ROM GE whose record was never read
    const BankSet before = app.WorkingSet;

    ShowGEDef(app, st, 1, 1300, app.WorkingSet);  // a dump not meant for the window
    // The record is still empty, so nothing is shown, and the name the list already has must not
    // be replaced by a blank one.
    ShowGEDef(app, st, 0, 5, app.WorkingSet);
    for (int n : {-1, 1510, 5000, 65535}) ShowGEDef(app, st, 0, n, app.WorkingSet);

    EXPECT_TRUE(views.shown.empty());
    EXPECT_EQ(app.WorkingSet.GENames, before.GENames);
    EXPECT_EQ(app.WorkingSet.GEData, before.GEData);
}

TEST_F(GEFolder, ReceivingAllUserGEsRewritesTheUserFile) {
    FakeReceive receive;
    GeRecordingViews views;
    std::vector<int> requests;
    st.Receive = &receive;
    st.Views = &views;
    // Only records the request. The loop below plays the answering side by storing each GE and
    // showing it, which is what moves the chain on.
    st.RequestUserGE = [&](int ge) { requests.push_back(ge); };
    LoadUserGEs(app.WorkingSet, dir);

    Bytes expectedFile;
    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) {
        const Bytes rec = geRecord("  Received " + std::to_string(ge) + " ", ge);
        ASSERT_TRUE(StoreGEDef(app.WorkingSet, ge, rec));
        ShowGEDef(app, st, 0, ge, app.WorkingSet);
        expectedFile += rec;
        if (ge == FirstUserGE) {
            // The record's name is padded to 32 characters, and the blanks after it do not appear
            // in the status text.
            EXPECT_EQ(receive.status.back(), "User GE: 1190  Received 1190 received...");
            EXPECT_EQ(receive.progress.back(), 2);
            EXPECT_EQ(requests.back(), 1191);
            // Nothing is written until GE 1509 has arrived, so a receive that stops halfway leaves
            // an existing user file as it was.
            EXPECT_FALSE(fs::exists(dir / GEUserFileName));
        }
    }
    // Each GE but the last asks for its successor, which gives requests for 1191 to 1509. GE 1190
    // is not among them, as the chain starts from its arrival.
    EXPECT_EQ(requests.size(), 319u);
    EXPECT_EQ(requests.back(), 1509);
    EXPECT_EQ(receive.progress.back(), 320);
    EXPECT_EQ(receive.closed, 1);
    EXPECT_TRUE(views.shown.empty());  // the window is not filled while the chain runs

    // 320 records of 2809 bytes, with no header or trailer.
    EXPECT_EQ(fs::file_size(dir / GEUserFileName), 898880u);
    EXPECT_EQ(read(GEUserFileName), expectedFile);
    EXPECT_EQ(files(), std::vector<std::string>{GEUserFileName});  // no temporary file left

    // Loading the file again gives the same GEs.
    BankSet again;
    EXPECT_EQ(LoadUserGEs(again, dir), 320);
    // Only the records are compared. The names would differ, having 30 characters after loading
    // and 32 after storing.
    EXPECT_EQ(std::vector<Bytes>(again.GEData.begin() + 1190, again.GEData.begin() + 1510),
              std::vector<Bytes>(app.WorkingSet.GEData.begin() + 1190, app.WorkingSet.GEData.begin() + 1510));
}

TEST_F(GEFolder, TheChainIgnoresNumbersOutsideTheUserGEs) {
    FakeReceive receive;
    std::vector<int> requests;
    st.Receive = &receive;
    st.RequestUserGE = [&](int ge) { requests.push_back(ge); };
    LoadUserGEs(app.WorkingSet, dir);
    // Gives GE 5 a usable record, so it is the number and not a missing definition that keeps the
    // chain still.
    app.WorkingSet.GEData[5] = geRecord("ROM", 5);

    for (int n : {0, 5, 1189, 1510, 5000, -1}) {
        ShowGEDef(app, st, 0, n, app.WorkingSet);
        // Called directly as well, because ShowGEDef could stop such a number before it ever
        // reached the chain.
        NextUserGE(app, st, n);
    }
    EXPECT_TRUE(receive.status.empty());
    EXPECT_TRUE(receive.progress.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(receive.closed, 0);
    EXPECT_FALSE(fs::exists(dir / GEUserFileName));
}

TEST_F(GEFolder, UserFileKeepsEveryGEInItsPlace) {
    LoadUserGEs(app.WorkingSet, dir);
    app.WorkingSet.GEData[1191] = Bytes::fromText("short");    // padded with blanks
    app.WorkingSet.GEData[1192] = Bytes(3000, 'x');            // cut to one record
    app.WorkingSet.GEData[1193].clear();
    // Each record must take exactly 2809 bytes whatever its slot holds, or the GEs after it would
    // shift in the file. GE 1191 starts at position 2810, 1192 at 5619 and 1193 at 8428.
    const Bytes file = UserGEFileBytes(app.WorkingSet);
    ASSERT_EQ(file.size(), 898880u);
    EXPECT_EQ(file.mid(2810, 2809), Bytes::fromText("short") + Bytes(2804, ' '));
    EXPECT_EQ(file.mid(2 * 2809 + 1, 2809), Bytes(2809, 'x'));
    EXPECT_EQ(file.mid(3 * 2809 + 1, 2809), Bytes(2809, ' '));
}

TEST_F(GEFolder, AFailedWriteIsToldAndLeavesNoTemporaryFile) {
    FakeReceive receive;
    std::vector<std::string> messages;
    st.Receive = &receive;
    st.ShowMessage = [&](const std::string& m) { messages.push_back(m); };
    // Has to come before the folder is created, since loading would set a folder of that name
    // aside and the write would then succeed.
    LoadUserGEs(app.WorkingSet, dir);
    // A non-empty folder named like the file cannot be replaced by a file.
    fs::create_directories(dir / GEUserFileName / "keep");

    // Passing the last number goes straight to writing the file, without running the other 319
    // steps.
    NextUserGE(app, st, LastUserGE);
    // The receive window closes even though the write failed; the message is what tells the user.
    EXPECT_EQ(receive.closed, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("geuser.dat"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / GEUserFileName / "keep"));
    EXPECT_EQ(files(), std::vector<std::string>{GEUserFileName});
    EXPECT_EQ(app.WorkingSet.GEData[1509], Bytes(2809, ' '));  // the GEs stay in memory
}

TEST_F(GEFolder, SelectingAModuleRefillsTheWindowsWhileUpdating) {
    GeRecordingViews views;
    views.app = &app;
    st.Views = &views;
    SelectKarmaModule(app, st, 2);
    EXPECT_EQ(st.CurCmbModule, 2);
    EXPECT_EQ(views.selected, std::vector<int>{2});
    EXPECT_TRUE(views.updatingWhenSelected);
    EXPECT_FALSE(app.IsUpdating);

    // Set by hand to imitate a load in progress. Clearing the flag at the end instead of restoring
    // it would let the rest of that load run as if the user were editing.
    app.IsUpdating = true;  // a refill in the middle of a load gives the flag back as it found it
    SelectKarmaModule(app, st, 0);
    EXPECT_TRUE(app.IsUpdating);

    // Modules run from 0 to 3. A number outside that range leaves the selection at 0 and sends
    // nothing to the views, so their count stays at 2.
    SelectKarmaModule(app, st, 4);
    SelectKarmaModule(app, st, -1);
    EXPECT_EQ(st.CurCmbModule, 0);
    EXPECT_EQ(views.selected.size(), 2u);
}

TEST_F(GEFolder, TheGEWindowReadsTheShownModulesGE) {
    GeRecordingViews views;
    st.Views = &views;
    Bytes rom;
    for (int n = 0; n < 8; ++n) rom += geRecord("ROM " + std::to_string(n), n);
    write(GERomFileName, rom);
    LoadUserGEs(app.WorkingSet, dir);
    app.WorkingSet.GENames[5] = "Rom Five/A5";

    app.CurrentMode = ModeProgramEdit;
    st.PrgModuleGE = 5;
    ASSERT_TRUE(ShowModuleGEDef(app, st));
    // The record starts at 5 * 2809 + 1 = 14046 in the ROM file, and it is stored in the working
    // set as well as shown.
    EXPECT_EQ(app.WorkingSet.GEData[5], rom.mid(5 * 2809 + 1, 2809));  // kept from now on
    EXPECT_EQ(app.WorkingSet.GENames[5], "ROM 5" + std::string(27, ' '));
    EXPECT_EQ(views.shown.back().GE, 5);

    app.CurrentMode = ModeCombiEdit;
    st.CurCmbModule = 2;
    // Only module 2 has another GE, so 1300 can come only from the entry that CurCmbModule
    // selects, not from the program's GE, which is still 5.
    st.CmbModuleGE = {5, 5, 1300, 5};
    ASSERT_TRUE(ShowModuleGEDef(app, st));
    EXPECT_EQ(views.shown.back().GE, 1300);
    // No user file exists, so GE 1300 is a blank record. It still counts as a definition and is
    // shown, with 32 blanks as its name.
    EXPECT_EQ(views.shown.back().Caption, " Parameters GE Module C - " + std::string(32, ' '));
}

TEST_F(GEFolder, TheGEWindowKeepsWhatItShowsWithoutADefinition) {
    GeRecordingViews views;
    st.Views = &views;
    app.WorkingSet.GENames[5] = "Rom Five/A5";
    const BankSet before = app.WorkingSet;

    app.CurrentMode = ModeProgramEdit;
    Bytes block(104);
    block.setBe16(1, 65535);
    // The GE number is read from the first two bytes of the module's block. 65535 lies outside the
    // GE range, so the module ends up with no GE instead of an index past the tables.
    KarmaModuleLoaded(st, KarmaOwner::Program, 0, block);  // a module GE field of 65535
    EXPECT_EQ(ShownModuleGE(app, st), NoGE);
    EXPECT_FALSE(ShowModuleGEDef(app, st));

    st.PrgModuleGE = 5;  // a ROM GE, but there is no gerom.dat
    EXPECT_FALSE(ShowModuleGEDef(app, st));

    // Global mode shows no module, so there is no GE to look up even though PrgModuleGE still
    // holds 5.
    app.CurrentMode = ModeGlobal;
    EXPECT_EQ(ShownModuleGE(app, st), NoGE);
    EXPECT_FALSE(ShowModuleGEDef(app, st));

    EXPECT_TRUE(views.shown.empty());
    EXPECT_EQ(app.WorkingSet.GENames, before.GENames);
    EXPECT_EQ(app.WorkingSet.GEData, before.GEData);
}

// Refilling the GE window while the user GEs are being received must not step
// the chain: GE 1509 on the module would otherwise end the receive early and
// write a half-received geuser.dat.
TEST_F(GEFolder, RefillingTheGEWindowDoesNotStepTheReceiveChain) {
    FakeReceive receive;
    GeRecordingViews views;
    std::vector<int> requests;
    st.Receive = &receive;
    st.Views = &views;
    st.RequestUserGE = [&](int ge) { requests.push_back(ge); };
    LoadUserGEs(app.WorkingSet, dir);

    app.CurrentMode = ModeProgramEdit;
    st.PrgModuleGE = 1509;
    // The receive is running, yet the window is filled. ShowGEDef would have stepped the chain
    // here, so a refill has to go through ShowModuleGEDef.
    EXPECT_TRUE(ShowModuleGEDef(app, st));
    st.PrgModuleGE = 1300;
    // An ordinary user GE would not end the receive, but stepping the chain with it would send a
    // request for 1301 out of turn.
    EXPECT_TRUE(ShowModuleGEDef(app, st));
    EXPECT_EQ(views.shown.size(), 2u);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(receive.closed, 0);
    EXPECT_TRUE(receive.status.empty());
    EXPECT_FALSE(fs::exists(dir / GEUserFileName));
}
