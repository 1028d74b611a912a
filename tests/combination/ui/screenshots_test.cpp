// Pictures of the combination windows for a person to look at: written only
// when VELMORAY_SCREENSHOTS names a folder (run under Xvfb with the xcb platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include "combination/ui/combi_ui_fixture.h"
#include "combination/ui/routing_windows.h"

using namespace velmoray;
using namespace velmoray::testing;

// Needs no expected values: it fills a rig with varied data, loads it through the page, then saves
// one grab each of the page, the flow window and the mixer. With the variable unset or empty it
// skips before building anything.
TEST(CombiScreenshots, PageFlowAndMixer) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    CombiUiRig r;
    for (int n = 0; n < 20; ++n) {
        Bytes prog = InitialPcmPrg();
        std::string name = "Sound " + std::to_string(n) + " Pad Strings";
        // Names must be exactly 16 characters; these are longer, so they are cut: "Sound 3 Pad
        // Strings" becomes "Sound 3 Pad Stri".
        name.resize(16, ' ');
        prog.put(1, Bytes::fromText(name));
        prog.set(PrgCategoryPos, n % 16);
        r.app.WorkingSet.PrgData[0][static_cast<std::size_t>(n)] = prog;
    }
    for (int c = 0; c < 16; ++c) r.app.PrgCategoryNames[static_cast<std::size_t>(c)] = "Category " + std::to_string(c);
    r.karma.CurCmbModule = 0;
    RoutingWindowLinks links{r.PageLinks(), {}, {}};
    RegisterCombiWindows(r.windows, links, nullptr);
    TritonLE_Cmb page(r.PageLinks());
    page.resize(1100, 720);
    page.show();
    Bytes c = InitialCmb();
    for (int t = 0; t < 8; ++t) {
        const std::size_t at = TimbrePos + TimbreSize * static_cast<std::size_t>(t);
        // Program numbers run 1, 3, up to 15, so they stay below the twenty stored above.
        c.set(at, 2 * t + 1);
        c.set(at + 5, 70 + 7 * t);
        c.set(at + 16, t + 1);  // bus
        c.set(at + 21, 60 + 8 * t);
        c.set(at + 22, 10 + 5 * t);
        c.set(at + 24, 127 - 6 * t);
        // Tops stay above bottoms for the eight timbres: the last has keys 45 to 116 and
        // velocities 64 to 85.
        c.set(at + 25, 1 + 9 * t);
    }
    for (int s = 0; s < 5; ++s) {
        const std::size_t fx = 17 + 24 * static_cast<std::size_t>(s);
        c.set(fx + 16, 3 + 7 * s);
        // Bit 6 switches the insert on and bit 7 chains it, so all five are on and inserts 1, 3
        // and 5 are chained.
        c.set(fx + 17, s % 2 ? 0x40 : 0xC0);
        c.set(fx + 21, s);
        c.set(fx + 22, 20 * s);
        c.set(fx + 23, 100 - 10 * s);
    }
    c.set(CmbMFXCommonPos + 2, 0x0C);
    r.LoadFromFake(c);
    page.SelectTimbreCell(3, 6);
    QApplication::processEvents();
    page.grab().save(folder + "/TritonLE_Cmb.png");
    ShowFlow(r.windows);
    ShowMixer(r.windows);
    QApplication::processEvents();
    r.windows.Get("Cmb_Flow")->grab().save(folder + "/Cmb_Flow.png");
    QWidget* mixer = r.windows.Get("Cmb_Mix");
    mixer->resize(mixer->width(), 900);
    QApplication::processEvents();
    mixer->grab().save(folder + "/Cmb_Mix.png");
    // Deleted by hand while the rig whose links they were registered with is still alive.
    for (const char* n : {"Cmb_Flow", "Cmb_Mix"}) delete r.windows.Get(n);
}
