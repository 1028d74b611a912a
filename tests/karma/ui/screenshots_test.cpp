// Pictures of the KARMA windows for a person to look at: written only when
// VELMORAY_SCREENSHOTS names a folder (run under Xvfb with the xcb platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include "karma/ui/karma_ui_fixture.h"
#include "karma/ui/kdial.h"
#include "karma/ui/krm_com.h"
#include "karma/ui/krm_sw.h"
#include "karma/ui/krmc_chord.h"
#include "karma/ui/krm_ge.h"
#include "karma/ui/krm_mod.h"

using namespace velmoray;
using namespace velmoray::testing;

TEST(KarmaScreenshots, EveryWindowAndTheDial) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    // The skip comes before the rig is built, so an ordinary run opens no window and writes no
    // file.
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    KarmaUiRig r;
    Bytes sw(KarmaSwitchSize);
    sw.set(1, 128);
    sw.set(2, 0xA5);
    for (int p = 23; p <= 38; ++p) sw.set(static_cast<std::size_t>(p), (p * 13) % 128);
    Bytes com(KarmaCommonSize);
    for (std::size_t p = 105; p <= 136; ++p) com.set(p, p % 3 == 0 ? 255 : 48 + p % 40);
    for (int rr = 0; rr < 8; ++rr) {
        // Each of the eight groups takes ten bytes: group 0 starts at 25, group 7 at 95. The first
        // value wraps after six, so groups 6 and 7 repeat those of 0 and 1.
        const auto c = static_cast<std::size_t>(25 + 10 * rr);
        com.set(c, rr % 6);
        com.set(c + 1, rr);
        com.set(c + 2, rr);
        com.set(c + 3, rr * 2);
    }
    com.set(141, 4);
    Bytes module(KarmaModuleSize);
    // The same number, 1300, is the key under which def is stored in the working set below; change
    // both together.
    module.setBe16(1, 1300);
    module.set(3, 16);
    module.set(6, 96);
    module.set(7, 24);
    module.set(8, 0x48);
    module.set(16, 0x31);
    module.set(91, 0xFF);
    module.set(99, 0x83);
    module.set(104, 9);
    for (int e = 0; e < 16; ++e) module.set(static_cast<std::size_t>(27 + 4 * e), e < 10 ? e : 255);
    Bytes def(GEDefSize, ' ');
    def.put(1, Bytes::fromText("Funk Guitar Strum 1300"));
    for (int k = 0; k < 16; ++k) {
        const auto at = static_cast<std::size_t>(34 + 42 * k);
        def.put(at, Bytes::fromText("Rhythm Pattern Density " + std::to_string(k + 1)));
        // -100 is masked to its 16-bit two's complement form, 0xFF9C, because the setter is given
        // an unsigned value.
        def.setBe16(at + 36, static_cast<unsigned>(-100 & 0xFFFF));
        def.setBe16(at + 38, 100);
    }
    r.app.WorkingSet.GEData[1300] = def;
    r.app.WorkingSet.GENames[1300] = "Funk Guitar Strum 1300";
    r.LoadProgram(sw, com, module);
    auto save = [&](QWidget* w, const char* name) {
        // Settling the size and running the waiting events first lets the layout take effect
        // before the picture is taken.
        w->adjustSize();
        QApplication::processEvents();
        w->grab().save(folder + "/" + name + ".png");
    };
    save(r.Open<Krm_Sw>("Krm_Sw"), "Krm_Sw");
    auto* c = r.Open<Krm_Com>("Krm_Com");
    save(c, "Krm_Com");
    // The dial is opened by a click in the window held by c, so that window must be open first;
    // the picture is then taken of the window registered as KDial.
    Click(c->KPv[8]);
    save(r.windows.Get("KDial"), "KDial");
    Click(c->CPv[10]);
    save(r.windows.Get("Krmc_Chord"), "Krmc_Chord");
    save(r.Open<Krm_Mod>("Krm_Mod"), "Krm_Mod");
    save(r.Open<Krm_GE>("Krm_GE"), "Krm_GE");
}
