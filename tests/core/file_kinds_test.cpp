/*
 * Checks the texts a file dialog is given for each numbered file kind, together with the small
 * string helpers used around them. One test sets up a new FileDialogSettings for every row of a
 * table; the next keeps a single object and shows that refused kinds leave it alone. The remaining
 * tests call FilterPairs, IsOpenAction and EndsWithSyx directly. A filter is one string of labels
 * and patterns in turn, each closed by a bar, and FilterPairs takes that same form apart. All
 * texts are compared exactly, blanks and letter case included.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/file_kinds.h"

using namespace velmoray;

// Every kind 1..43: default extension, filter and the title as the dialog shows it.
TEST(FileKinds, TheWholeTable) {
    // One expected result of SetKind. The extension is written without its dot and may be empty.
    struct Row {
        int kind;
        const char* ext;
        const char* filter;
        const char* title;
    };
    // These four filters are shared by a load kind and its save kind, for example 1 and 2 here.
    // Pairs whose two filters differ, such as 9 and 10, spell them out in their rows. The blank
    // before each label belongs to the expected text.
    const char* program = " Single Program (*.k_p)|*.k_p| Sysex (*.syx)|*.syx| All files (*.*)|*.*|";
    const char* combi = " Single Combi (*.k_c)|*.k_c| Sysex (*.syx)|*.syx| All files (*.*)|*.*|";
    const char* combiBank = " Combi Bank (*.kcb)|*.kcb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|";
    // The pattern ends in _ml with no dot, so there is no extension in the usual sense; kinds 42
    // and 43, which use this filter, expect an empty DefaultExt.
    const char* mossLib = " MOSS Program Library (*_ml)|*_ml| All files (*.*)|*.*|";
    const Row rows[] = {
        {1, "k_p", program, "Load Single Program [Karma]"},
        {2, "k_p", program, "Save Program [Karma]"},
        {3, "k_c", combi, "Load Single Combi [Karma]"},
        {4, "k_c", combi, "Save Combi [Karma]"},
        {5, "kpb", " Program Banks (*.kpb)|*.kpb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|", "Load Program Bank [Karma]"},
        {6, "kpb", " Program Bank (*.kpb)|*.kpb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|", "Save Program Bank [Karma]"},
        {7, "kcb", combiBank, "Load Combi Bank [Karma]"},
        {8, "kcb", combiBank, "Save Combi Bank [Karma]"},
        {9, "klp", " Program Library (*.klp)|*.klp| Program Bank (*.kpb)|*.kpb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|",
         "Load Program Library data [Karma]"},
        {10, "klp", " Program Library (*.klp)|*.klp| Program Bank (*.kpb)|*.kpb|", "Save Program Library data [Karma]"},
        {11, "klc", " Combi Library (*.klc)|*.klc| Combi Bank (*.kcb)|*.kcb|", "Load Combi Library [Karma]"},
        {12, "klc", " Combi Library (*.klc)|*.klc| Combi Bank (*.kcb)|*.kcb| Sysex (*.syx)|*.syx| All files (*.*)|*.*|",
         "Save Combi Library [Karma]"},
        {13, "mfx", " Single MFX (*.mfx)|*mfx|", "Load Single MFX [Karma]"},
        {14, "mfx", " Single MFX (*.mfx)|*mfx|", "Save Single MFX [Karma]"},
        {15, "lfx", " MFX Library (*.lfx)|*.lfx|", "Load MFX Library data [Karma]"},
        {16, "lfx", " MFX Library (*.lfx)|*.lfx|", "Save MFX Library data [Karma]"},
        {17, "gbl", " Global Settings (*.gbl)|*.gbl|", "Load Global Settings [Karma]"},
        {18, "gbl", " Global Settings (*.gbl)|*.gbl|", "Save Global Settings [Karma]"},
        {19, "ptl", " Pattern Library (*.ptl)|*.ptl|User GE Banks (*.geb)|*.geb|", "Load Pattern Library [Karma]"},
        {20, "ptl", " Pattern Library (*.ptl)|*.ptl|", "Save Pattern Library [Karma]"},
        {21, "geb", "  User GE Banks  (*.geb)|*.geb|", "Load  User GE Banks [Karma]"},
        {22, "geb", " User GE Banks (*.geb)|*.geb|", "Save  User GE Banks [Karma]"},
        {23, "t_d", " Drum Kit (*.t_d)|*.t_d|", "Load Drum Kit [Karma]"},
        {24, "t_d", " Drum Kit (*.t_d)|*.t_d|", "Save Drum Kit [Karma]"},
        {25, "dtl", " Drum Kit Library (*.dtl)|*.dtl| Drum Kit Bank (*.dkb)|*.dkb|", "Load Drum Kit Library [Karma]"},
        {26, "dtl", " Drum Kit Library (*.dtl)|*.dtl|", "Save Drum Kit Library [Karma]"},
        {27, "dkb", " Drum Kit Bank (*.dkb)|*.dkb|", "Load Drum Kit Bank [Karma]"},
        {28, "dkb", " Drum Kit Bank (*.dkb)|*.dkb|", "Save Drum Kit Bank [Karma]"},
        {29, "kar", " Karma (*.kar)|*.kar|  'Karma PCG(*.pcg)|*.pcg|", "Load All Data [Karma]"},
        {30, "kar", " Karma (*.kar)|*.kar|", "Save All Data [Karma]"},
        {31, "pcg", " Karma PCG(*.pcg)|*.pcg|", "Load PCG File - [Karma]"},
        {32, "pcg", " Karma PCG(*.pcg)|*.pcg|", "Save PCG File - [Karma]"},
        {33, "txt", " Text Documents (*.txt)|*.txt|", "Load Text File"},
        {34, "txt", " Text Documents (*.txt)|*.txt|", "Save Text File"},
        {35, "tsq", " Karma Song Setup (*.tsq)|*.tsq|", "Save Song Setup [Karma]"},
        {36, "tsq", " Karma Song Setup (*.tsq)|*.tsq|", "Save Song Setup [Karma]"},
        {37, "ins", " Cakewalk Ins (*.ins)|*.ins|", "Save Cakewalk Ins File"},
        {38, "kms", " Single MOSS Program (*.kms)|*.kms|", "Load Single MOSS Program [Karma]"},
        {39, "kms", " Single MOSS Program (*.kms)|*.kms|", "Save MOSS Program [Karma]"},
        {40, "kmb", " Moss Program Bank (*.kmb)|*.kmb| Program Bank (*.tpb)|*.tpb|", "Load Moss Program Bank [Karma]"},
        {41, "kmb", " Moss Program Bank (*.kmb)|*.kmb|", "Save Moss Program Bank [Karma]"},
        {42, "", mossLib, "Load MOSS Program Library [Karma]"},
        {43, "", mossLib, "Save MOSS Program Library [Karma]"},
    };
    for (const Row& r : rows) {
        // A new object for each row keeps the previous row from hiding a field that was not set.
        // Kinds 1 and 2, for instance, share extension and filter, so on a reused object a missed
        // assignment for kind 2 would still compare equal.
        FileDialogSettings dialog;
        // A refused kind ends the whole test here, since its three texts would mean nothing. The
        // checks below only record a failure and let the later rows run.
        ASSERT_TRUE(dialog.SetKind(r.kind)) << r.kind;
        EXPECT_EQ(dialog.DefaultExt, r.ext) << r.kind;
        EXPECT_EQ(dialog.Filter, r.filter) << r.kind;
        EXPECT_EQ(dialog.DialogTitle, r.title) << r.kind;
    }
}

TEST(FileKinds, AnUnknownKindKeepsTheLastSettings) {
    FileDialogSettings dialog;
    // Starts from a kind with three non-empty texts, so that clearing any of them on a refusal
    // would show. SetKind takes the named enumerator here and plain integers elsewhere; the texts
    // expected below are those of row 28.
    ASSERT_TRUE(dialog.SetKind(FileKind::SaveDrumKitBank));
    // 0 and 44 are the direct neighbours of the valid range 1..43; 100 and -1 lie further out on
    // either side.
    for (int kind : {0, 44, 100, -1}) {
        // The object is not set up again between passes, so the settings have to survive four
        // refusals in a row.
        EXPECT_FALSE(dialog.SetKind(kind));
        EXPECT_EQ(dialog.DefaultExt, "dkb");
        EXPECT_EQ(dialog.Filter, " Drum Kit Bank (*.dkb)|*.dkb|");
        EXPECT_EQ(dialog.DialogTitle, "Save Drum Kit Bank [Karma]");
    }
}

TEST(FileKinds, FilterPairsKeepTheirText) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The pattern comes back as written, here without a dot although the label shows one, and the
    // label keeps its leading blank.
    EXPECT_EQ(FilterPairs(" Single MFX (*.mfx)|*mfx|"), (Pairs{{" Single MFX (*.mfx)", "*mfx"}}));
    // Four bars give two pairs: the closing bar ends the last pattern and does not open an empty
    // third pair.
    EXPECT_EQ(FilterPairs(" Karma (*.kar)|*.kar|  'Karma PCG(*.pcg)|*.pcg|"),
              (Pairs{{" Karma (*.kar)", "*.kar"}, {"  'Karma PCG(*.pcg)", "*.pcg"}}));
    // Empty input gives an empty list, not one pair of empty strings.
    EXPECT_EQ(FilterPairs(""), Pairs{});
    // A label with no bar after it is kept and gets an empty pattern.
    EXPECT_EQ(FilterPairs("Odd (*.x)"), (Pairs{{"Odd (*.x)", ""}}));
}

TEST(FileKinds, ActionsAndSysexNames) {
    EXPECT_TRUE(IsOpenAction("open"));
    EXPECT_TRUE(IsOpenAction("OPEN"));
    EXPECT_FALSE(IsOpenAction("save"));
    // The whole word has to match; starting with "open" is not enough.
    EXPECT_FALSE(IsOpenAction("opened"));


    // Letter case does not matter, and a path in front of the name is allowed.
    for (const char* yes : {"bank.syx", "BANK.SYX", "/a/b.Syx"}) EXPECT_TRUE(EndsWithSyx(yes)) << yes;
    // The dot is part of the ending, which rules out "syx" and "banksyx", and the ending must come
    // last, which rules out "bank.syx.kpb".
    for (const char* no : {"bank.kmb", "syx", "bank.syx.kpb", "banksyx"}) EXPECT_FALSE(EndsWithSyx(no)) << no;
}
