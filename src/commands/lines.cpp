// The texts of the room commands.
#include "commands/lines.h"

namespace lines {

std::string AddOp(const std::string& nick) { return "/oplist add " + nick; }
std::string AddOpPlus(const std::string& nick) { return "/oplist add " + nick + " +"; }
std::string AddFriend(const std::string& nick) { return "/addfriend " + nick; }
std::string DeOp(const std::string& nick) { return "/oplist remove " + nick; }
std::string Watch(const std::string& nick) { return "/watchlist " + nick; }
std::string WhosWatching(const std::string& nick) { return "/whowatching " + nick; }
std::string IpUser(const std::string& nick) { return "/ip " + nick; }
std::string BlockMic(const std::string& nick) { return "/blockmic " + nick; }
std::string UnblockMic(const std::string& nick) { return "/unblockmic " + nick; }

std::string BanNick(const std::string& t) { return "/banlist add deny nick " + t + " no-expire"; }
std::string UnbanNick(const std::string& t) { return "/banlist remove nick " + t; }
std::string BanIp(const std::string& t) {
  return "/banlist add deny ip " + t + " 255.255.255.0 no-expire";
}
std::string UnbanIp(const std::string& t) { return "/banlist remove ip " + t; }
std::string AllowNick(const std::string& t) {
  return "/banlist add allow nick " + t + " no-expire";
}
std::string AllowIp(const std::string& t) {
  return "/banlist add allow ip " + t + " 255.255.255.255 no-expire";
}

std::string Topic(const std::string& topic) { return "/Topic " + topic; }

std::string GlobalMessage(GlobalAudience audience, const std::string& upperCaseMessage) {
  const char* prefix = "";
  switch (audience) {
    case GlobalAudience::FriendsOpsOwners:
      prefix = "/msg 'opfw' (*)GLOBAL MESSAGE TO FRIENDS, OPS & OWNERS(*): ";
      break;
    case GlobalAudience::OpsOwners:
      prefix = "/msg 'opw' (*)GLOBAL MESSAGE TO OPS & OWNERS(*): ";
      break;
    case GlobalAudience::Owners:
      prefix = "/msg 'w' (*)GLOBAL MESSAGE TO OWNERS(*): ";
      break;
    case GlobalAudience::Ops:
      prefix = "/msg 'op' (*)GLOBAL MESSAGE TO OPS(*): ";
      break;
    case GlobalAudience::Friends:
      prefix = "/msg 'f' (*)GLOBAL MESSAGE TO FRIENDS(*): ";
      break;
  }
  return prefix + upperCaseMessage;
}

std::string OpListView(const std::string& n) { return "/oplist list " + n; }

std::string KickWithReason(const std::string& nick, const std::string& reason,
                           const std::string& signature) {
  return "/kick " + nick + " " + reason + signature;
}
std::string Punish(const std::string& nick, const std::string& punishTime) {
  return "/punish " + nick + punishTime + " " + punishTime;
}
std::string Unpunish(const std::string& nick) { return "/unpunish " + nick; }
std::string Warn(const std::string& nick, const std::string& reason) {
  return "(st)" + nick + "(st), " + reason;
}
std::string BanIpOfNick(const std::string& nick) { return "/banip " + nick; }
std::string Ban(const std::string& nick) { return "/ban " + nick; }

std::string KickBannedWithReason(const std::string& nick, const std::string& reason) {
  return "/Kick " + nick + " :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''" + reason;
}
std::string KickBanned(const std::string& nick) {
  return "/Kick " + nick + " :@YOU HAVE BEEN BANNED FROM THIS SERVER:@";
}
std::string KickPunished(const std::string& nick, const std::string& reason,
                         const std::string& signature) {
  return "/Kick " + nick + " " + reason + signature;
}
std::string KickPlain(const std::string& nick) { return "/Kick " + nick; }

std::string Addressed(const std::string& nick) { return nick + ", "; }

}  // namespace lines
