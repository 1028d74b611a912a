#pragma once
// Binds the editor's clipboards (core/clipboards.h) to the MIDI side: the packers
// of the program and combination being edited, the edit-buffer dumps, the
// request for the instrument's current program when a bank-F program is copied
// (with the pending action "store in the MOSS clipboard"), and the receive side's
// follow-up that puts the reply on the MOSS clipboard.

#include "core/app_state.h"
#include "midi/midi_transmit.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray {

// Fills app.Clips.Links (all but DrumSoundText and ShowMessage, which belong to
// the drum kit model and the message box) and receive.Links.SetMossClipboard.
// The objects must outlive the links.
void LinkClipboards(AppState& app, MIDI_Transmit& transmit, MIDI_Receive& receive, ReceiveState& rx);

}  // namespace velmoray
