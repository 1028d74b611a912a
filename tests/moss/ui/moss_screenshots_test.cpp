// Pictures of the MOSS panel for a person to look at: written only when
// VELMORAY_SCREENSHOTS names a folder (run under Xvfb, with -platform xcb).
#include <QApplication>
#include <QWidget>

#include "moss_rig.h"

using namespace velmoray;
using namespace velmoray::testing;

TEST(MossScreenshots, TheEGAmpAndModelPages) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    MossRig rig;
    // Four EGs of different shapes, an amp EG with a long release.
    const int egs[4][9] = {{0, 10, 99, 20, 50, 30, 20, 40, 0},
                           {-40, 5, 80, 40, -20, 60, 30, 25, 0},
                           {99, 0, -99, 30, 0, 10, 60, 99, -99},
                           {0, 50, 50, 50, 50, 50, 50, 50, 50}};
    for (int eg = 0; eg < 4; ++eg)
        for (int n = 0; n < 9; ++n) PutMossPar(rig.moss, 28 + 20 * eg + 1 + n, egs[eg][n]);
    const int amp[7] = {12, 99, 30, 70, 45, 40, 80};
    for (int n = 0; n < 7; ++n) PutMossPar(rig.moss, 376 + n, amp[n]);

    QWidget host;  // the Program bank window's place for the panel
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(QColor(0x40, 0x40, 0x40)));
    rig.panel->setParent(&host);
    rig.panel->move(0, 0);
    host.resize(MossPanelWidth, 620);
    host.show();
    const auto save = [&](int page, const QString& name) {
        rig.panel->ShowMossPage(page);
        QApplication::processEvents();
        rig.panel->grab().save(folder + "/" + name + ".png");
    };
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 8}) save(page, QString("MossC_page%1").arg(page));
    // The model pages of every oscillator type, shown for OSC 2.
    rig.moss.MossPageOsc = 1;
    for (int type = 0; type <= 12; ++type) save(100 + type, QString("MossC_model%1").arg(type));
    rig.panel->setParent(nullptr);
}
