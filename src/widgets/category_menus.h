#pragma once
// The two category menus, PrgCat (program categories) and CmbCat (combination
// categories). The Global Settings window owns them; every window that lets the
// user choose a category pops one up: it sets the menu's Tag to say who it is
// and the chosen category goes there.
//
//   PrgCat  "m" the MOSS program library   "l" the program library
//           "p" the program phantom banks  "moss" the MOSS phantom banks
//   CmbCat  "l" the combination library    "p" the combination phantom banks
//   any other Tag (the bank windows' category panels set none): the current
//   program or combination, in the record only; nothing is sent.
//
// The Tag is empty again after every choice. A library Tag whose receiver is
// not there changes nothing.

#include <QMenu>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QPoint;

namespace velmoray {

class WindowRegistry;

enum class CategoryKind { Program = 0, Combi = 1 };

class CategoryMenu : public QMenu {
    Q_OBJECT
public:
    CategoryMenu(CategoryKind kind, QWidget* parent = nullptr);

    CategoryKind Kind() const { return kind_; }
    // Who gets the next choice (see above).
    QString Tag;
    // mnuPcat(0..15) / mnuCcat(0..15): item k carries category name k.
    std::vector<QAction*> Items;
    // Captions the items with the names (Latin-1 bytes, shown as they are).
    void SetNames(const std::array<std::string, 16>& names);
    void SetName(int category, const std::string& name);

signals:
    // Item k was chosen with this Tag (the Tag is cleared right after).
    void chosen(int category, const QString& tag, const QString& caption);

private:
    CategoryKind kind_;
};

// Where chosen categories go; the composition root fills it.
struct CategoryRoutes {
    using Receiver = std::function<void(int category)>;
    // By Tag: the libraries and phantom banks.
    std::map<QString, Receiver> ProgramTags;
    std::map<QString, Receiver> CombiTags;
    // Any other Tag: the category of the current program or combination; the
    // caption is the chosen item's, for the bank window's category panel.
    std::function<void(int category, const QString& caption)> CurrentProgram;
    std::function<void(int category, const QString& caption)> CurrentCombi;
};

// Whether a Tag names a library or phantom bank of that menu.
bool IsLibraryCategoryTag(CategoryKind kind, const QString& tag);
// Hands a choice to its receiver; false when nobody took it.
bool RouteCategory(const CategoryRoutes& routes, CategoryKind kind, const QString& tag, int category,
                   const QString& caption);

// The window that owns the two menus, as other windows reach it through the
// registry under OwnerName.
class CategoryMenuOwner {
public:
    virtual ~CategoryMenuOwner() = default;
    virtual CategoryMenu* CategoryMenuOf(CategoryKind kind) = 0;
    static constexpr const char* OwnerName = "A_Cnt_Glb";
};

// The owner's menu (the owner made when it does not exist yet, without showing
// it); null when no owner is registered.
CategoryMenu* FindCategoryMenu(WindowRegistry& windows, CategoryKind kind);
// Sets the menu's Tag and pops it up at `at` (global position) without waiting.
bool PopupCategoryMenu(WindowRegistry& windows, CategoryKind kind, const QString& tag, const QPoint& at);

}  // namespace velmoray
