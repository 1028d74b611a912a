// Every key and menu item of every registered window that opens a file dialog,
// a question or a message, with the dialog cancelled by Esc, by its Cancel
// button (or its close button when it has none) and by SIGTERM while it is up.
// Nothing crashes; Esc in a dialog closes the dialog, not the window it belongs
// to; SIGTERM closes the editor as a close on a signal does (status 0 and its
// closing line). The simulated instrument is on the ports.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/signal_close.h"
#include "editor_folder.h"
#include "midi/fake_instrument.h"
#include "shell/main_window.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// Every window the editor registers. A window added to the editor fails
// EveryRegisteredWindowIsListed until it is listed here too.
const char* const kWindows[] = {
    "A_Cnt_EQ", "A_Cnt_Glb", "A_Cnt_Scale", "A_Drm_Voice", "A_Snd_Voice", "BANKS_Cmb", "BANKS_Drm", "BANKS_Prg",
    "Cmb_Common", "Cmb_Flow", "Cmb_Mix", "Cmb_PrgSel", "CntCnt", "Cnt_PCG", "CubDrmMap", "FXWindows0",
    "FXWindows1", "FXWindows2", "FXWindows3", "FXWindows4", "FXWindows5", "FXWindows6", "GENE", "KDial",
    "Krm_Com", "Krm_GE", "Krm_Mod", "Krm_Sw", "Krmc_Chord", "Lib_CMB", "Lib_MOSS", "Lib_PRG", "MIDI_IO",
    "M_REC", "M_TRN", "PCG_Prop", "PROP_CMB", "PROP_PRG", "PatchView", "PhanDrm", "PhanFX", "Phan_CMB",
    "Phan_MOSS", "Phan_PRG", "Prg_Common", "Prg_Out", "Prg_PitchEG", "Qmain", "RPQ", "SNAP", "Seq_Cnt",
    "Seq_Main", "WRITE_Edit", "ZOD_Prop", "Zod_Load", "jsk",
};

std::string Text(const QString& s) { return s.toStdString(); }

// One way of reaching a dialog from a window: one of its menu items (by where
// it sits and its caption) or a Ctrl+letter key.
struct Trigger {
    std::string item;  // ItemName() of the item
    int key = 0;       // Qt key with Ctrl; 0: the item
    std::string name;  // for the failure messages
};

// A menu item by the menu (or other widget) holding it and its caption, with
// its number among items of that same name.
std::string ItemName(const QAction* a, int sameBefore) {
    std::string where;
    for (QObject* o = a->parent(); o; o = o->parent()) {
        const auto* menu = qobject_cast<const QMenu*>(o);
        const QString part = menu ? menu->title() : o->objectName();
        if (!part.isEmpty()) where = Text(part) + "/" + where;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
    }
    return where + Text(a->text()) + (sameBefore > 0 ? "#" + std::to_string(sameBefore) : "");
}

enum class Way { Esc, CancelButton };

class DialogCancel : public EditorFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    Application& Start(const std::string& folder) {
        const auto home = dir / folder;
        std::filesystem::create_directories(home);
        Application::Options o;
        o.DataDir = home;
        o.MakeMidi = FakeInstrumentRoad();
        app.reset();
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->Window->show();
        QTest::qWait(5);
        return *app;
    }

    QWidget* Open(const char* name) {
        WindowRegistry& windows = app->Window->Windows();
        if (!windows.ShowRestored(name)) return nullptr;
        QWidget* w = windows.Get(name);
        if (w) {
            QApplication::setActiveWindow(w->window());
            QTest::qWait(2);
        }
        return w;
    }

    // The window's own menu items, by name: what the user can pick in it.
    static std::vector<std::pair<std::string, QAction*>> Items(QWidget* window, WindowRegistry& windows) {
        std::vector<std::pair<std::string, QAction*>> items;
        std::map<std::string, int> seen;
        RegisteredWindow* self = windows.FindHolding(window);
        for (QAction* a : window->findChildren<QAction*>()) {
            if (a->isSeparator() || a->menu()) continue;
            const auto* at = qobject_cast<const QWidget*>(a->parent());
            if (at && windows.FindHolding(at) != self) continue;
            const std::string plain = ItemName(a, 0);
            items.emplace_back(ItemName(a, seen[plain]++), a);
        }
        return items;
    }

    static bool Closes(const char* window, const QString& text) {
        // File > Exit of the main window closes the whole editor.
        QString plain = text;
        plain.remove('&');
        return QString(window) == "Qmain" && plain.startsWith("Exit");
    }

    std::vector<Trigger> Triggers(const char* name) {
        std::vector<Trigger> out;
        QWidget* w = Open(name);
        if (!w) return out;
        for (const auto& [item, action] : Items(w, app->Window->Windows()))
            if (!Closes(name, action->text())) out.push_back({item, 0, "item \"" + item + "\""});
        // Ctrl+Q is File > Exit wherever it is pressed.
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            if (k != Qt::Key_Q)
                out.push_back({{}, k, std::string("Ctrl+") + static_cast<char>('A' + (k - Qt::Key_A))});
        return out;
    }

    // Waits until no dialog or popup has been up for a while.
    static void Calm() {
        int quiet = 0;
        for (int waited = 0; quiet < 150 && waited < 5000; waited += 10) {
            QTest::qWait(10);
            quiet = QApplication::activeModalWidget() || QApplication::activePopupWidget() ? 0 : quiet + 10;
        }
    }

    // Runs the trigger on a freshly shown window; false when it is gone.
    bool Fire(const char* name, const Trigger& t) {
        QWidget* w = Open(name);
        if (!w) return false;
        if (t.key != 0) {
            QTest::keyClick(w, static_cast<Qt::Key>(t.key), Qt::ControlModifier);
            return true;
        }
        for (const auto& [item, action] : Items(w, app->Window->Windows())) {
            if (item != t.item) continue;
            if (action->isEnabled()) action->trigger();
            return true;
        }
        return false;
    }

    // Watches for modal dialogs and popups while a trigger runs and cancels each
    // the given way; `onFirst` runs instead for the first dialog when set.
    struct Watcher {
        QTimer timer;
        Way way = Way::Esc;
        std::vector<std::string> seen;
        std::vector<std::string> faults;
        std::function<void(QWidget*)> onFirst;
        int handled = 0;

        explicit Watcher(Way w) : way(w) {
            timer.setInterval(15);
            QObject::connect(&timer, &QTimer::timeout, [this] { Look(); });
            timer.start();
        }
        void Look() {
            if (checking) {
                Check();
                return;
            }
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == first) return;
            ++handled;
            seen.push_back(Text(QString(modal->metaObject()->className())) + " \"" + Text(modal->windowTitle()) +
                           "\"");
            if (onFirst && handled == 1) {
                first = modal;
                onFirst(modal);
                return;
            }
            if (first) faults.push_back("a dialog came up while the editor closed: " + seen.back());
            if (handled > 12) {  // a dialog that keeps coming back
                faults.push_back("dialogs keep coming: " + seen.back());
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
                else modal->close();
                return;
            }
            owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
            ownerShown = owner && owner->isVisible();
            checking = modal;
            if (way == Way::Esc) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && modal->isAncestorOf(focus) ? focus : modal, Qt::Key_Escape);
            } else {
                QAbstractButton* cancel = nullptr;
                for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
                    QString t = b->text();
                    t.remove('&');
                    if (b->isVisible() && t == "Cancel") cancel = b;
                }
                if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
                else modal->close();
            }
        }
        // A tick later (what the cancel set going has run): the dialog is gone
        // and the window it belonged to is still there.
        void Check() {
            QWidget* modal = checking;
            checking = nullptr;
            if (modal && modal->isVisible()) {
                faults.push_back("still shown after its cancel: " + seen.back());
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
                else modal->close();
            }
            if (ownerShown && (!owner || !owner->isVisible()))
                faults.push_back("the cancel also closed the window the dialog belongs to: " + seen.back());
        }
        QPointer<QWidget> checking, owner;
        QPointer<QWidget> first;  // the dialog onFirst was given
        bool ownerShown = false;
    };
};

}  // namespace

TEST_F(DialogCancel, EveryRegisteredWindowIsListed) {
    Start("list");
    QStringList listed;
    for (const char* n : kWindows) listed << n;
    listed.sort();
    EXPECT_EQ(Text(app->Window->Windows().Names().join(' ')), Text(listed.join(' ')));
}

// Esc and Cancel on every dialog the window's items and keys open. Then each
// such item or key once more in a new editor, with SIGTERM while its dialog is up.
TEST_P(DialogCancel, EachDialogOfTheWindowCancelledByEscByCancelAndBySigterm) {
    const char* name = GetParam();
    Start("cancel");
    const std::vector<Trigger> triggers = Triggers(name);
    ASSERT_FALSE(triggers.empty()) << name << " could not be shown";

    std::vector<Trigger> withDialog;
    for (const Trigger& t : triggers) {
        bool opened = false;
        for (const Way way : {Way::Esc, Way::CancelButton}) {
            SCOPED_TRACE(t.name + (way == Way::Esc ? " (Esc)" : " (Cancel)"));
            Watcher watch(way);
            if (!Fire(name, t)) break;
            Calm();  // a dialog may come a moment later
            watch.timer.stop();
            for (const std::string& f : watch.faults) ADD_FAILURE() << f;
            opened = opened || watch.handled > 0;
            if (!opened) break;  // nothing came up: there is nothing to cancel another way
        }
        if (opened) withDialog.push_back(t);
    }

    for (const Trigger& t : withDialog) {
        SCOPED_TRACE(t.name + " (SIGTERM)");
        Start("term");
        if (!Open(name)) continue;
        SignalClose onSignal([this](int signal) { app->CloseOnSignal(signal); });
        ASSERT_TRUE(onSignal.Installed());
        bool raised = false;
        Watcher watch(Way::Esc);
        watch.onFirst = [&raised](QWidget*) {
            raised = true;
            ::raise(SIGTERM);
        };
        // A trigger that opened no dialog this time ends the run itself. The
        // timers live no longer than this run: a late one must not read its
        // flag after the run, nor end the next one.
        QObject run;
        QTimer::singleShot(0, &run, [&] {
            Fire(name, t);
            QTimer::singleShot(200, &run, [&] {
                if (!raised) QCoreApplication::exit(2);
            });
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        guard.start(30000);
        ::testing::internal::CaptureStderr();
        const int rc = QApplication::exec();
        const std::string err = ::testing::internal::GetCapturedStderr();
        watch.timer.stop();
        if (rc == 2) continue;  // no dialog this time
        EXPECT_EQ(rc, 0) << err;
        EXPECT_TRUE(app->Ended());
        EXPECT_TRUE(app->Problems().empty()) << err;
        EXPECT_NE(err.find("Velmoray closed on SIGTERM"), std::string::npos) << err;
        for (const std::string& f : watch.faults) ADD_FAILURE() << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogCancel, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
