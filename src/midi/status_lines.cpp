/*
 * Keeps, for two labels, the text on show and the latest echo a staying text held back, which
 * End() puts up when that text is over.
 */
#include "midi/status_lines.h"

namespace velmoray {

bool StatusLines::Tell(StatusField label, StatusHold hold, const std::string& text) {
    Line& l = line(label);
    if (hold == StatusHold::Echo && l.stays) {
        l.echo = text;
        return false;
    }
    l.shown = text;
    l.stays = hold == StatusHold::Stays;
    l.echo.clear();
    return true;
}

std::optional<StatusField> StatusLines::End(const std::string& text) {
    for (const StatusField label : {StatusField::A, StatusField::B}) {
        Line& l = line(label);
        // When both labels hold the same staying text, one call ends only A's.
        if (!l.stays || l.shown != text) continue;
        l.shown = l.echo;
        l.stays = false;
        l.echo.clear();
        return label;
    }
    return std::nullopt;
}

}  // namespace velmoray
