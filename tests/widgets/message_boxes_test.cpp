#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "widgets/message_boxes.h"

using namespace velmoray;

namespace {

// Runs `act` on the modal box as soon as it is up (the box blocks its caller).
void WhenModalUp(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* box = QApplication::activeModalWidget()) {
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
    EXPECT_EQ(MessageText("a\r\nb\rc\nd"), "a\nb\nc\nd");
    EXPECT_EQ(MessageText(std::string("Caf\xe9", 4)), QString::fromUtf8("Café"));
}
