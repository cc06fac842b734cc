#include "shell/qt/yes_no_question.h"

#include <QMessageBox>
#include <QString>

namespace opalwing::shell::qt {

bool AskYesNo(QWidget* owner, const char* caption, const char* question) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(caption),
                  QString::fromUtf8(question), QMessageBox::Yes | QMessageBox::No, owner);
  box.setObjectName(QStringLiteral("yesNoQuestion"));
  // Yes is the first button and so the default one, as in the system's Yes/No box.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace opalwing::shell::qt
