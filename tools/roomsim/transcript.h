// The transcript file: every line a room takes, and every snapshot, one file line each, so a test
// can read back exactly what arrived and in which order. Lines end in a single LF. Inside a line
// a backslash is written as "\\", a CR as "\r" and an LF as "\n" (two characters each), so one
// received line always stays one file line. When more than one room is open each room line
// starts with "ROOMNAME> "; snapshots are the line "[snap]".
#pragma once

#include <string>

std::string EscapeLine(const std::string& text);

// Opens, appends and closes, so the line is on disk when this returns. An empty path writes
// nothing. Returns false when the file could not be written.
bool AppendFileLine(const std::string& path, const std::string& line);
