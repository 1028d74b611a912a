// The menu bars of the two bank windows and their key commands.

#include <QMenu>
#include <QMenuBar>

#include "core/app_state.h"
#include "core/model.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray {

namespace {

// Builds the menu bar of a bank window, for programs or for combinations as program() tells, and
// ties each item to the command it runs. Items whose availability can change are paired with a
// test in enablers_; a menu about to open runs all these tests and enables or greys the items by
// the answers. Bank and sound commands go through the optional callbacks in Actions, which are
// read when a test or click happens, so they can be filled in after the menus are built. MENUSHORT
// runs a part of the same commands by letter and repeats the conditions itself.
constexpr int AllBanks = -1;

}  // namespace

// The item is filed in items_ under its exact caption, ampersands and spaces included. Two items
// with one caption would share an entry, and the later one would replace the earlier.
QAction* BankWindow::addItem(QMenu* menu, const QString& caption, const QKeySequence& keys) {
    QAction* item = menu->addAction(caption);
    if (!keys.isEmpty()) {
        // The keys reach the commands through the shortcut dispatcher (and the
        // main window's own items); here the menu only shows them.
        item->setShortcut(keys);
        // With Qt's default context the key would be live in the whole window and compete with the
        // dispatcher for the same press.
        item->setShortcutContext(Qt::WidgetShortcut);
    }
    items_[caption] = item;
    return item;
}

// Finds an item only by the caption it was filed under, and gives nullptr for any other text. The
// items of single banks are not filed here; they are kept in the vectors handed to bankMenu.
QAction* BankWindow::Item(const QString& caption) const {
    const auto it = items_.find(caption);
    return it == items_.end() ? nullptr : it->second;
}

// Combinations can be dragged at any time. Programs need the Options item ticked, and it starts
// unticked; until the menus are built the answer for programs is false.
bool BankWindow::DragDropEnabled() const { return !program() || (DragDropItem && DragDropItem->isChecked()); }

void BankWindow::openWindow(const QString& name) { main_.Windows().ShowRestored(name); }

// An item that opens a window is enabled only while that window is registered.
void BankWindow::enableByRegistry(QAction* item, const QString& name) {
    // The registry is asked again at each refresh, so a window registered after the menus were
    // built enables its item the next time a menu opens.
    enablers_.emplace_back(item, [this, name] { return main_.Windows().Find(name) != nullptr; });
    connect(item, &QAction::triggered, this, [this, name] { openWindow(name); });
}

// Menus appear on the bar in the order they are added here, which is why the File and Midi
// builders are called in between. Meant to run once per window: nothing is cleared first, so a
// second run would add a second set of menus and tests.
void BankWindow::buildMenus() {
    // The run functions passed here call their callback without testing it. That relies on the
    // matching test: an empty callback leaves the item disabled, and a disabled QAction does not
    // emit triggered.
    const auto hooked = [this](QAction* item, std::function<bool()> set, std::function<void()> run) {
        enablers_.emplace_back(item, std::move(set));
        connect(item, &QAction::triggered, this, std::move(run));
    };
    buildFileMenu();

    // Edit.
    EditMenu = menuBar()->addMenu("&Edit");
    const QString sound = program() ? "Program" : "Combination";
    QAction* copy = addItem(EditMenu, "&Copy " + sound, QKeySequence(Qt::CTRL | Qt::Key_C));
    hooked(copy, [this] { return bool(Actions.CopyCurrent); }, [this] { Actions.CopyCurrent(); });
    QAction* paste = addItem(EditMenu, "&Paste " + sound, QKeySequence(Qt::CTRL | Qt::Key_V));
    hooked(paste, [this] { return bool(Actions.PasteCurrent); }, [this] { Actions.PasteCurrent(); });
    EditMenu->addSeparator();
    QAction* init = addItem(EditMenu, "Initialize " + sound, QKeySequence(Qt::CTRL | Qt::Key_I));
    hooked(init, [this] { return bool(Actions.InitializeCurrent); }, [this] { Actions.InitializeCurrent(); });
    EditMenu->addSeparator();
    QAction* property = addItem(EditMenu, program() ? "Pr&ogram Property" : "C&ombination Property",
                                QKeySequence(Qt::CTRL | Qt::Key_P));
    hooked(property, [this] { return bool(Actions.CurrentProperty); }, [this] { Actions.CurrentProperty(); });

    if (!program()) {
        DisplayMenu = menuBar()->addMenu("&Display");
        FlowItem = addItem(DisplayMenu, "&Signal Flow", QKeySequence(Qt::CTRL | Qt::Key_F));
        hooked(FlowItem, [this] { return bool(Actions.ShowFlow); }, [this] { Actions.ShowFlow(); });
        MixerItem = addItem(DisplayMenu, "&Mixer", QKeySequence(Qt::CTRL | Qt::Key_M));
        hooked(MixerItem, [this] { return bool(Actions.ShowMixer); }, [this] { Actions.ShowMixer(); });
    }

    // Mode.
    ModeMenu = menuBar()->addMenu("M&ode");
    connect(addItem(ModeMenu, "&PROGRAM", QKeySequence(Qt::Key_F3)), &QAction::triggered, this,
            [this] { main_.Windows().ShowForMode("BANKS_Prg", ModeProgram); });
    // The caption differs between the two windows, so a lookup through Item() must use the one
    // that belongs to the window asked.
    connect(addItem(ModeMenu, program() ? "&COMBI" : "&COMBINATION", QKeySequence(Qt::Key_F4)), &QAction::triggered,
            this, [this] { main_.Windows().ShowForMode("BANKS_Cmb", ModeCombi); });
    // Unlike the two items above, this one only changes the mode and shows no bank window itself.
    connect(addItem(ModeMenu, "&SEQUENCER", QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
            [this] { main_.Modes().ChangeMode(ModeSequencer); });

    buildMidiMenu();

    if (program()) {
        SnapshotsMenu = menuBar()->addMenu("&Snapshots");
        QAction* take = addItem(SnapshotsMenu, "Add Snap Shot", QKeySequence(Qt::Key_F7));
        hooked(take, [this] { return bool(Actions.TakeSnapshot); }, [this] { Actions.TakeSnapshot(); });
        QAction* view = addItem(SnapshotsMenu, "&View Snapshots", QKeySequence(Qt::Key_F8));
        hooked(view, [this] { return bool(Actions.ShowSnapshots); }, [this] { Actions.ShowSnapshots(); });
    }

    // Options.
    OptionsMenu = menuBar()->addMenu("&Options");
    if (program()) {
        enableByRegistry(addItem(OptionsMenu, "&PROGRAM GENETICS", QKeySequence(Qt::CTRL | Qt::Key_E)), "GENE");
        // No handler is connected: the tick itself is the setting, and DragDropEnabled reads it
        // when asked.
        DragDropItem = addItem(OptionsMenu, "Enable Drag-Drop between banks");
        DragDropItem->setCheckable(true);
        DragDropItem->setChecked(false);
        OptionsMenu->addSeparator();
    }
    OffLineItem = addItem(OptionsMenu, "OFF-LINE");
    OffLineItem->setCheckable(true);
    // Uses triggered, not toggled, because setChecked does not emit triggered: bringing the tick
    // up to date below therefore does not call SetOffLine again.
    connect(OffLineItem, &QAction::triggered, this, [this](bool on) { main_.SetOffLine(on); });
    // The state may be changed from elsewhere, so the tick is taken from it each time the menu
    // opens.
    connect(OptionsMenu, &QMenu::aboutToShow, this, [this] { OffLineItem->setChecked(state_.OffLineEditing); });

    // Tools and Help.
    ToolsMenu = menuBar()->addMenu("&Tools");
    connect(addItem(ToolsMenu, "&Mouse Piano", QKeySequence(Qt::Key_F6)), &QAction::triggered, this,
            [this] { main_.ToggleVPiano(); });
    enableByRegistry(addItem(ToolsMenu, "&CC Joystick", QKeySequence(Qt::SHIFT | Qt::Key_F6)), "jsk");
    HelpMenu = menuBar()->addMenu("&Help");
    connect(addItem(HelpMenu, "&Help Contents", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            [this] { main_.ShowHelp(0); });

    // Every menu brings its items up to date when it opens.
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // Opening one menu refreshes the items of all of them. The connections are made last
            // because findChildren sees only the menus and submenus that exist by then; one added
            // later would open without a refresh.
            for (auto& [item, enabled] : enablers_) item->setEnabled(enabled());
        });
    // Run once now as well, so that the items are in the right state before a menu has ever been
    // opened.
    for (auto& [item, enabled] : enablers_) item->setEnabled(enabled());
}

void BankWindow::buildFileMenu() {
    FileMenu = menuBar()->addMenu("&File");
    const QString prefix = program() ? "Program Bank &" : "Combi Bank &";
    const int banks = program() ? GMBankIndex + 1 : CmbBankCount;
    // The five bank submenus: one item per bank A..F (the GM item is invisible).
    const auto bankMenu = [&](QMenu* parent, const QString& title, std::vector<QAction*>& items,
                              std::function<void(int)> BankWindowActions::*hook) {
        QMenu* sub = parent->addMenu(title);
        for (int b = 0; b < banks; ++b) {
            // The letter stops at F: b = 2 gives C, while b = 5 and b = 6 both give F. The
            // ampersand that ends the prefix makes the letter the item's access key.
            QAction* item = sub->addAction(prefix + QChar('A' + std::min(b, 5)));
            item->setVisible(b < MossBankIndex + 1);
            // hook names a member of Actions rather than holding a copy of the callback, so one
            // assigned later is seen. It and b are captured by value because the test outlives
            // this function. For bank F of the program window a null rx_ counts as no board and
            // disables the item; in the combination window only the callback matters.
            enablers_.emplace_back(item, [this, hook, b] {
                if (!(Actions.*hook)) return false;
                // Bank F only with the MOSS board (Program window).
                return !(program() && b == MossBankIndex) || (rx_ && rx_->MossBoard);
            });
            connect(item, &QAction::triggered, this, [this, hook, b] {
                if (Actions.*hook) (Actions.*hook)(b);
            });
            // Hidden items are added too, so that an index into the vector is the bank number.
            items.push_back(item);
        }
        return sub;
    };
    const QString sound = program() ? "Program" : "Combination";
    bankMenu(FileMenu, "&Initialize", InitializeItems, &BankWindowActions::InitializeBank);
    bankMenu(FileMenu, "Load " + sound + " Bank To", LoadBankItems, &BankWindowActions::LoadBank);
    bankMenu(FileMenu, "Save " + sound + " Bank", SaveBankItems, &BankWindowActions::SaveBank);
    const auto hooked = [this](QAction* item, std::function<void()> BankWindowActions::*hook) {
        enablers_.emplace_back(item, [this, hook] { return bool(Actions.*hook); });
        connect(item, &QAction::triggered, this, [this, hook] {
            if (Actions.*hook) (Actions.*hook)();
        });
    };
    hooked(addItem(FileMenu, "Load Single " + sound), &BankWindowActions::LoadSingle);
    hooked(addItem(FileMenu, "Save Single " + sound), &BankWindowActions::SaveSingle);
    FileMenu->addSeparator();
    QAction* librarian = addItem(FileMenu, sound + " Li&brarian");
    QAction* phantom = addItem(FileMenu, "P&hantom " + sound + " Banks");
    if (program()) {
        // Bank F has the MOSS library and phantom banks.
        enablers_.emplace_back(librarian, [this] {
            // Either window is enough to enable the item; which of them opens is decided by the
            // current bank at the click.
            return main_.Windows().Find("Lib_PRG") || main_.Windows().Find("Lib_MOSS");
        });
        connect(librarian, &QAction::triggered, this, [this] {
            const bool moss = state_.CurPrgBank == MossBankIndex;
            // The other library is hidden first, so that the two are not open side by side. With
            // bank F current, Lib_PRG is hidden and Lib_MOSS opens.
            main_.Windows().HideIfOpen(moss ? "Lib_PRG" : "Lib_MOSS");
            openWindow(moss ? "Lib_MOSS" : "Lib_PRG");
        });
        enablers_.emplace_back(phantom, [this] {
            return main_.Windows().Find("Phan_PRG") || main_.Windows().Find("Phan_MOSS");
        });
        // The bank is read at the click, as for the librarian, but the other phantom window is
        // left as it is.
        connect(phantom, &QAction::triggered, this,
                [this] { openWindow(state_.CurPrgBank == MossBankIndex ? "Phan_MOSS" : "Phan_PRG"); });
    } else {
        enableByRegistry(librarian, "Lib_CMB");
        enableByRegistry(phantom, "Phan_CMB");
    }
    FileMenu->addSeparator();
    QAction* loadAll = addItem(FileMenu, "&Load All Karma Data", QKeySequence(Qt::CTRL | Qt::Key_L));
    enablers_.emplace_back(loadAll, [this] { return bool(main_.links().Actions.LoadAllData); });
    // Goes through MENUSHORT, so the menu and the letter command share one path and its check for
    // an empty callback.
    connect(loadAll, &QAction::triggered, this, [this] { MENUSHORT('L'); });
    QAction* saveAll = addItem(FileMenu, "&Save All Karma Data", QKeySequence(Qt::CTRL | Qt::Key_S));
    // A missing SaveAllItem does not block saving, but a disabled one does. MENUSHORT tests the
    // same condition for 's'; change both together.
    enablers_.emplace_back(saveAll, [this] {
        return bool(main_.links().Actions.SaveAllData) && (!main_.SaveAllItem || main_.SaveAllItem->isEnabled());
    });
    connect(saveAll, &QAction::triggered, this, [this] { MENUSHORT('S'); });
    FileMenu->addSeparator();
    QAction* manager = addItem(FileMenu, "&Karma Banks Manager", QKeySequence(Qt::CTRL | Qt::Key_B));
    enablers_.emplace_back(manager, [this] { return bool(main_.links().Actions.BankManager); });
    connect(manager, &QAction::triggered, this, [this] { MENUSHORT('B'); });
    // The trailing space in the combination window's caption is part of its key in items_.
    enableByRegistry(addItem(FileMenu, program() ? "Import &PCG" : "Import &PCG ", QKeySequence(Qt::CTRL | Qt::Key_W)),
                     "Cnt_PCG");
    enableByRegistry(addItem(FileMenu, "P&atch Viewer"), "PatchView");
    FileMenu->addSeparator();
    // Esc is only text in the caption here, not a shortcut of the item. The window is hidden
    // rather than destroyed, so its lists and menus remain for the next show.
    connect(addItem(FileMenu, program() ? "&Exit         Esc" : "&Exit       Esc"), &QAction::triggered, this,
            &QWidget::hide);
}

void BankWindow::buildMidiMenu() {
    MidiMenu = menuBar()->addMenu("&Midi");
    const QString prefix = program() ? "Program Bank &" : "Combi Bank &";
    const int banks = program() ? GMBankIndex + 1 : CmbBankCount;
    const auto bankMenu = [&](const QString& title, const QString& all, std::vector<QAction*>& items,
                              std::function<void(int)> BankWindowActions::*hook) {
        QMenu* sub = MidiMenu->addMenu(title);
        for (int b = 0; b < banks; ++b) {
            QAction* item = sub->addAction(prefix + QChar('A' + std::min(b, 5)));
            item->setVisible(b <= MossBankIndex);
            // Same rule as for the bank items of the File menu: bank F of the program window needs
            // the MOSS board as well as the callback.
            enablers_.emplace_back(item, [this, hook, b] {
                return bool(Actions.*hook) && (!(program() && b == MossBankIndex) || (rx_ && rx_->MossBoard));
            });
            connect(item, &QAction::triggered, this, [this, hook, b] {
                if (Actions.*hook) (Actions.*hook)(b);
            });
            items.push_back(item);
        }
        sub->addSeparator();
        QAction* allItem = sub->addAction(all);
        // The submenu's title is put in front because the program window has "All Program Banks"
        // under both Receive and Transmit; under the bare caption the second would replace the
        // first. The key becomes, for example, "&Receive Bank/All Program Banks".
        items_[title + "/" + all] = allItem;
        // Asks for the callback alone: a missing MOSS board disables the item of bank F but not
        // this one.
        enablers_.emplace_back(allItem, [this, hook] { return bool(Actions.*hook); });
        connect(allItem, &QAction::triggered, this, [this, hook] {
            // The same callback serves single banks, numbered from 0, and all banks, passed as -1,
            // so whatever is assigned to it must handle both.
            if (Actions.*hook) (Actions.*hook)(AllBanks);
        });
        return allItem;
    };
    // The combination caption has two spaces before "Banks" here and one in the Transmit submenu;
    // both spellings are part of the keys in items_.
    ReceiveAllBanksItem = bankMenu("&Receive Bank", program() ? "All Program Banks" : "All Combination  Banks",
                                   ReceiveItems, &BankWindowActions::ReceiveBank);
    TransmitAllBanksItem = bankMenu("&Transmit Bank", program() ? "All Program Banks" : "All Combination Banks",
                                    TransmitItems, &BankWindowActions::TransmitBank);
    MidiMenu->addSeparator();
    const auto hooked = [this](QAction* item, std::function<void()> BankWindowActions::*hook) {
        enablers_.emplace_back(item, [this, hook] { return bool(Actions.*hook); });
        connect(item, &QAction::triggered, this, [this, hook] {
            if (Actions.*hook) (Actions.*hook)();
        });
    };
    hooked(addItem(MidiMenu, "Receive &All Data"), &BankWindowActions::ReceiveAllData);
    hooked(addItem(MidiMenu, "Transmit All &Data"), &BankWindowActions::TransmitAllData);
    MidiMenu->addSeparator();
    hooked(addItem(MidiMenu, "Receive &GE User Data"), &BankWindowActions::ReceiveUserGEs);
    hooked(addItem(MidiMenu, "Transmit G&E User Data"), &BankWindowActions::TransmitUserGEs);
    MidiMenu->addSeparator();
    enableByRegistry(addItem(MidiMenu, "&Midi Setup", QKeySequence(Qt::Key_F2)), "MIDI_IO");
}

// Takes a character code in either case, so 'L' from the menu and 'l' lead to the same command. A
// letter without a case, or a command whose callback is empty, does nothing.
void BankWindow::MENUSHORT(int key) {
    const MainWindowActions& main = main_.links().Actions;
    switch (QChar(key).toLower().toLatin1()) {
        case 'l': if (main.LoadAllData) main.LoadAllData(); break;
        case 's':
            if (main.SaveAllData && (!main_.SaveAllItem || main_.SaveAllItem->isEnabled())) main.SaveAllData();
            break;
        case 'b': if (main.BankManager) main.BankManager(); break;
        // Makes the same registry check that enables the Import item in the File menu.
        case 'w': if (main_.Windows().Find("Cnt_PCG")) openWindow("Cnt_PCG"); break;
        case 'c': if (Actions.CopyCurrent) Actions.CopyCurrent(); break;
        case 'v': if (Actions.PasteCurrent) Actions.PasteCurrent(); break;
        case 'i': if (Actions.InitializeCurrent) Actions.InitializeCurrent(); break;
        case 'p': if (Actions.CurrentProperty) Actions.CurrentProperty(); break;
        case 'f':
            // Stricter than the menu item, which asks only for the callback: by letter, the flow
            // and the mixer open only in the combination edit mode.
            if (!program() && state_.CurrentMode == ModeCombiEdit && Actions.ShowFlow) Actions.ShowFlow();
            break;
        case 'm':
            if (!program() && state_.CurrentMode == ModeCombiEdit && Actions.ShowMixer) Actions.ShowMixer();
            break;
        default: break;
    }
}

}  // namespace velmoray
