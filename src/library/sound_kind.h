#pragma once
// The three kinds of sound the libraries and phantom banks keep, and what each
// takes from the editor's clipboards.

#include <cstddef>
#include <string>

#include "core/bytes.h"

namespace velmoray {

struct AppState;
struct Clipboard;

enum class SoundKind { Program, Combination, MossProgram };

// 812, 1024 or 876 bytes.
std::size_t RecordSizeOf(SoundKind kind);

// The clipboard a kind copies into and pastes from: programs, combinations, MOSS programs.
Clipboard& ClipboardOf(AppState& app, SoundKind kind);
const Clipboard& ClipboardOf(const AppState& app, SoundKind kind);
// Copies one record into item n of its clipboard (CopyProgram or CopyCombi).
bool CopyRecord(AppState& app, SoundKind kind, const Bytes& record, int n);
// The text after "&Paste" of the kind's clipboard (see ClipText).
std::string ClipTextOf(const AppState& app, SoundKind kind, bool all);

}  // namespace velmoray
