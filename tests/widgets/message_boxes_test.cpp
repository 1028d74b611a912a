/*
 * Drives the real modal boxes through their blocking calls and checks what they show and what they
 * answer. AskConfirm and ShowMessage hold their caller until the box is closed, so a test first
 * arms WhenModalUp and then makes the call. The armed timer fires inside the box's own event loop,
 * looks the box over and closes it, and only then does the test go on to check the answer. Text
 * conversion and wrapping are also tested by direct calls that need no box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "widgets/message_boxes.h"

using namespace velmoray;

namespace {

// Runs `act` on the modal box as soon as it is up (the box blocks its caller).
void WhenModalUp(std::function<void(QWidget*)> act) {
    // The timer has no parent and frees itself after the first box, so a caller arms it once for
    // each box and keeps nothing.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may let events through and another tick would
            // run it again on the same box. deleteLater is needed since this lambda is still
            // running inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

}  // namespace

TEST(MessageBoxes, ConfirmationAnswersByKeyWithoutClicking) {
    struct Case {
        const char* what;
        Qt::Key key;
        // True puts the focus on Cancel before the key is sent, false on OK.
        bool focusCancel;
        int answer;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, false, ConfirmOK},
        {"keypad Enter", Qt::Key_Enter, false, ConfirmOK},
        {"Enter while Cancel has the focus", Qt::Key_Return, true, ConfirmOK},
        {"Esc", Qt::Key_Escape, false, ConfirmCancel},
        {"Esc while OK has the focus", Qt::Key_Escape, false, ConfirmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WhenModalUp([&c](QWidget* w) {
            auto* box = qobject_cast<MsOK*>(w);
            ASSERT_NE(box, nullptr);
            // cmdOK[0] is Cancel and cmdOK[1] is OK. In the third case Return goes to the Cancel
            // button itself and the answer is still ConfirmOK, so Enter answers for the box and
            // not for the focused button.
            QWidget* target = c.focusCancel ? box->cmdOK[0] : box->cmdOK[1];
            target->setFocus();
            QTest::keyClick(target, c.key);
        });
        EXPECT_EQ(AskConfirm("Replace the bank?"), c.answer);
    }
}

TEST(MessageBoxes, ConfirmationButtonsAndLook) {
    WhenModalUp([](QWidget* w) {
        auto* box = qobject_cast<MsOK*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Karma Orbisande");
        EXPECT_EQ(box->label->text(), "Replace the bank?");
        EXPECT_EQ(box->cmdOK[1]->text(), "OK");
        EXPECT_TRUE(box->cmdOK[1]->isDefault());
        EXPECT_EQ(box->cmdOK[0]->text(), "Cancel");
        EXPECT_TRUE(box->cmdOK[0]->isVisible());
        EXPECT_FALSE(box->DontShow->isVisible());
        box->cmdOK[0]->click();
    });
    EXPECT_EQ(AskConfirm("Replace the bank?"), ConfirmCancel);

    WhenModalUp([](QWidget* w) { qobject_cast<MsOK*>(w)->cmdOK[1]->click(); });
    EXPECT_EQ(AskConfirm("Go on?"), ConfirmOK);

    // The two flags turn the look round: Cancel is hidden and DontShow appears, the reverse of the
    // box above.
    WhenModalUp([](QWidget* w) {
        auto* box = qobject_cast<MsOK*>(w);
        EXPECT_FALSE(box->cmdOK[0]->isVisible());
        EXPECT_TRUE(box->DontShow->isVisible());
        box->close();  // closed by the window manager: no answer is a Cancel
    });
    EXPECT_EQ(AskConfirm("Only OK", false, true), ConfirmCancel);
}

TEST(MessageBoxes, MessageShowsCentredLinesUnderTheProgramTitleWithOneOK) {
    WhenModalUp([](QWidget* w) {
        auto* box = qobject_cast<Mesx*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Karma Orbisande");
        EXPECT_EQ(box->Label->text(), "MIDI OUT Sysex\nInterface could not be set!");
        // The alignment is a set of flags, so only the horizontal bit is tested and the vertical
        // one may be anything.
        EXPECT_TRUE(box->Label->alignment() & Qt::AlignHCenter);
        const auto buttons = box->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), "OK");
        EXPECT_TRUE(buttons[0]->isDefault());
        QTest::keyClick(buttons[0], Qt::Key_Return);
    });
    ShowMessage(MessageText("MIDI OUT Sysex\r\nInterface could not be set!"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxes, ModelTextsKeepTheirBytesAndEveryLineEnd) {
    // A pair \r\n counts as one line end, a lone \r or \n as one each: three line ends, four
    // lines.
    EXPECT_EQ(MessageText("a\r\nb\rc\nd"), "a\nb\nc\nd");
    // A lone byte E9 is not valid UTF-8; it must come out as the single character that Latin-1
    // gives it.
    EXPECT_EQ(MessageText(std::string("Caf\xe9", 4)), QString::fromUtf8("Café"));
}

TEST(MessageBoxes, LongLinesWrapAfterABlankOrSeparatorElseAnywhere) {
    // The width is measured as 40 n's in the application's font, so the expected breaks do not
    // hang on a fixed pixel number.
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(QString(40, 'n'));
    struct Case {
        const char* what;
        QString text;
        QStringList lines;  // empty: as it was
    };
    const QString name(100, 'n');
    // The name of 100 n's splits into 40, 40 and 20. Two words of 15 and their blank take 31
    // characters, and a third word would make 47, so the break falls at the second blank, which is
    // dropped. A separator stays at the end of its line instead.
    const Case cases[] = {
        {"a short line stays", "Short.\nTwo lines.", {}},
        {"a long path breaks after its separators", "/" + QString(25, 'n') + "/" + QString(25, 'n') + "/n",
         {"/" + QString(25, 'n') + "/", QString(25, 'n') + "/n"}},
        {"a long name without separators breaks where the room ends", name,
         {QString(40, 'n'), QString(40, 'n'), QString(20, 'n')}},
        {"words break at a blank, which goes", QString(15, 'n') + " " + QString(15, 'n') + " " + QString(15, 'n'),
         {QString(15, 'n') + " " + QString(15, 'n'), QString(15, 'n')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString wrapped = WrapMessageText(c.text, metrics, width);
        const QString want = c.lines.isEmpty() ? c.text : c.lines.join('\n');
        EXPECT_EQ(wrapped.toStdString(), want.toStdString());
        for (const QString& line : wrapped.split('\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }
    // A character outside the basic plane is never cut in two.
    const QString faces = QString::fromUtf8("\xF0\x9F\x8E\xB9").repeated(60);
    // QString holds such a character as two units, high surrogate then low. A line that starts
    // with a low one or ends with a high one would show that a break fell between them.
    for (const QString& line : WrapMessageText(faces, metrics, width / 2).split('\n'))
        EXPECT_FALSE(line.front().isLowSurrogate() || line.back().isHighSurrogate());
}

// A message or a question naming a file with a name of 255 bytes comes up on
// the screen whole: its text wraps within the box, and a text with more lines
// than the screen holds scrolls. Every character is still there.
TEST(MessageBoxes, BoxesWithLongPathsStayOnTheScreen) {
    // 251 n's and the four characters of the ending make up the 255 bytes of the name.
    const QString path = "/home/someone/libraries/" + QString(251, 'n') + ".klp";
    const QString failed = "Could not save " + path +
                           ": the new file could not take its place (File name too long). Any file already there was "
                           "left as it was.";
    QStringList many;
    for (int i = 0; i < 40; ++i) many << failed;
    struct Case {
        const char* what;
        QString text;
        bool question;
    };
    const Case cases[] = {
        {"a message", failed, false},
        {"a question", "Replace " + path + "?", true},
        {"forty failed saves", many.join('\n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set by the lambda, so that a call which returned without showing a box cannot pass
        // unnoticed.
        bool looked = false;
        WhenModalUp([&](QWidget* box) {
            looked = true;
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->width() << "x" << box->height();
            auto* label = box->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            const int room = MessageTextWidth(screen.width());
            for (const QString& line : label->text().split('\n'))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line), room);
            // Wrapping adds line ends and drops blanks at the breaks, so both are taken out of
            // both texts before they are compared. remove() changes the string in place, hence the
            // copies.
            QString shown = label->text(), given = c.text;
            EXPECT_EQ(shown.remove('\n').remove(' '), given.remove('\n').remove(' '));
            // Esc closes a message as well as a question, so one lambda serves both kinds of case.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (c.question) AskConfirm(c.text);
        else ShowMessage(c.text);
        EXPECT_TRUE(looked);
    }
}
