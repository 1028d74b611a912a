#pragma once
// Whether a JACK server runs, asked without starting one. RtMidi's JACK side
// may only be touched when it does: without a server it can bring the program
// down.

namespace velmoray {

bool JackServerRunning();

}  // namespace velmoray
