#include "cli/voice_change_lines.h"

namespace opalwing {

MessageText FormatVoiceChangeLine(const VoiceChangeList& list) {
  const VoiceChanges& changes = list.Changes();
  if (changes.empty()) return {};
  const std::string dump = list.dump > 0 ? "dump " + std::to_string(list.dump) + ", " : std::string();
  const std::string kind = list.cartridge ? "cartridge voice " : "voice ";
  MessageText line("Changes to ", dump, kind, std::to_string(list.number), " '", Outside{list.name}, "': ");
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (i > 0) line.Append("; ");
    line.Append(FormatVoiceChange(changes[i]));
  }
  return line.Append("\r\n");
}

}  // namespace opalwing
