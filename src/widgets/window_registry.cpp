/*
 * Keeps a map from window name to its entry and does the showing, hiding, closing and key
 * forwarding for callers that know a window only by name or number. Add derives the number and the
 * Esc rule from the name, and Get makes a missing widget through the entry's factory. The show
 * calls go through Get and so may create a window, while the hide, close, unload and key calls use
 * Find or the lookups and never create one.
 */
#include "widgets/window_registry.h"

#include <array>
#include <utility>

#include "widgets/placement.h"
#include "widgets/window_release.h"

namespace velmoray {

int ShortcutWindowNumber(const QString& name) {
    static const std::array<std::pair<const char*, int>, 15> numbers = {{
        {"Qmain", 1}, {"BANKS_Cmb", 2}, {"BANKS_Prg", 3}, {"CubDrmMap", 10}, {"GENE", 11},
        {"Lib_CMB", 12}, {"Lib_PRG", 13}, {"Lib_MOSS", 14}, {"Phan_CMB", 15}, {"Phan_MOSS", 16},
        {"Phan_PRG", 17}, {"PhanDrm", 19}, {"PhanFX", 20}, {"SNAP", 21},
    }};
    for (const auto& [n, id] : numbers)
        if (name == QLatin1String(n)) return id;
    // The prefix has nine characters, so the digit is at index 9: "FXWindows3" gives 22, while
    // "FXWindows7" and "FXWindows12" fall through to 0.
    if (name.size() == 10 && name.startsWith("FXWindows") && name.at(9) >= '0' && name.at(9) <= '6') return 22;
    return 0;
}

bool KeepsOpenOnEsc(const QString& name) {
    // The Bank Manager closes with Esc, as its "E&xit  Esc" item says.
    static const std::array<const char*, 5> names = {"Qmain", "BANKS_Prg", "BANKS_Cmb", "Seq_Main", "Seq_Cnt"};
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

RegisteredWindow& WindowRegistry::Add(const QString& name, QWidget* widget) {
    RegisteredWindow entry;
    entry.name = name;
    entry.widget = widget;
    KeepAboveOwner(widget);
    ReleaseDisplayWhenHidden(widget);
    entry.windowId = ShortcutWindowNumber(name);
    entry.escCloses = !KeepsOpenOnEsc(name);
    RegisteredWindow& slot = windows_[name];
    // The new entry overwrites the old one whole, so callbacks set earlier under this name are
    // lost. The returned reference outlives later Adds of other names, since std::map does not
    // move its nodes, but not Remove.
    slot = std::move(entry);
    return slot;
}

RegisteredWindow& WindowRegistry::AddFactory(const QString& name, std::function<QWidget*()> create) {
    RegisteredWindow& entry = Add(name);
    entry.create = std::move(create);
    return entry;
}

void WindowRegistry::Remove(const QString& name) { windows_.erase(name); }

QStringList WindowRegistry::Names() const {
    QStringList names;
    for (const auto& entry : windows_) names << entry.first;
    return names;
}

RegisteredWindow* WindowRegistry::Find(const QString& name) {
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : &it->second;
}

const RegisteredWindow* WindowRegistry::Find(const QString& name) const {
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : &it->second;
}

// Climbs from the widget through its parents and compares each with every entry, so the innermost
// registered window wins. A null widget gives null.
RegisteredWindow* WindowRegistry::FindHolding(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (auto& [name, entry] : windows_)
            if (entry.widget == w) return &entry;
    return nullptr;
}

RegisteredWindow* WindowRegistry::FindById(int windowId) {
    for (auto& [name, entry] : windows_)
        if (entry.windowId == windowId) return &entry;
    return nullptr;
}

QWidget* WindowRegistry::Get(const QString& name) {
    RegisteredWindow* entry = Find(name);
    if (!entry) return nullptr;
    if (!entry->widget && entry->create) {
        entry->widget = entry->create();
        // AddFactory registered the entry with a null widget, so the set-up that Add does for a
        // ready window has to happen here. The QPointer turns null when the window is destroyed,
        // and the next Get then runs the factory again.
        KeepAboveOwner(entry->widget);
        ReleaseDisplayWhenHidden(entry->widget);
    }
    return entry->widget;
}

bool WindowRegistry::IsOpen(const QString& name) const {
    const RegisteredWindow* entry = Find(name);
    if (!entry) return false;
    // The window's own flag wins even when no widget exists, which is why callers also test
    // entry->widget. Without a flag, a hidden window still counts as open.
    if (entry->isOpen) return entry->isOpen();
    return entry->widget != nullptr;
}

bool WindowRegistry::HideIfOpen(const QString& name) {
    RegisteredWindow* entry = Find(name);
    if (!entry) return false;
    if (IsOpen(name) && entry->widget) entry->widget->hide();
    return true;
}

bool WindowRegistry::CloseIfOpen(const QString& name) {
    RegisteredWindow* entry = Find(name);
    if (!entry) return false;
    if (IsOpen(name) && entry->widget) entry->widget->close();
    return true;
}

bool WindowRegistry::Unload(const QString& name) {
    RegisteredWindow* entry = Find(name);
    if (!entry) return false;
    if (IsOpen(name) && entry->widget) {
        // Must come before close(), because the window's closeEvent reads this property to choose
        // between hiding and closing.
        entry->widget->setProperty(HideOnCloseProperty, false);
        entry->widget->close();
    }
    return true;
}

bool WindowRegistry::ShowRestored(const QString& name) {
    QWidget* w = Get(name);
    if (!w) return false;
    if (w->isMinimized()) w->showNormal();
    else w->show();
    w->raise();
    w->activateWindow();
    return true;
}

bool WindowRegistry::ShowOnTop(const QString& name) {
    QWidget* w = Get(name);
    if (!w) return false;
    // The qualifier is needed: inside the class the plain name finds the member, which takes a
    // QString.
    velmoray::ShowOnTop(w);
    return true;
}

bool WindowRegistry::ShowForMode(const QString& name, int mode) {
    RegisteredWindow* entry = Find(name);
    if (!entry) return false;
    if (entry->showForMode) {
        entry->showForMode(mode);
        return true;
    }
    return ShowRestored(name);
}

bool WindowRegistry::MenuShort(int windowId, int key, const QWidget* from) {
    // Windows without a number all carry 0, so a lookup by 0 would pick an arbitrary one of them.
    if (windowId <= 0) return false;
    RegisteredWindow* entry = nullptr;
    if (windowId == 22) {
        // An effect-slot window: the one that received the key, never another.
        entry = FindHolding(from);
        if (entry && entry->windowId != 22) entry = nullptr;
    } else {
        entry = FindById(windowId);
    }
    if (!entry || !entry->menuShort) return false;
    entry->menuShort(key);
    return true;
}

}  // namespace velmoray
