// Every line the program types into a room, built in one place. Each builder joins its pieces
// exactly: blanks belong to the literal pieces, and the nick is used as the nick box holds it.
#pragma once

#include <string>

namespace lines {

// Fixed room options and commands.
inline constexpr char kPunishTimeout2h[] = "/setopt punish_timeout 7200";
inline constexpr char kPunishTimeout6h[] = "/setopt punish_timeout 21600";
inline constexpr char kPunishTimeout12h[] = "/setopt punish_timeout 43200";
inline constexpr char kPunishTimeout24h[] = "/setopt punish_timeout 86400";
inline constexpr char kTalkTime30[] = "/setopt talk_time 30";
inline constexpr char kTalkTime60[] = "/setopt talk_time 60";
inline constexpr char kTalkTime120[] = "/setopt talk_time 120";
inline constexpr char kTalkTimeUnlimited[] = "/setopt talk_time 0";
inline constexpr char kModeratorOn[] = "/MODERATOR 1";
inline constexpr char kModeratorOff[] = "/MODERATOR 0";
inline constexpr char kLockRoom[] = "/banlist add deny IP 0.0.0.0 0.0.0.0  no-expire";
inline constexpr char kUnlockRoom[] = "/banlist remove IP 0.0.0.0";
inline constexpr char kServerStatus[] = "/stat";
inline constexpr char kResetTopic[] = "/notopic";
inline constexpr char kNotifyOn[] = "/notifyon ";
inline constexpr char kNotifyOff[] = "/notifyoff ";
inline constexpr char kSetConnections[] = "/setopt max_connections ";  // typed, never sent

// Commands on a nick.
std::string AddOp(const std::string& nick);
std::string AddOpPlus(const std::string& nick);
std::string AddFriend(const std::string& nick);
std::string DeOp(const std::string& nick);
std::string Watch(const std::string& nick);
std::string WhosWatching(const std::string& nick);
std::string IpUser(const std::string& nick);
std::string BlockMic(const std::string& nick);
std::string UnblockMic(const std::string& nick);

// The ban list window; t is its trimmed input.
std::string BanNick(const std::string& t);
std::string UnbanNick(const std::string& t);
std::string BanIp(const std::string& t);
std::string UnbanIp(const std::string& t);
std::string AllowNick(const std::string& t);
std::string AllowIp(const std::string& t);

// Composer windows.
std::string Topic(const std::string& topic);
enum class GlobalAudience { FriendsOpsOwners, OpsOwners, Owners, Ops, Friends };
std::string GlobalMessage(GlobalAudience audience, const std::string& upperCaseMessage);
std::string OpListView(const std::string& n);

// Moderation with reasons.
std::string KickWithReason(const std::string& nick, const std::string& reason,
                           const std::string& signature);
std::string Punish(const std::string& nick, const std::string& punishTime);
std::string Unpunish(const std::string& nick);
inline constexpr char kUnpunishBlank[] = "/unpunish ";  // typed only, for the operator to finish
std::string Warn(const std::string& nick, const std::string& reason);
std::string BanIpOfNick(const std::string& nick);  // "/banip "
std::string Ban(const std::string& nick);          // "/ban "

// Follow-up kicks (capital K).
std::string KickBannedWithReason(const std::string& nick, const std::string& reason);
std::string KickBanned(const std::string& nick);
std::string KickPunished(const std::string& nick, const std::string& reason,
                         const std::string& signature);
std::string KickPlain(const std::string& nick);

// Other lines.
std::string Addressed(const std::string& nick);  // nick + ", ", typed only
inline constexpr char kBlackJackHit[] = "!Hit";
inline constexpr char kBlackJackHold[] = "!Hold";
inline constexpr char kBlackJackOff[] = "!End";
inline constexpr char kBlackJackOn[] = "!Run";
inline constexpr char kBlackJackPlay[] = "!Play";

}  // namespace lines
