#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/edit_buffer.h"

using namespace velmoray;

namespace {

const Bytes A000{1, 1, 1}, B007{2, 2, 2}, Edited{3, 3, 3};
const SlotRef SlotA000{0, 0}, SlotB007{1, 7}, SlotC001{2, 1};

using namespace std::chrono_literals;

// The working bank's B007 holds B007, as the instrument stores it.
const Bytes* BankB007(SlotRef slot) { return slot == SlotB007 ? &B007 : nullptr; }

// A current program that arrives as an answer from `from` (the instrument's
// input read at `at`, or the working bank off line), or, with Nowhere, as the
// editor's own dump.
void Arrives(EditBuffers& e, const Bytes& held, SoundSource from = SoundSource::Instrument, EditTime at = {}) {
    std::optional<EditBuffers::Arrivals> answers;
    if (from != SoundSource::Nowhere) answers.emplace(e, from, [at] { return at; });
    e.Arrived(EditKind::Program, held, BankB007);
}

// The current program asked for, its last byte handed at `at` (none: not yet).
std::uint64_t Ask(EditBuffers& e, bool selection, std::optional<EditTime> at = EditTime{}) {
    const std::uint64_t id = e.Asked(EditKind::Program, selection);
    if (at) e.Handed(EditKind::Program, id, true, *at);
    return id;
}

// A program slot selected and its sound asked for, as a click in a bank list does it.
void Select(EditBuffers& e, SlotRef slot, std::optional<EditTime> at = EditTime{}) {
    e.Selected(EditKind::Program, slot);
    Ask(e, true, at);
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
        Ask(e, false);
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
        {"GETdump never answered, then B007 selected: the next sound is B007's",
         [&](EditBuffers& e) {
             Ask(e, false);
             selectB007(e);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"C001 never answered, then B007 selected: the next sound is B007's",
         [&](EditBuffers& e) {
             Select(e, SlotC001);
             selectB007(e);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"B007 selected, a sound read before its request went out: an edit",
         [&](EditBuffers& e) {
             const std::uint64_t asked = (e.Selected(EditKind::Program, SlotB007), Ask(e, true, std::nullopt));
             Arrives(e, Edited, SoundSource::Instrument, 1ms);
             e.Handed(EditKind::Program, asked, true, 2ms);
             Arrives(e, B007, SoundSource::Instrument, 3ms);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"B007 selected, its request refused by the port: the next sound is an edit",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.Handed(EditKind::Program, Ask(e, true, std::nullopt), false, 1ms);
             Arrives(e, Edited, SoundSource::Instrument, 2ms);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 selected, a sound after the reply wait: an edit",
         [&](EditBuffers& e) {
             Select(e, SlotB007, 1s);
             Arrives(e, Edited, SoundSource::Instrument, 1s + EditBuffers::ReplyWait + 1ms);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 selected, a sound at the end of the reply wait: B007's",
         [&](EditBuffers& e) {
             Select(e, SlotB007, 1s);
             Arrives(e, B007, SoundSource::Instrument, 1s + EditBuffers::ReplyWait);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"B007 selected, the instrument's own dump crosses the request, then the answer",
         [&](EditBuffers& e) {
             Select(e, SlotB007, 1s);
             Arrives(e, Edited, SoundSource::Instrument, 1100ms);
             Arrives(e, B007, SoundSource::Instrument, 1400ms);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"B007 answered as the working bank has it, then the instrument's own dump",
         [&](EditBuffers& e) {
             Select(e, SlotB007, 1s);
             Arrives(e, B007, SoundSource::Instrument, 1100ms);
             Arrives(e, Edited, SoundSource::Instrument, 1400ms);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
        {"B007's answer differs from the working bank, then a sound that agrees after the wait",
         [&](EditBuffers& e) {
             Select(e, SlotB007, 1s);
             Arrives(e, Edited, SoundSource::Instrument, 1100ms);
             Arrives(e, B007, SoundSource::Instrument, 1s + EditBuffers::ReplyWait + 1ms);
         },
         SlotB007, SoundSource::Instrument, B007, true},
        {"B007 selected while GETdump's answer is on its way: GETdump's comes, then B007's",
         [&](EditBuffers& e) {
             Ask(e, false);
             Select(e, SlotB007);
             Arrives(e, Edited);
             Arrives(e, B007);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"two GETdumps on their way, B007 selected, then GETdump again: four sounds in turn",
         [&](EditBuffers& e) {
             Ask(e, false);
             Ask(e, false);
             Select(e, SlotB007);
             Ask(e, false);
             Arrives(e, A000);
             Arrives(e, A000);
             Arrives(e, B007);
             Arrives(e, Edited);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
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
        {"edited, GETdump on its way", [](EditBuffers& e) { Ask(e, false); }, Edited, std::nullopt, true},
        {"edited, B007 chosen and not come", select(SlotB007), Edited, SlotB007, false},
        {"edited, A000 chosen again and not come", select(SlotA000), Edited, std::nullopt, false},
        {"edited, B007 chosen and come",
         [&](EditBuffers& e) {
             Select(e, SlotB007);
             Arrives(e, B007);
         },
         B007, std::nullopt, false},
        {"edited, B007 chosen on line and not come, C001 chosen off line",
         [&](EditBuffers& e) {
             Select(e, SlotB007);
             e.Selected(EditKind::Program, SlotC001);
             Arrives(e, Edited, SoundSource::WorkingBank);
         },
         Edited, std::nullopt, false},
        {"edited, B007 chosen, a sound after the reply wait",
         [&](EditBuffers& e) {
             Select(e, SlotB007, 1s);
             Arrives(e, Edited, SoundSource::Instrument, 5s);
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

// A Write that waits for the program drops its request with its dialog; a
// sound that arrives then is an edit and is written nowhere. Its own request
// answered with the program of the slot it started from carries it out.
TEST(EditBuffers, AWaitingWritesRequestGoesWithIt) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "the dialog closed" : "waiting");
        EditBuffers e;
        e.Loaded(EditKind::Program, SlotB007, SoundSource::Instrument, B007);
        e.Selected(EditKind::Program, SlotB007);
        e.WaitToWrite(EditKind::Program, SlotC001);
        Ask(e, false);
        EXPECT_EQ(e.Of(EditKind::Program).Asked.size(), 1u);
        if (dropped) {
            EXPECT_TRUE(e.DropWaitingWrite());
        }
        EXPECT_EQ(e.Of(EditKind::Program).Asked.empty(), dropped);
        const EditBuffers::Arrivals answers(e, SoundSource::Instrument);
        const std::optional<SlotRef> writeTo = e.Arrived(EditKind::Program, Edited, BankB007);
        EXPECT_EQ(writeTo ? SlotText(*writeTo) : "", dropped ? "" : SlotText(SlotC001));
        EXPECT_TRUE(e.Unwritten(EditKind::Program, Edited));
    }
}

// A Write waiting for the program of the slot just chosen is not carried out
// with a sound that may answer an older request; the next sound, which is
// then the slot's, carries it out.
TEST(EditBuffers, AWaitingWriteTakesNoSoundThatMayAnswerAnOlderRequest) {
    EditBuffers e;
    e.Loaded(EditKind::Program, SlotA000, SoundSource::Instrument, A000);
    Select(e, SlotC001);  // its answer is on its way
    Select(e, SlotB007);
    e.WaitToWrite(EditKind::Program, SlotC001);
    Ask(e, false);
    std::vector<std::string> writes;
    for (const Bytes& sound : {Edited, B007}) {
        const EditBuffers::Arrivals answers(e, SoundSource::Instrument);
        if (const std::optional<SlotRef> to = e.Arrived(EditKind::Program, sound, BankB007)) writes.push_back(SlotText(*to));
        EXPECT_EQ(writes.size(), sound == B007 ? 1u : 0u) << "carried out with C001's answer";
    }
}
