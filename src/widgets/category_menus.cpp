/*
 * Carries a category choice from a shared menu back to the window that asked for it.
 * PopupCategoryMenu reaches the menu through the registry, stamps the caller's Tag on it and
 * returns at once; a later click emits chosen with that Tag, and RouteCategory turns Tag and index
 * into one receiver call. The Tag ties the two halves together, so it must be set before the menu
 * pops up.
 */
#include "widgets/category_menus.h"

#include <QPoint>

#include "widgets/controls.h"
#include "widgets/window_registry.h"

namespace velmoray {

CategoryMenu::CategoryMenu(CategoryKind kind, QWidget* parent) : QMenu(parent), kind_(kind) {
    setObjectName(kind == CategoryKind::Program ? "PrgCat" : "CmbCat");
    const char* itemName = kind == CategoryKind::Program ? "mnuPcat_%1" : "mnuCcat_%1";
    for (int k = 0; k < 16; ++k) {
        QAction* item = addAction(QString());
        item->setObjectName(QString::fromLatin1(itemName).arg(k));
        connect(item, &QAction::triggered, this, [this, k, item] {
            // The Tag is taken before anything else can pop the menu up again.
            const QString tag = Tag;
            // Cleared before the emit: a slot that pops this menu up again sets a new Tag, which a
            // later clear would wipe.
            Tag.clear();
            emit chosen(k, tag, item->data().toString());
        });
        Items.push_back(item);
    }
}

void CategoryMenu::SetNames(const std::array<std::string, 16>& names) {
    for (int k = 0; k < 16; ++k) SetName(k, names[static_cast<size_t>(k)]);
}

void CategoryMenu::SetName(int category, const std::string& name) {
    if (category < 0 || category >= static_cast<int>(Items.size())) return;
    QAction* item = Items[static_cast<size_t>(category)];
    const QString caption = Latin1(name);
    // The data keeps the plain name for chosen, since the text is altered below: R&B is stored as
    // R&B but set as R&&B.
    item->setData(caption);
    // "&" is a character of the name, not a mnemonic.
    item->setText(QString(caption).replace('&', "&&"));
}

bool IsLibraryCategoryTag(CategoryKind kind, const QString& tag) {
    if (kind == CategoryKind::Program) return tag == "m" || tag == "l" || tag == "p" || tag == "moss";
    return tag == "l" || tag == "p";
}

bool RouteCategory(const CategoryRoutes& routes, CategoryKind kind, const QString& tag, int category,
                   const QString& caption) {
    if (category < 0 || category > 15) return false;
    if (IsLibraryCategoryTag(kind, tag)) {
        const auto& receivers = kind == CategoryKind::Program ? routes.ProgramTags : routes.CombiTags;
        const auto it = receivers.find(tag);
        if (it == receivers.end() || !it->second) return false;
        it->second(category);
        return true;
    }
    const auto& current = kind == CategoryKind::Program ? routes.CurrentProgram : routes.CurrentCombi;
    if (!current) return false;
    current(category, caption);
    return true;
}

CategoryMenu* FindCategoryMenu(WindowRegistry& windows, CategoryKind kind) {
    auto* owner = dynamic_cast<CategoryMenuOwner*>(windows.Get(CategoryMenuOwner::OwnerName));
    return owner ? owner->CategoryMenuOf(kind) : nullptr;
}

bool PopupCategoryMenu(WindowRegistry& windows, CategoryKind kind, const QString& tag, const QPoint& at) {
    CategoryMenu* menu = FindCategoryMenu(windows, kind);
    if (!menu) return false;
    // A menu closed without a choice keeps this Tag until the next call here overwrites it.
    menu->Tag = tag;
    menu->popup(at);
    return true;
}

}  // namespace velmoray
