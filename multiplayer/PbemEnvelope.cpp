/*
 * Turns a battle into a text envelope and back. One cipher runs through each file, so the reader
 * must decipher the lines in exactly the order in which the writer enciphered them. Writing takes
 * the state from a callback and the moves from the log on disk; reading checks the password, puts
 * the moves back into that log and holds the state in memory until LoadStagedState passes it on.
 * The side passwords stay in the object between calls, so those read from one file go into the
 * next one written.
 */
#include "multiplayer/PbemEnvelope.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Random.h"
#include "model/Scrambler.h"
#include "multiplayer/ActionRecord.h"
#include "platform/core/Profile.h"

namespace {

// An empty path means that the folder could not be made; MoveLog checks for this before it opens
// or replaces the log.
class WorkFolder {
public:
    WorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp fills in the X characters in place, so the pattern has to be a writable string.
        // An unset or empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvel51-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data())) {
            ::chmod(made, 0700);
            path = made;
        }
    }
    ~WorkFolder()
    {
        if (path.empty()) return;
        // With an error_code a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Lines of a text, each without its line end.
bool NextLine(std::istream& in, std::string& line) { return ReadEnvelopeLine(in, line); }

bool IsHeader(const std::string& line)
{
    return line == kPemHeader || line == kPemxHeader || line == kPemyHeader;
}

void PutLine(std::ostream& out, Scrambler& cipher, const std::string& line)
{
    out << cipher.ScrambleText(line.c_str()) << '\n';
}

void Decipher(Scrambler& cipher, std::string& line) { cipher.UnscrambleText(line.data()); }

// Only 0 and 1 pass for either number, so the caller can use side as an index into sideKeys.
bool ReadFlagSide(const std::string& line, int& flag, int& side)
{
    std::istringstream in(line);
    if (!(in >> flag >> side)) return false;
    return (flag == 0 || flag == 1) && (side == 0 || side == 1);
}

}  // namespace

String PbemBuiltInKey(const Profile& profile)
{
    String stored = profile.GetString("PBEM", "key", kDefaultPbemKey);
    if (stored.Empty() || !Scrambler::IsValidScramblerKey(stored.Text())) return String(kDefaultPbemKey);
    return stored;
}

void WipeString(String& s)
{
    char* p = s.MutableText();
    // Writing through a volatile pointer keeps the compiler from dropping stores to text that is
    // about to be emptied.
    volatile char* v = p;
    for (std::size_t i = 0, n = std::strlen(p); i < n; ++i) v[i] = 0;
    s.AssignText("");
}

// Covers size() bytes, including any after a NUL, where WipeString stops at the first NUL.
void WipeText(std::string& s)
{
    volatile char* v = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) v[i] = 0;
    s.clear();
}

bool ReadEnvelopeLine(std::istream& in, std::string& line)
{
    line.clear();
    // Bytes come straight from the stream buffer, which does not touch the stream's state, so the
    // end and failure bits are set by hand below.
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return false;
    constexpr int eof = std::char_traits<char>::eof();
    int c = buffer->sbumpc();
    if (c == eof) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    for (; c != eof && c != '\n'; c = buffer->sbumpc()) {
        // Tested before a byte is stored, so an endless line cannot fill the memory. The failbit
        // makes later calls fail too.
        if (line.size() >= kMaxRecordBytes) {
            in.setstate(std::ios::failbit);
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without a line end still counts: a final "abc" is returned with true, and the
    // next call gives false.
    if (c == eof) in.setstate(std::ios::eofbit);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

const std::string& PbemWorkFolder()
{
    static WorkFolder folder;
    return folder.path;
}

// ---- MoveLog ----

MoveLog::MoveLog() : path(PbemWorkFolder() + "/pbemail.yyy") {}

MoveLog::~MoveLog() { CloseLog(); }

bool MoveLog::OpenLog(bool append)
{
    // Opening a file stream that is already open fails, so the log is closed first.
    CloseLog();
    if (PbemWorkFolder().empty()) return false;
    stream.clear();
    stream.open(path, append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
    return stream.is_open() && stream.good();
}

void MoveLog::CloseLog()
{
    if (stream.is_open()) stream.close();
    stream.clear();
}

bool MoveLog::ReadLogLines(std::string& lines) const
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in) return false;
    lines.clear();
    std::string line;
    // Line ends come out uniform: "\r\n" becomes "\n", and a last line without one gains it.
    while (NextLine(in, line)) {
        lines += line;
        lines += '\n';
    }
    return !in.bad();
}

bool MoveLog::ReplaceLog(const std::string& lines)
{
    CloseLog();
    if (PbemWorkFolder().empty()) return false;
    std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
    out << lines;
    // Closing flushes the buffer, so a full disk may show only now; the test of fail() has to come
    // after it.
    out.close();
    return !out.fail();
}

// ---- PbemEnvelope ----

PbemEnvelope::PbemEnvelope(String key) : builtInKey(std::move(key))
{
    // An empty key would write "enciphered" files in the clear.
    if (builtInKey.Empty() || !Scrambler::IsValidScramblerKey(builtInKey.Text()))
        builtInKey.AssignText(kDefaultPbemKey);
}

PbemEnvelope::~PbemEnvelope()
{
    ClearSideKeys();
    WipeString(builtInKey);
    DropStagedState();
}

void PbemEnvelope::ClearSideKeys()
{
    WipeString(sideKeys[0]);
    WipeString(sideKeys[1]);
}

bool PbemEnvelope::ResetPbemLog(bool reopenLog)
{
    ClearSideKeys();
    DropStagedState();
    // Without reopenLog the log is left as it is and the answer is true.
    return !reopenLog || log.OpenLog(false);
}

void PbemEnvelope::DropStagedState()
{
    WipeText(stagedState);
    staged = false;
}

bool PbemEnvelope::WritePbemFile(std::ostream& out, const PbemWriteOptions& options, const StateWriter& writeState,
                                 const KeyPrompt& askKey)
{
    // For a plain file the cipher gets no key and lets the text through unchanged, so both kinds
    // of file share the code below.
    Scrambler cipher;
    const int local = options.localSide & 1;
    if (options.enciphered) {
        out << (options.saveDisabled ? kPemyHeader : kPemxHeader) << '\n';
        (void)cipher.SetScramblerKey(builtInKey.Text());
        if (sideKeys[local].Empty() && askKey) {
            String typed;
            // After Cancel the password stays empty and the file is still written; ReadPbemFile
            // then asks for none on that side.
            if (askKey(local, typed)) sideKeys[local] = typed;
            WipeString(typed);
        }
        // Both lines are written even for empty passwords, because the reader takes exactly two
        // before the state header.
        for (const String& key : sideKeys) out << cipher.ScrambleText(key.Text()) << '\n';
    } else {
        out << kPemHeader << '\n';
    }

    // The state goes through memory so that its lines are enciphered one by one.
    std::ostringstream state;
    // With local side 0 a hand-over writes "1 1", naming the other side, and an ordinary save "0
    // 0".
    if (options.handOver)
        state << 1 << ' ' << (1 - local) << '\n';
    else
        state << 0 << ' ' << local << '\n';
    // A failed state writer does not end the work here: the log section must still run to reopen
    // the log, and the failure shows in the result.
    const bool stateWritten = writeState && writeState(state);
    std::string text = std::move(state).str();
    std::istringstream lines(text);
    std::string line;
    while (NextLine(lines, line)) PutLine(out, cipher, line);
    WipeText(line);
    WipeText(text);
    // Markers bypass the cipher, since the reader compares each line with them before deciphering
    // it.
    out << kPemMiddle << '\n';

    const bool logWritten = WriteMoveLogSection(out, cipher);
    return stateWritten && logWritten && out.good();
}

bool PbemEnvelope::WriteMoveLogSection(std::ostream& out, Scrambler& cipher)
{
    // Closing brings buffered records to the disk, where ReadLogLines opens the file by its path.
    log.CloseLog();
    std::string lines;
    bool ok = log.ReadLogLines(lines);
    if (ok) {
        std::istringstream in(lines);
        std::string line;
        while (NextLine(in, line)) PutLine(out, cipher, line);
        // Left out when the log cannot be read, and ReadPbemFile refuses a file without it.
        out << kPemTrailer << '\n';
    }
    // Later records must reach the log whatever happened to this file.
    if (!log.OpenLog(true)) ok = false;
    return ok;
}

PbemReadResult PbemEnvelope::ReadPbemFile(std::istream& in, const KeyPrompt& askKey)
{
    PbemReadResult result;
    fileEncrypted = false;
    fileNoSave = false;
    ClearSideKeys();
    Scrambler cipher;

    std::string line;
    std::string header = kPemHeader;
    while (NextLine(in, line)) {
        if (IsHeader(line)) {
            header = line;
            break;
        }
    }
    // Catches a text without a header and also one that ends right at its header line.
    if (!in.good()) return result;
    if (header != kPemHeader) {
        (void)cipher.SetScramblerKey(builtInKey.Text());
        for (String& key : sideKeys) {
            if (!NextLine(in, line)) return result;
            Decipher(cipher, line);
            key.AssignText(line.c_str());
            WipeText(line);
        }
        fileEncrypted = true;
        fileNoSave = header == kPemyHeader;
    }

    // The cipher follows the file: an enciphered file's state header line is
    // enciphered whatever the mode.
    if (!NextLine(in, line)) return result;
    if (fileEncrypted) Decipher(cipher, line);
    if (!ReadFlagSide(line, result.flag, result.side)) return result;
    result.sideRead = true;

    if (fileEncrypted && !sideKeys[result.side].Empty()) {
        String typed;
        // A missing prompt counts as Cancel. A refusal returns before the log, the staged state or
        // the random seed is touched.
        const bool answered = askKey && askKey(result.side, typed);
        const bool matches = answered && typed == sideKeys[result.side];
        WipeString(typed);
        if (!matches) {
            result.passwordRefused = true;
            result.passwordCancelled = !answered;
            return result;
        }
    }

    std::string state;
    std::uint32_t sum = 0;
    bool middle = false;
    while (NextLine(in, line)) {
        if (line == kPemMiddle) {
            middle = true;
            break;
        }
        // Sums the bytes as stored, so this must precede Decipher. "AB" adds 65 + 66 = 131, while
        // a byte 0xFF adds -1 on every platform, whatever the sign of its char; the sum wraps at
        // 32 bits. Line ends are not counted.
        for (char c : line) sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        Decipher(cipher, line);
        state += line;
        state += '\n';
    }
    if (!middle) {
        WipeText(state);
        return result;
    }

    std::string moves;
    bool trailer = false;
    while (NextLine(in, line)) {
        if (line == kPemTrailer) {
            trailer = true;
            break;
        }
        Decipher(cipher, line);
        moves += line;
        moves += '\n';
    }
    WipeText(line);
    // Replacing the log is the last step that can fail, so the staged state and the seed change
    // only after it.
    if (!trailer || !log.ReplaceLog(moves)) {
        WipeText(state);
        WipeText(moves);
        return result;
    }
    WipeText(moves);

    // Overwrites an older staged state before the move below takes its place.
    DropStagedState();
    stagedState = std::move(state);
    staged = true;
    result.seed = sum;
    SetRandomSeed(sum);
    result.ok = true;
    return result;
}

bool PbemEnvelope::LoadStagedState(const StateReader& readState)
{
    if (!staged) return false;
    std::istringstream in(stagedState);
    const bool ok = readState && readState(in);
    // Dropped even when the reader fails, so a staged state gets one attempt.
    DropStagedState();
    return ok;
}
