// The log server's stream.
#include "logs/log_stream.h"

#include <algorithm>

#include "common/text.h"
#include "logs/log_protocol.h"

namespace logs {

namespace {

constexpr std::size_t kDateSize = 8;
constexpr unsigned kUtf8CodePage = 65001;

// A start of `marker` (all of `bytes` matches it).
bool Begins(std::string_view marker, std::string_view bytes) {
  return marker.substr(0, bytes.size()) == bytes;
}

}  // namespace

bool IsLeadByte(unsigned codePage, unsigned char byte) {
  switch (codePage) {
    case 932:  // Shift JIS
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:  // GBK
    case 949:  // Unified Hangul
    case 950:  // Big5
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

std::string CharacterPieces::Take(std::string_view piece) {
  std::string bytes = std::move(held_);
  held_.clear();
  bytes.append(piece);
  std::size_t keep = 0;  // bytes at the end that wait for the rest of their character
  if (codePage_ == kUtf8CodePage) {
    keep = text::IncompleteUtf8Tail(bytes);
  } else {
    // A trail byte may look like a lead byte, so the pairs are counted from the start, which is
    // always a character's start: nothing before it was ever cut inside a character.
    for (std::size_t at = 0; at < bytes.size();) {
      const bool lead = IsLeadByte(codePage_, static_cast<unsigned char>(bytes[at]));
      if (lead && at + 1 == bytes.size()) keep = 1;
      at += lead ? 2 : 1;
    }
  }
  held_.assign(bytes, bytes.size() - keep, keep);
  bytes.resize(bytes.size() - keep);
  return bytes;
}

std::string ServerStream::Feed(std::string_view piece) {
  if (reply_ == LoginReply::Accepted) return text_.Take(piece);
  if (reply_ != LoginReply::Awaited) return "";
  // At most a marker and its date are gathered: the rest of the piece is looked at only once
  // the reply is whole.
  const std::size_t markerSize = kAcceptedMarker.size();
  while (!piece.empty() && reply_ == LoginReply::Awaited) {
    const bool haveMarker = gathered_.size() >= markerSize;
    const std::size_t wanted = haveMarker ? markerSize + kDateSize : markerSize;
    const std::size_t take = std::min(wanted - gathered_.size(), piece.size());
    gathered_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (gathered_.size() < markerSize) {
      if (!Begins(kRefusedMarker, gathered_) && !Begins(kAcceptedMarker, gathered_)) {
        reply_ = LoginReply::NotAReply;
      }
    } else if (!haveMarker) {
      if (gathered_ == kRefusedMarker) {
        reply_ = LoginReply::Refused;
      } else if (gathered_ != kAcceptedMarker) {
        reply_ = LoginReply::NotAReply;
      }
    } else if (gathered_.size() == markerSize + kDateSize) {
      serverDate_ = gathered_.substr(markerSize);
      reply_ = LoginReply::Accepted;
    }
  }
  if (reply_ == LoginReply::Accepted) {
    gathered_.clear();
    return text_.Take(piece);
  }
  return "";
}

}  // namespace logs
