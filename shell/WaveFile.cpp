/*
 * Walks a RIFF file chunk by chunk, keeps the format fields and then streams the "data" chunk
 * through a 16 KB buffer. Opening goes in two steps: OpenWaveFile checks the header and reads "fmt
 * ", then SeekToWaveData finds the samples and empties the buffer. Header reads go through ReadAt,
 * which moves the file position, while Advance reads on from wherever the file stands, so ReadAt
 * must not run once streaming has begun. Any failure while opening ends in CloseWave, which puts
 * every field back to its closed state.
 */
#include "shell/WaveFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kReadBufferBytes = 16 * 1024;

// Builds the value byte by byte, lowest first, so host byte order and alignment do not matter: 44
// AC 00 00 gives 44100.
std::uint32_t Get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Writes *out only when every check passes, so a caller's format survives a refusal.
bool WaveFormat::ToSoundFormat(SoundFormat* out) const
{
    if (formatTag != 1)
        return false;
    SoundFormat f;
    f.channels = channels;
    f.bitsPerSample = bitsPerSample;
    // The cap keeps the cast to int from turning a huge rate from the file negative.
    f.samplesPerSec = static_cast<int>(std::min<std::uint32_t>(samplesPerSec, 1u << 30));
    if (!f.IsPlayable() || blockAlign != f.BlockAlign() ||
        avgBytesPerSec != static_cast<std::uint32_t>(f.BytesPerSec()))
        return false;
    *out = f;
    return true;
}

bool WaveFile::ReadAt(std::uint64_t offset, void* dest, std::size_t bytes)
{
    // The first test must come first: it keeps fileSize - offset from wrapping, and the sum offset
    // + bytes is never formed. In a 100-byte file, 8 bytes at offset 96 are refused because only 4
    // remain.
    if (offset > fileSize || bytes > fileSize - offset)
        return false;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(dest, 1, bytes, file) == bytes;
}

// Leaves *out untouched unless the id is found. The size is handed on as read; a data chunk longer
// than the file shows up later as WAVE_ERR_DATAENDS.
unsigned WaveFile::FindChunk(const char* id, std::uint64_t from, std::uint64_t end, WaveChunk* out)
{
    std::uint64_t pos = from;
    // Each step moves at least one header on, so the walk ends.
    while (pos + 8 <= end) {
        unsigned char header[8];
        if (!ReadAt(pos, header, sizeof header))
            return WAVE_ERR_CANNOTREAD;
        std::uint32_t size = Get32(header + 4);
        if (std::memcmp(header, id, 4) == 0) {
            std::memcpy(out->id, header, 4);
            out->id[4] = 0;
            out->size = size;
            out->dataOffset = pos + 8;
            return 0;
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a size of 5
        // moves on by 8 + 5 + 1 = 14. The 64-bit sum cannot wrap on a size near 4 GB.
        pos += 8 + static_cast<std::uint64_t>(size) + (size & 1);
    }
    return WAVE_ERR_CHUNKNOTFOUND;
}

unsigned WaveFile::OpenWaveFile(const char* path)
{
    CloseWave();
    struct stat st;
    // Only regular files: a device or a pipe could block or never end.
    if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return WAVE_ERR_CANNOTOPEN;
    file = std::fopen(path, "rb");
    if (!file)
        return WAVE_ERR_CANNOTOPEN;
    fileSize = static_cast<std::uint64_t>(st.st_size);

    unsigned result = 0;
    unsigned char head[12];
    WaveChunk fmt;
    unsigned char pcm[16];
    // The 12 bytes are the id, the size and the form type; a file too short to hold them also
    // counts as not a wave file.
    if (!ReadAt(0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        result = WAVE_ERR_NOTWAVE;
    } else {
        std::memcpy(riff.id, "RIFF", 5);
        std::memcpy(riff.form, "WAVE", 5);
        riff.size = Get32(head + 4);
        // The RIFF data begins with the 4-byte form type, so the first inner chunk is at 12, which
        // SeekToWaveData reaches as dataOffset + 4.
        riff.dataOffset = 8;
        // A RIFF size larger than the file is cut to the file's end.
        std::uint64_t riffEnd = std::min<std::uint64_t>(8 + static_cast<std::uint64_t>(riff.size), fileSize);
        result = FindChunk("fmt ", 12, riffEnd, &fmt);
        if (result == 0 && fmt.size < 16)
            result = WAVE_ERR_NOTWAVE;
        if (result == 0 && !ReadAt(fmt.dataOffset, pcm, sizeof pcm))
            result = WAVE_ERR_FORMAT;
        if (result == 0) {
            format.formatTag = Get16(pcm);
            format.channels = Get16(pcm + 2);
            format.samplesPerSec = Get32(pcm + 4);
            format.avgBytesPerSec = Get32(pcm + 8);
            format.blockAlign = Get16(pcm + 12);
            format.bitsPerSample = Get16(pcm + 14);
            format.extraSize = 0;
            // PCM (tag 1) needs no extra-bytes count, so whatever follows its 16 bytes is ignored.
            // Other tags must have the 2-byte count, hence at least 18 bytes.
            if (format.formatTag != 1) {
                unsigned char count[2];
                if (fmt.size < 18 || !ReadAt(fmt.dataOffset + 16, count, sizeof count))
                    result = WAVE_ERR_FORMAT;
                else
                    format.extraSize = Get16(count);
            }
        }
        if (result == 0 && format.extraSize > 0) {
            // The extra bytes must lie inside the chunk and the file.
            if (18 + static_cast<std::uint32_t>(format.extraSize) > fmt.size) {
                result = WAVE_ERR_NOTWAVE;
            } else {
                format.extra.assign(format.extraSize, 0);
                if (!ReadAt(fmt.dataOffset + 18, format.extra.data(), format.extra.size()))
                    result = WAVE_ERR_NOTWAVE;
            }
        }
    }
    if (result != 0)
        CloseWave();
    return result;
}

unsigned WaveFile::SeekToWaveData()
{
    std::uint64_t riffEnd = std::min<std::uint64_t>(8 + static_cast<std::uint64_t>(riff.size), fileSize);
    // The search starts again at the first chunk, so "data" is found even when it comes before
    // "fmt ".
    unsigned result = FindChunk("data", riff.dataOffset + 4, riffEnd, &data);
    if (result != 0)
        return result;
    if (fseeko(file, static_cast<off_t>(data.dataOffset), SEEK_SET) != 0)
        return WAVE_ERR_CANNOTSEEK;
    dataLength = data.size;
    buffer.assign(kReadBufferBytes, 0);
    // Equal positions mean an empty buffer, which makes the first read call Advance.
    bufferPos = bufferEnd = 0;
    return 0;
}

unsigned WaveFile::OpenWave(const char* path)
{
    unsigned result = OpenWaveFile(path);
    if (result == 0) {
        result = SeekToWaveData();
        if (result != 0)
            CloseWave();
    }
    return result;
}

// Returns 0 at the end of the file too, with bufferEnd at 0; the caller must test for that or it
// would loop without progress.
unsigned WaveFile::Advance()
{
    bufferPos = 0;
    bufferEnd = std::fread(buffer.data(), 1, buffer.size(), file);
    if (bufferEnd == 0 && std::ferror(file))
        return WAVE_ERR_CANNOTREAD;
    return 0;
}

unsigned WaveFile::ReadWaveData(unsigned count, unsigned char* destination, unsigned* bytesRead)
{
    *bytesRead = 0;
    if (!file)
        return WAVE_ERR_CANNOTREAD;
    // With 10 bytes left, a request for 16 becomes 10, and the next one succeeds with 0 bytes.
    // This limit also holds back bytes beyond the chunk that Advance may have buffered.
    count = std::min(count, data.size);
    // Taken off before reading, so a request that fails is still deducted.
    data.size -= count;
    unsigned done = 0;
    while (done < count) {
        if (bufferPos == bufferEnd) {
            unsigned error = Advance();
            if (error != 0)
                return error;
            if (bufferEnd == 0)
                return WAVE_ERR_DATAENDS;
        }
        // A first request for 20000 bytes copies 16384, refills, then copies 3616.
        std::size_t take = std::min<std::size_t>(bufferEnd - bufferPos, count - done);
        std::memcpy(destination + done, buffer.data() + bufferPos, take);
        bufferPos += take;
        done += static_cast<unsigned>(take);
    }
    *bytesRead = done;
    return 0;
}

unsigned WaveFile::ReadWave(unsigned count, unsigned char* destination, unsigned* bytesRead)
{
    return ReadWaveData(count, destination, bytesRead);
}

// May be called repeatedly or with nothing open; opening, failed opens and the destructor all rely
// on that.
void WaveFile::CloseWave()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    format = WaveFormat();
    riff = WaveChunk();
    data = WaveChunk();
    dataLength = 0;
    fileSize = 0;
    buffer.clear();
    buffer.shrink_to_fit();
    bufferPos = bufferEnd = 0;
}
