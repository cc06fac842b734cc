// A test-only seam: the whole-file writes go through the named temporary, as on a file
// system without unnamed files (O_TMPFILE), so that the tests try both ways of writing
// an output on any file system. Linking this library puts its stand-in for the
// platform's OpenUnnamedTemporary in place of the real one; the shipped programs never
// link it. Windows writes through a named temporary only.
#pragma once

#include <ostream>
#include <string>
#include <tuple>

namespace opalwing::testing {

enum class TemporaryKind { kUnnamed, kNamed };

// The kinds that a test of the outputs runs with: each that the system can take.
#ifdef _WIN32
inline constexpr TemporaryKind kTemporaryKinds[] = {TemporaryKind::kNamed};
#else
inline constexpr TemporaryKind kTemporaryKinds[] = {TemporaryKind::kUnnamed,
                                                    TemporaryKind::kNamed};
#endif

inline std::string TemporaryKindName(TemporaryKind kind) {
  return kind == TemporaryKind::kNamed ? "NamedTemporary" : "UnnamedTemporary";
}

inline void PrintTo(TemporaryKind kind, std::ostream* out) { *out << TemporaryKindName(kind); }

// Names a case of a table crossed with the kinds (a parameter of the form (case,
// kind), the case with a `name`): the case's name, then the kind.
struct NameWithTemporaryKind {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return std::string(std::get<0>(info.param).name) + "_" +
           TemporaryKindName(std::get<1>(info.param));
  }
};

#ifndef _WIN32
// From now on, outputs are written through a temporary of kind (where the file system
// has unnamed files; kUnnamed is the shipped programs' way).
void UseTemporaryKind(TemporaryKind kind);
#endif

// Uses kind for the life of the object, then the shipped programs' way again.
class ScopedTemporaryKind {
 public:
  explicit ScopedTemporaryKind([[maybe_unused]] TemporaryKind kind) {
#ifndef _WIN32
    UseTemporaryKind(kind);
#endif
  }
  ~ScopedTemporaryKind() {
#ifndef _WIN32
    UseTemporaryKind(TemporaryKind::kUnnamed);
#endif
  }
  ScopedTemporaryKind(const ScopedTemporaryKind&) = delete;
  ScopedTemporaryKind& operator=(const ScopedTemporaryKind&) = delete;
};

}  // namespace opalwing::testing
