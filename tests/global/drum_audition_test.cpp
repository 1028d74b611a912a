/*
 * Presses and releases drum keys on DrumAudition and checks the exact short messages that reach a
 * recording sender. Press shifts the key by whole octaves, holds channel and velocity in MIDI
 * range and returns whether a note went out; Release ends the note that sounds, if there is one.
 */
#include <gtest/gtest.h>

#include "global/drum_audition.h"
#include "global/drum_fakes.h"

using namespace velmoray;
using velmoray::testing::RecordingSender;

using Short = RecordingSender::Short;

TEST(DrumAudition, PlaysTheShiftedKeyAndStopsItOnRelease) {
    struct Case { int key, octave, channel, velocity; std::vector<Short> sent; };
    const Case cases[] = {
        {36, 1, 9, 100, {{0x99, 48, 100}, {0x89, 48, 0}}},
        {60, 0, 0, 64, {{0x90, 60, 64}, {0x80, 60, 0}}},
        {20, -2, 0, 100, {}},                     // would be note -4
        {24, -2, 0, 100, {{0x90, 0, 100}, {0x80, 0, 0}}},
        {127, 1, 0, 100, {}},                     // would be note 139
        {115, 1, 0, 100, {{0x90, 127, 100}, {0x80, 127, 0}}},
        {60, 0, 3, 200, {{0x93, 60, 127}, {0x83, 60, 0}}},  // velocity held to 127
        {60, 0, 17, -5, {{0x9F, 60, 0}, {0x8F, 60, 0}}},    // channel held to 15
    };
    // A note is key + 12 * octave and must lie in 0..127: 36 in octave 1 gives 48, sent as 0x90 |
    // 9 = 0x99, then 0x89. A refused press leaves Release nothing to send.
    for (const Case& c : cases) {
        RecordingSender sender;
        DrumAudition audition(sender);
        AppState app;
        app.PlayChannel = c.channel;
        app.PlayVelocity = c.velocity;
        EXPECT_EQ(audition.Press(app, c.key, c.octave), !c.sent.empty());
        audition.Release();
        EXPECT_EQ(sender.shorts, c.sent) << "key " << c.key << " octave " << c.octave;
    }
}

TEST(DrumAudition, EveryNoteOnGetsItsOwnNoteOff) {
    RecordingSender sender;
    DrumAudition audition(sender);
    AppState app;
    app.PlayChannel = 2;
    audition.Press(app, 40, 0);
    app.PlayChannel = 5;            // changed while the note sounds
    audition.Press(app, 41, 0);     // a second press without a release
    audition.Release();
    audition.Release();             // a release with nothing sounding
    // The second press first ends note 40 on channel 2, where it began, though PlayChannel is
    // already 5. The last release adds nothing.
    const std::vector<Short> sent = {{0x92, 40, 100}, {0x82, 40, 0}, {0x95, 41, 100}, {0x85, 41, 0}};
    EXPECT_EQ(sender.shorts, sent);
    EXPECT_FALSE(audition.Sounding());
}

TEST(DrumAudition, SendsNothingOffLine) {
    RecordingSender sender;
    DrumAudition audition(sender);
    AppState app;
    app.OffLineEditing = true;
    EXPECT_FALSE(audition.Press(app, 60, 0));
    audition.Release();
    EXPECT_TRUE(sender.shorts.empty());
}
