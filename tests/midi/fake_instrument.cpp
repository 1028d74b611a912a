/*
 * Plays the instrument at the far end of a MIDI cable, in memory. Bytes written by the editor
 * reach it at once, or at the next cycle when a buffer is set; they are joined into whole
 * messages, recorded, and answered through the loopback cable from stored sounds, kits and
 * settings. On a paced cable the dumps of the current sound wait in a queue until the test has
 * them sent. The rig joins this instrument's cable to the editor's receiving side, and its pump
 * runs neither the cycle nor the queue: a test using a buffer or a pace must do so itself.
 */
#include "midi/fake_instrument.h"

#include <algorithm>

#include "core/korg7bit.h"
#include "midi/sysex_messages.h"

namespace velmoray::testing {

// The contents follow from position and seed alone, so a test can build the same record again to
// compare. Byte 17 with seed 1 is (629 + 11 + 101) & 0xFF = 229. The first 16 bytes are then
// overwritten by the name, filled up with spaces.
Bytes FakeRecord(std::size_t size, const std::string& name, int seed) {
    Bytes r(size);
    for (std::size_t i = 1; i <= size; ++i) r.set(i, static_cast<int>((i * 37 + 11 + seed * 101) & 0xFF));
    Bytes label = Bytes::fromText(name);
    label.resize(16, ' ');
    r.put(1, label);
    return r;
}

Bytes FakeCombi(const std::string& name, int seed) {
    Bytes r = FakeRecord(CombiSize, name, seed);
    r.set(799, 0);  // the two bytes after the common block are always zero
    r.set(800, 0);
    return r;
}

namespace {

// Bank 0, slot 7 gives "A007". The slot must have at most three characters, or the count of zeros
// would wrap round.
std::string slotLabel(int bank, int slot) {
    std::string s(1, static_cast<char>('A' + bank));
    const std::string n = std::to_string(slot);
    return s + std::string(3 - n.size(), '0') + n;
}

}  // namespace

FakeInstrument::FakeInstrument(LoopbackMidiIn& cable, int globalChannel)
    : GlobalChannel(globalChannel), cable_(cable) {
    CurrentProgram = FakeRecord(PcmProgramSize, "FAKE CURRENT", 1);
    CurrentCombi = FakeCombi("FAKE COMBI", 2);
    Global = FakeRecord(GlobalSize, "FAKE GLOBAL", 3);
    for (int k = 0; k <= LastUserKit; ++k) Kits.push_back(FakeRecord(DrumKitSize, "KIT " + std::to_string(k), 10 + k));
    for (int b = 0; b < PrgBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            const std::size_t size = b == MossBankIndex ? MossProgramSize : PcmProgramSize;
            // The pattern repeats for seeds 256 apart, so the same slot two banks on has the same
            // filling; the name in the first 16 bytes is what tells such records apart.
            Programs[b][s] = FakeRecord(size, "PRG " + slotLabel(b, s), 100 + b * 128 + s);
            Combis[b][s] = FakeCombi("CMB " + slotLabel(b, s), 1000 + b * 128 + s);
        }
}

// Built afresh at each call, so a change of GlobalChannel counts from the next message on, both
// for what is sent and for what is accepted. Channel 3 gives F0 42 33 5D.
Bytes FakeInstrument::Header() const {
    return Bytes{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + (GlobalChannel & 0x0F)), 0x5D};
}

// A number that was never dumped to the instrument gets a made-up record, the same at each call,
// which is not stored.
Bytes FakeInstrument::GE(int n) const {
    const auto it = GEs.find(n);
    return it != GEs.end() ? it->second : FakeRecord(GEDefSize, "GE " + std::to_string(n), 5000 + n);
}

Bytes FakeInstrument::GEDump(int n) const {
    Bytes m = Header();
    // The number travels as two 7-bit halves: 300 goes out as 2 and 44.
    m += Bytes{0x71, 0x00, static_cast<std::uint8_t>((n / 128) & 0x7F), static_cast<std::uint8_t>(n % 128), 0x00};
    m += EnCodeKorgData(GE(n));
    return m.append(0xF7);
}

Bytes FakeInstrument::AllKitsDump() const {
    Bytes joined;
    // Joined before encoding, so the 7-bit packing runs through all kits as one block and does not
    // start afresh at each.
    for (const Bytes& kit : Kits) joined += kit;
    Bytes m = Header();
    m += Bytes{0x52, 0x00, 0x00, 0x00};
    m += EnCodeKorgData(joined);
    return m.append(0xF7);
}

Bytes FakeInstrument::IdentityReply() const {
    return Bytes{0xF0, 0x7E, static_cast<std::uint8_t>(GlobalChannel & 0x0F), 0x06, 0x02, 0x42, 0x5D, 0x00, 0x00,
                 0x00, static_cast<std::uint8_t>(SystemNumber), 0x00, static_cast<std::uint8_t>(OsVersion), 0x00,
                 0xF7};
}

void FakeInstrument::Send(const Bytes& message) { cable_.Inject(message); }

void FakeInstrument::InjectParChange(int mode, int page, int parameter, int value) {
    Send(BuildParChange(Header(), mode, page, parameter, value));
}

void FakeInstrument::InjectDrumParChange(int kit, int key, int parameter, int value) {
    Send(BuildDrumParChange(Header(), kit, key, parameter, value));
}

void FakeInstrument::InjectShort(int status, int data1, int data2) {
    const Bytes wire = ShortMessageBytes(static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                                         static_cast<std::uint8_t>(data2));
    Send(wire);
}

// A closed port is told before a refusal, and both before the empty write, which succeeds without
// touching the clock or the counts.
WireResult FakeInstrument::Write(const Bytes& bytes) {
    if (!open_) return WireResult::Error("the port is closed");
    if (!Refusing.empty()) return WireResult::Error(Refusing);
    if (bytes.empty()) return WireResult::Ok();
    // The cable carries what it was handed one byte after another.
    wireFree_ = std::max(wireFree_, Outgoing().Now()) + Outgoing().CableTime(bytes.size());
    // Counted ahead of the room check and taken back when the buffer is full, so written_ covers
    // accepted bytes only.
    written_ += bytes.size();
    if (BufferRoom > 0) {
        // A write fits whole or not at all: with room for 10 and 8 held, 2 more bytes go in and 3
        // are turned away.
        if (buffered_ + bytes.size() > BufferRoom) {
            written_ -= bytes.size();
            return WireResult::Full("the buffer is full");
        }
        buffer_.push_back(bytes);
        buffered_ += bytes.size();
        return WireResult::Ok();
    }
    // Without a buffer nothing is ever under way: all that was written counts as settled, and the
    // instrument hears it before this call returns.
    account_.Settled = written_;
    take(bytes);
    return WireResult::Ok();
}

void FakeInstrument::Cycle() {
    // A stalled cycle keeps the buffer as it is, so further writes can fill it up.
    if (Stalled) return;
    for (const Bytes& b : buffer_) {
        // Lost bytes are entered as a range and never reach the instrument. The last argument is
        // true for an xrun alone; a disconnection outweighs it when both are set.
        if (Disconnected || Xrun)
            account_.Lose(account_.Settled, account_.Settled + b.size(), !Disconnected);
        else
            take(b);
        // Moved on only after the loss is entered, since the old value is where the range begins:
        // from 20, a lost message of 6 bytes is 20 to 26. Heard or lost, the bytes are settled.
        account_.Settled += b.size();
    }
    buffer_.clear();
    buffered_ = 0;
}

std::optional<OutArrival> FakeInstrument::Arrival() const {
    if (BufferRoom == 0) return std::nullopt;
    return account_;
}

void FakeInstrument::take(const Bytes& bytes) {
    // A system-exclusive message may come in pieces; the instrument acts on the whole.
    if (bytes.at(1) == 0xF0) partial_.clear();
    // While a message is open, whatever comes next is taken as its continuation, a short message
    // too, until a piece ends in F7.
    if (bytes.at(1) == 0xF0 || !partial_.empty()) {
        partial_ += bytes;
        if (bytes.at(bytes.size()) != 0xF7) return;
        const Bytes message = std::move(partial_);
        // A moved-from value need not be empty, and a leftover here would swallow the next short
        // message.
        partial_.clear();
        Heard.push_back(message);
        if (Answers) answer(message);
        return;
    }
    Heard.push_back(bytes);
    hearChannelMessage(bytes);
}

// Selects a stored sound and makes it the current one; a bank or slot out of range changes nothing
// and sends nothing.
void FakeInstrument::SitOn(bool program, int bank, int slot, bool tell) {
    if (bank < 0 || slot < 0 || slot >= SlotsPerBank) return;
    if (program && bank < PrgBankCount) {
        ProgramSlot = {bank, slot};
        CurrentProgram = Programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    } else if (!program && bank < CmbBankCount) {
        CombiSlot = {bank, slot};
        CurrentCombi = Combis[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    } else {
        return;
    }
    if (!tell) return;
    const int channel = GlobalChannel & 0x0F;
    // Bank select goes ahead of the program change, which is what acts on it. On channel 3, bank 1
    // and slot 5 go out as B3 00 00, B3 20 01 and a C3 with 05.
    InjectShort(0xB0 + channel, 0, 0);
    InjectShort(0xB0 + channel, 32, bank);
    InjectShort(0xC0 + channel, slot, 0);
}

void FakeInstrument::hearChannelMessage(const Bytes& m) {
    if (!FollowsSelection || m.size() < 2 || (m.at(1) & 0x0F) != (GlobalChannel & 0x0F)) return;
    const int kind = m.at(1) & 0xF0;
    if (kind == 0xB0 && m.size() >= 3) {
        // The bank is only remembered here and stays for later program changes, which may come
        // without a bank of their own.
        if (m.at(2) == 0) bankMsb_ = m.at(3);
        if (m.at(2) == 32) bankLsb_ = m.at(3);
    } else if (kind == 0xC0 && (bankMsb_ == 0 || bankMsb_ == 63)) {
        // Bank select MSB 0 (Korg map) or 63 (GM map), LSB the bank.
        const bool program = Mode == ModeProgram || Mode == ModeProgramEdit;
        if (program || Mode == ModeCombi || Mode == ModeCombiEdit) SitOn(program, bankLsb_, m.at(2));
    }
}

std::vector<Bytes> FakeInstrument::HeardSysex() const {
    std::vector<Bytes> out;
    for (const Bytes& m : Heard)
        if (m.at(1) == 0xF0) out.push_back(m);
    return out;
}

std::vector<Bytes> FakeInstrument::HeardShort() const {
    std::vector<Bytes> out;
    for (const Bytes& m : Heard)
        if (m.at(1) != 0xF0) out.push_back(m);
    return out;
}

void FakeInstrument::acknowledge() {
    // Counted before ReplyTo is asked, so the first record is number 1, and one left without a
    // reply counts as well.
    const int record = ++Acknowledged;
    const RecordReply reply = ReplyTo ? ReplyTo(record) : RecordReply::Completed;
    if (reply == RecordReply::None) return;
    const Bytes m = Header() + Bytes{static_cast<std::uint8_t>(reply == RecordReply::Refused ? 0x24 : 0x23), 0xF7};
    // More than one makes duplicate replies, and 0 sends none. Held replies are kept for the test
    // instead of going down the cable.
    for (int i = 0; i < RepliesEach; ++i) {
        if (HoldReplies) Held.push_back(m);
        else Send(m);
    }
}

void FakeInstrument::answer(const Bytes& m) {
    // Compared first because the inquiry does not begin with this instrument's header and would be
    // dropped by the check below.
    if (m == BuildDeviceInquiry()) {
        Send(IdentityReply());
        return;
    }
    if (m.size() < 6 || m.mid(1, 4) != Header() || m.at(m.size()) != 0xF7) return;  // not for this instrument
    const Bytes h = Header();
    // Decodes from position `first`, counted from 1, up to the byte before the closing F7: 13
    // bytes for a message of 20 and first 7.
    const auto data = [&m](std::size_t first) { return DeCodeKorgData(m.mid(first, m.size() - first)); };
    // Bank codes start at 0x20, so 0x21 is bank 1; a lower byte turns negative, which the cases
    // below must rule out before indexing.
    const int bank = m.at(6) - 0x20, slot = m.at(7);
    const bool slotOk = slot >= 0 && slot < SlotsPerBank;
    if (m.at(5) == Fn::ProgramRequest || m.at(5) == Fn::CombiRequest) {
        ++Requests;
        // What it had begun to send goes on, whatever becomes of the request.
        if (!Crossing.empty()) {
            Send(Crossing);
            Crossing.clear();
        }
        // An unheard request has still been counted, and the crossing message has gone out.
        if (HearsRequest && !HearsRequest(Requests)) return;
        const Bytes dump =
            m.at(5) == Fn::ProgramRequest ? BuildProgramDump(h, CurrentProgram) : BuildCombiDump(h, CurrentCombi);
        // On a paced cable the request is read once it is off the wire, and
        // the answer is there once its own last byte is.
        const OutTime cable = Outgoing().CableTime(dump.size());
        if (AnswerPace <= OutTime{0} && cable <= OutTime{0}) {
            Send(dump);
            return;
        }
        // An answer starts once the request is off the wire and the previous answer is through,
        // then takes the longer of pace and cable time. With the wire free at 10, now 4, the last
        // answer due at 25, pace 5 and cable time 30, it is due at 55. Due times so never run
        // backwards, which SendDue relies on.
        lastDue_ = std::max(std::max(wireFree_, Outgoing().Now()), lastDue_) + std::max(AnswerPace, cable);
        later_.emplace_back(lastDue_, dump);
        return;
    }
    switch (m.at(5)) {
        case Fn::ProgramSlotRequest:
            if (bank >= 0 && bank < PrgBankCount && slotOk) Send(BuildProgramToSlot(h, Programs[bank][slot], bank, slot));
            break;
        case Fn::CombiSlotRequest:
            if (bank >= 0 && bank < CmbBankCount && slotOk) Send(BuildCombiToSlot(h, Combis[bank][slot], bank, slot));
            break;
        case Fn::DrumKitRequest:
            // A 0 here asks for all kits in one dump; otherwise the next byte names the kit, and
            // one past the last user kit gets no answer.
            if (m.at(6) == 0)
                Send(AllKitsDump());
            else if (m.at(7) <= LastUserKit)
                Send(BuildDrumKitDump(h, Kits[m.at(7)], m.at(7)));
            break;
        case Fn::GlobalRequest:
            Send(BuildGlobalDump(h, Global));
            break;
        case Fn::GERequest:
            Send(GEDump(m.at(7) * 128 + m.at(8)));
            break;
        case Fn::ModeRequest:
            Send(h + Bytes{0x42, static_cast<std::uint8_t>(Mode), 0xF7});
            break;
        case Fn::ModeChange:
            // Later bank and program changes are read by this mode. No acknowledgement is sent,
            // unlike for the dumps.
            Mode = m.at(6);
            break;
        case Fn::ProgramDump:
            CurrentProgram = data(7);
            acknowledge();
            break;
        case Fn::CombiDump:
            CurrentCombi = data(7);
            acknowledge();
            break;
        case Fn::GlobalDump:
            Global = data(7);
            acknowledge();
            break;
        case Fn::DrumKitDump:
            // A kit that is not taken is acknowledged all the same, so a Completed reply does not
            // prove that it was stored.
            if (m.at(6) == 1 && m.at(7) <= LastUserKit) Kits[m.at(7)] = data(9);
            acknowledge();
            break;
        case Fn::ProgramToSlot:
        case Fn::CombiToSlot: {
            // Bank 20h.. and slot as in the requests, one byte later; a bank or slot
            // the instrument does not have takes nothing.
            const bool program = m.at(5) == Fn::ProgramToSlot;
            const int toBank = m.at(7) - 0x20, toSlot = m.at(8);
            if (toBank >= 0 && toBank < (program ? PrgBankCount : CmbBankCount) && toSlot < SlotsPerBank) {
                auto& banks = program ? Programs : Combis;
                banks[static_cast<std::size_t>(toBank)][static_cast<std::size_t>(toSlot)] = data(9);
            }
            acknowledge();
            break;
        }
        case Fn::GEDump:
            // The number is put together from its two 7-bit halves, and the data begins at byte
            // 10, matching the layout GEDump sends.
            GEs[m.at(7) * 128 + m.at(8)] = data(10);
            acknowledge();
            break;
        default:
            break;  // parameter changes and the rest: taken silently
    }
}

int FakeInstrument::SendDue() {
    int sent = 0;
    // Looking at the front is enough because the queue is in order of due time. Several answers
    // may go out in one call if the clock has moved far.
    while (!later_.empty() && later_.front().first <= Outgoing().Now()) {
        const Bytes dump = std::move(later_.front().second);
        later_.pop_front();
        Send(dump);
        ++sent;
    }
    return sent;
}

// ---- the rig ---------------------------------------------------------------------------------

InstrumentRig::InstrumentRig() {
    receive.Links.Transmit = &tx;
    receive.Links.Timers = &timers;
    // Messages meant for the user are collected, so a test can compare their texts.
    receive.Links.ShowMessage = [this](const std::string& t) { messages.push_back(t); };
}

// Goes round until one pass neither reads input nor applies a queued change, since applying a
// change may bring new input. The result counts the input taken, not the changes applied.
int InstrumentRig::Pump() {
    int taken = 0;
    for (;;) {
        int now = 0;
        {
            // As the editor reads its input: a current sound is the instrument's answer.
            const EditBuffers::Arrivals answers(app.Edit, SoundSource::Instrument);
            now = input.OnInstrumentInput(in);
        }
        const int applied = receive.DrainParChangeQueue() + receive.DrainDrumParChangeQueue();
        taken += now;
        if (now == 0 && applied == 0) return taken;
    }
}

}  // namespace velmoray::testing
