#pragma once
// What the oscillator detail panel needs of the window that holds it (the
// Program bank window): the vertical scroll bar it is scrolled with, and the
// popup value menus of MENUS.

#include <QPointer>
#include <QScrollBar>
#include <functional>

class QScrollArea;
class QWidget;

namespace velmoray {

class MENUS;

enum class ProgEditMenu { Waveform, AltMod, FiltType };

class ProgEditHost {
public:
    virtual ~ProgEditHost() = default;
    virtual int ScrollValue() const = 0;
    virtual int ScrollMaximum() const = 0;
    virtual void SetScrollValue(int value) = 0;
    // Pops up `menu` below `over`; its entries send on `page`, `parameter`
    // (the filter type menu finds its page from the shown oscillator itself).
    virtual void PopupMenu(ProgEditMenu menu, int page, int parameter, QWidget* over) = 0;
};

// The usual host: a scroll area's vertical bar and the menus of MENUS (found
// when needed: the menus window is made on first use).
class ScrollAreaProgEditHost : public ProgEditHost {
public:
    ScrollAreaProgEditHost(QScrollArea* area, std::function<MENUS*()> menus);
    // A host that scrolls the panel with its own bar (the Program bank window's VScroll1).
    ScrollAreaProgEditHost(QScrollBar* bar, std::function<MENUS*()> menus);

    int ScrollValue() const override;
    int ScrollMaximum() const override;
    void SetScrollValue(int value) override;
    void PopupMenu(ProgEditMenu menu, int page, int parameter, QWidget* over) override;

private:
    QPointer<QScrollBar> bar_;
    std::function<MENUS*()> menus_;
};

}  // namespace velmoray
