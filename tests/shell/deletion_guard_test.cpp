// A window that is to go while a modal dialog runs (a close of a window deleted
// on close, from a key, a timer or the close of the whole editor) goes only
// once the dialog has closed: the dialog on the window's code's stack and that
// code itself are never freed under them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "shell/deletion_guard.h"

using namespace velmoray;

namespace {

// Runs `body` from inside an event loop, as the editor runs a menu item or a
// key from its main loop: the dialogs it opens run one loop deeper.
template <typename Body> void FromTheMainLoop(Body body) {
  QEventLoop mainLoop;
  QTimer::singleShot(0, [&] {
    body();
    mainLoop.quit();
  });
  mainLoop.exec();
}

} // namespace

TEST(DeletionGuard, AWindowClosedWhileItsDialogRunsGoesAfterTheDialog) {
  QObject owner;
  DeferWindowDeletionWhileDialogsRun(&owner);
  struct Case {
    const char *what;
    bool shownAgain; // shown again while the dialog still runs
    bool lateAnswer; // events go round after the dialog closes, before its
                     // caller goes on
  };
  for (const Case c :
       {Case{"closed", false, false},
        Case{"closed, then shown again", true, false},
        Case{"closed, events go round before the dialog's caller goes on",
             false, true}}) {
    SCOPED_TRACE(c.what);
    FromTheMainLoop([&] {
      QPointer<QWidget> window = new QWidget;
      window->setAttribute(Qt::WA_DeleteOnClose);
      window->show();
      bool dialogWhole = false;
      {
        QDialog dialog(window); // on the stack, as the editor's dialogs are
        QTimer::singleShot(0, [&] {
          window->close();
          if (c.shownAgain)
            window->show();
        });
        // Events go round while the dialog still runs.
        QTimer::singleShot(4 * DeferredDeletionRetryMs, [&] {
          dialogWhole = window != nullptr && dialog.isVisible();
          dialog.reject();
          // A busy machine can run the guard's next look in this same turn
          // of the dialog's loop: the dialog and its caller are still there.
          if (c.lateAnswer)
            QTest::qWait(3 * DeferredDeletionRetryMs);
        });
        dialog.exec();
        ASSERT_TRUE(window) << "deleted while its dialog ran";
      }
      EXPECT_TRUE(dialogWhole);
      QTest::qWait(3 * DeferredDeletionRetryMs);
      if (!c.shownAgain) {
        EXPECT_TRUE(window.isNull()) << "deleted once the dialog was gone";
        return;
      }
      ASSERT_FALSE(window.isNull());
      EXPECT_TRUE(window->isVisible());
      window->hide();
      QTest::qWait(3 * DeferredDeletionRetryMs);
      ASSERT_FALSE(window.isNull()) << "hidden is not closed";
      window->show();
      window->close();
      QTest::qWait(3 * DeferredDeletionRetryMs);
      EXPECT_TRUE(window.isNull()) << "its next close deletes it";
    });
  }
}
