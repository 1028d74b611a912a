#pragma once
// Answers the modal boxes that come up while a whole-editor test runs, as a user
// would, noting each: the Save / Don't Save / Cancel box with the button of a
// caption (its text and its buttons noted), the OK/Cancel box with OK for "Save"
// and Cancel otherwise. A window the test handles itself (`own` returns true) is
// left to it; any other dialog is noted and rejected.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widgets/message_boxes.h"

namespace velmoray::testing {

inline std::unique_ptr<QTimer> AnswerQuestionsWith(const QString& caption, std::vector<std::string>& asked,
                                                   std::function<bool(QWidget*)> own = {}) {
    auto answerer = std::make_unique<QTimer>();
    QObject::connect(answerer.get(), &QTimer::timeout, [caption, &asked, own] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || (own && own(modal))) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->objectName() == "AskSave") {
            QStringList captions;
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                captions << b->text();
                if (b->text() == caption) chosen = b;
            }
            captions.sort();
            asked.push_back(box->text().toStdString() + " [" + captions.join("|").toStdString() + "]");
            if (chosen) chosen->click();
            else box->reject();
            return;
        }
        if (auto* box = qobject_cast<MsOK*>(modal)) {
            asked.push_back("OK/Cancel box: " + box->label->text().toStdString());
            box->cmdOK[caption == "Save" ? 1 : 0]->click();
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(modal)) {
            asked.push_back("another dialog: " + modal->objectName().toStdString());
            d->reject();
        }
    });
    answerer->start(10);
    return answerer;
}

}  // namespace velmoray::testing
