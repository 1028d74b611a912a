#pragma once
// The built-in help: one window that shows a help page by its context number
// (0 the contents, 3 the PC-keyboard assignment).

#include <QWidget>

class QTextBrowser;

namespace velmoray {

inline constexpr int HelpContents = 0;
inline constexpr int HelpKeyboardAssignment = 3;

// The page of a context number as HTML; an unknown context gives the contents.
QString HelpPage(int context);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    void ShowContext(int context);
    int Context() const { return context_; }
    QTextBrowser* Text = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int context_ = HelpContents;
};

}  // namespace velmoray
