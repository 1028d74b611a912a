// Pictures of the overview panel and the Common, Pitch EG and Output Mix
// windows for a person to look at: written only when VELMORAY_SCREENSHOTS names
// a folder (run under Xvfb with the xcb platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "overview_rig.h"

using namespace velmoray;
using velmoray::testing::OverviewRig;

// Changes made with receive() go out through the sender and come back as an echo, so the panel
// takes them in as it would from the instrument. The order matters, because a picture builds on
// the mode, bank and panel size left by the steps before it.
TEST(OverviewScreenshots, PanelAndWindows) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    OverviewRig rig;
    rig.receive(0, 1, 1);
    rig.receive(30, 0, 16);
    rig.receive(30, 1, 52);
    rig.receive(36, 0, 12);
    rig.receive(36, 1, 89);
    rig.receive(1, 1, 30);
    rig.receive(1, 3, 45);
    rig.receive(1, 4, 60);
    rig.receive(1, 0, -40);
    rig.receive(1, 2, 70);
    rig.receive(1, 5, -20);
    rig.panel->ShowModuleGE(120, "Funk Guitar Strum");
    // Pending events run first so that layout and repaints asked for by the last change are in the
    // picture.
    auto save = [&](QWidget* w, const char* name) {
        QApplication::processEvents();
        w->grab().save(QDir(folder).filePath(name));
    };
    save(rig.panel, "overview_full_double.png");
    rig.receive(0, 1, 2);
    rig.receive(2, 1, 3);
    save(rig.panel, "overview_full_drums.png");
    rig.panel->GrpBM_Click(0);
    save(rig.panel, "overview_compact_drums.png");
    rig.receive(0, 1, 0);
    save(rig.panel, "overview_compact_single.png");
    rig.panel->ChangeBank(5);
    save(rig.panel, "overview_compact_moss.png");
    rig.panel->GrpBM_Click(0);
    save(rig.panel, "overview_full_moss.png");
    rig.panel->ChangeBank(0);
    rig.receive(0, 1, 1);
    for (int page : {PrgWinCommon, PrgWinPitchEG, PrgWinOutputMix}) {
        rig.windows.ShowPrgWindow(page);
        QWidget* w = rig.windows.Window(page);
        w->adjustSize();
        // The temporary byte array lives until the whole call ends, so the pointer is still good
        // inside save.
        save(w, (ProgramEditWindows::WindowName(page) + ".png").toLatin1().constData());
    }
    // Output Mix was shown last in the loop, so it is still open and follows the change to drums.
    rig.receive(0, 1, 2);
    save(rig.windows.Window(PrgWinOutputMix), "Prg_Out_drums.png");
}
