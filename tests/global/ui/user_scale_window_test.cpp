/*
 * Drives the user scale window with simulated keys and clicks, and compares its sliders and text
 * panels with the bytes of the global block. A registry factory builds the window, and
 * DisplayScale picks its mode: 0 for the octave scales, 1 for the all-notes scale, shown in pages
 * of twelve sliders. Window and tests share app.WorkingSet.GlobalData, so a test sets bytes before
 * they are shown and reads them back after a slider has moved.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>
#include <QTest>

#include "core/app_state.h"
#include "core/records.h"
#include "global/global_block.h"
#include "global/ui/user_scale_window.h"
#include "widgets/window_registry.h"

using namespace velmoray;

namespace {

class UserScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.WorkingSet.GlobalData = InitialGlobal();
        windows.AddFactory("A_Cnt_Scale", [this]() -> QWidget* {
            auto* scale = new A_Cnt_Scale(app, &owner);
            // Closing the window then posts a deferred delete, which the last test flushes to make
            // the registry build a fresh one.
            scale->setAttribute(Qt::WA_DeleteOnClose);
            return scale;
        });
    }

    A_Cnt_Scale& Display(int mode) {
        auto* scale = qobject_cast<A_Cnt_Scale*>(windows.Get("A_Cnt_Scale"));
        scale->DisplayScale(mode);
        return *scale;
    }

    Bytes& block() { return app.WorkingSet.GlobalData; }

    // Declared first and so destroyed last, which lets it outlive the window built on it.
    AppState app;
    QWidget owner;
    WindowRegistry windows;
};

}  // namespace

TEST_F(UserScaleTest, OctaveScalesReadAndStoreTheirTwelveBytes) {
    A_Cnt_Scale& s = Display(0);
    EXPECT_EQ(s.windowTitle(), "USER SCALE OCTAVE");
    EXPECT_TRUE(s.HS->isVisible());
    EXPECT_TRUE(s.LabelO->isVisible());
    EXPECT_EQ(s.LabelO->text(), "User Octave");
    EXPECT_FALSE(s.Image1[0]->isVisible());

    // Choosing scale 2 shows its bytes and stores nothing.
    block().set(OctaveScaleByte(2, 4), 0xF6);
    block().set(OctaveScaleByte(2, 11), 0x63);
    const Bytes before = block();
    s.HS->setFocus();
    QTest::keyClick(s.HS, Qt::Key_Right);
    QTest::keyClick(s.HS, Qt::Key_Right);
    ASSERT_EQ(s.HS->value(), 2);
    EXPECT_EQ(block(), before);
    // F6h is 246, which as a signed byte is 246 - 256 = -10; 63h stays 99.
    EXPECT_EQ(s.VS[4]->value(), -10);
    EXPECT_EQ(s.SSP[4]->text(), "-10");
    EXPECT_EQ(s.VS[11]->value(), 99);
    EXPECT_EQ(s.SSP[0]->text(), "0");

    // Slider i at -5 stores FBh at byte 33 + i.
    for (int i : {0, 5, 11}) {
        s.VS[static_cast<size_t>(i)]->setValue(-5);
        EXPECT_EQ(block().at(33 + static_cast<std::size_t>(i)), 0xFB) << i;
        EXPECT_EQ(s.SSP[static_cast<size_t>(i)]->text(), "-5");
    }
    // A click on a panel cycles its slider: from the middle 0 to the maximum, the minimum, the middle.
    const int cycle[] = {99, -99, 0};
    for (int v : cycle) {
        QTest::mouseClick(s.SSP[7], Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(SignedGlobalByte(block().at(40)), v);
        EXPECT_EQ(s.SSP[7]->text(), QString::number(v));
    }

    // Scale 15, note B is the last octave-scale byte.
    QTest::keyClick(s.HS, Qt::Key_End);
    s.VS[11]->setValue(12);
    // Scale 2 starts at byte 33, so scale 15 starts 13 * 12 bytes later at 189, and note 11 falls
    // on 200.
    EXPECT_EQ(block().at(200), 12);
    EXPECT_EQ(block().at(201), 0) << "the all-notes scale is untouched";
}

TEST_F(UserScaleTest, AllNotesPagesAndTheirLastFourSliders) {
    block().set(AllNotesScaleByte(40), 0xE2);  // page 3, slider 4: -30
    // If the last page had twelve notes, its slider 8 would fall on 201 + 10 * 12 + 8 = 329, so
    // these markers reveal a stray write.
    for (std::size_t pos = 329; pos <= 332; ++pos) block().set(pos, 'K');
    A_Cnt_Scale& s = Display(1);
    EXPECT_EQ(s.windowTitle(), "USER SCALE ALL");
    EXPECT_FALSE(s.HS->isVisible());
    EXPECT_TRUE(s.Image1[10]->isVisible());
    EXPECT_EQ(s.ValueO->text(), "1");
    EXPECT_EQ(s.Image1[0]->frameShape(), QFrame::Box);

    QTest::mouseClick(s.Image1[3], Qt::LeftButton);
    EXPECT_EQ(s.Page(), 3);
    EXPECT_EQ(s.ValueO->text(), "4");
    EXPECT_EQ(s.Image1[3]->frameShape(), QFrame::Box);
    EXPECT_EQ(s.Image1[0]->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(s.VS[4]->value(), -30);
    EXPECT_EQ(s.SSP[4]->text(), "-30");

    QTest::mouseClick(s.Image1[10], Qt::LeftButton);
    s.VS[7]->setValue(-1);
    // Page 10 holds notes 120 to 127 only, so slider 7 is the scale's last byte, 201 + 127 = 328.
    EXPECT_EQ(block().at(328), 0xFF);
    // Sliders 8..11 of the last page neither show nor change the category bytes.
    for (int i = 8; i < 12; ++i) {
        ParamSlider* slider = s.VS[static_cast<size_t>(i)];
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_EQ(slider->value(), 0);
        EXPECT_EQ(s.SSP[static_cast<size_t>(i)]->text(), "");
        // setValue also moves a disabled slider, so disabling it is not enough to keep the block
        // unchanged.
        slider->setValue(50);
    }
    for (std::size_t pos = 329; pos <= 332; ++pos) EXPECT_EQ(block().at(pos), 'K') << pos;

    // Back to the octave scales, every slider works again.
    Display(0);
    EXPECT_TRUE(s.VS[11]->isEnabled());
}

TEST_F(UserScaleTest, EscUnloadsItSoTheNextStartsAtPageAndScaleZero) {
    A_Cnt_Scale* s = &Display(1);
    QTest::mouseClick(s->Image1[6], Qt::LeftButton);
    s->HS->setValue(9);
    QPointer<A_Cnt_Scale> first(s);
    s->close();
    // No event loop runs here, so the deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    A_Cnt_Scale& again = Display(1);
    EXPECT_EQ(again.Page(), 0);
    EXPECT_EQ(again.ValueO->text(), "1");
    EXPECT_EQ(again.HS->value(), 0);
}
