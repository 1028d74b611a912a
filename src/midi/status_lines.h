#pragma once
// The rules of how long a status text stays (StatusHold), kept for the main
// window's two labels and for the test recorders.

#include <optional>
#include <string>

#include "midi/receive_road.h"

namespace velmoray {

// What the two labels show.
class StatusLines {
public:
    // False when the text is an echo held back by a text that stays; else
    // the label shows it now (Shown()).
    bool Tell(StatusField label, StatusHold hold, const std::string& text);
    // The label whose text stays and is `text`, when there is one: it shows its
    // latest echo now.
    std::optional<StatusField> End(const std::string& text);
    const std::string& Shown(StatusField label) const { return line(label).shown; }
    bool Stays(StatusField label) const { return line(label).stays; }

private:
    struct Line {
        std::string shown;
        bool stays = false;
        std::string echo;  // the latest echo held back while a text stays
    };
    Line& line(StatusField label) { return label == StatusField::A ? a_ : b_; }
    const Line& line(StatusField label) const { return label == StatusField::A ? a_ : b_; }
    Line a_, b_;
};

}  // namespace velmoray
