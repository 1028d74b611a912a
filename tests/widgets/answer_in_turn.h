#pragma once
// The shared file dialog's stand-in for window tests: it answers each request
// with the next of `answers` (none left: Cancel) and keeps the requests.

#include <QString>
#include <optional>
#include <vector>

#include "widgets/file_dialog.h"

namespace velmoray::testing {

inline FileChooser AnswerInTurn(std::vector<std::optional<QString>>& answers,
                                std::vector<FileDialogRequest>* requests = nullptr) {
    return [&answers, requests](const FileDialogRequest& r) -> std::optional<QString> {
        if (requests) requests->push_back(r);
        if (answers.empty()) return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
}

}  // namespace velmoray::testing
