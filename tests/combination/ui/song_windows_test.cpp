/*
 * Drives the song setup window and its slider window against a recording transmitter, checking
 * three things for a gesture: the MIDI bytes sent, the stored setup and the text shown. Both
 * windows work on the one setup held by the rig's song state, so a slider moved in one must show
 * in the other. Reading the heard messages also empties the list, which is why bare reads stand
 * before a gesture whose bytes are to be compared alone. File dialogs are answered by the rig: a
 * set answer is the chosen path, an empty one is a cancel.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common_select_fixture.h"
#include "core/list_files.h"

namespace velmoray::testing::common_select {
namespace {

namespace fs = std::filesystem;

// A three-byte message, here a control change: status with the channel in its low four bits,
// controller, value.
Bytes Short(int a, int b, int c) { return Bytes{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                                static_cast<std::uint8_t>(c)}; }
// The two-byte form is for program changes, which carry a single data byte.
Bytes Short(int a, int b) { return Bytes{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}; }

// Owns a path, not an open file. The process id keeps parallel runs apart, and removing any
// leftover first means a file found later was written by this test.
struct TempFile {
    fs::path path;
    explicit TempFile(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".tsq")) {
        fs::remove(path);
    }
    ~TempFile() { fs::remove(path); }
    std::string Read() const {
        // Binary mode keeps CR LF pairs as they are, so the line ends can be compared too.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(SongSetupWindow, ProgramChoicesSendAndShow) {
    CombiUiRig r;
    r.rig.tx.BankMap = 1;  // Korg
    r.PutProgram(2, 7, "Seven of C");
    r.PutProgram(GMBankIndex, 12, "GM twelve");
    r.PutProgram(0, 110, "A one-ten");
    auto* w = r.Open<Seq_Main>("Seq_Main");
    EXPECT_EQ(w->windowTitle(), "Song Setup");
    EXPECT_EQ(w->BankM->text(), "Bank Map: Korg");
    EXPECT_EQ(r.song.SongWinOpen[0], 1);
    EXPECT_EQ(w->InsVol[0]->text(), "100");
    EXPECT_EQ(w->InsPan[0]->text(), "CNT");
    EXPECT_EQ(w->InsAT[0]->text(), "0");

    w->Send_SqIns(2, 2, 7);
    // The order matters to a receiver: both bank select halves come first, because the program
    // change is what applies them.
    EXPECT_EQ(r.Heard(), (std::vector<Bytes>{Short(0xB2, 0, 0), Short(0xB2, 0x20, 2), Short(0xC2, 7)}));
    // The stored code is 100 times the bank plus the program: bank 2, program 7 gives 207, and the
    // GM bank, index 6, with program 12 gives 612.
    EXPECT_EQ(r.song.CurSongSetup.ProgramCode[2], 207);
    EXPECT_EQ(w->InsNam[2]->text(), " C:07 Seven of C      ");
    EXPECT_EQ(r.song.SongTrack, 2);

    w->Send_SqIns(4, GMBankIndex, 12);
    EXPECT_EQ(r.song.CurSongSetup.ProgramCode[4], 612);
    EXPECT_EQ(w->InsNam[4]->text(), " G:12 GM twelve       ");

    // Programs above 99 make the code ambiguous: A110 and B010 both come to 110. The name must
    // still read A:110 here, and Send ALL below must still choose bank A.
    w->Send_SqIns(5, 0, 110);
    EXPECT_EQ(w->InsNam[5]->text(), " A:110 A one-ten       ");
    r.Heard();
    // Send ALL selects A110 again (not B010), and every channel gets its
    // bank select, program change, then CC 7, 10, 91, 93, 73, 72, 74.
    Click(w->SnallC);
    const std::vector<Bytes> heard = r.Heard();
    // Ten messages a channel: two bank selects, one program change and seven controllers. Channel
    // ch therefore starts at index ch * 10.
    ASSERT_EQ(heard.size(), 16u * 10u);
    const std::vector<int> controllers = {7, 10, 91, 93, 73, 72, 74};
    for (int ch = 0; ch < 16; ++ch) {
        const auto at = [&](int i) { return heard[static_cast<std::size_t>(ch * 10 + i)]; };
        EXPECT_EQ(at(0).at(1), 0xB0 + ch);
        EXPECT_EQ(at(0).at(2), 0);
        EXPECT_EQ(at(1).at(2), 0x20);
        EXPECT_EQ(at(2).at(1), 0xC0 + ch);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(at(3 + i).at(2), controllers[static_cast<std::size_t>(i)]) << ch;
    }
    EXPECT_EQ(heard[5 * 10 + 1], Short(0xB5, 0x20, 0));
    EXPECT_EQ(heard[5 * 10 + 2], Short(0xC5, 110));
    EXPECT_EQ(heard[4 * 10 + 0], Short(0xB4, 0, 121));  // the GM bank
    // Sending walks the channels upwards and leaves the last one as the current track.
    EXPECT_EQ(r.song.SongTrack, 15);
}

TEST(SongSetupWindow, ACodeThatNamesNoProgramSendsNoProgramChange) {
    CombiUiRig r;
    auto* w = r.Open<Seq_Main>("Seq_Main");
    r.song.CurSongSetup.SetProgramCode(0, 5000);
    w->SeqInsNam(0);
    // The bank stops at the last one, 6, and the rest is shown as the program: 5000 - 600 = 4400.
    EXPECT_EQ(w->InsNam[0]->text(), " G:4400 ");
    r.Heard();
    w->SendAll();
    const std::vector<Bytes> heard = r.Heard();
    ASSERT_GE(heard.size(), 1u);
    EXPECT_EQ(heard[0], Short(0xB0, 7, 100));  // straight to the controllers
}

TEST(SongSetupWindow, ResetThenSaveWritesTheFile) {
    CombiUiRig r;
    auto* w = r.Open<Seq_Main>("Seq_Main");
    w->Send_SqIns(1, 3, 3);
    r.song.CurSongSetup.Value(SongQuantity::Send2, 9) = 40;
    r.Heard();
    Click(w->ResetC);
    // Reset also transmits the whole setup, 160 messages, besides restoring the values.
    EXPECT_EQ(r.Heard().size(), 16u * 10u);
    EXPECT_EQ(w->InsNam[1]->text().left(5), " A:00");
    EXPECT_EQ(w->InsSD[9]->text(), "0");

    TempFile file("velmoray-reset");
    r.answer = QString::fromStdString(file.path.string());
    Click(w->SaveC);
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].Title, "Save Song Setup");
    EXPECT_FALSE(r.requests[0].Open);
    EXPECT_EQ(r.requests[0].DefaultSuffix, "tsq");
    EXPECT_EQ(r.requests[0].NameFilters.value(0), "Triton Song Setup (*.tsq)");
    std::string expected;
    // The file holds 128 numbers in blocks of 16 channels: program codes, volume 100, pan 64, two
    // sends at 0, then attack, release and brightness at 64.
    for (int n = 0; n < 128; ++n)
        expected += std::string(n < 16 ? " 0 " : n < 32 ? " 100 " : n < 48 ? " 64 " : n < 80 ? " 0 " : " 64 ") + "\r\n";
    EXPECT_EQ(file.Read(), expected);

    // A cancelled dialog writes nothing.
    fs::remove(file.path);
    r.answer.reset();
    Click(w->SaveC);
    EXPECT_FALSE(fs::exists(file.path));
}

TEST(SongSetupWindow, LoadReadsAnyLineEndAndRefusesAnEmptyFile) {
    CombiUiRig r;
    r.PutProgram(2, 7, "Seven of C");
    auto* w = r.Open<Seq_Main>("Seq_Main");
    TempFile file("velmoray-load");
    {
        std::ofstream out(file.path, std::ios::binary);
        // The first two lines end in LF and CR alone and the rest in CR LF, so all three forms
        // must split correctly.
        out << " 207 \n 612\r";
        for (int n = 2; n < 16; ++n) out << " 0 \r\n";
        out << "55";  // channel 1's volume, no line end
    }
    r.answer = QString::fromStdString(file.path.string());
    r.Heard();
    Click(w->loadC);
    EXPECT_EQ(r.requests.back().Title, "Load Song Setup");
    EXPECT_TRUE(r.requests.back().Open);
    EXPECT_EQ(w->InsNam[0]->text(), " C:07 Seven of C      ");
    EXPECT_EQ(r.song.CurSongSetup.ProgramCode[1], 612);
    EXPECT_EQ(w->InsVol[0]->text(), "55");
    // The file stops after 17 numbers; quantities it does not reach keep their values, so channel
    // 2's volume is still 100.
    EXPECT_EQ(w->InsVol[1]->text(), "100");
    EXPECT_TRUE(r.Heard().empty());  // loading sends nothing
    EXPECT_TRUE(r.shown.empty());

    // An empty file, or one that cannot be read, changes nothing and says so.
    { std::ofstream out(file.path, std::ios::binary | std::ios::trunc); }
    Click(w->loadC);
    fs::remove(file.path);
    Click(w->loadC);
    EXPECT_EQ(r.shown.size(), 2u);
    EXPECT_EQ(r.song.CurSongSetup.ProgramCode[0], 207);
}

TEST(SongSetupWindow, SliderWindowShowsOneQuantity) {
    CombiUiRig r;
    auto* w = r.Open<Seq_Main>("Seq_Main");
    // A different value for each channel, 0 to 45, so a slider bound to the wrong channel would be
    // noticed.
    for (int ch = 0; ch < 16; ++ch) r.song.CurSongSetup.Value(SongQuantity::Send2, ch) = ch * 3;
    for (int ch = 0; ch < 16; ++ch) w->ShowTrack(ch);
    Click(w->InsSD[4]);
    auto* s = qobject_cast<Seq_Cnt*>(r.windows.Find("Seq_Cnt")->widget.data());
    ASSERT_TRUE(s && s->isVisible());
    EXPECT_EQ(s->windowTitle(), "Send 2");
    EXPECT_EQ(s->Combo1->currentText(), "Send 2");
    EXPECT_EQ(s->SSCommand1->text(), "Reset S-2");
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(s->VS[static_cast<std::size_t>(ch)]->value(), ch * 3);
    EXPECT_EQ(r.song.SongTrack, 4);
    EXPECT_TRUE(r.Heard().empty());

    s->VS[4]->setValue(50);
    // 0x5D is controller 93, Send 2, and 0xB4 addresses the fifth channel, index 4.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Short(0xB4, 0x5D, 0x32)});
    EXPECT_EQ(w->InsSD[4]->text(), "50");
    EXPECT_EQ(s->InsVol[4]->text(), "50");
    EXPECT_EQ(r.song.CurSongSetup.Value(SongQuantity::Send2, 4), 50);

    // Another quantity from the list; attack reads value - 64.
    s->Combo1->setCurrentIndex(4);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not
    // reach a handler of that signal.
    emit s->Combo1->activated(4);
    EXPECT_EQ(s->windowTitle(), "Attack Time");
    EXPECT_EQ(s->InsVol[0]->text(), "0");
    s->VS[0]->setValue(0);
    EXPECT_EQ(s->InsVol[0]->text(), "-64");
    EXPECT_EQ(w->InsAT[0]->text(), "-64");
    r.Heard();

    // Reset of the quantity shown, then of all seven.
    Click(s->SSCommand1);
    // One message, not sixteen: only channel 0 had been moved from the attack default of 64.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Short(0xB0, 73, 64)});
    Click(s->SSCommand2);
    // Resetting all seven leaves the window on the last quantity, Brightness.
    EXPECT_EQ(s->windowTitle(), "Brightness");
    EXPECT_EQ(r.song.CurSongSetup.Value(SongQuantity::Send2, 4), 0);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(r.song.CurSongSetup.Value(SongQuantity::Send2, ch), 0);
    s->hide();
    EXPECT_EQ(r.song.SongWinOpen[1], 0);
}

}  // namespace
}  // namespace velmoray::testing::common_select
