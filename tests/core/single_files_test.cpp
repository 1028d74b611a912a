/*
 * Checks the reading and writing of single program, combination, drum kit, effect, bank and list
 * files, and the category lists drawn from the working set. The file tests share a fixture that
 * gives each test its own temporary folder: they put exact bytes there, call the reader or writer,
 * then compare the result, the caller's old buffer and what is left in the folder. Random contents
 * come from fixed seeds, so a failure repeats. Positions in Bytes count from 1, which the expected
 * offsets rely on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/bank_store.h"
#include "core/category_lists.h"
#include "core/korg7bit.h"
#include "core/list_files.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so it needs a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/velmoray-files-XXXXXX";
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, so cleaning up cannot end
        // the test with an exception.
        fs::remove_all(dir, ec);
    }
    // Opening truncates, so a name used again holds only the new bytes. The stream closes as the
    // function returns, so the caller finds the file complete. Binary mode matters to the
    // line-ending tests, which need CR and LF kept exactly.
    fs::path Put(const std::string& name, const Bytes& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    }
    fs::path PutText(const std::string& name, const std::string& text) { return Put(name, Bytes::fromText(text)); }
    Bytes Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Bytes(std::move(v));
    }
    // Counts direct entries only: a subfolder is one entry whatever it holds, and a leftover
    // temporary file would raise the count.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
};

Bytes Random(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    // The loop runs from 1 to n inclusive because Bytes positions start at 1.
    for (std::size_t i = 1; i <= n; ++i) b.set(i, static_cast<int>(gen() & 0xFF));
    return b;
}

// The edit-buffer dump form of a record with any six header bytes and any last byte.
Bytes DumpFile(const Bytes& record, const Bytes& header6, std::uint8_t last) {
    // Seven bytes become eight, the first holding their high bits, and a partial group gets one
    // extra byte too. So 812 bytes are 116 groups, or 928 bytes, and 935 with the header and last
    // byte. 1024 bytes are 146 groups and 2 bytes over: 1168 + 3 + 7 = 1178.
    return header6 + EnCodeKorgData(record) + Bytes{last};
}

}  // namespace

TEST_F(Folder, SizedReadsTakeOnlyTheExpectedLength) {
    const Bytes kit = Random(DrumKitSize, 1);
    const fs::path path = Put("kit.t_d", kit);
    Bytes held = Bytes::fromText("held");
    EXPECT_FALSE(ReadSizedFile(path, held, DrumKitSize - 1));
    EXPECT_EQ(held, Bytes::fromText("held")) << "bytes unchanged";
    EXPECT_FALSE(ReadSizedFile(dir / "missing", held, DrumKitSize));
    // The expected length of 0 shows that a folder is refused even when nothing would have to be
    // read from it.
    EXPECT_FALSE(ReadSizedFile(dir, held, 0)) << "a folder is no file";
    ASSERT_TRUE(ReadSizedFile(path, held, DrumKitSize));
    EXPECT_EQ(held, kit);

    // Starts true so that the refusal has to clear it; the good read after it then has to set it
    // again.
    bool ok = true;
    EXPECT_EQ(GetSizedFile(Put("short.t_d", Random(4111, 2)), DrumKitSize, ok), Bytes{});
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetSizedFile(path, DrumKitSize, ok), kit);
    EXPECT_TRUE(ok);
}

// A bounded read takes a file up to the bound whole; past it the file is refused
// from its length alone, which the result still gives.
TEST_F(Folder, BoundedReadsMeasureBeforeReading) {
    const Bytes kit = Random(DrumKitSize, 3);
    const fs::path path = Put("kit.t_d", kit);
    struct Case {
        fs::path path;
        std::uintmax_t largest;
        BoundedRead::Status status;
        std::uintmax_t length;
    };
    // The bound is inclusive: a file of exactly that length is read, and one byte less refuses it.
    // The folder gets a generous bound, so that it is refused for being a folder and not for its
    // size.
    const Case cases[] = {
        {path, DrumKitSize, BoundedRead::Read, DrumKitSize},
        {path, DrumKitSize + 1, BoundedRead::Read, DrumKitSize},
        {path, DrumKitSize - 1, BoundedRead::TooLarge, DrumKitSize},
        {dir / "missing", 100, BoundedRead::Unreadable, 0},
        {dir, 1u << 20, BoundedRead::Unreadable, 0},
    };
    for (const Case& c : cases) {
        // Both buffers start afresh in each case, so a refusal that touched them would show.
        Bytes held = Bytes::fromText("held");
        std::string text = "held";
        const BoundedRead r = ReadFileUpTo(c.path, c.largest, held);
        EXPECT_EQ(r.status, c.status) << c.path << " " << c.largest;
        EXPECT_EQ(r.length, c.length) << c.path << " " << c.largest;
        EXPECT_EQ(ReadTextUpTo(c.path, c.largest, text).status, c.status);
        EXPECT_EQ(held, r ? kit : Bytes::fromText("held")) << "bytes change only on a read";
        EXPECT_EQ(text, r ? kit.text() : "held");
    }
    Bytes none;
    EXPECT_TRUE(ReadFileUpTo(Put("empty", Bytes{}), 0, none)) << "an empty file is within any bound";
}

// 812 and 876 bytes are taken as they stand; 935 bytes are decoded from byte 7
// whatever the first six bytes hold, and the last byte is never read.
TEST_F(Folder, SingleProgramAndCombinationFiles) {
    const Bytes pcm = Random(PcmProgramSize, 3), moss = Random(MossProgramSize, 4), combi = Random(CombiSize, 5);
    struct Case {
        const char* what;
        Bytes file;
        bool program;
        Bytes expected;  // empty: refused
    };
    // Length alone decides the form, so the sizes right beside the accepted ones are refused, and
    // a valid record of the other kind is refused as well.
    const Case cases[] = {
        {"812 raw", pcm, true, pcm},
        {"876 raw", moss, true, moss},
        {"935 dump, arbitrary header", DumpFile(pcm, Bytes{1, 2, 3, 4, 5, 6}, 0x00), true, pcm},
        {"935 dump, high last byte", DumpFile(pcm, Bytes{0xFF, 0, 0x80, 9, 9, 9}, 0xAB), true, pcm},
        {"811", Random(811, 6), true, {}},
        {"813", Random(813, 6), true, {}},
        {"936", Random(936, 6), true, {}},
        {"empty", Bytes{}, true, {}},
        {"1024 raw", combi, false, combi},
        {"1178 dump", DumpFile(combi, Bytes{0xF0, 0x42, 0x3F, 0x5D, 0x49, 0x00}, 0x12), false, combi},
        {"1024 as a program", combi, true, {}},
        {"812 as a combination", pcm, false, {}},
    };
    for (const Case& c : cases) {
        const fs::path path = Put("file", c.file);
        // The old content shows whether a refused file left the caller's record alone.
        Bytes record = Bytes::fromText("before");
        const bool ok = c.program ? ReadProgramFile(path, record) : ReadCombiFile(path, record);
        EXPECT_EQ(ok, !c.expected.empty()) << c.what;
        EXPECT_EQ(record, c.expected.empty() ? Bytes::fromText("before") : c.expected) << c.what;
    }
    EXPECT_TRUE(IsProgramFileLength(935));
    EXPECT_FALSE(IsProgramFileLength(1009)) << "a MOSS dump is not among the single-program lengths";
    EXPECT_TRUE(IsCombiFileLength(1178));
}

// A failed write keeps the old file and says so; the temporary file goes.
TEST_F(Folder, TheCommonWriterKeepsTheOldFileOnFailure) {
    const fs::path path = Put("bank.kpb", Bytes::fromText("old"));
    ASSERT_TRUE(WriteFile(path, Bytes::fromText("new"), -1));
    EXPECT_EQ(Get("bank.kpb"), Bytes::fromText("new"));

    // A folder holding the target's name makes the write fail, since a file cannot be put in a
    // folder's place.
    fs::create_directory(dir / "taken.kpb");
    const WriteResult w = WriteFile(dir / "taken.kpb", Bytes::fromText("x"), -1);
    EXPECT_FALSE(w);
    EXPECT_NE(w.message.find("taken.kpb"), std::string::npos) << w.message;
    // The two entries are bank.kpb and the folder taken.kpb.
    EXPECT_EQ(Entries(), 2u) << "no temporary file left";
    EXPECT_FALSE(WriteFile(dir / "no folder" / "x.kpb", Bytes{1}, 0));
}

TEST(SingleFiles, EffectItemsAndBankDumps) {
    Bytes program = Random(PcmProgramSize, 9);
    // An item is the 20-byte effect block followed by its caption, padded with spaces to 80
    // characters: 13 for "Stereo Chorus" and 67 spaces.
    const Bytes item = MakeMFXItem(MFXSlotBlock(program, 5), "Stereo Chorus");
    ASSERT_EQ(item.size(), MFXClipSize);
    EXPECT_EQ(item.mid(1, 20), program.mid(137, 20)) << "slot 5 is the first master effect";
    EXPECT_EQ(item.text(21, 80), "Stereo Chorus" + std::string(67, ' '));
    // The slots are not evenly spaced. Slot 4 covers bytes 113 to 132 and slot 5 starts at 137,
    // after a gap of four, while slot 6 follows slot 5 directly at 157. A slot past 6 gives an
    // empty block.
    EXPECT_EQ(MFXSlotBlock(program, 0), program.mid(17, 20));
    EXPECT_EQ(MFXSlotBlock(program, 4), program.mid(113, 20));
    EXPECT_EQ(MFXSlotBlock(program, 6), program.mid(157, 20));
    EXPECT_TRUE(MFXSlotBlock(program, 7).empty());
    EXPECT_EQ(MakeMFXItem(Bytes{1, 2}, std::string(90, 'x')).size(), MFXClipSize) << "short block, long caption";

    const Bytes header{0xF0, 0x42, 0x35, 0x5D};
    struct Case {
        std::size_t data, file;
        std::uint8_t function;
    };
    // Both program bank sizes carry function 0x72, so that byte alone does not tell them apart;
    // their lengths do.
    for (Case c : {Case{PrgBankSize, PrgBankDumpSize, 0x72}, Case{MossBankSize, MossBankDumpSize, 0x72},
                   Case{CmbBankSize, CmbBankDumpSize, 0x73}}) {
        const Bytes data = Random(c.data, 11);
        const Bytes dump = BuildBankDump(header, c.function, data);
        ASSERT_EQ(dump.size(), c.file);
        // The function byte comes fifth, right after the four header bytes, then three fixed bytes
        // before the data. F0 and F7 open and close a MIDI system exclusive message.
        EXPECT_EQ(dump.mid(1, 8), (Bytes{0xF0, 0x42, 0x35, 0x5D, c.function, 0x00, 0x01, 0x00}));
        EXPECT_EQ(dump.at(dump.size()), 0xF7);
        EXPECT_TRUE(IsBankDump(dump, c.function));
        EXPECT_EQ(DecodeBankDump(dump), data);
    }
}

// Lines end at CR LF, a lone CR or a lone LF; written lines end CR LF.
TEST_F(Folder, ListFiles) {
    // Unlike the byte readers above, a failed line read empties the caller's list.
    std::vector<std::string> list = {"stale"};
    EXPECT_EQ(ReadLinesFile(dir / "missing.ini", list, IndexFileLineCount).status, BoundedRead::Unreadable);
    EXPECT_TRUE(list.empty());

    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open another, so "\r\n" is one empty line and an empty
    // file has none. In "a\n\r\nb" the lone LF ends a, and the CR LF pair then counts once, giving
    // a single empty line.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"one", {"one"}},
        {"x\n\ny\r", {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ReadLinesFile(PutText("lines.ini", c.text), list, IndexFileLineCount));
        EXPECT_EQ(list, c.lines) << c.text;
    }

    // The E9 bytes are not valid UTF-8 here, so this also shows that text passes through both ways
    // without conversion.
    const std::vector<std::string> items = {"C:\\lib\\piano.klp", "", "\xE9t\xE9"};
    ASSERT_TRUE(WriteLinesFile(dir / "out.ini", items));
    EXPECT_EQ(Get("out.ini"), Bytes::fromText("C:\\lib\\piano.klp\r\n\r\n\xE9t\xE9\r\n"));
    EXPECT_TRUE(ReadLinesFile(dir / "out.ini", list, IndexFileLineCount));
    EXPECT_EQ(list, items);

    // Lines past the count asked for are left out.
    EXPECT_TRUE(ReadLinesFile(PutText("lines.ini", "a\nb\nc\n"), list, 2));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));

    fs::create_directory(dir / "taken.ini");
    EXPECT_FALSE(WriteLinesFile(dir / "taken.ini", items));
    EXPECT_TRUE(fs::is_directory(dir / "taken.ini"));
}

// Both ends count from 1, are included and may come in either order: 4 and 2 take items 2 to 4.
// The target is replaced, so a range wholly outside the source leaves it empty.
TEST(ListFiles, CopyCollectionRange) {
    const std::vector<int> source = {10, 20, 30, 40, 50};
    std::vector<int> target = {99};
    CopyCollectionRange(4, 2, source, target);
    EXPECT_EQ(target, (std::vector<int>{20, 30, 40}));
    CopyCollectionRange(0, 9, source, target);
    EXPECT_EQ(target, source) << "numbers outside the list are skipped";
    CopyCollectionRange(6, 8, source, target);
    EXPECT_TRUE(target.empty());
}

TEST(CategoryLists, ProgramsAndCombinationsOfOneCategory) {
    AppState app;
    app.PrgCategoryNames[5] = "Strings         ";
    app.CmbCategoryNames[5] = "Split           ";
    auto program = [](const std::string& name, int categoryByte) {
        Bytes p = InitialPcmPrg();
        // Only the first bytes of the name are overwritten; the rest stays from the initial
        // program, which is why the expected name below adds substr(7) after the seven letters of
        // "Violins".
        p.put(1, Bytes::fromText(name));
        p.set(PrgCategoryPos, categoryByte);
        return p;
    };
    app.WorkingSet.PrgData[2][7] = program("Violins", 5);
    app.WorkingSet.PrgData[0][1] = program("High bits", 0x35);  // low 4 bits 5
    app.WorkingSet.PrgData[6][0] = program("GM Strings", 5);
    app.WorkingSet.PrgData[6][127] = program("GM Other", 6);
    // Matches come in bank order, then by number, not in the order they were stored above. Numbers
    // in labels start at zero, and bank 6 is labelled GM instead of by a letter.
    const std::vector<CategoryMatch> m = PrgCategoryMatches(app, 5);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].Label, "A001");
    EXPECT_EQ(m[1].Label, "C007");
    EXPECT_EQ(m[1].Name, "Violins" + ProgramName(InitialPcmPrg()).substr(7));
    EXPECT_EQ(m[1].CategoryName, "Strings         ");
    EXPECT_EQ(m[1].Bank, 2);
    EXPECT_EQ(m[2].Label, "GM000");
    EXPECT_EQ(m[2].Bank, 6);
    EXPECT_TRUE(PrgCategoryMatches(app, 9).empty()) << "an unused category";
    // Four bits hold 0 to 15, so 16 must match nothing and not wrap round to category 0.
    EXPECT_TRUE(PrgCategoryMatches(app, 16).empty());

    Bytes combi = InitialCmb();
    combi.set(CmbCategoryPos, 0xA5);  // low 4 bits 5; the upper bits are not the category
    app.WorkingSet.CmbData[5][127] = combi;
    Bytes upper = InitialCmb();
    upper.set(CmbCategoryPos, 0x50);
    app.WorkingSet.CmbData[0][0] = upper;
    const std::vector<CategoryMatch> c = CmbCategoryMatches(app, 5);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Label, "F127");
    EXPECT_EQ(c[0].CategoryName, "Split           ");
    // The count of one also shows that slots this test leaves alone are not listed under category
    // 0.
    EXPECT_EQ(CmbCategoryMatches(app, 0).size(), 1u) << "byte 50h is category 0";
}
