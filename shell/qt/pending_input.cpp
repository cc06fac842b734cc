#include "shell/qt/pending_input.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>

namespace opalwing::shell::qt {
namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// The windows themselves still see the input, so that Qt's own record of the pointer
// and the pressed buttons stays true; only the widgets (and the menu actions that a
// shortcut would trigger) never act on it.
class InputDiscarder : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    return event->type() == QEvent::Shortcut ||
           (receiver->isWidgetType() && IsUserInput(event->type()));
  }
};

}  // namespace

void DiscardPendingInput() {
  InputDiscarder discarder;
  QCoreApplication::instance()->installEventFilter(&discarder);
  // Reads what the display server holds for us too, not only what Qt has read.
  QGuiApplication::sync();
  QCoreApplication::instance()->removeEventFilter(&discarder);
}

}  // namespace opalwing::shell::qt
