#include "shell/qt/display_opening.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace opalwing::shell::qt {
namespace {

constexpr char kNoDisplayLine[] =
    "opalwing: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
    "set); opalwing-cli converts files without one\n";
constexpr char kCannotOpenFormat[] =
    "opalwing: cannot open the display (%s); opalwing-cli converts files without one\n";

// The platform plugin asked for with -platform or QT_QPA_PLATFORM; empty for Qt's
// choice.
std::string_view RequestedPlatform(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--") break;
    if (argument == "-platform" || argument == "--platform") return argv[i + 1];
  }
  const char* variable = std::getenv("QT_QPA_PLATFORM");
  return variable != nullptr ? variable : "";
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Only the platforms that draw on a display server need one named; offscreen and the
// others are Qt's to judge.
bool NeedsNamedDisplay(std::string_view platform) {
  if (platform.empty()) return true;
  while (!platform.empty()) {
    const std::size_t end = platform.find(';');
    const std::string_view entry = platform.substr(0, end);
    if (!entry.starts_with("xcb") && !entry.starts_with("wayland")) return false;
    platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
  }
  return true;
}

std::string DisplayNames() {
  std::string names;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!IsSet(variable)) continue;
    if (!names.empty()) names += ", ";
    names += std::string(variable) + '=' + std::getenv(variable);
  }
  return names.empty() ? std::string("no DISPLAY or WAYLAND_DISPLAY") : names;
}

// While the application is made, Qt's messages are held back: when its platform
// plugin cannot connect it ends with a fatal message (and an abort), which the one
// line replaces, together with the warnings that led to it. Otherwise they are passed
// on as they came.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage>* held_messages = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, kCannotOpenFormat, DisplayNames().c_str());
    std::fflush(stderr);
    // Nothing of the half-made application may run its destructors.
    std::_Exit(kExitNoDisplay);
  }
  held_messages->push_back({type, context.category, text});
}

void PassOnHeldMessages(QtMessageHandler handler, const std::vector<HeldMessage>& messages) {
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    handler(message.type, context, message.text);
  }
}

}  // namespace

std::unique_ptr<QApplication> MakeApplicationOnDisplay(int& argc, char** argv) {
  if (NeedsNamedDisplay(RequestedPlatform(argc, argv)) && !IsSet("DISPLAY") &&
      !IsSet("WAYLAND_DISPLAY")) {
    std::fputs(kNoDisplayLine, stderr);
    return nullptr;
  }
  std::vector<HeldMessage> messages;
  held_messages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  held_messages = nullptr;
  PassOnHeldMessages(previous, messages);
  return application;
}

}  // namespace opalwing::shell::qt
