// The editor panels of the bank windows in a 1366 x 768 main window: every
// control of the Program edit view can be scrolled into sight, sideways and
// down, and the wheel over the panels scrolls them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include "app/application.h"
#include "core/model.h"
#include "editor_folder.h"
#include "midi/loopback_midi.h"
#include "widgets/controls.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"

using namespace velmoray;

namespace {

class EditViewFit : public EditorFolderTest {
protected:
    BankWindow& OpenProgramEdit() { return OpenEdit("BANKS_Prg", ModeProgram, QSize(1366, 768)); }
    BankWindow& OpenEdit(const char* name, int mode, QSize size) {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = [](AppState& state, StatusSink& status) {
            return std::make_unique<MidiRoad>(state, status, std::make_unique<LoopbackMidiIn>(),
                                              std::make_unique<LoopbackMidiIn>(KeyboardInTag),
                                              std::make_unique<LoopbackMidi>());
        };
        o.ShowMessage = [](const std::string&) {};
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->Window->resize(size);
        app->Window->show();
        auto* w = qobject_cast<BankWindow*>(app->Window->Windows().Get(name));
        w->Me_show(mode);
        QApplication::processEvents();
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        QApplication::processEvents();
        return *w;
    }

    // The part of the window the panels are seen through.
    static QRect Area(BankWindow& w) {
        QWidget* area = w.findChild<QWidget*>("BanksArea");
        const int listRight = w.findChild<QWidget*>("PrGrid_0")->width();
        return QRect(listRight, 0, area->width() - listRight, area->height());
    }
    static QRect InArea(BankWindow& w, QWidget* control) {
        QWidget* area = w.findChild<QWidget*>("BanksArea");
        return QRect(control->mapTo(area, QPoint(0, 0)), control->size());
    }
    // Whether some position of the two bars shows the whole control.
    static bool Reachable(BankWindow& w, QWidget* control) {
        for (int h : {w.HScroll1->minimum(), w.HScroll1->maximum()}) {
            w.HScroll1->setValue(h);
            for (int v = w.VScroll1->minimum(); v <= w.VScroll1->maximum(); v += 5) {
                w.VScroll1->setValue(v);
                if (Area(w).contains(InArea(w, control))) return true;
            }
        }
        return false;
    }
};

TEST_F(EditViewFit, EveryProgramControlCanBeScrolledIntoSight) {
    BankWindow& w = OpenProgramEdit();
    ASSERT_TRUE(w.findChild<QWidget*>("X_PE")->isVisible());
    // The panels are wider than the window: the sideways bar shows and scrolls them.
    ASSERT_TRUE(w.HScroll1->isVisible());
    EXPECT_GT(w.HScroll1->maximum(), 0);
    // The rightmost column of the oscillator panel (Lv H, Lv L, Send 1, Send 2),
    // the AM source boxes at its right edge and the overview's master effects.
    for (const char* name : {"ParSV_4", "ParSV_9", "ParSV_173", "ParSV_174", "ParLB_121", "ParLB_149", "TPs_81",
                             "GrpBM_6"}) {
        auto* control = w.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(Reachable(w, control)) << name;
    }
}

// The combination editor page grows with the window: it fills the room beside
// the list, and at 1920 x 1080 its timbre grid shows the columns up to the
// keyboard zone's ("KbdTs") without scrolling.
TEST_F(EditViewFit, TheCombinationPageGrowsWithTheWindow) {
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        BankWindow& w = OpenEdit("BANKS_Cmb", ModeCombi, size);
        QWidget* page = w.findChild<QWidget*>("Karma_EditCmb");
        ASSERT_TRUE(page && page->isVisible());
        auto* grid = page->findChild<QTableWidget*>("PrGrid");
        ASSERT_NE(grid, nullptr);
        QWidget* area = w.findChild<QWidget*>("BanksArea");
        const int right = page->mapTo(area, QPoint(page->width(), 0)).x();
        EXPECT_GE(right, area->width() - 20) << "the page leaves room unused at its right";
        EXPECT_GE(grid->mapTo(page, QPoint(grid->width(), 0)).x(), page->width() - 20) << "the grid keeps its size";
        if (size.width() == 1920) {
            int zone = -1;
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->item(0, c) && grid->item(0, c)->text() == "KbdTs") zone = c;
            ASSERT_GE(zone, 0);
            grid->horizontalScrollBar()->setValue(0);
            const QRect cell = grid->visualRect(grid->model()->index(0, zone));
            EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "\"KbdTs\" is out of sight";
        }
        app.reset();
    }
}

TEST_F(EditViewFit, TheWheelOverThePanelsScrollsThemAndChangesNoValue) {
    BankWindow& w = OpenProgramEdit();
    QWidget* detail = w.findChild<QWidget*>("X_PE");
    QWidget* overview = w.findChild<QWidget*>("TritonLE_EditPrg");
    ParamSlider* slider = nullptr;  // a slider of the detail panel in sight
    for (ParamSlider* s : detail->findChildren<ParamSlider*>())
        if (!slider && s->objectName().startsWith("ParSH_") && s->isVisible() && s->value() > s->minimum()) slider = s;
    ASSERT_NE(slider, nullptr);
    const auto wheel = [](QWidget* over, QPoint delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(2, 2);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    };
    struct Over {
        const char* what;
        QWidget* widget;
    };
    for (const Over o : {Over{"the panel", detail}, Over{"a slider without the focus", slider}}) {
        SCOPED_TRACE(o.what);
        const int value = slider->value();
        const int top = detail->y();
        wheel(o.widget, QPoint(0, -120), Qt::NoModifier);
        EXPECT_GT(w.VScroll1->value(), 0);
        EXPECT_LT(detail->y(), top);
        EXPECT_EQ(slider->value(), value);
        // The overview strip stays on top of the panel scrolled under it.
        EXPECT_GT(w.findChild<QWidget*>("BanksArea")->children().indexOf(overview),
                  w.findChild<QWidget*>("BanksArea")->children().indexOf(detail));
        wheel(o.widget, QPoint(0, 120), Qt::NoModifier);
        EXPECT_EQ(w.VScroll1->value(), 0);
        const int left = detail->x();
        wheel(o.widget, QPoint(0, -120), Qt::ShiftModifier);
        EXPECT_GT(w.HScroll1->value(), 0);
        EXPECT_LT(detail->x(), left);
        w.HScroll1->setValue(0);
        EXPECT_EQ(slider->value(), value);
    }
    // A slider that was clicked (has the focus) takes the wheel itself.
    QApplication::setActiveWindow(app->Window.get());
    slider->setFocus();
    QApplication::processEvents();
    if (slider->hasFocus()) {
        const int value = slider->value();
        wheel(slider, QPoint(0, 120), Qt::NoModifier);
        EXPECT_NE(slider->value(), value);
        EXPECT_EQ(w.VScroll1->value(), 0);
    }
}

TEST_F(EditViewFit, TheSidewaysBarGoesWithTheEditView) {
    BankWindow& w = OpenProgramEdit();
    EXPECT_TRUE(w.HScroll1->isVisible());
    QTest::mouseClick(w.SEdit, Qt::LeftButton);  // back to the banks
    QApplication::processEvents();
    EXPECT_FALSE(w.HScroll1->isVisible());
    // A window wide enough for the panels needs no bar.
    QTest::mouseClick(w.SEdit, Qt::LeftButton);
    app->Window->resize(2400, 900);
    QApplication::processEvents();
    EXPECT_FALSE(w.HScroll1->isVisible());
    EXPECT_TRUE(Reachable(w, w.findChild<QWidget*>("ParSV_174")));
}

}  // namespace
