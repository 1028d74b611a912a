/*
 * Installs callbacks that pass clipboard requests to the transmitter and received programs to the
 * clipboard; linking itself sends nothing.
 */
#include "transfer/clipboard_links.h"

#include "midi/sysex_messages.h"

namespace velmoray {

void LinkClipboards(AppState& app, MIDI_Transmit& transmit, MIDI_Receive& receive, ReceiveState& rx) {
    ClipboardLinks& links = app.Clips.Links;
    MIDI_Transmit* tx = &transmit;
    // The hook is looked up at each call, so one set after linking still counts; unset, it gives
    // empty Bytes.
    links.GetProgramData = [tx] { return tx->Hooks.GetProgramData ? tx->Hooks.GetProgramData() : Bytes{}; };
    links.GetCombiData = [tx] { return tx->Hooks.GetCombiData ? tx->Hooks.GetCombiData() : Bytes{}; };
    links.RequestMossProgram = [tx, &app, &rx] {
        // Set before the request goes out, so the action is already pending when a reply comes.
        rx.PendingAction = PendingMossClipboard;
        tx->RequestDump(Request::CurrentProgram, app.CurPrgBank, app.CurPrgNo);
    };
    links.ClearPendingAction = [&rx] { rx.PendingAction = PendingNothing; };
    links.SendProgramDump = [tx](const Bytes& program) { return tx->SendProgramDump(program); };
    links.SendCombiDump = [tx](const Bytes& combination) { return tx->SendCombiDump(combination); };
    receive.Links.SetMossClipboard = [&app](const Bytes& program) { SetMossClipboard(app, program); };
}

}  // namespace velmoray
