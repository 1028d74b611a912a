// Pictures of the Common, Program Select, Song Setup, slider and properties
// windows for a person to look at: written only when VELMORAY_SCREENSHOTS
// names a folder (run under Xvfb with the xcb platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include "common_select_fixture.h"
#include "core/value_names.h"

namespace velmoray::testing::common_select {
namespace {

TEST(CombinationScreenshots, CommonSelectSongAndProperties) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    // An unset variable reads as an empty string, so an ordinary run skips here before any window
    // is built.
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    BuildValueTables();
    CombiUiRig r;
    for (int c = 0; c < 16; ++c) r.app.PrgCategoryNames[static_cast<std::size_t>(c)] = "Category " + std::to_string(c);
    // Fills every bank from A to GM. With s % 16 each of the 16 categories gets eight programs per
    // bank, so no list in the pictures is bare.
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < 128; ++s)
            r.PutProgram(b, s, std::string("Program ") + static_cast<char>('A' + b) + std::to_string(s), s % 16);
    r.LoadCombi([](Bytes& c) {
        c.set(CmbCommonPos + 1, 11);
        c.set(CmbCommonPos + 3, 3);
        c.set(CmbCommonPos + 4, 0xC3);
        c.set(CmbCommonPos + 6, 0x85);
        for (int t = 0; t < 8; ++t) {
            c.set(TimbrePos + 28 * static_cast<std::size_t>(t), t * 9);
            // Banks run from 0 to 6, so the modulo brings timbre 8 back to bank 0.
            c.set(TimbrePos + 28 * static_cast<std::size_t>(t) + 1, t % 7);
        }
    });
    // Pending events are processed before the grab so that layout and painting have caught up.
    // Pass false for fit to keep a size set beforehand, which adjustSize would undo.
    auto save = [&](QWidget* w, const char* name, bool fit = true) {
        if (fit) w->adjustSize();
        QApplication::processEvents();
        w->grab().save(folder + "/" + name + ".png");
    };
    save(r.Open<Cmb_Common>("Cmb_Common"), "Cmb_Common");
    auto* select = r.Open<Cmb_PrgSel>("Cmb_PrgSel");
    select->adjustSize();
    select->resize(select->width(), 6405 / 15);
    // Opens the category list so that it appears in the picture.
    Click(select->SSPanel1);
    save(select, "Cmb_PrgSel", false);
    auto* song = r.Open<Seq_Main>("Seq_Main");
    song->Send_SqIns(0, 2, 7);
    song->Send_SqIns(1, GMBankIndex, 12);
    song->Send_SqIns(2, 0, 110);
    save(song, "Seq_Main");
    Click(song->InsPan[3]);
    save(r.windows.Get("Seq_Cnt"), "Seq_Cnt");
    auto* properties = qobject_cast<PROP_CMB*>(r.windows.Get("PROP_CMB"));
    // The window is filled by this call; -1 selects the current combination instead of a stored
    // bank.
    properties->ShowCombiProperty(r.app.WorkingSet, -1, 0);
    save(properties, "PROP_CMB");
}

}  // namespace
}  // namespace velmoray::testing::common_select
