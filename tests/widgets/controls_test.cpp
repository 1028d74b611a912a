/*
 * Checks when controls send a value and what they show. In the slider tests a SliderRig ties a
 * ParamSlider to an AppState and logs every sent value in `sent`: setValue stands for a person's
 * move, ShowValue and ShowRange for data from the record, and an UpdatingScope on the same state
 * mutes sending while it lives. Label and switch tests post mouse events straight to widgets that
 * are not shown. Picture tests compare pixels with toImage and sharing with cacheKey.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <vector>

#include "core/app_state.h"
#include "widgets/controls.h"
#include "widgets/shell_pictures.h"

using namespace velmoray;

namespace {

// The slider is handed a pointer to `state`, which is declared first so that it is destroyed after
// the slider.
struct SliderRig {
    AppState state;
    ParamSlider slider{Qt::Horizontal};
    std::vector<int> sent;
    SliderRig() {
        slider.setRange(0, 127);
        // The sender captures `this`, so a rig must stay where it was built. It appends on every
        // call, so `sent` shows order and repeats as well as values.
        slider.SetSender(&state, [this](int v) { sent.push_back(v); });
    }
};

}  // namespace

TEST(ParamSlider, APersonsMoveSendsOnceAndARecordValueNever) {
    SliderRig rig;
    // QSlider signals only a real change, so the value must differ from the starting 0 for this to
    // send.
    rig.slider.setValue(10);
    EXPECT_EQ(rig.sent, std::vector<int>({10}));
    EXPECT_EQ(rig.slider.Tag, "10");

    // Tag records the last value sent, not the value shown: the slider goes to 50 while Tag stays
    // "10". Release relies on that difference.
    rig.slider.ShowValue(50);  // the echo or a refresh
    EXPECT_EQ(rig.slider.value(), 50);
    EXPECT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.slider.Tag, "10");

    {
        // The slider consults the state given to SetSender, so the scope has to be opened on
        // `rig.state`. Its braces end the muting before the next check.
        UpdatingScope applying(rig.state);  // the editor writes data into its windows
        rig.slider.setValue(60);
    }
    EXPECT_EQ(rig.sent.size(), 1u);
}

TEST(ParamSlider, AReleaseSendsAgainOnlyWhenTheLastValueSentDiffers) {
    SliderRig rig;
    rig.slider.Release();  // never sent: an empty Tag reads 0, the value is 0
    EXPECT_TRUE(rig.sent.empty());

    {
        UpdatingScope applying(rig.state);
        rig.slider.setValue(40);  // reached while data was applied: not sent
    }
    // The value 40 is compared with a Tag that still reads 0, so it is sent and becomes the new
    // Tag. The second release finds 40 equal to 40 and stays silent.
    rig.slider.Release();
    EXPECT_EQ(rig.sent, std::vector<int>({40}));
    rig.slider.Release();
    EXPECT_EQ(rig.sent.size(), 1u);
}

TEST(ParamSlider, AnEchoArrivingWhileTheSliderIsHeldShowsOnRelease) {
    SliderRig rig;
    rig.slider.setSliderDown(true);
    rig.slider.setValue(90);
    // While the slider is held, a shown value is put aside so that it does not pull the handle
    // from under the user's hand. The release finds 90 already sent, sends nothing more, and then
    // shows 70.
    rig.slider.ShowValue(70);  // an older value comes back while still held
    EXPECT_EQ(rig.slider.value(), 90);
    rig.slider.setSliderDown(false);  // release
    EXPECT_EQ(rig.slider.value(), 70);
    EXPECT_EQ(rig.sent, std::vector<int>({90}));  // showing the echo sends nothing
}

TEST(ClickLabel, AValueLabelClickCyclesItsSliderWhichThenSends) {
    SliderRig rig;
    ClickLabel label("0");
    BindCycleLabel(&label, &rig.slider);
    label.resize(40, 20);
    // The clicks start from the minimum 0. The middle of 0 to 127 is 63 in whole numbers, so the
    // values run 0, 63, 127, 0, and each step is a change that goes through the ordinary sender.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(&label, Qt::LeftButton);
    // minimum -> middle -> maximum -> minimum
    EXPECT_EQ(rig.sent, std::vector<int>({63, 127, 0}));
}

TEST(ClickLabel, ReportsClicksByButtonAndOnlyWhenReleasedOverIt) {
    ClickLabel label("x");
    // The size matters for the drag below: the release at (200, 200) must fall outside the label,
    // and a top-level widget that was never shown or resized is 640 by 480.
    label.resize(40, 20);
    int left = 0, right = 0, twice = 0;
    QObject::connect(&label, &ClickLabel::clicked, [&] { ++left; });
    QObject::connect(&label, &ClickLabel::rightClicked, [&] { ++right; });
    QObject::connect(&label, &ClickLabel::doubleClicked, [&] { ++twice; });
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mouseDClick(&label, Qt::LeftButton);
    QTest::mousePress(&label, Qt::LeftButton);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(200, 200));  // dragged off
    // A count of 1 means that neither the double-click nor the press released outside was also
    // reported as a click.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(twice, 1);
}

TEST(PictureSwitch, ShowsTheNearestPictureAndTheBorderOnlyWhileHeld) {
    PictureSwitch led(GreenLedPics());
    led.resize(14, 14);
    led.Show(1);
    EXPECT_EQ(led.Shown(), 1);
    // The index is clamped to the pictures there are: with off at 0 and on at 1, 5 shows picture 1
    // and -1 shows picture 0.
    led.Show(5);
    EXPECT_EQ(led.Shown(), 1);
    led.Show(-1);
    EXPECT_EQ(led.Shown(), 0);
    EXPECT_EQ(led.pixmap().toImage(), GreenLedPics().off.toImage());

    // The frame follows the button alone. Whoever owns the switch must call Show to change the
    // picture after a click.
    QTest::mousePress(&led, Qt::LeftButton);
    EXPECT_EQ(led.frameShape(), QFrame::Box);
    QTest::mouseRelease(&led, Qt::LeftButton);
    EXPECT_EQ(led.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(led.Shown(), 0);  // a click never changes the picture by itself
}

TEST(LedPics, EachColourHasDistinctOffAndOnPictures) {
    for (LedColour c : {LedColour::Green, LedColour::Red, LedColour::Yellow, LedColour::Magenta}) {
        const LedPair pair = LedPics(c);
        EXPECT_FALSE(pair.on.isNull());
        EXPECT_NE(pair.on.toImage(), pair.off.toImage());
    }
    EXPECT_NE(GreenLedPics().on.toImage(), RedLedPics().on.toImage());
}

TEST(SignPics, ThreeDistinctPicturesShownAtValuePlusOne) {
    const std::vector<QPixmap> signs = SignPics(16);
    ASSERT_EQ(signs.size(), 3u);
    for (const QPixmap& p : signs) EXPECT_EQ(p.size(), QSize(16, 16));
    EXPECT_NE(signs[0].toImage(), signs[1].toImage());
    EXPECT_NE(signs[1].toImage(), signs[2].toImage());
    EXPECT_NE(signs[0].toImage(), signs[2].toImage());
    PictureSwitch sign(SignPics());
    // Signs stand for the values -1, 0 and 1, while picture indexes start at 0, hence the added 1:
    // value -1 is picture 0.
    sign.Show(-1 + 1);
    EXPECT_EQ(sign.pixmap().toImage(), SignPics()[0].toImage());
}

TEST(ValueMenu, EntriesKeepTheirIndexAcrossSeparatorsAndTheCurrentOneIsChecked) {
    std::vector<int> picked;
    QWidget parent;
    // The callback gets the position in this list with separators counted, so "Tempo" is 3
    // although it is the third entry that can be picked. The last argument is the position of the
    // checked entry.
    QMenu* menu = MakeValueMenu(&parent, {"OFF", "-", "Knob \xE9", "Tempo"}, [&](int i) { picked.push_back(i); }, 2);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QString::fromLatin1("Knob \xE9"));
    EXPECT_TRUE(actions[2]->isChecked());
    actions[3]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(picked, std::vector<int>({3, 0}));
    // No entry has position -1, so this clears the check left on entry 2.
    CheckValueMenu(menu, -1);
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->isChecked());
}

TEST(Latin1, NamesRoundTripByteForByte) {
    // Each byte must become exactly one character, including the control byte 0x01 and 0xFF.
    // Decoding as UTF-8 would fail here, because 0xE9 followed by "n" is not a valid sequence.
    const std::string name("Pi\xE9no \x01\xFF", 8);
    EXPECT_EQ(FromLatin1(Latin1(name)), name);
    EXPECT_EQ(Latin1(name).size(), 8);
}

TEST(ParamSlider, ASliderThatAlwaysSendsOnReleaseSendsTheFinalValueOnceMore) {
    SliderRig rig;
    // Without this flag the release would compare 57 with the last value sent and skip it. With it
    // the same value goes out twice, once for the move and once for the release.
    rig.slider.ReleaseAlwaysSends = true;
    rig.slider.setSliderDown(true);
    rig.slider.setValue(57);
    rig.slider.setSliderDown(false);  // the release
    EXPECT_EQ(rig.sent, std::vector<int>({57, 57}));
    {
        UpdatingScope applying(rig.state);
        rig.slider.Release();  // a release while data is applied sends nothing
    }
    EXPECT_EQ(rig.sent.size(), 2u);
}

TEST(ParamSlider, ARangeFromTheRecordNeverSendsAndTicksSpreadOverIt) {
    SliderRig rig;
    rig.slider.ShowValue(100);
    // The old value 100 lies outside the new range and is pulled to 18. That is a change of value
    // like any other, so ShowRange has to keep it from the sender.
    rig.slider.ShowRange(-18, 18);  // moves the value to 18: shown, not sent
    EXPECT_EQ(rig.slider.value(), 18);
    EXPECT_TRUE(rig.sent.empty());
    // 19 ticks leave 18 gaps, and a span of 36 over 18 gaps gives an interval of 2.
    rig.slider.SetTickCount(19);
    EXPECT_EQ(rig.slider.TickCount(), 19);
    EXPECT_EQ(rig.slider.tickInterval(), 2);
    // The tick count is kept and the interval worked out again for the new range. A span of 15 is
    // less than one step per gap, so the interval is 1; in Qt an interval of 0 would mean that the
    // slider picks its own.
    rig.slider.ShowRange(0, 15);
    EXPECT_EQ(rig.slider.tickInterval(), 1);
}

// Every control that shows an LED, a sign or a toolbar picture shares one copy
// of its pixels; pictures that differ in colour, state or size stay apart.
TEST(Pictures, TheSamePictureIsPaintedOnceAndShared) {
    // Copies of a QPixmap share their pixels and their cacheKey, so equal keys prove sharing.
    // Different keys do not prove different pixels, which is why the colours are compared as
    // images too.
    const LedPair green = GreenLedPics(), greenAgain = GreenLedPics(), red = RedLedPics();
    EXPECT_EQ(green.on.cacheKey(), greenAgain.on.cacheKey());
    EXPECT_EQ(green.off.cacheKey(), greenAgain.off.cacheKey());
    EXPECT_NE(green.on.cacheKey(), green.off.cacheKey());
    EXPECT_NE(green.on.cacheKey(), red.on.cacheKey());
    EXPECT_NE(green.on.toImage(), red.on.toImage());
    // The size is part of a picture's identity, so a picture asked for at 20 pixels is not the
    // default one scaled or reused.
    EXPECT_NE(GreenLedPics().on.cacheKey(), LedPics(LedColour::Green, 20).on.cacheKey());
    EXPECT_EQ(LedPics(LedColour::Green, 20).on.size(), QSize(20, 20));

    const std::vector<QPixmap> signs = SignPics(), signsAgain = SignPics();
    ASSERT_EQ(signs.size(), 3u);
    for (std::size_t i = 0; i < signs.size(); ++i) EXPECT_EQ(signs[i].cacheKey(), signsAgain[i].cacheKey());
    EXPECT_NE(signs[0].toImage(), signs[2].toImage());

    EXPECT_EQ(ToolbarPicture("Open").cacheKey(), ToolbarPicture("Open").cacheKey());
    EXPECT_NE(ToolbarPicture("Open").cacheKey(), ToolbarPicture("Open", 32).cacheKey());
    EXPECT_TRUE(ToolbarPicture("no such picture").isNull());
}
