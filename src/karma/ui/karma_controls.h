#pragma once
// Small builders the KARMA windows share: named sliders, value labels, LED
// switches and captions, and the dark panel look of the KARMA windows.

#include <QString>
#include <vector>

#include "widgets/controls.h"

class QLabel;
class QWidget;

namespace velmoray {

struct AppState;

// A horizontal slider named `name` ("TPs_224") with its range.
ParamSlider* KarmaSlider(QWidget* parent, const QString& name, int minimum, int maximum);
// A sunken value label named `name`, wide enough for `widthChars` characters.
ClickLabel* KarmaValueLabel(QWidget* parent, const QString& name, int widthChars = 6);
// A caption label.
QLabel* KarmaCaption(QWidget* parent, const QString& text, const QString& name = {});
// An LED switch named `name`.
PictureSwitch* KarmaLed(QWidget* parent, const QString& name, const LedPair& pictures);
// The KARMA windows' panel colours (our own skin).
void PaintKarmaSkin(QWidget* window);

// The control at index n of a control array, or null outside it.
template <class T>
T* At(const std::vector<T*>& array, int n) {
    return n >= 0 && static_cast<std::size_t>(n) < array.size() ? array[static_cast<std::size_t>(n)] : nullptr;
}

// The text of entry n of a list, "" outside it.
std::string EntryText(const std::vector<std::string>& list, int n);

}  // namespace velmoray
