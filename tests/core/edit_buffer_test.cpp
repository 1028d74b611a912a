#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/edit_buffer.h"

using namespace velmoray;

namespace {

const Bytes A000{1, 1, 1}, B007{2, 2, 2}, Edited{3, 3, 3};
const SlotRef SlotA000{0, 0}, SlotB007{1, 7}, SlotC001{2, 1};

// A current program that arrives as an answer from `from` (the instrument's
// input read, or the working bank off line), or, with Nowhere, as the editor's own dump.
void Arrives(EditBuffers& e, const Bytes& held, SoundSource from = SoundSource::Instrument) {
    std::optional<EditBuffers::Arrivals> answers;
    if (from != SoundSource::Nowhere) answers.emplace(e, from);
    e.Arrived(EditKind::Program, held);
}

// A program slot selected and its sound asked for, as a click in a bank list does it.
void Select(EditBuffers& e, SlotRef slot) {
    e.Selected(EditKind::Program, slot);
    e.Asked(EditKind::Program, true);
}

}  // namespace

// Where the program being edited came from, and whether it holds changes not
// written there, after what the editor and the instrument do. Each case starts
// with A000 loaded from the working bank.
TEST(EditBuffers, TheSlotAndTheChangesFollowWhatArrives) {
    struct Case {
        const char* name;
        std::function<void(EditBuffers&)> steps;
        SlotRef slot;         // where SENDdump and Paste store it
        SoundSource from;
        Bytes held;           // the program held afterwards
        bool unwritten;
    };
    const auto selectB007 = [](EditBuffers& e) {
        Select(e, SlotB007);
        Arrives(e, B007);
    };
    // GETdump, EDIT or a MOSS oscillator pick: the instrument's edit buffer is asked for and comes.
    const auto getDump = [](EditBuffers& e, const Bytes& held) {
        e.Asked(EditKind::Program, false);
        Arrives(e, held);
    };
    const Case cases[] = {
        {"nothing yet", [](EditBuffers&) {}, SlotA000, SoundSource::WorkingBank, A000, false},
        {"an edit", [](EditBuffers&) {}, SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 selected and answered", selectB007, SlotB007, SoundSource::Instrument, B007, false},
        {"B007 selected, not answered yet", [](EditBuffers& e) { Select(e, SlotB007); }, SlotA000, SoundSource::WorkingBank, A000, false},
        {"B007 selected, the editor's own dump before the answer",
         [](EditBuffers& e) {
             Select(e, SlotB007);
             Arrives(e, Edited, SoundSource::Nowhere);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 answered, then asked for again after an edit",
         [&](EditBuffers& e) {
             selectB007(e);
             getDump(e, Edited);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
        {"B007 answered, then a dump the instrument sends by itself",
         [&](EditBuffers& e) {
             selectB007(e);
             Arrives(e, Edited);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
        {"B007 selected while GETdump's answer is on its way: that answer is an edit",
         [&](EditBuffers& e) {
             e.Asked(EditKind::Program, false);
             Select(e, SlotB007);
             Arrives(e, Edited);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"C001, then B007 selected, both answered in turn",
         [&](EditBuffers& e) {
             Select(e, SlotC001);
             Select(e, SlotB007);
             Arrives(e, Edited);
             Arrives(e, B007);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"the edits given back at each of two returns, GETdump between",
         [&](EditBuffers& e) {
             for (int back = 0; back < 2; ++back) {
                 ASSERT_TRUE(e.CameBack(EditKind::Program, Edited));
                 e.Selected(EditKind::Program, SlotA000);
                 getDump(e, Edited);
             }
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 selected before a return, answered after it: asked for no more, an edit",
         [&](EditBuffers& e) {
             Select(e, SlotB007);
             e.CameBack(EditKind::Program, A000);
             Arrives(e, Edited);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 answered, edited and written into B007",
         [&](EditBuffers& e) {
             selectB007(e);
             e.Written(EditKind::Program, SlotB007, Edited);
         },
         SlotB007, SoundSource::Instrument, Edited, false},
        {"B007 answered, edited and written into C001",
         [&](EditBuffers& e) {
             selectB007(e);
             e.Written(EditKind::Program, SlotC001, Edited);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
        {"off line, B007 selected: the working bank answers",
         [](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             Arrives(e, B007, SoundSource::WorkingBank);
         },
         SlotB007, SoundSource::WorkingBank, B007, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBuffers e;
        EXPECT_FALSE(e.StoreSlot(EditKind::Program));
        e.Loaded(EditKind::Program, SlotA000, SoundSource::WorkingBank, A000);
        c.steps(e);
        ASSERT_TRUE(e.StoreSlot(EditKind::Program));
        EXPECT_EQ(SlotText(*e.StoreSlot(EditKind::Program)), SlotText(c.slot));
        EXPECT_EQ(e.Of(EditKind::Program).From, c.from);
        EXPECT_EQ(e.Unwritten(EditKind::Program, c.held), c.unwritten);
        EXPECT_FALSE(e.StoreSlot(EditKind::Combi)) << "the combination came from nowhere yet";
    }
}

// At a return the sound held goes back to the instrument only while it holds
// changes not written and no other sound was chosen since it came; the header
// says a chosen slot's sound has not come while the sound held came from
// another slot.
TEST(EditBuffers, AReturnKeepsOnlyTheUsersWorkAndTheHeaderSaysWhatHasNotCome) {
    struct Case {
        const char* name;
        std::function<void(EditBuffers&)> steps;
        Bytes held;
        std::optional<SlotRef> notCome;
        bool kept;  // given back at a return
    };
    const auto select = [](SlotRef slot) { return [slot](EditBuffers& e) { Select(e, slot); }; };
    const Case cases[] = {
        {"nothing edited", [](EditBuffers&) {}, A000, std::nullopt, false},
        {"edited", [](EditBuffers&) {}, Edited, std::nullopt, true},
        {"edited, GETdump on its way", [](EditBuffers& e) { e.Asked(EditKind::Program, false); }, Edited,
         std::nullopt, true},
        {"edited, B007 chosen and not come", select(SlotB007), Edited, SlotB007, false},
        {"edited, A000 chosen again and not come", select(SlotA000), Edited, std::nullopt, false},
        {"edited, B007 chosen and come",
         [&](EditBuffers& e) {
             Select(e, SlotB007);
             Arrives(e, B007);
         },
         B007, std::nullopt, false},
        {"edited, C001 and B007 chosen, C001 come",
         [&](EditBuffers& e) {
             Select(e, SlotC001);
             Select(e, SlotB007);
             Arrives(e, Edited);
         },
         Edited, SlotB007, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBuffers e;
        e.Loaded(EditKind::Program, SlotA000, SoundSource::WorkingBank, A000);
        c.steps(e);
        const std::optional<SlotRef> notCome = e.NotCome(EditKind::Program);
        EXPECT_EQ(notCome ? SlotText(*notCome) : "", c.notCome ? SlotText(*c.notCome) : "");
        EXPECT_EQ(e.CameBack(EditKind::Program, c.held), c.kept);
        EXPECT_FALSE(e.NotCome(EditKind::Program)) << "still waits after the return";
    }
}
