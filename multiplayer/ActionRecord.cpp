/*
 * Writes action records to a log and reads them back one at a time, with '|' as the end mark on
 * both sides. ReadRecord works on the stream buffer directly, so it sets the stream's failure bits
 * itself.
 */
#include "multiplayer/ActionRecord.h"

#include <istream>
#include <ostream>

void WriteRecordToLog(std::ostream& log, std::string_view text)
{
    std::size_t start = 0;
    // Copies the runs between bars, so "A|B" is logged as "A!B" followed by the end mark.
    for (std::size_t i = text.find('|'); i != std::string_view::npos; i = text.find('|', start)) {
        log.write(text.data() + start, static_cast<std::streamsize>(i - start));
        log.put('!');
        start = i + 1;
    }
    log.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
    log.write("|\n", 2);
}

bool ReadRecord(std::istream& stream, std::string& out)
{
    out.clear();
    std::streambuf* buffer = stream.rdbuf();
    if (!buffer || !stream.good()) return false;
    constexpr int eof = std::char_traits<char>::eof();
    bool ended = false;
    for (int c = buffer->sbumpc(); c != eof; c = buffer->sbumpc()) {
        if (c == '|') {
            ended = true;
            break;
        }
        // The carriage return is dropped only once a newline follows it; a lone one stays in the
        // record.
        if (c == '\n' && !out.empty() && out.back() == '\r') out.pop_back();
        if (out.size() >= kMaxRecordBytes) {
            out.clear();
            stream.setstate(std::ios::failbit);
            return false;
        }
        out.push_back(static_cast<char>(c));
    }
    if (!ended) {
        stream.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    // The record counts only if its line is complete, so a log cut off right after '|' yields
    // false.
    for (int c = buffer->sbumpc(); c != '\n'; c = buffer->sbumpc()) {
        if (c == eof) {
            stream.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
    }
    return true;
}
