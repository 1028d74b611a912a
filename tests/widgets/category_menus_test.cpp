/*
 * Checks the category menus from three sides: the menu items and the signal they send, the routing
 * of a choice to a receiver, and popping a menu up through the window registry. The thread that
 * joins them is the Tag, set when a menu is opened, handed out with the choice and then cleared.
 * Routing reads it to find who asked.
 */
#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include "widgets/category_menus.h"
#include "widgets/window_registry.h"

using namespace velmoray;

namespace {

// A window that owns the two menus, as the Global Settings window does.
class MenuOwner : public QWidget, public CategoryMenuOwner {
public:
    CategoryMenu prg{CategoryKind::Program, this};
    CategoryMenu cmb{CategoryKind::Combi, this};
    CategoryMenu* CategoryMenuOf(CategoryKind kind) override { return kind == CategoryKind::Program ? &prg : &cmb; }
};

}  // namespace

TEST(CategoryMenus, ItemsCarryTheNamesAndAChoiceForgetsTheTag) {
    CategoryMenu menu(CategoryKind::Combi);
    ASSERT_EQ(menu.Items.size(), 16u);
    EXPECT_EQ(menu.objectName(), "CmbCat");
    EXPECT_EQ(menu.Items[15]->objectName(), "mnuCcat_15");
    std::array<std::string, 16> names{};
    // Qt reads a single & in a menu text as a shortcut mark, so the item shows it doubled. The
    // plain name is what the signal must deliver, trailing spaces included.
    names[13] = "Complex & SE    ";
    // Names are Latin-1 bytes: 0xE9 alone has to become the character U+00E9.
    names[2] = "Caf\xE9";
    menu.SetNames(names);
    EXPECT_EQ(menu.Items[13]->text(), "Complex && SE    ") << "no mnemonic";
    EXPECT_EQ(menu.Items[2]->data().toString(), QString::fromUtf8("Caf\u00E9"));

    std::vector<std::pair<int, QString>> chosen;
    QObject::connect(&menu, &CategoryMenu::chosen, [&](int k, const QString& tag, const QString& caption) {
        chosen.push_back({k, tag + "|" + caption});
        EXPECT_TRUE(menu.Tag.isEmpty()) << "the Tag is gone before the receiver runs";
    });
    menu.Tag = "p";
    menu.Items[13]->trigger();
    // Triggered without setting the Tag again, so the empty Tag in the second result proves that
    // one request cannot leak into the next.
    menu.Items[0]->trigger();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], (std::pair<int, QString>{13, "p|Complex & SE    "}));
    EXPECT_EQ(chosen[1], (std::pair<int, QString>{0, "|"}));
}

TEST(CategoryMenus, RoutesByTagAndAnyOtherTagToTheCurrentSound) {
    std::vector<std::string> got;
    // Leaves the Program tag "p" and the current-combination receiver unset, so the table can show
    // that a choice without a receiver returns false and calls nothing.
    CategoryRoutes routes;
    routes.ProgramTags["m"] = [&](int k) { got.push_back("m" + std::to_string(k)); };
    routes.CombiTags["l"] = [&](int k) { got.push_back("cl" + std::to_string(k)); };
    routes.CurrentProgram = [&](int k, const QString& c) { got.push_back("prg" + std::to_string(k) + c.toStdString()); };
    struct Case {
        CategoryKind kind;
        const char* tag;
        int category;
        bool taken;
        const char* expected;
    } cases[] = {
        {CategoryKind::Program, "m", 4, true, "m4"},
        {CategoryKind::Program, "x", 4, true, "prg4Cap"},
        {CategoryKind::Program, "", 0, true, "prg0Cap"},
        {CategoryKind::Program, "p", 4, false, nullptr},    // no phantom banks yet
        {CategoryKind::Program, "", 16, false, nullptr},    // no such category
        {CategoryKind::Combi, "l", 15, true, "cl15"},
        {CategoryKind::Combi, "", 1, false, nullptr},       // no current-combination receiver
        {CategoryKind::Combi, "moss", 1, false, nullptr},   // any other Tag: also the current combination
    };
    for (const auto& c : cases) {
        got.clear();
        EXPECT_EQ(RouteCategory(routes, c.kind, c.tag, c.category, "Cap"), c.taken) << c.tag;
        if (c.expected) EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.tag;
        else EXPECT_TRUE(got.empty()) << c.tag;
    }
    EXPECT_TRUE(IsLibraryCategoryTag(CategoryKind::Program, "moss"));
    // "moss" is a library tag for programs alone, which is why the table above sends it to the
    // current combination.
    EXPECT_FALSE(IsLibraryCategoryTag(CategoryKind::Combi, "moss"));
}

TEST(CategoryMenus, PoppingUpMakesTheOwnerWithoutShowingIt) {
    WindowRegistry windows;
    // No factory is registered yet, so no owner can be made and the call has to report failure.
    EXPECT_FALSE(PopupCategoryMenu(windows, CategoryKind::Program, "l", QPoint()));
    MenuOwner* made = nullptr;
    windows.AddFactory("A_Cnt_Glb", [&]() -> QWidget* { return made = new MenuOwner; });
    EXPECT_TRUE(PopupCategoryMenu(windows, CategoryKind::Program, "l", QPoint(5, 5)));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(made->prg.Tag, "l");
    EXPECT_TRUE(made->prg.isVisible());
    made->prg.hide();
    // Has to find the owner made above. A second instance would hold its menu at another address.
    EXPECT_EQ(FindCategoryMenu(windows, CategoryKind::Combi), &made->cmb);
    delete made;
}
