// Records in files: the '|' that ends them, what follows it, line ends and size.

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "multiplayer/ActionRecord.h"

namespace {

// Collects records until ReadRecord first fails, so a cut-off last record leaves no entry, not
// even a partial one.
std::vector<std::string> ReadAll(const std::string& file, bool* endedGood = nullptr)
{
    std::istringstream in(file);
    std::vector<std::string> records;
    std::string text;
    while (ReadRecord(in, text)) records.push_back(text);
    if (endedGood) *endedGood = in.good();
    return records;
}

// An endless record: the reader must give up, not grow without bound.
class EndlessText : public std::streambuf {
protected:
    // Hands out the same block again on every call and never reports the end of the file. The
    // block is all zero bytes, so no bar or newline ever ends the record.
    int_type underflow() override
    {
        setg(block, block, block + sizeof block);
        return traits_type::to_int_type(block[0]);
    }

private:
    char block[4096] = {};
};

}  // namespace

TEST(RecordCarrier, FileFormEndsWithBarAndNewlineAndTurnsInnerBarsIntoBangs)
{
    std::ostringstream log;
    // An inner bar would end the record early when read back. The replacement is one-way: the text
    // returns as "mA!B report".
    WriteRecordToLog(log, "mA|B report");
    WriteRecordToLog(log, "s0\nline one\nline two");
    EXPECT_EQ(log.str(), "mA!B report|\ns0\nline one\nline two|\n");
    EXPECT_EQ(ReadAll(log.str()), (std::vector<std::string>{"mA!B report", "s0\nline one\nline two"}));
}

TEST(RecordCarrier, ReaderCases)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> records;
    };
    // A record counts only once both its bar and the newline after it have been read; whatever
    // stands between the two is dropped, as "junk" is here.
    const Case cases[] = {
        {"bytes after the bar are skipped", "C1 2|junk\nD2 3 0|\n", {"C1 2", "D2 3 0"}},
        {"a last record without its newline is not read", "C1 2|\nC3 3|", {"C1 2"}},
        {"a last record without its bar is not read", "C1 2|\nC3 3\n", {"C1 2"}},
        {"CRLF line ends, inside and after records", "s0\r\nline\r\n|\r\nC1 2|\r\n", {"s0\nline\n", "C1 2"}},
        {"an empty record reads as empty", "|\nC1 2|\n", {"", "C1 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.file), c.records) << c.name;
}

TEST(RecordCarrier, LongRecordReadsWholeAndOversizeRecordFails)
{
    // 15003 characters in all, so a limit against endless input must still leave room for a long
    // state.
    const std::string state = "s1\n" + std::string(15000, 'x');
    EXPECT_EQ(ReadAll(state + "|\n"), std::vector<std::string>{state});

    EndlessText endless;
    std::istream in(&endless);
    std::string text;
    EXPECT_FALSE(ReadRecord(in, text));
    // The text gathered before giving up is cleared, so a caller cannot take part of a record for
    // a whole one.
    EXPECT_TRUE(text.empty());
}
