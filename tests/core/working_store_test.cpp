#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include "core/bank_fixtures.h"
#include "core/records.h"
#include "core/store_keeper.h"
#include "core/working_store.h"

using namespace velmoray;
using velmoray::testing::BankDump;
using velmoray::testing::MakeBank;
namespace fs = std::filesystem;

namespace {

// When the process `pid` started, as the system tells it (clock ticks after
// the computer started, the 22nd field of its line in /proc).
unsigned long long ProcessStart(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int n = 3; n < 22; ++n) fields >> field;
    unsigned long long start = 0;
    fields >> start;
    return start;
}

class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velmoray-store-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        state.DataDir = dir;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    void Put(const std::string& name, const Bytes& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Bytes(std::move(v));
    }
    // File name -> size of everything in the folder.
    std::map<std::string, std::uintmax_t> Listing() const {
        std::map<std::string, std::uintmax_t> out;
        for (const auto& e : fs::directory_iterator(dir))
            out[e.path().filename().string()] = e.is_regular_file() ? e.file_size() : 0;
        return out;
    }

    fs::path dir;
    AppState state;
};

bool AllSlots(const std::vector<Bytes>& slots, const Bytes& rec, int last = 128) {
    for (int i = 0; i <= last; ++i)
        if (slots[i] != rec) return false;
    return true;
}

// Limits the size of any file this process writes, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST_F(StoreFolder, EmptyFolderGivesInitialData) {
    const StoreReport report = LoadWorkingStore(state);
    EXPECT_TRUE(report.ok()) << report.text();
    const BankSet& set = state.WorkingSet;

    EXPECT_EQ(set.GlobalData, InitialGlobal());
    EXPECT_EQ(state.PrgCategoryNames[15], "Drums           ");
    EXPECT_EQ(state.CmbCategoryNames[2], "Bell/Mallet/Perc");
    for (int k = 0; k <= 63; ++k) EXPECT_EQ(set.DrumKits[k], InitialDrumKit()) << k;
    for (int k = 64; k <= 72; ++k) EXPECT_TRUE(set.DrumKits[k].empty()) << "no GM kit data without romdrk.dat";

    for (int b : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(AllSlots(set.PrgData[b], InitialPcmPrg())) << b;
    EXPECT_TRUE(AllSlots(set.PrgData[5], InitialMossPrg()));
    EXPECT_EQ(set.PrgData[5][0].size(), 876u);
    for (int b = 0; b < 6; ++b) EXPECT_TRUE(AllSlots(set.CmbData[b], InitialCmb())) << b;
    EXPECT_TRUE(Listing().empty()) << "loading writes nothing";
}

TEST_F(StoreFolder, ExitWritesExactlyTheBankFilesProgramsFirst) {
    LoadWorkingStore(state);
    std::vector<std::string> order;
    const StoreReport report = SaveBanksAtExit(state, [&](const fs::path& p, const Bytes& b) {
        order.push_back(p.filename().string());
        return WriteWholeFile(p, b);
    });
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_EQ(order, (std::vector<std::string>{"tkbprg0.dat", "tkbprg1.dat", "tkbprg2.dat", "tkbprg3.dat",
                                               "tkbprg4.dat", "tkbprg5.dat", "tkbcmb0.dat", "tkbcmb1.dat",
                                               "tkbcmb2.dat", "tkbcmb3.dat", "tkbcmb4.dat", "tkbcmb5.dat"}));
    const std::map<std::string, std::uintmax_t> want = {
        {"tkbprg0.dat", 103936}, {"tkbprg1.dat", 103936}, {"tkbprg2.dat", 103936}, {"tkbprg3.dat", 103936},
        {"tkbprg4.dat", 103936}, {"tkbprg5.dat", 112128}, {"tkbcmb0.dat", 131072}, {"tkbcmb1.dat", 131072},
        {"tkbcmb2.dat", 131072}, {"tkbcmb3.dat", 131072}, {"tkbcmb4.dat", 131072}, {"tkbcmb5.dat", 131072}};
    EXPECT_EQ(Listing(), want) << "no global, kit, GM or ROM kit file, and no temporary file left";

    // What was saved comes back.
    AppState again;
    again.DataDir = dir;
    EXPECT_TRUE(LoadWorkingStore(again).ok());
    for (int i = 0; i < 128; ++i) EXPECT_EQ(again.WorkingSet.PrgData[5][i], InitialMossPrg()) << i;
    EXPECT_EQ(again.WorkingSet.CmbData[3][127], InitialCmb());
}

// Each store file at the lengths it accepts and at lengths it refuses. A refused
// file gives initial data; one this program writes back is set aside first.
TEST_F(StoreFolder, AcceptedAndRefusedSizesPerFile) {
    Bytes global = InitialGlobal();
    global.put(329, Bytes::fromText("My Keys         "));
    const Bytes kits = MakeBank(4112, 64), romKits = MakeBank(4112, 9);
    const Bytes pcm = MakeBank(812), moss = MakeBank(876), combis = MakeBank(1024);
    Bytes kitDump{0xF0, 0x42, 0x30, 0x5D, 0x52, 0x00, 0x00, 0x00};
    kitDump.append(EnCodeKorgLargeData(kits)).append(0xF7);

    enum Part { Global, Kits, RomKits, Prg, Cmb };
    struct Case {
        const char* file;
        Bytes content;
        Part part;
        int bank;
        Bytes expectFirst;  // slot 0 / kit 0 (64) / the global block after loading; empty = the fallback
        bool setAside;
    };
    const Case cases[] = {
        {"tkbglb.dat", global, Global, 0, global, false},
        {"tkbglb.dat", Bytes(849, 1), Global, 0, {}, true},
        {"tkbglb.dat", Bytes(851, 1), Global, 0, {}, true},
        {"tkbdrk.dat", kits, Kits, 0, kits.mid(1, 4112), false},
        {"tkbdrk.dat", kitDump, Kits, 0, kits.mid(1, 4112), false},
        {"tkbdrk.dat", Bytes(263167, 1), Kits, 0, {}, true},
        {"romdrk.dat", romKits, RomKits, 0, romKits.mid(1, 4112), false},
        {"romdrk.dat", Bytes(37007, 1), RomKits, 0, {}, false},
        {"tkbprg2.dat", pcm, Prg, 2, pcm.mid(1, 812), false},
        {"tkbprg2.dat", BankDump(pcm, 0x72), Prg, 2, pcm.mid(1, 812), false},
        {"tkbprg2.dat", Bytes(103937, 1), Prg, 2, {}, true},
        {"tkbprg2.dat", Bytes{}, Prg, 2, {}, true},
        {"tkbprg2.dat", moss, Prg, 2, {}, true},
        {"tkbprg5.dat", moss, Prg, 5, moss.mid(1, 876), false},
        {"tkbprg5.dat", BankDump(moss, 0x72), Prg, 5, moss.mid(1, 876), false},
        {"tkbprg5.dat", pcm, Prg, 5, {}, true},
        {"tkbprg5.dat", BankDump(pcm, 0x72), Prg, 5, {}, true},
        {"krmgm.dat", pcm, Prg, 6, pcm.mid(1, 812), false},
        {"krmgm.dat", Bytes(103937, 1), Prg, 6, {}, false},
        {"tkbcmb3.dat", combis, Cmb, 3, combis.mid(1, 1024), false},
        {"tkbcmb3.dat", BankDump(combis, 0x73), Cmb, 3, combis.mid(1, 1024), false},
        {"tkbcmb3.dat", Bytes(131071, 1), Cmb, 3, {}, true},
        {"tkbcmb3.dat", BankDump(combis, 0x72), Cmb, 3, {}, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + " of " + std::to_string(c.content.size()) + " bytes";
        fs::remove_all(dir);
        fs::create_directory(dir);
        Put(c.file, c.content);
        AppState s;
        s.DataDir = dir;
        const StoreReport report = LoadWorkingStore(s);
        const BankSet& set = s.WorkingSet;
        const bool refused = c.expectFirst.empty();

        Bytes first;
        switch (c.part) {
            case Global: first = set.GlobalData; break;
            case Kits: first = set.DrumKits[0]; break;
            case RomKits: first = set.DrumKits[64]; break;
            case Prg: first = set.PrgData[c.bank][0]; break;
            case Cmb: first = set.CmbData[c.bank][0]; break;
        }
        if (refused) {
            const Bytes fallback = c.part == Global ? InitialGlobal()
                                   : c.part == Kits ? InitialDrumKit()
                                   : c.part == RomKits ? Bytes{}
                                   : c.part == Cmb ? InitialCmb()
                                   : c.bank == 5 ? InitialMossPrg()
                                                 : InitialPcmPrg();
            EXPECT_EQ(first, fallback) << what;
            ASSERT_EQ(report.problems.size(), 1u) << what << ": the user is told once";
            EXPECT_NE(report.problems[0].find(c.file), std::string::npos) << report.problems[0];
        } else {
            EXPECT_EQ(first, c.expectFirst) << what;
            EXPECT_TRUE(report.ok()) << what << ": " << report.text();
        }
        if (c.part == Prg && !refused) {
            const Bytes& bank = c.bank == 5 ? moss : pcm;
            const std::size_t size = c.bank == 5 ? 876 : 812;
            for (int i = 0; i < 128; ++i)
                EXPECT_EQ(set.PrgData[c.bank][i], bank.mid(size * i + 1, size)) << what << " slot " << i;
        }
        if (c.part == Global) {
            EXPECT_EQ(s.PrgCategoryNames[0], first.text(329, 16)) << what;
        }

        const std::string bad = std::string(c.file) + ".bad";
        EXPECT_EQ(fs::exists(dir / bad), c.setAside) << what;
        EXPECT_EQ(fs::exists(dir / c.file), !c.setAside) << what;
        if (c.setAside) {
            EXPECT_EQ(Get(bad), c.content) << what << ": set aside unchanged";
        }
    }
}

// Nothing set aside is ever deleted or moved again: each start that sets a
// file aside takes the first name not taken and says which.
TEST_F(StoreFolder, SettingAsideKeepsEveryGeneration) {
    const char* const names[] = {"tkbprg0.dat.bad", "tkbprg0.dat.bad.1", "tkbprg0.dat.bad.2"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        fs::create_directories(dir / "tkbprg0.dat" / "sub");
        std::ofstream(dir / "tkbprg0.dat" / "sub" / ("notes-" + std::to_string(n) + ".txt")) << "notes " << n;
        const StoreReport report = LoadWorkingStore(state);
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_NE(report.problems[0].find(std::string("It was set aside as ") + names[n - 1] + "."), std::string::npos)
            << report.problems[0];
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Get(std::string(names[n - 1]) + "/sub/notes-" + std::to_string(n) + ".txt"),
                  Bytes::fromText("notes " + std::to_string(n)));

    Put("tkbcmb0.dat.bad", Bytes::fromText("older"));
    Put("tkbcmb0.dat.bad.1", Bytes::fromText("oldest kept so far"));
    Put("tkbcmb0.dat", Bytes::fromText("newest"));
    const StoreReport report = LoadWorkingStore(state);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("It was set aside as tkbcmb0.dat.bad.2."), std::string::npos)
        << report.problems[0];
    EXPECT_EQ(Get("tkbcmb0.dat.bad"), Bytes::fromText("older"));
    EXPECT_EQ(Get("tkbcmb0.dat.bad.1"), Bytes::fromText("oldest kept so far"));
    EXPECT_EQ(Get("tkbcmb0.dat.bad.2"), Bytes::fromText("newest"));

    // At exit the bank is written anew; the refused bytes stay where they were put.
    EXPECT_TRUE(SaveBanksAtExit(state).ok());
    EXPECT_EQ(Get("tkbcmb0.dat").size(), 131072u);
    EXPECT_EQ(Get("tkbcmb0.dat.bad.2"), Bytes::fromText("newest"));
}

TEST_F(StoreFolder, AFolderInPlaceOfAFileIsSetAside) {
    fs::create_directory(dir / "tkbprg1.dat");
    const StoreReport report = LoadWorkingStore(state);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir / "tkbprg1.dat.bad"));
    EXPECT_TRUE(AllSlots(state.WorkingSet.PrgData[1], InitialPcmPrg()));
    EXPECT_TRUE(SaveBanksAtExit(state).ok());
}

// A write that fails leaves the file that was there as it was, leaves no
// temporary file behind and says what happened.
TEST_F(StoreFolder, AFailedWriteKeepsTheOldFile) {
    const Bytes old = Bytes::fromText("the bank as it was");
    Put("tkbprg0.dat", old);
    const Bytes bank(103936, 0x42);
    {
        FileSizeLimit limit(4096);  // the disk fills up half-way through the bank
        const WriteResult w = WriteWholeFile(dir / "tkbprg0.dat", bank);
        EXPECT_FALSE(w);
        EXPECT_NE(w.message.find("tkbprg0.dat"), std::string::npos) << w.message;
    }
    EXPECT_EQ(Get("tkbprg0.dat"), old);
    EXPECT_EQ(Listing().size(), 1u) << "temporary file removed";

    fs::create_directory(dir / "tkbcmb0.dat");  // nothing can be renamed over a folder
    EXPECT_FALSE(WriteWholeFile(dir / "tkbcmb0.dat", bank));
    EXPECT_TRUE(fs::is_directory(dir / "tkbcmb0.dat"));
    EXPECT_EQ(Listing().size(), 2u) << "temporary file removed";

    EXPECT_FALSE(WriteWholeFile(dir / "no such folder" / "tkbglb.dat", bank));

    ASSERT_TRUE(WriteWholeFile(dir / "tkbprg0.dat", bank));
    EXPECT_EQ(Get("tkbprg0.dat"), bank);
}

// A file that is a link is written through to the file it leads to: the link
// stays a link and the file behind it takes the new bytes and keeps its mode.
TEST_F(StoreFolder, AWriteThroughALinkReplacesTheFileItLeadsTo) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    struct Case {
        const char* what;
        fs::path link;       // in the store folder
        fs::path leadsTo;    // as the link holds it
        fs::path target;     // the file that takes the bytes
    };
    const Case cases[] = {
        {"absolute link", dir / "tkbprg0.dat", elsewhere / "bank-a.dat", elsewhere / "bank-a.dat"},
        {"relative link", dir / "tkbprg1.dat", "elsewhere/bank-b.dat", elsewhere / "bank-b.dat"},
        {"link to a link", dir / "tkbprg2.dat", "tkbprg0.dat", elsewhere / "bank-a.dat"},
        {"link to a file not there yet", dir / "tkbprg3.dat", elsewhere / "new.dat", elsewhere / "new.dat"},
        // Each relative hop leads from the folder of the link that holds it.
        {"relative link to a relative link in another folder", dir / "tkbprg4.dat", "elsewhere/hop-c.dat",
         elsewhere / "bank-c.dat"},
    };
    fs::create_symlink("bank-c.dat", elsewhere / "hop-c.dat");
    Put("elsewhere/bank-c.dat", Bytes::fromText("old C"));
    Put("bank-c.dat", Bytes::fromText("an unrelated file of the same name"));
    Put("elsewhere/bank-a.dat", Bytes::fromText("old A"));
    fs::permissions(elsewhere / "bank-a.dat", fs::perms(0640));
    Put("elsewhere/bank-b.dat", Bytes::fromText("old B"));
    for (const Case& c : cases) fs::create_symlink(c.leadsTo, c.link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Bytes::fromText(std::string("new bytes for ") + c.what);
        const WriteResult w = WriteWholeFile(c.link, bytes);
        ASSERT_TRUE(w) << w.message;
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.leadsTo);
        std::ifstream in(c.target, std::ios::binary);
        EXPECT_EQ(Bytes(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})), bytes);
    }
    EXPECT_EQ(fs::status(elsewhere / "bank-a.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::directory_iterator(elsewhere) == fs::directory_iterator(), false);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 5)
        << "no temporary file is left beside the targets";
    EXPECT_EQ(Get("bank-c.dat"), Bytes::fromText("an unrelated file of the same name"));

    // Links that lead round in a circle: nothing is written and the links stay.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    const WriteResult loop = WriteWholeFile(dir / "loop-a", Bytes::fromText("x"));
    EXPECT_FALSE(loop);
    EXPECT_NE(loop.message.find("loop-a"), std::string::npos) << loop.message;
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// Only a regular file is replaced, also at the end of a link: a device, a named
// pipe or a folder the name (or its link) leads to stays exactly as it was, no
// temporary file is left, and the result names the name and what it leads to.
// The device is one the test makes in its own folder (where the test may).
TEST_F(StoreFolder, AWriteNeverReplacesWhatIsNotAFile) {
    const fs::path odd = dir / "odd";
    fs::create_directory(odd);
    ASSERT_EQ(::mkfifo((odd / "pipe").c_str(), 0644), 0);
    fs::create_directory(odd / "folder");
    const bool device = ::mknod((odd / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    struct Case {
        const char* name;    // in the store folder
        fs::path leadsTo;    // what the link holds; empty: the name itself is odd
        fs::path odd;        // what must stay as it was
        const char* kind;
    };
    std::vector<Case> cases = {
        {"velmoray.ini", odd / "pipe", odd / "pipe", "a named pipe"},
        {"tkbprg0.dat", "odd/folder", odd / "folder", "a folder"},
        {"tkbcmb0.dat", "", dir / "tkbcmb0.dat", "a named pipe"},
        {"files.log", "tkbcmb0.dat", dir / "tkbcmb0.dat", "a named pipe"},  // a link to the odd name itself
    };
    if (device) cases.push_back({"tkbdrk.dat", odd / "zero", odd / "zero", "a device"});
    else std::printf("no device node may be made here; the device case is left out\n");
    ASSERT_EQ(::mkfifo((dir / "tkbcmb0.dat").c_str(), 0644), 0);
    for (const Case& c : cases)
        if (!c.leadsTo.empty()) fs::create_symlink(c.leadsTo, dir / c.name);

    const auto identity = [](const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_rdev);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = identity(c.odd);
        const WriteResult w = WriteWholeFile(dir / c.name, Bytes::fromText("settings"));
        EXPECT_FALSE(w);
        EXPECT_EQ(identity(c.odd), before);
        EXPECT_EQ(fs::is_symlink(dir / c.name), !c.leadsTo.empty());
        const std::string said = "Could not save " + (dir / c.name).string() + ": ";
        EXPECT_EQ(w.message.rfind(said, 0), 0u) << w.message;
        EXPECT_NE(w.message.find(std::string(c.kind) + ", not a file. It was left as it was."), std::string::npos)
            << w.message;
        if (!c.leadsTo.empty()) {
            EXPECT_NE(w.message.find("it leads to " + c.odd.string()), std::string::npos) << w.message;
        }
    }
    EXPECT_FALSE(fs::exists(odd / "folder" / "settings"));
    EXPECT_EQ(std::distance(fs::directory_iterator(odd), fs::directory_iterator()), device ? 3 : 2)
        << "no temporary file is left beside the targets";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1 + 4 + (device ? 1 : 0));
}

// A relative link is read from the link's own folder, whatever folder the
// program runs in: a file of the same name in the working folder is not touched.
TEST_F(StoreFolder, ARelativeLinkLeadsFromItsOwnFolder) {
    fs::create_directories(dir / "data" / "banks");
    fs::create_directories(dir / "cwd" / "banks");
    Put("data/banks/bank-a.dat", Bytes::fromText("the linked bank"));
    Put("cwd/banks/bank-a.dat", Bytes::fromText("an unrelated file"));
    fs::create_symlink("banks/bank-a.dat", dir / "data" / "tkbprg0.dat");
    const fs::path was = fs::current_path();
    fs::current_path(dir / "cwd");
    const WriteResult w = WriteWholeFile(dir / "data" / "tkbprg0.dat", Bytes::fromText("new"));
    fs::current_path(was);
    ASSERT_TRUE(w) << w.message;
    EXPECT_EQ(Get("data/banks/bank-a.dat"), Bytes::fromText("new"));
    EXPECT_EQ(Get("cwd/banks/bank-a.dat"), Bytes::fromText("an unrelated file"));
}

// Run as root (sudo), a save leaves the user's file the user's: the new file
// takes the owner, group and mode of the one it replaces.
TEST_F(StoreFolder, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Put("tkbprg0.dat", Bytes::fromText("the user's bank"));
    ASSERT_EQ(::chown((dir / "tkbprg0.dat").c_str(), 65534, 65534), 0);
    fs::permissions(dir / "tkbprg0.dat", fs::perms(0640));
    const WriteResult w = WriteWholeFile(dir / "tkbprg0.dat", Bytes::fromText("saved by root"));
    ASSERT_TRUE(w) << w.message;
    struct stat st {};
    ASSERT_EQ(::stat((dir / "tkbprg0.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Get("tkbprg0.dat"), Bytes::fromText("saved by root"));
    // A file made new is root's, as anything root makes.
    ASSERT_TRUE(WriteWholeFile(dir / "tkbprg1.dat", Bytes::fromText("new")));
    ASSERT_EQ(::stat((dir / "tkbprg1.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

// A file the user made read-only is not replaced behind their back: it is left
// as it was and the result says so.
TEST_F(StoreFolder, AReadOnlyFileIsLeftAndTold) {
    LoadWorkingStore(state);
    const Bytes old = Bytes::fromText("kept");
    Put("tkbcmb0.dat", old);
    fs::permissions(dir / "tkbcmb0.dat", fs::perms(0444));
    const WriteResult w = WriteWholeFile(dir / "tkbcmb0.dat", Bytes(131072, 1));
    EXPECT_FALSE(w);
    EXPECT_NE(w.message.find("tkbcmb0.dat"), std::string::npos) << w.message;
    EXPECT_NE(w.message.find("read-only"), std::string::npos) << w.message;
    EXPECT_EQ(Get("tkbcmb0.dat"), old);
    EXPECT_EQ(Listing().size(), 1u);
    // At exit the one read-only bank is told; the others are written.
    const StoreReport report = SaveBanksAtExit(state);
    ASSERT_EQ(report.problems.size(), 1u) << report.text();
    EXPECT_NE(report.problems[0].find("read-only"), std::string::npos);
    EXPECT_EQ(Get("tkbcmb0.dat"), old);
    EXPECT_EQ(Listing().size(), 12u) << "the other eleven banks are written";
}

// The longest names a folder takes are saved: the temporary name is cut to fit
// the limit. A name past the limit is refused with a message.
TEST_F(StoreFolder, NamesUpToTheFolderLimitAreSaved) {
    std::string twoByte;
    while (twoByte.size() + 2 <= 254) twoByte += "\xc3\xa9";  // é
    twoByte += "x";
    const std::string names[] = {std::string(248, 'a'), std::string(251, 'b') + ".klp", twoByte,
                                 std::string(255, 'c')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const Bytes bytes = Bytes::fromText("library " + std::to_string(name.size()));
        const WriteResult w = WriteWholeFile(dir / name, bytes);
        ASSERT_TRUE(w) << w.message;
        EXPECT_EQ(Get(name), bytes);
        // Written again over the first one.
        ASSERT_TRUE(WriteWholeFile(dir / name, bytes));
    }
    EXPECT_EQ(Listing().size(), std::size(names)) << "no temporary file left";
    const WriteResult tooLong = WriteWholeFile(dir / std::string(256, 'd'), Bytes::fromText("x"));
    EXPECT_FALSE(tooLong);
    EXPECT_FALSE(tooLong.message.empty());
    EXPECT_EQ(Listing().size(), std::size(names));
}

// A save cut short by a kill leaves its temporary file. The next start removes
// the leftovers in the store folder, and the next save of a file removes those
// left beside it elsewhere (a library in another folder). Files that only look
// alike, and those of a run still going, stay.
TEST_F(StoreFolder, LeftoversOfAKilledSaveAreRemoved) {
    const fs::path library = dir / "libraries";
    fs::create_directory(library);
    // A child process saves and dies half-way through: the file grows past the
    // size limit, whose signal ends the process as a kill would.
    const auto killedSave = [](const fs::path& path) {
        const pid_t child = ::fork();
        if (child == 0) {
            rlimit lim{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::signal(SIGXFSZ, SIG_DFL);
            (void)WriteWholeFile(path, Bytes(200000, 0x33));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    };
    Put("tkbprg0.dat", Bytes::fromText("bank"));
    Put("libraries/big.klp", Bytes::fromText("library"));
    ASSERT_TRUE(killedSave(dir / "tkbprg0.dat"));
    ASSERT_TRUE(killedSave(dir / "tkbcmb5.dat"));
    ASSERT_TRUE(killedSave(library / "big.klp"));
    ASSERT_EQ(Listing().size(), 4u) << "two banks' leftovers beside the bank and the library folder";
    ASSERT_EQ(std::distance(fs::directory_iterator(library), fs::directory_iterator()), 2);
    EXPECT_EQ(Get("tkbprg0.dat"), Bytes::fromText("bank"));

    // Look-alikes: another program's temporary file, those of runs still going
    // (this one, another editor), and a folder with the name of an ended run's
    // temporary file. A name gives the writer's id and when it started.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        ::_exit(0);
    }
    const auto name = [](const std::string& file, pid_t pid, const std::string& start) {
        return "." + file + "." + std::to_string(pid) + start + ".AbC123.velmoray-tmp";
    };
    const std::string self = std::to_string(ProcessStart(::getpid()));
    const std::string running = name("tkbglb.dat", ::getpid(), "-" + self);
    const std::string otherRunning = name("tkbprg3.dat", other, "-" + std::to_string(ProcessStart(other)));
    const std::string folder = name("tkbdrk.dat", ended, "");
    Put(".tkbglb.dat.Xy12Zq", Bytes::fromText("someone else's"));
    Put(running, Bytes::fromText("being written"));
    Put(otherRunning, Bytes::fromText("being written by another"));
    fs::create_directory(dir / folder);
    // Left by processes that had the id of this one or of the other before them
    // (in a container every editor gets the same id): they go.
    Put(name("tkbcmb0.dat", ::getpid(), "-" + std::to_string(std::stoull(self) - 1)), Bytes::fromText("earlier"));
    Put(name("tkbcmb1.dat", ::getpid(), ""), Bytes::fromText("earlier, named without its start"));
    Put(name("tkbcmb2.dat", other, "-1"), Bytes::fromText("earlier, of the other's id"));

    const std::vector<std::string> removed = RemoveLeftoverTemporaryFiles(dir);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(removed.size(), 5u);
    const std::map<std::string, std::uintmax_t> after = Listing();
    EXPECT_EQ(after.size(), 6u);
    EXPECT_TRUE(after.count(".tkbglb.dat.Xy12Zq"));
    EXPECT_TRUE(after.count(running));
    EXPECT_TRUE(after.count(otherRunning));
    EXPECT_TRUE(after.count(folder));

    // The library folder is not swept; the library's next save clears its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(library), fs::directory_iterator()), 2);
    Put("libraries/other.klp", Bytes::fromText("other"));
    ASSERT_TRUE(killedSave(library / "other.klp"));
    ASSERT_TRUE(WriteWholeFile(library / "big.klp", Bytes::fromText("saved again")));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(library)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[1], "big.klp");
    EXPECT_EQ(left[2], "other.klp");
    EXPECT_NE(left[0].find(".other.klp."), std::string::npos) << "another file's leftover waits for its own save";
}

TEST_F(StoreFolder, AReadOnlyFolderKeepsItsFiles) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    Put("tkbglb.dat", InitialGlobal());
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    LoadWorkingStore(state);
    state.WorkingSet.GlobalData.set(1, 5);
    EXPECT_FALSE(SaveGlobalStore(state));
    const StoreReport report = SaveBanksAtExit(state);
    EXPECT_EQ(report.problems.size(), 12u);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(Get("tkbglb.dat"), InitialGlobal());
}

// One bank that cannot be saved is reported; the others are still written.
TEST_F(StoreFolder, ExitReportsEachBankThatCouldNotBeSaved) {
    LoadWorkingStore(state);
    state.WorkingSet.CmbData[4][7] = Bytes(1023, 0);  // a record of the wrong size
    const StoreReport report = SaveBanksAtExit(state, [](const fs::path& p, const Bytes& b) {
        if (p.filename() == "tkbprg2.dat") return WriteResult{false, "Could not save tkbprg2.dat: disk full"};
        return WriteWholeFile(p, b);
    });
    ASSERT_EQ(report.problems.size(), 2u) << report.text();
    EXPECT_NE(report.problems[0].find("tkbprg2.dat"), std::string::npos);
    EXPECT_NE(report.problems[1].find("tkbcmb4.dat"), std::string::npos);
    EXPECT_EQ(Listing().size(), 10u);
    EXPECT_FALSE(fs::exists(dir / "tkbcmb4.dat")) << "a bank with a record of the wrong size is not cut into the file";
}

TEST_F(StoreFolder, OneDrumKitIsWrittenIntoItsRecord) {
    LoadWorkingStore(state);
    BankSet& set = state.WorkingSet;

    set.DrumKits[3] = MakeBank(4112, 1);
    set.DrumKits[2] = MakeBank(4112, 3).mid(1 + 4112 * 2, 4112);
    ASSERT_TRUE(SaveDrumKitStore(state, 3));  // no file yet: every user kit is written
    Bytes file = Get("tkbdrk.dat");
    ASSERT_EQ(file.size(), 263168u);
    EXPECT_EQ(file.mid(1 + 4112 * 3, 4112), set.DrumKits[3]);
    EXPECT_EQ(file.mid(1 + 4112 * 2, 4112), set.DrumKits[2]) << "the other kits come from memory, never zeros";
    EXPECT_EQ(file.mid(1, 4112), set.DrumKits[0]);

    set.DrumKits[63] = Bytes::fromText("SHORT KIT");  // padded with blanks
    ASSERT_TRUE(SaveDrumKitStore(state, 63));
    file = Get("tkbdrk.dat");
    EXPECT_EQ(file.text(1 + 4112 * 63, 12), "SHORT KIT   ");
    EXPECT_EQ(file.at(263168), ' ');
    EXPECT_EQ(file.mid(1 + 4112 * 3, 4112), set.DrumKits[3]) << "other kits stay";

    set.DrumKits[0] = Bytes(5000, 9);  // cut to its record
    ASSERT_TRUE(SaveDrumKitStore(state, 0));
    file = Get("tkbdrk.dat");
    EXPECT_EQ(file.size(), 263168u);
    EXPECT_EQ(file.at(4113), 0);

    EXPECT_FALSE(SaveDrumKitStore(state, 64)) << "GM kits are not user kits";
    EXPECT_FALSE(SaveDrumKitStore(state, -1));
    EXPECT_EQ(Get("tkbdrk.dat"), file);

    // A file kept as an all-kits dump (or of any other length) is replaced whole by
    // the user kits in memory: saving one kit never wipes the other 63.
    for (std::size_t length : {std::size_t{1000}, std::size_t{300773}}) {
        Put("tkbdrk.dat", Bytes(length, 7));
        set.DrumKits[1] = MakeBank(4112, 6).mid(1 + 4112 * 5, 4112);
        ASSERT_TRUE(SaveDrumKitStore(state, 1));
        file = Get("tkbdrk.dat");
        ASSERT_EQ(file.size(), 263168u) << length;
        EXPECT_EQ(file, JoinUserDrumKits(set)) << length;
        EXPECT_EQ(file.mid(1 + 4112 * 2, 4112), set.DrumKits[2]) << length;
    }
}

TEST_F(StoreFolder, GlobalStoreRoundTrip) {
    LoadWorkingStore(state);
    std::vector<Bytes> shown;
    state.DisplayGlobals = [&](const Bytes& g) { shown.push_back(g); };
    state.WorkingSet.GlobalData.put(585 + 16 * 14, Bytes::fromText("Mine  with gaps "));
    ASSERT_TRUE(SaveGlobalStore(state));
    EXPECT_EQ(Listing(), (std::map<std::string, std::uintmax_t>{{"tkbglb.dat", 850}}));

    AppState again;
    again.DataDir = dir;
    std::vector<Bytes> shownAgain;
    again.DisplayGlobals = [&](const Bytes& g) { shownAgain.push_back(g); };
    ASSERT_TRUE(LoadGlobalStore(again, GlobalStorePath(again)));
    EXPECT_EQ(again.WorkingSet.GlobalData, state.WorkingSet.GlobalData);
    EXPECT_EQ(again.CmbCategoryNames[14], "Mine  with gaps ");
    ASSERT_EQ(shownAgain.size(), 1u);
    EXPECT_EQ(shownAgain[0], state.WorkingSet.GlobalData);

    Put("tkbglb.dat", Bytes(850 - 1, 0));
    AppState third;
    third.DataDir = dir;
    EXPECT_EQ(LoadGlobalStore(third, GlobalStorePath(third)).status, LoadStatus::Refused);
    EXPECT_TRUE(third.WorkingSet.GlobalData.empty()) << "a refused file changes nothing";
    EXPECT_EQ(LoadGlobalStore(third, dir / "missing.dat").status, LoadStatus::Missing);
}

TEST(DataDir, ChoosesTheFirstUsableFolder) {
    struct Case {
        const char* what;
        DataDirInputs in;
        fs::path want;
    };
    const Case cases[] = {
        {"VELMORAY_HOME wins", {"/v/home", "/opt/bin", true, "/x", "/home/u"}, "/v/home"},
        {"empty VELMORAY_HOME is not set", {"", "/opt/bin", true, "/x", "/home/u"}, "/opt/bin"},
        {"program folder when writable", {std::nullopt, "/opt/bin", true, "/x", "/home/u"}, "/opt/bin"},
        {"XDG data folder", {std::nullopt, "/opt/bin", false, "/x", "/home/u"}, "/x/velmoray"},
        {"default data folder", {std::nullopt, "/opt/bin", false, std::nullopt, "/home/u"},
         "/home/u/.local/share/velmoray"},
        {"empty XDG is not set", {std::nullopt, "/opt/bin", false, "", "/home/u"}, "/home/u/.local/share/velmoray"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseDataDir(c.in), c.want) << c.what;
}

TEST(DataDir, IsCreatedWhenMissing) {
    char tmpl[] = "/tmp/velmoray-home-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path want = fs::path(tmpl) / "nested" / "store";
    const char* old = std::getenv("VELMORAY_HOME");
    const std::string saved = old ? old : "";
    ::setenv("VELMORAY_HOME", want.c_str(), 1);
    const DataDirResult r = ResolveDataDir("velmoray");
    if (old) ::setenv("VELMORAY_HOME", saved.c_str(), 1);
    else ::unsetenv("VELMORAY_HOME");
    EXPECT_EQ(r.dir, want);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    EXPECT_TRUE(fs::is_directory(want));

    // A file where the folder should be cannot become the folder.
    const fs::path blocked = fs::path(tmpl) / "blocked";
    std::ofstream(blocked).put('x');
    ::setenv("VELMORAY_HOME", (blocked / "store").c_str(), 1);
    const DataDirResult bad = ResolveDataDir("velmoray");
    if (old) ::setenv("VELMORAY_HOME", saved.c_str(), 1);
    else ::unsetenv("VELMORAY_HOME");
    EXPECT_FALSE(bad.problem.empty());
    fs::remove_all(tmpl);
}

// What the keeper writes: the files the folder does not hold yet, then only
// files whose bytes changed (at the exit too), and never a file start-up could
// not read back (the old one stays).
TEST_F(StoreFolder, TheKeeperWritesWhatChangedAndRefusesWhatCouldNotBeReadBack) {
    LoadWorkingStore(state);
    StoreKeeper keeper;
    std::vector<std::string> written;
    const FileWriter write = [&](const fs::path& p, const Bytes& b) {
        written.push_back(p.filename().string());
        return WriteWholeFile(p, b);
    };
    EXPECT_FALSE(keeper.RememberWhatIsThere(WorkingStoreFiles(state))) << "the folder holds none of them yet";
    EXPECT_TRUE(keeper.Save(WorkingStoreFiles(state), write).empty());
    EXPECT_EQ(written.size(), 14u);
    written.clear();
    StoreKeeper next;
    EXPECT_TRUE(next.RememberWhatIsThere(WorkingStoreFiles(state)));
    EXPECT_TRUE(next.Save(WorkingStoreFiles(state), write).empty());
    EXPECT_TRUE(next.Save(WorkingStoreFiles(state), write, true).empty());
    EXPECT_TRUE(written.empty()) << "unchanged banks are not written again, not even at the exit";

    Put("tkbglb.dat", InitialGlobal());
    Put("tkbdrk.dat", Bytes(DrumKitBankSize, 7));
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* file;
    };
    const Case cases[] = {
        {"a global block one byte short", [&] { state.WorkingSet.GlobalData = InitialGlobal().mid(1, 849); }, "tkbglb.dat"},
        {"63 user kits", [&] { state.WorkingSet.LastKit = 62; }, "tkbdrk.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadWorkingStore(state);
        state.WorkingSet.LastKit = LastUserKit;
        keeper.Remember(WorkingStoreFiles(state));
        const Bytes before = Get(c.file);
        written.clear();
        c.change();
        const std::vector<std::string> problems = keeper.Save(WorkingStoreFiles(state), write);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(std::string("Could not save ") + c.file), std::string::npos) << problems[0];
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(Get(c.file), before);
    }
}
