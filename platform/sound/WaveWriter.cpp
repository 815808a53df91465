/*
 * Lays out a WAVE file in memory and, for the WriteWaveFile pair, saves it in one write. The
 * overloads taking 16-bit samples first turn them into bytes with SampleBytes, then call the byte
 * versions, so the header is built in one place. The format is written as given, without a check
 * against the data.
 */
#include "platform/sound/WaveWriter.h"

#include <cstdio>
#include <cstring>

namespace {

// Low byte first, whatever the machine's own order: 22050 (0x5622) gives 22 56 00 00.
void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void Put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutId(std::vector<unsigned char>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

std::vector<unsigned char> SampleBytes(const std::vector<std::int16_t>& samples)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int16_t s : samples)
        Put16(bytes, static_cast<std::uint16_t>(s));
    return bytes;
}

}  // namespace

std::vector<unsigned char> MakeWaveFile(const SoundFormat& format, const void* data, std::size_t bytes)
{
    std::vector<unsigned char> out;
    std::uint32_t size = static_cast<std::uint32_t>(bytes);
    out.reserve(44 + bytes + 1);
    PutId(out, "RIFF");
    // Counts what follows this field: the form id, both chunk headers, the format body, the data
    // and its padding. Three data bytes give 36 + 3 + 1 = 40 in a file of 48.
    Put32(out, 4 + 8 + 16 + 8 + size + (size & 1));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint32_t>(format.channels));
    Put32(out, static_cast<std::uint32_t>(format.samplesPerSec));
    Put32(out, static_cast<std::uint32_t>(format.BytesPerSec()));
    Put16(out, static_cast<std::uint32_t>(format.BlockAlign()));
    Put16(out, static_cast<std::uint32_t>(format.bitsPerSample));
    PutId(out, "data");
    // The padding byte is left out of this size, though the RIFF size includes it.
    Put32(out, size);
    const auto* p = static_cast<const unsigned char*>(data);
    if (bytes)
        out.insert(out.end(), p, p + bytes);
    if (size & 1)
        out.push_back(0);  // chunks are padded to even sizes
    return out;
}

std::vector<unsigned char> MakeWaveFile(const SoundFormat& format, const std::vector<std::int16_t>& samples)
{
    // The samples become two bytes each, so the format must say 16 bits.
    std::vector<unsigned char> bytes = SampleBytes(samples);
    return MakeWaveFile(format, bytes.data(), bytes.size());
}

bool WriteWaveFile(const char* path, const SoundFormat& format, const void* data, std::size_t bytes)
{
    std::vector<unsigned char> file = MakeWaveFile(format, data, bytes);
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose stands first so that the file is closed even after a failed write; it can itself fail
    // when flushing buffered bytes.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool WriteWaveFile(const char* path, const SoundFormat& format, const std::vector<std::int16_t>& samples)
{
    std::vector<unsigned char> bytes = SampleBytes(samples);
    return WriteWaveFile(path, format, bytes.data(), bytes.size());
}
