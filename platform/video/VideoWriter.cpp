/*
 * Writes an AVI file with MJPEG pictures, PCM or mu-law sound, or both. WriteVideoClip checks the
 * description, sets up the streams, writes the header, then takes each picture through drawing,
 * colour conversion and encoding, followed by the sound that belongs to it, and closes with the
 * trailer. The libraries need that order: streams before header, header before packets, trailer
 * last. Encoder and conversion settings are fixed so that equal input gives equal bytes. An early
 * return leaves the clean-up to the Writer's destructor.
 */
#include "platform/video/VideoWriter.h"

#include "platform/video/LibraryLogs.h"
#include "platform/video/VideoLibraries.h"

#include <algorithm>
#include <memory>

namespace {

// Owns the library objects of one clip. The two streams belong to out and are freed with it.
struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* video = nullptr;
    AVStream* sound = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;

    ~Writer()
    {
        VideoLib().av_frame_free(&picture);
        VideoLib().av_packet_free(&packet);
        VideoLib().avcodec_free_context(&encoder);
        if (out) {
            // The file is closed first, since its handle is reached through the context freed
            // next.
            if (out->pb)
                VideoLib().avio_closep(&out->pb);
            VideoLib().avformat_free_context(out);
        }
    }

    // Moves every packet the encoder has ready into the file. Call it after each picture sent, and
    // once more after the null picture that ends the stream.
    bool WritePackets()
    {
        for (;;) {
            int r = VideoLib().avcodec_receive_packet(encoder, packet);
            // The encoder wants another picture or has been drained; both are normal ends.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            // The encoder counts in pictures, but the header may have given the stream another
            // time base.
            VideoLib().av_packet_rescale_ts(packet, encoder->time_base, video->time_base);
            packet->stream_index = video->index;
            // The call takes over the packet's data and leaves it blank, so the same packet serves
            // the next round.
            if (VideoLib().av_interleaved_write_frame(out, packet) < 0)
                return false;
        }
    }
};

// Full-range BT.601 with 2x2 chroma averages, in integers: the same bytes on
// every machine, whatever the library's converters would pick.
void SurfaceToYuv420(const Surface& s, AVFrame* f)
{
    const int w = s.Width();
    const int h = s.Height();
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = s.Row(y);
        std::uint8_t* out = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
        for (int x = 0; x < w; ++x) {
            int r = (row[x] >> 16) & 255, g = (row[x] >> 8) & 255, b = row[x] & 255;
            // The weights add up to 256 and 128 rounds, so white stays 255 and black 0.
            out[x] = static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
        }
    }
    // Halves are rounded up: a height of 5 has 3 chroma rows.
    for (int y = 0; y < (h + 1) / 2; ++y) {
        std::uint8_t* u = f->data[1] + static_cast<std::ptrdiff_t>(y) * f->linesize[1];
        std::uint8_t* v = f->data[2] + static_cast<std::ptrdiff_t>(y) * f->linesize[2];
        for (int x = 0; x < (w + 1) / 2; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // At an odd edge the last column or row is used twice. In a width of 5, the
                    // third block reads column 4 both times, so n always comes to 4.
                    int px = std::min(w - 1, 2 * x + dx), py = std::min(h - 1, 2 * y + dy);
                    std::uint32_t c = s.Row(py)[px];
                    r += (c >> 16) & 255;
                    g += (c >> 8) & 255;
                    b += c & 255;
                    ++n;
                }
            }
            r /= n;
            g /= n;
            b /= n;
            // The weights add up to 0, so any grey gives 128. Pure blue comes to 256 and would
            // wrap to 0 without the clamp; pure red does the same in the line below.
            u[x] = static_cast<std::uint8_t>(std::clamp((-43 * r - 85 * g + 128 * b + 128) / 256 + 128, 0, 255));
            v[x] = static_cast<std::uint8_t>(std::clamp((128 * r - 107 * g - 21 * b + 128) / 256 + 128, 0, 255));
        }
    }
}

// G.711 mu-law of a 16-bit sample.
std::uint8_t MuLaw(std::int16_t sample)
{
    // Held in an int, because -32768 has no positive counterpart in 16 bits.
    int v = sample;
    int sign = v < 0 ? 0x80 : 0;
    // The limit plus 132 is 32767, which keeps the sum within 15 bits. The added 132 also sets at
    // least bit 7, where the search below ends with exponent 0.
    v = std::min(32635, v < 0 ? -v : v) + 132;
    int exponent = 7;
    for (int mask = 0x4000; (v & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    // The four bits below the leading one. A sample of 1000 becomes 1132, with exponent 3 and
    // mantissa 1, and is stored inverted as 0xCE; silence is 0xFF.
    int mantissa = (v >> (exponent + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | (exponent << 4) | mantissa));
}

// Always false, so a caller can return it directly; error may be null.
bool Fail(String* error, const char* what)
{
    if (error)
        error->AssignText(what);
    return false;
}

}  // namespace

bool WriteVideoClip(const char* path, const VideoClipContent& content, const VideoFrameDrawer& draw, String* error)
{
    if (!VideoLibrariesLoaded()) return Fail(error, "cannot load the video libraries");
    QuietVideoLibraryLogs();
    // Channels and rate must be valid even for a silent clip, as the channel count divides further
    // down. Zero pictures are allowed.
    if (content.framesPerSecond <= 0 || content.frameCount < 0 || (content.channels != 1 && content.channels != 2) ||
        content.samplesPerSec <= 0)
        return Fail(error, "bad clip description");
    if (content.withPicture && !IsAcceptableSurfaceSize(content.width, content.height))
        return Fail(error, "bad picture size");
    Writer w;
    if (VideoLib().avformat_alloc_output_context2(&w.out, nullptr, "avi", path) < 0 || w.out == nullptr)
        return Fail(error, "cannot make an AVI file");
    // Keeps details that vary between library builds or runs out of the file.
    w.out->flags |= AVFMT_FLAG_BITEXACT;
    w.packet = VideoLib().av_packet_alloc();
    if (w.packet == nullptr)
        return Fail(error, "no memory");

    if (content.withPicture) {
        const AVCodec* codec = VideoLib().avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        if (codec == nullptr)
            return Fail(error, "no MJPEG encoder");
        w.encoder = VideoLib().avcodec_alloc_context3(codec);
        if (w.encoder == nullptr)
            return Fail(error, "no memory");
        AVCodecContext* c = w.encoder;
        c->width = content.width;
        c->height = content.height;
        c->time_base = AVRational{1, content.framesPerSecond};
        c->framerate = AVRational{content.framesPerSecond, 1};
        // The full-range format, matching what SurfaceToYuv420 produces.
        c->pix_fmt = AV_PIX_FMT_YUVJ420P;
        c->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
        // Together with the QSCALE flag this fixes the quantiser at 3, rather than aiming at a bit
        // rate.
        c->global_quality = FF_QP2LAMBDA * 3;
        // An integer transform and a single thread keep the encoded bytes from varying.
        c->dct_algo = FF_DCT_INT;
        c->thread_count = 1;
        if (VideoLib().avcodec_open2(c, codec, nullptr) < 0)
            return Fail(error, "cannot start the MJPEG encoder");
        w.video = VideoLib().avformat_new_stream(w.out, nullptr);
        if (w.video == nullptr || VideoLib().avcodec_parameters_from_context(w.video->codecpar, c) < 0)
            return Fail(error, "cannot add the picture stream");
        w.video->time_base = c->time_base;
        w.picture = VideoLib().av_frame_alloc();
        if (w.picture == nullptr)
            return Fail(error, "no memory");
        w.picture->format = c->pix_fmt;
        w.picture->width = c->width;
        w.picture->height = c->height;
        // Needs the format and size set above to know how much to allocate.
        if (VideoLib().av_frame_get_buffer(w.picture, 0) < 0)
            return Fail(error, "no memory");
    }
    const bool withSound = !content.samples.empty();
    if (withSound) {
        w.sound = VideoLib().avformat_new_stream(w.out, nullptr);
        if (w.sound == nullptr)
            return Fail(error, "cannot add the sound stream");
        AVCodecParameters* par = w.sound->codecpar;
        par->codec_type = AVMEDIA_TYPE_AUDIO;
        const int bits = content.muLaw ? 8 : 16;
        par->codec_id = content.muLaw ? AV_CODEC_ID_PCM_MULAW : AV_CODEC_ID_PCM_S16LE;
        par->sample_rate = content.samplesPerSec;
        VideoLib().av_channel_layout_default(&par->ch_layout, content.channels);
        par->bits_per_coded_sample = bits;
        // Bytes of one sample across the channels: 4 for 16-bit stereo, 1 for mu-law mono.
        par->block_align = bits / 8 * content.channels;
        par->bit_rate = static_cast<std::int64_t>(content.samplesPerSec) * bits * content.channels;
        // One tick per sample frame, so the time stamps below are plain frame counts.
        w.sound->time_base = AVRational{1, content.samplesPerSec};
    }
    if (VideoLib().avio_open(&w.out->pb, path, AVIO_FLAG_WRITE) < 0)
        return Fail(error, "cannot write the file");
    if (VideoLib().avformat_write_header(w.out, nullptr) < 0)
        return Fail(error, "cannot write the file's header");

    // An incomplete last frame is dropped: 7 samples in stereo make 3 frames.
    const std::size_t totalFrames = content.samples.size() / static_cast<std::size_t>(content.channels);
    // Counted in frames and kept between calls, so each call goes on where the last one stopped.
    std::size_t soundDone = 0;
    // One piece of sound per picture, so the two streams interleave.
    auto writeSoundUpTo = [&](std::size_t frameEnd) {
        // Sound shorter than the pictures just runs out, and later calls write nothing.
        frameEnd = std::min(frameEnd, totalFrames);
        while (soundDone < frameEnd) {
            // Larger pieces are split, which keeps a packet to 16384 bytes at most.
            std::size_t n = std::min<std::size_t>(frameEnd - soundDone, 4096);
            const std::size_t count = n * static_cast<std::size_t>(content.channels);
            if (VideoLib().av_new_packet(w.packet, static_cast<int>(count * (content.muLaw ? 1 : 2))) < 0)
                return false;
            std::uint8_t* out = w.packet->data;
            for (std::size_t i = 0; i < count; ++i) {
                std::int16_t sample = content.samples[soundDone * static_cast<std::size_t>(content.channels) + i];
                if (content.muLaw) {
                    *out++ = MuLaw(sample);
                    continue;
                }
                // Stored low byte first, whatever the machine's own order.
                auto v = static_cast<std::uint16_t>(sample);
                *out++ = static_cast<std::uint8_t>(v & 255);
                *out++ = static_cast<std::uint8_t>(v >> 8);
            }
            w.packet->pts = w.packet->dts = static_cast<std::int64_t>(soundDone);
            w.packet->duration = static_cast<std::int64_t>(n);
            w.packet->stream_index = w.sound->index;
            if (VideoLib().av_interleaved_write_frame(w.out, w.packet) < 0)
                return false;
            soundDone += n;
        }
        return true;
    };

    if (content.withPicture) {
        Surface canvas;
        if (!canvas.Create(content.width, content.height))
            return Fail(error, "no memory");
        for (int n = 0; n < content.frameCount; ++n) {
            // Nothing of the previous picture remains; without a drawer the picture is black.
            canvas.Fill(0);
            if (draw)
                draw(n, canvas);
            // The encoder may still hold the last picture's buffer, and this gives a fresh one in
            // that case.
            if (VideoLib().av_frame_make_writable(w.picture) < 0)
                return Fail(error, "no memory");
            SurfaceToYuv420(canvas, w.picture);
            w.picture->pts = n;
            if (VideoLib().avcodec_send_frame(w.encoder, w.picture) < 0 || !w.WritePackets())
                return Fail(error, "cannot encode a picture");
            // Worked out from the start each time, so rounding does not add up: 8000 samples a
            // second at 15 pictures give 533, 1066, then 1600.
            std::size_t soundEnd = static_cast<std::size_t>(static_cast<std::int64_t>(n + 1) * content.samplesPerSec /
                                                            content.framesPerSecond);
            if (withSound && !writeSoundUpTo(soundEnd))
                return Fail(error, "cannot write the sound");
        }
        // A null picture makes the encoder release whatever it still holds.
        if (VideoLib().avcodec_send_frame(w.encoder, nullptr) < 0 || !w.WritePackets())
            return Fail(error, "cannot finish the pictures");
    }
    // Writes the sound that outlasts the pictures, or all of it when there are none.
    if (withSound && !writeSoundUpTo(totalFrames))
        return Fail(error, "cannot write the sound");
    // Completes the file once both streams are written, so its failure fails the clip.
    if (VideoLib().av_write_trailer(w.out) < 0)
        return Fail(error, "cannot finish the file");
    return true;
}
