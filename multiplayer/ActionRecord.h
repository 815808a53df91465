#pragma once
// The carriers of action records. A record is one letter and its fields; in a
// replay file or a move log it is followed by '|' and a newline, the '|'
// ending the record (a record's text may hold newlines of its own). Network
// messages carry the text's bytes as they are.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// A record read from a file longer than this is damaged or hostile.
inline constexpr std::size_t kMaxRecordBytes = std::size_t(64) << 20;

// The record as a file holds it: a '|' inside the text becomes '!', since the
// reader would end the record there and take its later lines for records.
void WriteRecordToLog(std::ostream& log, std::string_view text);

// Reads up to the next '|' and skips the rest of that line. "\r\n" inside
// the record reads as "\n". False at the end of the stream, for a last record
// without its '|' or the newline after it, and for a record over
// kMaxRecordBytes: a replay then ends.
bool ReadRecord(std::istream& stream, std::string& out);
