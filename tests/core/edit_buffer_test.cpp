#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/edit_buffer.h"
#include "core/question_ledger.h"

using namespace velmoray;

namespace {

const Bytes A000{1, 1, 1}, B007{2, 2, 2}, Edited{3, 3, 3}, Edited2{4, 4, 4};
const SlotRef SlotA000{0, 0}, SlotB007{1, 7}, SlotC001{2, 1};

using namespace std::chrono_literals;

// The working bank's B007 holds B007, as the instrument stores it.
const Bytes* BankB007(SlotRef slot) { return slot == SlotB007 ? &B007 : nullptr; }

// The ledger's questions are numbered from 1 in each case.
std::uint64_t Next = 0;

// A current program that arrives from `from` (the instrument's input read at
// `at`, answering `question` or none; the working bank off line), or, with
// Nowhere, as the editor's own dump.
std::optional<SlotRef> Arrives(EditBuffers& e, const Bytes& held, std::optional<std::uint64_t> question = {},
                               EditTime at = {}, SoundSource from = SoundSource::Instrument) {
    std::optional<EditBuffers::Arrivals> answers;
    if (from != SoundSource::Nowhere) answers.emplace(e, from);
    return e.Arrived(EditKind::Program, held, question, at, BankB007);
}

// The current program asked for: the ledger's next question.
std::uint64_t Ask(EditBuffers& e, bool selection) {
    const std::uint64_t id = ++Next;
    e.Asked(EditKind::Program, id, selection);
    return id;
}

// A program slot selected and its sound asked for, as a click in a bank list does it.
std::uint64_t Select(EditBuffers& e, SlotRef slot) {
    e.Selected(EditKind::Program, slot);
    return Ask(e, true);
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
    const auto selectB007 = [](EditBuffers& e) { Arrives(e, B007, Select(e, SlotB007)); };
    // GETdump, EDIT or a MOSS oscillator pick: the instrument's edit buffer is asked for and comes.
    const auto getDump = [](EditBuffers& e, const Bytes& held) { Arrives(e, held, Ask(e, false)); };
    const Case cases[] = {
        {"nothing yet", [](EditBuffers&) {}, SlotA000, SoundSource::WorkingBank, A000, false},
        {"an edit", [](EditBuffers&) {}, SlotA000, SoundSource::WorkingBank, Edited, true},
        {"B007 selected and answered", selectB007, SlotB007, SoundSource::Instrument, B007, false},
        {"B007 selected, not answered yet", [](EditBuffers& e) { Select(e, SlotB007); }, SlotA000, SoundSource::WorkingBank, A000, false},
        {"B007 selected, the editor's own dump before the answer",
         [](EditBuffers& e) {
             Select(e, SlotB007);
             Arrives(e, Edited, {}, {}, SoundSource::Nowhere);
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
        {"GETdump never answered, then B007 selected: B007's answer is B007's",
         [&](EditBuffers& e) {
             e.Unasked(EditKind::Program, Ask(e, false));
             selectB007(e);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"C001's request replaced by B007's: B007's answer is B007's",
         [&](EditBuffers& e) {
             e.Unasked(EditKind::Program, Select(e, SlotC001));
             selectB007(e);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"B007's request closed unanswered, then a sound no question took: an edit",
         [&](EditBuffers& e) {
             e.Unasked(EditKind::Program, Select(e, SlotB007));
             Arrives(e, Edited);
         },
         SlotA000, SoundSource::WorkingBank, Edited, true},
        // What a sound holds never tells where it came from (a dump the
        // instrument began before it read the request is no question's: the
        // ledger takes no answer sooner than its cable time after the request).
        {"B007 answered, then a sound no question took that agrees with the working bank: an edit",
         [&](EditBuffers& e) {
             Arrives(e, Edited, Select(e, SlotB007), 1100ms);
             Arrives(e, B007, {}, 1400ms);
         },
         SlotB007, SoundSource::Instrument, B007, true},
        {"B007's answer differs from the working bank, then a sound that differs too: an edit",
         [&](EditBuffers& e) {
             Arrives(e, Edited, Select(e, SlotB007), 1100ms);
             Arrives(e, Edited2, {}, 1400ms);
         },
         SlotB007, SoundSource::Instrument, Edited2, true},
        {"B007 answered as the working bank has it, then the instrument's own dump",
         [&](EditBuffers& e) {
             Arrives(e, B007, Select(e, SlotB007), 1100ms);
             Arrives(e, Edited, {}, 1400ms);
         },
         SlotB007, SoundSource::Instrument, Edited, true},
        {"B007's answer differs from the working bank, then a sound that agrees after the wait",
         [&](EditBuffers& e) {
             Arrives(e, Edited, Select(e, SlotB007), 1100ms);
             Arrives(e, B007, {}, 1100ms + Waits::Reply + 1ms);
         },
         SlotB007, SoundSource::Instrument, B007, true},
        {"GETdump's answer, then B007's",
         [&](EditBuffers& e) {
             const std::uint64_t get = Ask(e, false);
             const std::uint64_t b007 = Select(e, SlotB007);
             Arrives(e, Edited, get);
             Arrives(e, B007, b007);
         },
         SlotB007, SoundSource::Instrument, B007, false},
        {"B007's answer, then GETdump's",
         [&](EditBuffers& e) {
             const std::uint64_t b007 = Select(e, SlotB007);
             const std::uint64_t get = Ask(e, false);
             Arrives(e, B007, b007);
             Arrives(e, Edited, get);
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
             const std::uint64_t b007 = Select(e, SlotB007);
             e.CameBack(EditKind::Program, A000);
             Arrives(e, Edited, b007);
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
             Arrives(e, B007, {}, {}, SoundSource::WorkingBank);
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
        {"A000 asked for again and never answered, then an edit the instrument sent",
         [](EditBuffers& e) {
             e.Unasked(EditKind::Program, Select(e, SlotA000));
             Arrives(e, Edited);
         },
         Edited, std::nullopt, true},
        {"edited, B007 chosen and not come", select(SlotB007), Edited, SlotB007, false},
        {"edited, A000 chosen again and not come", select(SlotA000), Edited, std::nullopt, false},
        {"edited, B007 chosen and come", [&](EditBuffers& e) { Arrives(e, B007, Select(e, SlotB007)); },
         B007, std::nullopt, false},
        {"edited, B007 chosen on line and not come, C001 chosen off line",
         [&](EditBuffers& e) {
             Select(e, SlotB007);
             e.Selected(EditKind::Program, SlotC001);
             Arrives(e, Edited, {}, {}, SoundSource::WorkingBank);
         },
         Edited, std::nullopt, false},
        {"edited, B007 chosen, its request unanswered, a sound no question took",
         [&](EditBuffers& e) {
             e.Unasked(EditKind::Program, Select(e, SlotB007));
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
        const std::uint64_t asked = Ask(e, false);
        EXPECT_EQ(e.Of(EditKind::Program).Asked.size(), 1u);
        if (dropped) {
            const std::optional<WaitingWrite> w = e.DropWaitingWrite();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->Request, asked) << "its asker closes it";
        }
        EXPECT_EQ(e.Of(EditKind::Program).Asked.empty(), dropped);
        // Given up, its question takes no answer: the sound is nobody's.
        const std::optional<SlotRef> writeTo = Arrives(e, Edited, dropped ? std::nullopt : std::optional(asked));
        EXPECT_EQ(writeTo ? SlotText(*writeTo) : "", dropped ? "" : SlotText(SlotC001));
        EXPECT_TRUE(e.Unwritten(EditKind::Program, Edited));
    }
}

// A Write waiting for the program of the slot just chosen is carried out only
// with the answer to its own request (once that slot's sound came) or the
// selection's answer for that slot, never with a sound that may answer an
// older request or one the instrument sent by itself.
TEST(EditBuffers, AWaitingWriteTakesOnlyTheAnswerToItsOwnRequest) {
    struct Row {
        const char* name;
        bool came;    // B007's sound came before the Write (else the sound held is A000's)
        int answers;  // 0: an older GETdump's, 1: C001's older selection, 2: B007's selection, 3: its own, 4: none
        bool written;
    };
    const Row rows[] = {
        {"an older GETdump's answer", true, 0, false},
        {"the older selection's answer", true, 1, false},
        {"a sound no question took", true, 4, false},
        {"the selection's answer for its slot", false, 2, true},
        {"its own request's answer", true, 3, true},
        {"its own request's answer, the slot's sound not come", false, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditBuffers e;
        e.Loaded(EditKind::Program, row.came ? SlotB007 : SlotA000, SoundSource::Instrument, row.came ? B007 : A000);
        const std::uint64_t get = Ask(e, false);
        const std::uint64_t c001 = Select(e, SlotC001);
        const std::uint64_t b007 = Select(e, SlotB007);
        e.WaitToWrite(EditKind::Program, SlotC001);
        const std::uint64_t own = Ask(e, false);
        const std::uint64_t ids[] = {get, c001, b007, own};
        const std::optional<SlotRef> to =
            Arrives(e, row.answers == 2 ? B007 : Edited,
                    row.answers < 4 ? std::optional(ids[row.answers]) : std::nullopt);
        EXPECT_EQ(to ? SlotText(*to) : "", row.written ? SlotText(SlotC001) : "");
    }
}

// A program dump no question took is the instrument's own edit of the chosen
// slot's sound only when that sound came, the dump could not have left before
// the instrument read the last selection (it completes later than the
// selection's off-wire time plus its own cable time, 0.3 s here) and no
// request went unanswered in the last two reply waits; else it is dropped.
TEST(EditBuffers, ADumpNobodyAskedForIsAnEditOnlyWhenItLeftAfterTheSelection) {
    struct Row {
        const char* name;
        std::function<void(EditBuffers&)> steps;
        EditTime at;  // when the dump completes
        bool edit;
    };
    constexpr std::uint64_t first = 1;  // the selection's number: B007 is the first chosen
    const auto chosen = [](EditBuffers& e) { Arrives(e, B007, Select(e, SlotB007), 1s); };
    const Row rows[] = {
        {"no selection made", [](EditBuffers&) {}, 1s, true},
        {"the selection not off the wire yet",
         [&](EditBuffers& e) {
             chosen(e);
             e.Selected(EditKind::Program, SlotB007);
             Arrives(e, B007, Ask(e, true), 1s);
         },
         5s, false},
        {"completes sooner than its cable time after the selection",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.SelectionOffWire(EditKind::Program, first, 1s);
             Arrives(e, B007, Ask(e, true), 1500ms);
         },
         1200ms, false},
        {"completes its cable time after the selection",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.SelectionOffWire(EditKind::Program, first, 1s);
             Arrives(e, B007, Ask(e, true), 1500ms);
         },
         1300ms, true},
        {"an older selection's notice tells nothing",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.Selected(EditKind::Program, SlotB007);
             e.SelectionOffWire(EditKind::Program, first, 1s);
             Arrives(e, B007, Ask(e, true), 1500ms);
         },
         5s, false},
        {"the chosen slot's sound not come",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.SelectionOffWire(EditKind::Program, first, 1s);
             Ask(e, true);
         },
         5s, false},
        {"a request went unanswered within two reply waits",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.SelectionOffWire(EditKind::Program, first, 1s);
             Arrives(e, B007, Ask(e, true), 1500ms);
             e.Unanswered(EditKind::Program, Ask(e, false), 2s);
         },
         2s + 2 * Waits::Reply, false},
        {"a request went unanswered longer ago",
         [&](EditBuffers& e) {
             e.Selected(EditKind::Program, SlotB007);
             e.SelectionOffWire(EditKind::Program, first, 1s);
             Arrives(e, B007, Ask(e, true), 1500ms);
             e.Unanswered(EditKind::Program, Ask(e, false), 2s);
         },
         2s + 2 * Waits::Reply + 1ms, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditBuffers e;
        e.Loaded(EditKind::Program, SlotA000, SoundSource::WorkingBank, A000);
        row.steps(e);
        EXPECT_EQ(e.OwnEdit(EditKind::Program, row.at, 300ms), row.edit);
    }
}

// A request that went unanswered names the slot whose working bank record the
// editor now holds only when it was the request of the selection still
// waiting for its sound, and nothing else asks for that slot.
TEST(EditBuffers, AnUnansweredSelectionLeavesTheChosenSlotToTheWorkingBank) {
    struct Row {
        const char* name;
        std::function<std::uint64_t(EditBuffers&)> unanswered;  // the request that goes unanswered
        std::optional<SlotRef> bank;
    };
    const Row rows[] = {
        {"the selection's request", [](EditBuffers& e) { return Select(e, SlotB007); }, SlotB007},
        {"GETdump's", [](EditBuffers& e) { return Ask(e, false); }, std::nullopt},
        {"an older selection's, a later one waiting",
         [](EditBuffers& e) {
             const std::uint64_t older = Select(e, SlotB007);
             Select(e, SlotC001);
             return older;
         },
         std::nullopt},
        {"the selection's, its slot's sound come",
         [](EditBuffers& e) {
             const std::uint64_t asked = Select(e, SlotB007);
             Arrives(e, B007, Ask(e, true));
             return asked;
         },
         std::nullopt},
        {"the selection's, asked for again meanwhile",
         [](EditBuffers& e) {
             const std::uint64_t asked = Select(e, SlotB007);
             Ask(e, true);
             return asked;
         },
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditBuffers e;
        e.Loaded(EditKind::Program, SlotA000, SoundSource::WorkingBank, A000);
        const std::uint64_t asked = row.unanswered(e);
        const std::optional<SlotRef> bank = e.Unanswered(EditKind::Program, asked, 3s);
        EXPECT_EQ(bank ? SlotText(*bank) : "", row.bank ? SlotText(*row.bank) : "");
        EXPECT_TRUE(e.AfterUnanswered(EditKind::Program, 3s + 2 * Waits::Reply));
    }
}
