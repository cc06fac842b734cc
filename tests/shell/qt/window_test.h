// The base of the window's test classes: each test gets a window of its own, shown,
// in a scratch folder, and closed after it.
#pragma once

#include <QObject>
#include <QTest>
#include <memory>

#include "tests/shell/qt/window_driver.h"

namespace opalwing::shell::qt::testing {

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    driver_ = std::make_unique<WindowDriver>();
    QVERIFY(driver_->Exposed());
  }
  void cleanup() { driver_.reset(); }

 protected:
  std::unique_ptr<WindowDriver> driver_;
};

}  // namespace opalwing::shell::qt::testing
