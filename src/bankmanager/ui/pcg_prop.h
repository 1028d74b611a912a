#pragma once
// "PCG Contents" (PCG_Prop): the banks of the open PCG file, one line each, in
// four labels (program banks, combination banks, drum kit banks, pattern banks
// and global data); a label with nothing to show keeps "-". Rebuilt at every
// opening; OK, Enter and Esc close it.

#include <QDialog>

#include "bankmanager/pcg_image.h"

class QLabel;
class QPushButton;

namespace velmoray {

class PCG_Prop : public QDialog {
    Q_OBJECT
public:
    explicit PCG_Prop(const PcgImages& images, QWidget* parent = nullptr);

    QLabel* LabelP = nullptr;
    QLabel* LabelC = nullptr;
    QLabel* LabelD = nullptr;
    QLabel* LabelA = nullptr;
    QLabel* LabelF = nullptr;
    QPushButton* OK = nullptr;

    // The four texts from the image.
    void Fill();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const PcgImages& images_;
};

}  // namespace velmoray
