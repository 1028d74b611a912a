// Every reader of a whole file the user picks (or places beside the editor)
// measures the file before it reads it: the largest file its format allows is
// still taken, one byte more is refused with the reader's own message (a sample
// name list takes the lines within its bound instead), and a huge sparse file is
// refused at once, without the time or memory a read of it would take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "combination/song_setup.h"
#include "core/list_files.h"
#include "core/model.h"
#include "core/sample_names.h"
#include "global/drum_library.h"
#include "library/category_library.h"
#include "library/effect_library.h"
#include "library/phantom_bank.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// A reader as the table drives it: true when it took the file; `message` is
// what it would tell the user when it did not (empty for the silent readers).
using Reader = std::function<bool(const fs::path& path, std::string& message)>;

struct Row {
    const char* name;
    std::uintmax_t largest;
    Reader read;
    bool text;           // a list file: the largest valid file is lines of numbers
    bool namesTheFile;   // the refusal's message names the file
    bool readsItsHead = false;  // a longer file gives what lies within the bound
};

bool ReadCategoryLibrary(const LibraryKind& kind, const fs::path& path, std::string& message) {
    std::vector<Bytes> records;
    return CategoryLibrary(kind).ReadLibraryFile(path, records, message);
}

bool ReadPhantomBank(const PhantomKind& kind, const fs::path& path, std::string& message) {
    std::vector<Bytes> records;
    return PhantomBanks(kind).ReadBankFile(path, records, message) && records.size() == 128;
}

std::vector<Row> Readers() {
    const auto library = [](const LibraryKind& kind) {
        return Row{kind.WindowName, CategoryLibrary(kind).LargestFile(),
                   [&kind](const fs::path& p, std::string& m) { return ReadCategoryLibrary(kind, p, m); }, false,
                   true};
    };
    const auto phantom = [](const PhantomKind& kind) {
        return Row{kind.WindowName, PhantomBanks(kind).LargestFile(),
                   [&kind](const fs::path& p, std::string& m) { return ReadPhantomBank(kind, p, m); }, false, true};
    };
    return {
        library(ProgramLibraryKind),
        library(CombiLibraryKind),
        library(MossLibraryKind),
        phantom(ProgramPhantomKind),
        phantom(CombiPhantomKind),
        phantom(MossPhantomKind),
        {"effect library", EffectLibraryLargest,
         [](const fs::path& p, std::string& m) {
             std::vector<Bytes> entries;
             return EffectLibrary::ReadLibraryFile(p, entries, m) && entries.size() == LibraryItemLimit;
         },
         false, true},
        {"older effect file", OldEffectFileLargest,
         [](const fs::path& p, std::string& m) {
             EffectSourceList list;
             return list.Load_FX_Files(p, m) && list.Count() == LibraryItemLimit;
         },
         false, false},
        {"drum sound library", DrumLibraryLargest,
         [](const fs::path& p, std::string& m) {
             std::vector<Bytes> items;
             return ReadDrumLibraryFile(p, items, m) && items.size() == LibraryItemLimit;
         },
         false, true},
        {"song setup", ListFileLargest(SongSetupLineCount),
         [](const fs::path& p, std::string&) {
             SongSetup setup;
             return LoadSongSetupFile(setup, p) == static_cast<int>(SongSetupLineCount) &&
                    setup.Value(SongQuantity::Brightness, 15) == 127;
         },
         true, false},
        {"library index file", ListFileLargest(IndexFileLineCount),
         [](const fs::path& p, std::string&) {
             CategoryLibrary lib(ProgramLibraryKind);
             fs::rename(p, p.parent_path() / ProgramLibraryKind.IndexFile);
             lib.ReadIndex(p.parent_path());
             fs::rename(p.parent_path() / ProgramLibraryKind.IndexFile, p);
             return lib.IndexLines().size() == IndexFileLineCount;
         },
         true, false},
        {"multisample name list", SampleListLargest(MultisampleCount[1] + 1),
         [](const fs::path& p, std::string&) {
             SampleNames names;
             ReadMultisampleNames(names, p);
             return names.MultisampleNames.name(999, 1).rfind("999 127", 0) == 0;
         },
         true, false, true},
        {"drum sample name list", SampleListLargest(DrumSampleCount[1] + 1),
         [](const fs::path& p, std::string&) {
             SampleNames names;
             ReadDrumSampleNames(names, p);
             return names.DrumSampleNames.name(3999, 1).rfind("3999127", 0) == 0;
         },
         true, false, true},
    };
}

class OutsideFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velmoray-limits-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The largest valid file: zeros for the binary formats (a sparse file), and
    // for the list files every line filled to its allowance, "127" and blanks.
    fs::path Largest(const Row& row) const {
        const fs::path path = dir / "file";
        fs::remove(path);
        if (!row.text) {
            std::ofstream(path, std::ios::binary).close();
            fs::resize_file(path, row.largest);
            return path;
        }
        std::string line = "127";
        line.resize(ListLineAllowance - 2, ' ');
        line += "\r\n";
        std::ofstream out(path, std::ios::binary);
        for (std::uintmax_t n = 0; n < row.largest / ListLineAllowance; ++n) out << line;
        return path;
    }

    fs::path dir;
};

TEST_F(OutsideFiles, EachReaderTakesItsLargestFileAndRefusesOneByteMore) {
    for (const Row& row : Readers()) {
        SCOPED_TRACE(row.name);
        const fs::path path = Largest(row);
        ASSERT_EQ(fs::file_size(path), row.largest);
        std::string message;
        EXPECT_TRUE(row.read(path, message)) << message;

        fs::resize_file(path, row.largest + 1);
        message.clear();
        EXPECT_EQ(row.read(path, message), row.readsItsHead);
        if (row.namesTheFile) {
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        }
    }
}

TEST_F(OutsideFiles, AHugeSparseFileIsRefusedAtOnce) {
    const fs::path path = dir / "huge";
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, std::uintmax_t{4} << 30);
    for (const Row& row : Readers()) {
        SCOPED_TRACE(row.name);
        std::string message;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(row.read(path, message));
        // Reading 4 GB (and taking room for it) would take seconds at best.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        if (row.namesTheFile) {
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        }
    }
}

// A library index file too large to be read is left as it is at shutdown,
// not replaced by the no lines that were read.
TEST_F(OutsideFiles, AnIndexFileTooLargeToReadIsNotWrittenOver) {
    const fs::path index = dir / ProgramLibraryKind.IndexFile;
    std::ofstream(index, std::ios::binary).close();
    fs::resize_file(index, ListFileLargest(IndexFileLineCount) + 1);
    CategoryLibrary lib(ProgramLibraryKind);
    lib.ReadIndex(dir);
    EXPECT_TRUE(lib.IndexLines().empty());
    EXPECT_TRUE(lib.WriteIndex(dir));
    EXPECT_EQ(fs::file_size(index), ListFileLargest(IndexFileLineCount) + 1);

    EffectLibrary fx;
    fs::rename(index, dir / EffectLibrary::IndexFile);
    fx.ReadIndex(dir);
    EXPECT_TRUE(fx.WriteIndex(dir));
    EXPECT_EQ(fs::file_size(dir / EffectLibrary::IndexFile), ListFileLargest(IndexFileLineCount) + 1);
}

}  // namespace
