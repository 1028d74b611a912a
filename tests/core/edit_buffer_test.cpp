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
        e.Selected(EditKind::Program, SlotB007);
        Arrives(e, B007);
    };
    const Case cases[] = {
        {"nothing yet", [](EditBuffers&) {}, SlotA000, SoundSource::WorkingBank, A000, false},
        {"an edit", [](EditBuffers&) {}, SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 selected and answered", selectB007, SlotB007, SoundSource::Instrument, B007, false},
        {"B007 selected, not answered yet", [](EditBuffers& e) { e.Selected(EditKind::Program, SlotB007); },
         SlotA000, SoundSource::WorkingBank, A000, false},
        {"B007 selected, the editor's own dump before the answer",
         [](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             Arrives(e, Edited, SoundSource::Nowhere);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 answered, then asked for again after an edit (GETdump, EDIT)",
         [&](EditBuffers& e) {
             selectB007(e);
             Arrives(e, Edited);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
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
