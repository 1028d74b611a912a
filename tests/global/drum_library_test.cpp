/*
 * Checks a list of stored drum sounds, its copy and paste, and the file it is kept in. An item
 * holds 32 sound bytes and a name of up to 80 characters; rows count from 1, and row 0 is the
 * title row. Copy fills the clipboard in AppState and, for several rows, CopyItems too, and
 * PasteAdd takes from CopyItems first, so what a paste does depends on the copy before it.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/clipboards.h"
#include "global/drum_kit_edits.h"
#include "global/drum_library.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

Bytes Item(const std::string& name, int fill = 0) {
    Bytes block(32);
    for (std::size_t i = 1; i <= 32; ++i) block.set(i, fill + static_cast<int>(i));
    return DrumLibItemOf(block, name);
}

std::vector<std::string> Names(const DrumLibrary& lib) {
    std::vector<std::string> out;
    for (int n = 1; n <= lib.Count(); ++n) {
        std::string name = lib.Name(n);
        // Stored names are padded with blanks. For an all-blank name the search gives npos, and
        // npos + 1 is 0, so the result is empty.
        out.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return out;
}

DrumLibrary Library(std::initializer_list<const char*> names) {
    DrumLibrary lib;
    for (const char* n : names) lib.Items.push_back(Item(n));
    return lib;
}

}  // namespace

TEST(DrumLibraryTest, AddGoesBeforeTheCurrentItemOrIntoAnEmptyLibrary) {
    DrumLibrary lib = Library({"A", "B", "C"});
    EXPECT_EQ(lib.Add(Item("new"), 2), 2);
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"A", "new", "B", "C"}));
    EXPECT_TRUE(lib.Changed);
    // The title row (0) or a row past the end reads as the first item.
    EXPECT_EQ(lib.Add(Item("first"), 0), 1);
    DrumLibrary empty;
    EXPECT_EQ(empty.Add(Item("only"), 5), 1);
    EXPECT_EQ(Names(empty), std::vector<std::string>{"only"});
}

TEST(DrumLibraryTest, PasteAddTakesTheSeveralRowCopyOrTheClipboard) {
    AppState app;
    DrumLibrary source = Library({"A", "B", "C"});
    ASSERT_TRUE(source.Copy(app, 1, 3));
    ASSERT_EQ(source.CopyItems.size(), 3u);

    DrumLibrary lib;
    lib.CopyItems = source.CopyItems;
    int current = 0;
    // A goes into the empty library, then B and C each go in before the current A: A, then B A,
    // then B C A. The current row moves along with A to 3.
    EXPECT_EQ(lib.PasteAdd(app, current), 3);
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(current, 3);  // still on A

    // A one-row copy empties the several-row copy.
    ASSERT_TRUE(lib.Copy(app, 2, 2));
    EXPECT_TRUE(lib.CopyItems.empty());
    EXPECT_EQ(lib.PasteAdd(app, current), 1);
    EXPECT_EQ(lib.Count(), 4);

    AppState blank;
    // With no several-row copy and an unfilled clipboard there is nothing to paste. The copy below
    // is refused because it starts on the title row; it may only end there.
    EXPECT_EQ(lib.PasteAdd(blank, current), 0);
    EXPECT_FALSE(lib.Copy(app, 0, 2));
}

TEST(DrumLibraryTest, CopyEndingOnTheTitleRowReachesTheFirstItem) {
    AppState app;
    DrumLibrary lib = Library({"A", "B", "C"});
    // Row 0 as the end counts as row 1, so rows 1 to 3 are copied, while the clipboard gets row 3.
    ASSERT_TRUE(lib.Copy(app, 3, 0));
    EXPECT_EQ(lib.CopyItems.size(), 3u);
    EXPECT_EQ(app.Clips.DrumSoundClip, lib.Items[2]);
    EXPECT_TRUE(app.Clips.DrumSoundClipFilled);
}

TEST(DrumLibraryTest, DeleteSwapSortAndRename) {
    DrumLibrary lib = Library({"Tom", "kick", "Snare", "Clap"});
    ASSERT_TRUE(lib.Delete(4, 4));
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"Tom", "kick", "Snare"}));
    lib.Changed = false;
    // Case is ignored: by byte value "kick" would come after "Tom".
    lib.Sort();
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"kick", "Snare", "Tom"}));
    EXPECT_TRUE(lib.Changed);

    lib.Changed = false;
    EXPECT_TRUE(lib.Swap(1, 3));
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"Tom", "Snare", "kick"}));
    EXPECT_TRUE(lib.Changed);
    // Refused are a row swapped with itself, the title row, and row 4 of a three-row list.
    for (auto [p, q] : {std::pair{2, 2}, {0, 1}, {1, 4}}) EXPECT_FALSE(lib.Swap(p, q)) << p << "," << q;
    DrumLibrary one = Library({"x"});
    EXPECT_FALSE(one.Swap(1, 1));

    const Bytes block = lib.Items[1].mid(1, 32);
    lib.Changed = false;
    ASSERT_TRUE(lib.Rename(2, std::string(90, 'n')));
    EXPECT_EQ(lib.Items[1].size(), DrumLibItemSize);
    EXPECT_EQ(lib.Name(2), std::string(80, 'n'));
    EXPECT_EQ(lib.Items[1].mid(1, 32), block);
    EXPECT_TRUE(lib.Changed);
    lib.Rename(2, "Short");
    EXPECT_EQ(lib.Name(2), FitText("Short", 80));
    EXPECT_EQ(Names(lib)[0], "Tom");

    // Equal first ten characters: the item numbers compared as text.
    DrumLibrary twelve;
    // The numbers count from 0 and are not padded, so the sorted order is 0, 1, 10, 11, 2 and so
    // on; the fill value shows which item ended up where.
    for (int n = 0; n < 12; ++n) twelve.Items.push_back(Item("Same", n));
    twelve.Sort();
    EXPECT_EQ(twelve.Items[1], Item("Same", 1));
    EXPECT_EQ(twelve.Items[2], Item("Same", 10));
}

TEST(DrumLibraryTest, FilesAreWholeItemsBackToBack) {
    const fs::path dir = fs::temp_directory_path() / ("velmoray-drumlib-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return dir / name;
    };
    DrumLibrary lib = Library({"One", "Two", "Three"});
    std::vector<Bytes> items;
    std::string problem;
    ASSERT_TRUE(ReadDrumLibraryFile(write("three.dtl", lib.Joined()), items, problem));
    EXPECT_EQ(items, lib.Items);
    ASSERT_TRUE(ReadDrumLibraryFile(write("empty.dtl", Bytes()), items, problem));
    EXPECT_TRUE(items.empty());

    // A refused file must leave the list as it was; it is filled first so that clearing it would
    // be noticed.
    items = lib.Items;
    EXPECT_FALSE(ReadDrumLibraryFile(write("bank.dkb", Bytes(263168)), items, problem));
    EXPECT_NE(problem.find("bank.dkb"), std::string::npos);
    EXPECT_EQ(items, lib.Items);
    EXPECT_FALSE(ReadDrumLibraryFile(dir / "missing.dtl", items, problem));
    EXPECT_NE(problem.find("missing.dtl"), std::string::npos);
    fs::remove_all(dir);

    EXPECT_EQ(DrumLibraryCaption(""), "Karma Drum Sound Library");
    EXPECT_EQ(DrumLibraryCaption("/a/b.dtl"), "Karma Drum Sound Library - /a/b.dtl");
}
