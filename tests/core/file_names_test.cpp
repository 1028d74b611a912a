/*
 * Runs ProposedFileName over a table of names and compares the results exactly.
 */
#include <gtest/gtest.h>

#include "core/file_names.h"

using namespace velmoray;

TEST(ProposedFileName, DropsSlashesControlBytesAndOuterBlanks) {
    struct Case {
        std::string name, proposed;
    };
    // Blanks must be trimmed after the other bytes are dropped: in the fifth row, trimming first
    // would leave one blank.
    const Case cases[] = {
        {"003 MyKit       ", "003 MyKit"},
        {"  AC/DC Rock\\Pad ", "ACDC RockPad"},
        {std::string("Tab\tNul") + '\0' + "Del\x7F" + "End", "TabNulDelEnd"},
        {"Caf\xE9 Piano", "Caf\xE9 Piano"},  // Latin-1 bytes stay
        {" \x01 / ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProposedFileName(c.name), c.proposed) << c.name;
}
