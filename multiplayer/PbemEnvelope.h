#pragma once
// Battle files of play by e-mail and hot-seat play: an envelope of text lines
// around the battle state and the sender's move log, optionally enciphered
// with the built-in key and guarded by one password per side.
//
//   (any lines, e.g. mail headers)
//   ----- PEM Header -----      plain; PEMX: enciphered; PEMY: also no save
//   side-0 password, side-1 password    (enciphered files only)
//   flag side                   flag 1: handed over, side plays next
//   the battle state lines
//   ----- PEM Middle -----
//   the move log's lines
//   ----- PEM Trailer -----
//
// The cipher is keyed once per file; its key position runs on through the
// passwords, the state lines and the log lines. What it deciphers never
// reaches the data folder: the staged state stays in memory and the move log
// lives in a folder private to the process.

#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

#include "model/String.h"

class Profile;

// The battle state writer and reader of the battle object.
using StateWriter = std::function<bool(std::ostream&)>;
using StateReader = std::function<bool(std::istream&)>;
// Asks the player of a side for a key (KeyDialog); false on Cancel.
using KeyPrompt = std::function<bool(int side, String& typed)>;

inline constexpr const char* kPemHeader = "----- PEM Header -----";
inline constexpr const char* kPemxHeader = "----- PEMX Header -----";
inline constexpr const char* kPemyHeader = "----- PEMY Header -----";
inline constexpr const char* kPemMiddle = "----- PEM Middle -----";
inline constexpr const char* kPemTrailer = "----- PEM Trailer -----";

inline constexpr const char* kDefaultPbemKey = "Mervan '63";
// The profile text "key" of section "PBEM"; an empty stored value, or one
// with a character outside 32..126, counts as none.
String PbemBuiltInKey(const Profile& profile);

// Overwrites the text's bytes before it is emptied: keys and passwords.
void WipeString(String& s);
void WipeText(std::string& s);

// One line up to "\n" or "\r\n" (not stored), of any length up to the limit of
// a record; false at the end of the stream or for a longer line.
bool ReadEnvelopeLine(std::istream& in, std::string& line);

// The folder of the process's work files, mode 0700, made on first use and
// removed with everything in it when the process ends.
const std::string& PbemWorkFolder();

// The move log "pbemail.yyy" of modes 3 and 5, in the work folder.
class MoveLog {
public:
    MoveLog();
    ~MoveLog();
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;

    const std::string& Path() const { return path; }
    // Opens for writing, emptying the file, or for appending.
    bool OpenLog(bool append);
    void CloseLog();
    bool IsOpen() const { return stream.is_open(); }
    std::ofstream& Stream() { return stream; }
    // The file's contents, "\n" after each line; false when it cannot be read.
    bool ReadLogLines(std::string& lines) const;
    // Replaces the file by the lines (a read file's log); the log is left closed.
    bool ReplaceLog(const std::string& lines);

private:
    std::string path;
    std::ofstream stream;
};

// What the writer puts in the state header line and the envelope's header.
struct PbemWriteOptions {
    bool enciphered = false;    // IsPbemEncrypted
    bool saveDisabled = false;  // IsFileSaveDisabled
    bool handOver = false;      // flag 1: the writer has handed control over
    int localSide = 0;
};

struct PbemReadResult {
    bool ok = false;
    // Read from the state header line; side is the new local side (also after
    // a wrong or cancelled password).
    int flag = 0;
    int side = 0;
    bool sideRead = false;
    // A wrong or cancelled password: the game shows as completed.
    bool passwordRefused = false;
    bool passwordCancelled = false;  // of a refusal: no password was typed
    // The sum of the state lines as stored, the seed of the random generator.
    std::uint32_t seed = 0;
};

class PbemEnvelope {
public:
    explicit PbemEnvelope(String builtInKey);
    ~PbemEnvelope();
    PbemEnvelope(const PbemEnvelope&) = delete;
    PbemEnvelope& operator=(const PbemEnvelope&) = delete;

    // Writes the envelope; the log is closed, copied and reopened for
    // appending whatever happens. Asks the local side's password first when
    // it has none and the file is enciphered.
    bool WritePbemFile(std::ostream& out, const PbemWriteOptions& options, const StateWriter& writeState,
                       const KeyPrompt& askKey);

    // Reads an envelope. On success the state is staged (LoadStagedState),
    // the log holds the sender's move log and the random generator is seeded
    // from the state lines. On failure nothing but the two file flags, the
    // passwords and (see PbemReadResult) the local side has changed.
    PbemReadResult ReadPbemFile(std::istream& in, const KeyPrompt& askKey);

    // Reads the staged state and forgets it; false when none is staged or it
    // does not read.
    bool LoadStagedState(const StateReader& readState);
    bool HasStagedState() const { return staged; }
    void DropStagedState();

    // Forgets both passwords.
    void ClearSideKeys();
    // A new scenario: no passwords, no staged state and, in the file play
    // modes, an empty move log. False when the log does not open.
    bool ResetPbemLog(bool reopenLog);
    const String& SideKey(int side) const { return sideKeys[side & 1]; }
    void SetSideKey(int side, const char* key) { sideKeys[side & 1].AssignText(key); }

    bool FileEncrypted() const { return fileEncrypted; }
    bool FileNoSave() const { return fileNoSave; }
    // A battle that comes from no file (a new scenario) has no file flags.
    void ClearFileFlags() { fileEncrypted = fileNoSave = false; }

    MoveLog& Log() { return log; }

private:
    bool WriteMoveLogSection(std::ostream& out, class Scrambler& cipher);

    String builtInKey;
    String sideKeys[2];
    bool fileEncrypted = false;
    bool fileNoSave = false;
    std::string stagedState;  // the deciphered state lines ("pbemail.xxx")
    bool staged = false;
    MoveLog log;
};
