/*
 * Gives each sound kind its record size and clipboard, and hands copying and the paste caption on
 * to the clipboard routines.
 */
#include "library/sound_kind.h"

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/model.h"

namespace velmoray {

std::size_t RecordSizeOf(SoundKind kind) {
    switch (kind) {
        case SoundKind::Program: return PcmProgramSize;
        case SoundKind::Combination: return CombiSize;
        case SoundKind::MossProgram: return MossProgramSize;
    }
    return 0;
}

Clipboard& ClipboardOf(AppState& app, SoundKind kind) {
    switch (kind) {
        case SoundKind::Combination: return app.Clips.CmbClipboard;
        case SoundKind::MossProgram: return app.Clips.MossClipboard;
        // Programs leave the switch, so the return below it also covers a value outside the
        // enumeration.
        case SoundKind::Program: break;
    }
    return app.Clips.PrgClipboard;
}

const Clipboard& ClipboardOf(const AppState& app, SoundKind kind) {
    // The shared lookup only picks a member, and the result is const again.
    return ClipboardOf(const_cast<AppState&>(app), kind);
}

bool CopyRecord(AppState& app, SoundKind kind, const Bytes& record, int n) {
    // MOSS programs go through CopyProgram as well.
    return kind == SoundKind::Combination ? CopyCombi(app, record, n) : CopyProgram(app, record, n);
}

std::string ClipTextOf(const AppState& app, SoundKind kind, bool all) {
    return ClipText(ClipboardOf(app, kind), all);
}

}  // namespace velmoray
