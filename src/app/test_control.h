#pragma once
// The editor driven from another program, as the tests of the whole program
// on real MIDI ports drive it (started with --test-control): it takes one
// command a line on its standard input and writes what it shows on its
// standard output, one line each.
//
// Commands (window and control are registry and object names):
//   show <window>                  opens the window as its menu does
//   click <window> <control>       clicks the button or check box
//   pick <window> <list> <entry>   picks the entry of the list as a user does
//   get <window> <control>         "got <window> <control> <text>": a list's
//                                  shown entry, a check box's "checked" or
//                                  "unchecked", a button's or label's text;
//                                  "-" as the control: the window's caption
//   style <window> <control>       "style <window> <control> <style sheet>"
//   entries <window> <list>        "entries <window> <list>" and the entries, tab-separated
//   place <window> <control>       "place <window> <control> <x> <y> <width> <height>":
//                                  where the control is on the screen, in pixels
//   menu <window> <item path>      chooses the item of the window's menu bar as a user
//                                  does, each menu on the way opened ("Midi/Transmit
//                                  Bank/Program Bank A": the items' texts without "&"
//                                  and shortcut); "menu <window> <item path>" once chosen
//   quit                           File > Exit
// Unknown windows and controls are answered "none <window> <control>".
// "ready" is written once the main window shows (commands before then are
// not taken). The main window's two status lines are written whenever they change, as
// "statA <text>" and "statB <text>": each text the editor shows there, also one that another
// replaces at once.

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <string>

#include "midi/receive_road.h"

namespace velmoray {

class Application;

class TestControl : public QObject, private StatusSink {
public:
    explicit TestControl(Application& editor);
    ~TestControl() override;

private:
    void readCommands();
    void command(const std::string& line);
    void lookAtStatus();
    // What the editor shows on the status lines passes here on its way to the main window.
    void SetStatA(const std::string& text) override;
    void SetStatB(const std::string& text) override;
    void TellStatus(StatusField field, StatusHold hold, const std::string& text) override;
    void EndStatus(const std::string& text) override;
    void sayStatus();

    Application& editor_;
    QSocketNotifier commands_;
    QTimer statusLook_;
    std::string pending_;
    std::string lastA_, lastB_;
    bool ready_ = false;
};

}  // namespace velmoray
