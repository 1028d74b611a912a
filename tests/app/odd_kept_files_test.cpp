// Damaged or odd files in the data folder that the editor keeps or writes back:
// what start-up could take from them is kept, what it could not use is told
// once and set aside, and a close on a signal says truly what it left unsaved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "another_user.h"
#include "core/model.h"
#include "core/working_store.h"
#include "karma/ge_defs.h"
#include "kept_files.h"
#include "widgets/settings.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    return all;
}

}  // namespace

// geuser.dat one byte short: the first start takes its 319 whole GEs and sets
// the file aside; what it took becomes the new geuser.dat, so the second start
// holds the same 319 GEs without a word.
TEST_F(KeptFilesTest, UserGEsTakenFromAShortFileAreThereAtTheNextStart) {
    Bytes file;
    for (int i = 0; i < UserGECount; ++i) {
        Bytes rec(GEDefSize, static_cast<std::uint8_t>('a' + i % 26));
        rec.put(1, Bytes::fromText("Kept GE " + std::to_string(FirstUserGE + i)));
        file += rec;
    }
    const Bytes whole = file;
    file.resize(UserGEBankSize - 1);
    PutFile(dir / GEUserFileName, file);

    Start();
    ASSERT_TRUE(Has(messages, "The 319 whole user GEs it held were taken")) << Joined(messages);
    EXPECT_EQ(FileBytes(dir / "geuser.dat.bad"), file) << "the damaged file is kept aside";
    ASSERT_TRUE(Settle());
    app->Window->close();
    ASSERT_TRUE(app->Ended());
    app.reset();

    messages.clear();
    Application& again = Start();
    EXPECT_TRUE(messages.empty()) << Joined(messages);
    const BankSet& set = again.State.WorkingSet;
    for (int i = 0; i < UserGECount - 1; ++i) {
        const auto ge = static_cast<std::size_t>(FirstUserGE + i);
        ASSERT_EQ(set.GEData[ge], whole.mid(static_cast<std::size_t>(i) * GEDefSize + 1, GEDefSize)) << "GE " << ge;
        EXPECT_EQ(set.GENames[ge].substr(0, 12), "Kept GE " + std::to_string(ge));
    }
    EXPECT_EQ(set.GEData[LastUserGE], BlankGEDef()) << "the GE the file held only in part starts blank";
    EXPECT_EQ(FileBytes(dir / GEUserFileName).size(), UserGEBankSize);
}

// A kept file this user may not read (a regular file without read
// permission) is told with that reason, never as something that is no file,
// and its bytes are kept aside.
TEST_F(KeptFilesTest, AKeptFileThatMayNotBeReadIsToldWhyAndItsBytesKept) {
    using Problems = std::vector<std::string>;
    const auto store = [](const fs::path& folder) {
        AppState state;
        state.DataDir = folder;
        return LoadWorkingStore(state).problems;
    };
    const struct {
        const char* name;
        std::function<Problems(const fs::path&)> load;
    } cases[] = {
        {"geuser.dat",
         [](const fs::path& folder) {
             BankSet set;
             Problems told;
             LoadUserGEs(set, folder, &told);
             return told;
         }},
        {"tkbglb.dat", store},
        {"tkbprg0.dat", store},
        {"tkbcmb5.dat", store},
        {"tkbdrk.dat", store},
        {"velmoray.ini",
         [](const fs::path& folder) {
             Problems told;
             LoadSettings(folder / "velmoray.ini", &told);
             return told;
         }},
        {"files.log",
         [](const fs::path& folder) {
             Problems told;
             LoadRecentFiles(folder / "files.log", &told);
             return told;
         }},
    };
    fs::permissions(dir, fs::perms::all);  // the other user's folder
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        const Bytes bytes = Bytes::fromText(std::string("what ") + c.name + " held\r\n");
        PutFile(dir / c.name, bytes);
        fs::permissions(dir / c.name, fs::perms::none);
        const std::optional<std::string> said = AsAnotherUser([&] { return Joined(c.load(dir)); });
        ASSERT_TRUE(said);
        EXPECT_EQ(said->rfind(std::string(c.name) + " could not be read (Permission denied). It was set aside as " +
                                  c.name + ".bad.",
                              0),
                  0u)
            << *said;
        EXPECT_EQ(said->find("not a file"), std::string::npos) << *said;
        EXPECT_EQ(FileBytes(dir / (std::string(c.name) + ".bad")), bytes) << "kept as it was";
    }
}

// The library index files as something that is no file: told once at start and
// set aside, the library windows open and close as with no index at all, and a
// close on SIGTERM ends with nothing unsaved and an exit status that says so.
TEST_F(KeptFilesTest, LibraryIndexFilesThatAreNoFileAreToldOnceAndSetAside) {
    struct Kind {
        const char* what;
        std::function<bool(const fs::path&)> make;
        const char* told;
    };
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    ASSERT_EQ(::mkfifo((outside / "pipe").c_str(), 0644), 0);
    const Kind kinds[] = {
        {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "it is a named pipe"},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p) && fs::exists(p); }, "it is a folder"},
        {"a link to a named pipe",
         [&](const fs::path& p) { return ::symlink((outside / "pipe").c_str(), p.c_str()) == 0; },
         "it is a named pipe"},
        {"a link to a device", [](const fs::path& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
         "it is a device"},
        {"a relative link to a folder",
         [](const fs::path& p) { return ::symlink("outside", p.c_str()) == 0; }, "it is a folder"},
        {"a file without read permission",
         [](const fs::path& p) {
             PutFile(p, Bytes::fromText("lib.klp\r\n"));
             return ::chmod(p.c_str(), 0) == 0;
         },
         "it cannot be opened for reading"},
    };
    const char* const names[] = {"tpr_lib.ini", "kcb_lib.ini", "tpm_libm.ini", "fx_lib.ini", "drm_lib.ini"};
    const char* const windows[] = {"Lib_PRG", "Lib_CMB", "Lib_MOSS", "PhanFX", "PhanDrm"};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        if (std::string(k.what) == "a file without read permission" && ::geteuid() == 0) {
            std::printf("(skipped %s: permissions do not hold for root)\n", k.what);
            continue;
        }
        for (const char* name : names) {
            ASSERT_TRUE(k.make(dir / name)) << name;
        }
        messages.clear();
        Application& a = Start();
        ASSERT_EQ(messages.size(), 1u) << Joined(messages);
        for (const char* name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(Has(messages, std::string("The library index file ") + name + " could not be read (" + k.told +
                                          "). It was set aside as " + name + ".bad."))
                << messages[0];
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name)));
            EXPECT_TRUE(fs::exists(fs::symlink_status(dir / (std::string(name) + ".bad"))));
        }
        for (const char* w : windows) ASSERT_NE(a.Window->Windows().Get(w), nullptr) << w;
        messages.clear();
        a.CloseOnSignal(SIGTERM);
        EXPECT_TRUE(a.Ended());
        EXPECT_TRUE(messages.empty()) << Joined(messages);
        EXPECT_TRUE(a.LeftUnsaved().empty()) << Joined(a.LeftUnsaved());
        EXPECT_EQ(a.ExitStatus(), 0);
        for (const char* name : names) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
        app.reset();
        for (const char* name : names) {
            fs::remove_all(dir / name);
            fs::remove_all(dir / (std::string(name) + ".bad"));
        }
    }
}

// An index file that turns into something else while the editor runs cannot be
// written at the close: a close on SIGTERM names it as left unsaved and its exit
// status says so too.
TEST_F(KeptFilesTest, AnIndexThatCannotBeWrittenAtASignalCloseIsNamedAsLeftUnsaved) {
    Application& a = Start();
    ASSERT_NE(a.Window->Windows().Get("Lib_PRG"), nullptr);
    ASSERT_EQ(::mkfifo((dir / "tpr_lib.ini").c_str(), 0644), 0);
    a.CloseOnSignal(SIGTERM);
    EXPECT_TRUE(a.Ended());
    ASSERT_EQ(a.LeftUnsaved().size(), 1u) << Joined(a.LeftUnsaved());
    EXPECT_NE(a.LeftUnsaved()[0].find("The index file tpr_lib.ini was not written"), std::string::npos)
        << a.LeftUnsaved()[0];
    EXPECT_EQ(a.ExitStatus(), 1);
    EXPECT_TRUE(fs::is_fifo(dir / "tpr_lib.ini")) << "the pipe stays as it is";
}
