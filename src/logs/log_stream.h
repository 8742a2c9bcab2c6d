// What the log server sends, read as the stream TCP makes of it: pieces cut anywhere. First the
// login reply, gathered until it is whole (a marker, and after the acceptance marker its
// eight-character date); then, once accepted, log text, every byte of it in arrival order
// (a marker inside the log is text), handed on in whole characters of the code page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace logs {

// Splits bytes that arrive in pieces at character boundaries of a code page: a character whose
// bytes are not all there yet waits for the next piece. Double-byte code pages (932, 936, 949,
// 950) by their lead bytes, UTF-8 (65001) by the standard's table of well-formed sequences;
// every other code page has one byte a character.
class CharacterPieces {
 public:
  explicit CharacterPieces(unsigned codePage) : codePage_(codePage) {}
  // The bytes held back before, then `piece`, up to its last whole character.
  std::string Take(std::string_view piece);
  // What is held back (a character still missing bytes).
  const std::string& Held() const { return held_; }

 private:
  unsigned codePage_;
  std::string held_;
};

// Whether `byte` begins a character of two bytes in the double-byte code page `codePage`
// (always false for other code pages).
bool IsLeadByte(unsigned codePage, unsigned char byte);

enum class LoginReply {
  Awaited,    // not whole yet
  Refused,    // the refusal marker
  Accepted,   // the acceptance marker and its date
  NotAReply,  // the first bytes can begin neither marker
};

class ServerStream {
 public:
  explicit ServerStream(unsigned codePage) : text_(codePage) {}
  // Takes the next piece; gives the log text it completes (bytes of the code page, whole
  // characters only). Nothing is log text before the acceptance, nor anything after a refusal.
  std::string Feed(std::string_view piece);
  LoginReply Reply() const { return reply_; }
  // After an acceptance: the eight characters that came with it.
  const std::string& ServerDate() const { return serverDate_; }

 private:
  LoginReply reply_ = LoginReply::Awaited;
  std::string gathered_;  // the reply so far (at most a marker and a date)
  std::string serverDate_;
  CharacterPieces text_;
};

}  // namespace logs
