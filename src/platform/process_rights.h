// Whether another process runs with higher rights than ours, from what its token says. Windows
// drops our messages to the windows of a process of higher integrity, which is worth telling
// the operator; but a process we may not open, or whose token we may not read, proves nothing
// (another user's program, a protected one, one that is ending): only a token read tells.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// What a process's token said; a field is empty when it could not be read.
struct TokenRights {
  std::optional<std::uint32_t> integrity;  // the mandatory level's RID (0x2000 medium, 0x3000 high)
  std::optional<bool> elevated;            // TokenElevation
};

// `theirs` empty: the process or its token could not be opened for a limited query.
inline bool RunsHigher(const std::optional<TokenRights>& theirs, const TokenRights& ours) {
  if (!theirs) return false;
  if (theirs->integrity && ours.integrity) return *theirs->integrity > *ours.integrity;
  // Without both levels, elevation against no elevation is the same proof.
  if (theirs->elevated && ours.elevated) return *theirs->elevated && !*ours.elevated;
  return false;
}

}  // namespace platform
