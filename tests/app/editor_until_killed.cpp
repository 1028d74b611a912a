// An editor for the test of a crash: it starts on the data folder given, loads
// the combination bank file given through the toolbar's "Open" as a click does
// (the shared dialog answers with the file), writes "loaded" on its standard
// output and runs on until it is killed.
//   editor_until_killed <data folder> <bank file>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "shell/main_window.h"

using namespace velmoray;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    qt.setQuitOnLastWindowClosed(false);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <bank file>\n", argv[0]);
        return 2;
    }
    Application::Options o;
    o.DataDir = argv[1];
    o.Quiet = true;
    o.MakeMidi = MidiRoad::WithoutPorts;
    const QString bank = QString::fromLocal8Bit(argv[2]);
    o.ChooseFile = [bank](const FileDialogRequest&) { return std::optional<QString>(bank); };
    Application editor(std::move(o));
    editor.Main();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!editor.Window || !editor.Window->isVisible()) return;
        poll.stop();
        QWidget* open = editor.Window->Toolbar1->widgetForAction(editor.Window->Button("Open"));
        if (!open) {
            std::fprintf(stderr, "no Open button\n");
            std::exit(3);
        }
        QTest::mouseClick(open, Qt::LeftButton);
        std::printf("loaded\n");
        std::fflush(stdout);
    });
    poll.start(20);
    return qt.exec();
}
