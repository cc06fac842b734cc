// Clicks and keys that the user gives while a command runs (the wait cursor shows)
// are dropped when it ends instead of being acted on afterwards; input given after
// the end is taken as usual.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QWindow>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "reporting/output_pane.h"
#include "tests/shell/qt/window_test.h"

using opalwing::shell::qt::testing::SingleVoiceDump;
using opalwing::shell::qt::testing::WindowTest;
using opalwing::shell::qt::testing::WriteFile;

namespace {

// A pane that, at the command's first message, queues input for the window as the
// window system queues what the user does while the program is busy.
class InputAtFirstMessage final : public opalwing::OutputPane {
 public:
  explicit InputAtFirstMessage(std::function<void()> queue_input)
      : queue_input_(std::move(queue_input)) {}
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view) override {
    if (queue_input_) std::exchange(queue_input_, nullptr)();
  }
  bool InputQueued() const { return !queue_input_; }

 private:
  std::function<void()> queue_input_;
};

enum class Delivery { kQueued, kAtOnce };

// The input goes to the window, not to the button, so that Qt routes it as it routes
// what the window system reports.
void Deliver(QWidget* window, std::unique_ptr<QEvent> event, Delivery delivery) {
  if (delivery == Delivery::kQueued) {
    QCoreApplication::postEvent(window->windowHandle(), event.release());
  } else {
    QCoreApplication::sendEvent(window->windowHandle(), event.get());
  }
}

// A left click on button, or Space on the focused control (a pressed button).
void GiveInput(const QString& input, QWidget* window, QWidget* button, Delivery delivery) {
  const QPointF at = button->mapTo(window, button->rect().center());
  const QPointF global = window->mapToGlobal(at);
  if (input == "click") {
    Deliver(window, std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, global,
                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier),
            delivery);
    Deliver(window, std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, at, global,
                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier),
            delivery);
  } else {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      Deliver(window, std::make_unique<QKeyEvent>(type, Qt::Key_Space, Qt::NoModifier, " "),
              delivery);
    }
  }
}

// Answers the first question box that opens while it lives with `answer`.
class QuestionAnswerer {
 public:
  explicit QuestionAnswerer(QMessageBox::StandardButton answer) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked_ = true;
        timer_.stop();
        box->button(answer)->click();
      }
    });
    timer_.start();
  }
  bool Asked() const { return asked_; }

 private:
  QTimer timer_;
  bool asked_ = false;
};

}  // namespace

class InputDuringCommandTest : public WindowTest {
  Q_OBJECT

 private slots:
  void clearListGivenDuringConvertDoesNothing_data();
  void clearListGivenDuringConvertDoesNothing();

};

void InputDuringCommandTest::clearListGivenDuringConvertDoesNothing_data() {
  QTest::addColumn<QString>("input");
  QTest::newRow("a click on Clear List") << "click";
  QTest::newRow("Space on the focused Clear List") << "key";
}

void InputDuringCommandTest::clearListGivenDuringConvertDoesNothing() {
  QFETCH(QString, input);
  const QString voice = driver_->PathInFolder("voice.syx");
  const QString other = driver_->PathInFolder("other.syx");
  WriteFile(voice, SingleVoiceDump());
  driver_->Open({voice, other});
  driver_->ClickRows({1});  // voice.syx, after the missing other.syx
  QPushButton* clear_list = driver_->Button("clearListButton");
  clear_list->setFocus();
  QWidget* window = driver_->Window();
  InputAtFirstMessage pane([&] { GiveInput(input, window, clear_list, Delivery::kQueued); });
  opalwing::OutputPane* const window_pane = opalwing::InstalledOutputPane();
  opalwing::InstallOutputPane(&pane);
  driver_->Button("convertButton")->click();
  opalwing::InstallOutputPane(window_pane);
  QVERIFY(pane.InputQueued());
  QVERIFY(QFileInfo::exists(driver_->PathInFolder("DX9_voice.syx")));

  {
    // Were the input still waiting, it would press Clear List now, and this answer
    // would empty the list.
    const QuestionAnswerer answerer(QMessageBox::Yes);
    QTest::qWait(200);
    QVERIFY(!answerer.Asked());
    QCOMPARE(driver_->Entries(), QStringList({other, voice}));
  }
  // The same input given once the command is over is taken.
  const QuestionAnswerer answerer(QMessageBox::No);
  GiveInput(input, window, clear_list, Delivery::kAtOnce);
  QVERIFY(answerer.Asked());
  QCOMPARE(driver_->Entries(), QStringList({other, voice}));
}

QTEST_MAIN(InputDuringCommandTest)
#include "input_during_command_test.moc"
