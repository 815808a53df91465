/*
 * Opens an AVI clip, decodes its pictures on demand and keeps them in step with a ring of sound or
 * with the caller's clock. Open builds the decoding state aside and installs it only when
 * complete. Play starts the clock and fills the ring; from then on Update tops up the ring, reads
 * the clock, decodes what is due and converts only the last due picture into the frame. Pictures
 * and sound read the same file through two containers but share one packet. A decoding error
 * sticks: playing and single-step decoding are refused until the clip is opened again.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/video/LibraryLogs.h"
#include "platform/video/VideoLibraries.h"

#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

namespace {

// The sound runs this far ahead of its play position.
constexpr double kSoundBufferSeconds = 2.0;
// A sound position that stands still this long hands the clock to the caller's.
constexpr std::uint64_t kSoundStallMs = 1000;
// Bounds the work of one Update on a clip of absurd frame rate.
constexpr int kMaxFramesPerUpdate = 512;
// A time stamp this far beyond the previous picture is not believed.
constexpr std::int64_t kMaxFrameGapMs = 5000;

}  // namespace

void QuietVideoLibraryLogs()
{
    // A call made too early returns before the once-only block, so a later call, with the
    // libraries loaded, still takes effect.
    if (!VideoLibrariesLoaded()) return;
    static const bool done = [] {
        VideoLib().av_log_set_level(AV_LOG_QUIET);
        VideoLib().av_log_set_callback([](void*, int, const char*, va_list) {});
        return true;
    }();
    (void)done;
}

namespace {

// The container alone, opened as an AVI file on the local disk only: the
// path never selects another protocol or demuxer.
AVFormatContext* OpenContainer(const char* path, String* error)
{
    // Comes before any other library call here, so even a failed open prints nothing.
    QuietVideoLibraryLogs();
    AVFormatContext* ctx = VideoLib().avformat_alloc_context();
    if (ctx == nullptr) {
        error->AssignText("no memory for the clip");
        return nullptr;
    }
    AVDictionary* options = nullptr;
    VideoLib().av_dict_set(&options, "format_whitelist", "avi", 0);
    VideoLib().av_dict_set(&options, "protocol_whitelist", "file", 0);
    // With the prefix in front, a colon inside the path stays part of the file name.
    std::string url = std::string("file:") + path;
    int r = VideoLib().avformat_open_input(&ctx, url.c_str(), nullptr, &options);
    // The open call leaves the options it did not use in the dictionary, so it is freed on success
    // and on failure alike.
    VideoLib().av_dict_free(&options);
    if (r < 0) {
        error->AssignText("cannot open the clip");
        return nullptr;  // avformat_open_input freed the context
    }
    if (VideoLib().avformat_find_stream_info(ctx, nullptr) < 0) {
        // From here on the context is open, and a failure has to close it by hand.
        VideoLib().avformat_close_input(&ctx);
        error->AssignText("cannot read the clip's streams");
        return nullptr;
    }
    return ctx;
}

// On refusal out keeps its old value, so a silent clip keeps the default sound format.
bool PlayableSoundFormat(const AVCodecParameters* par, SoundFormat* out)
{
    SoundFormat f;
    if (par->codec_id == AV_CODEC_ID_PCM_S16LE)
        f.bitsPerSample = 16;
    else if (par->codec_id == AV_CODEC_ID_PCM_U8)
        f.bitsPerSample = 8;
    else
        return false;
    f.channels = par->ch_layout.nb_channels;
    f.samplesPerSec = par->sample_rate;
    if (!f.IsPlayable())
        return false;
    *out = f;
    return true;
}

}  // namespace

// Everything one open clip owns. Open may drop it half built, so the pointers start null and the
// destructor frees whatever exists by then.
struct VideoPlayer::Media {
    AVFormatContext* video = nullptr;
    AVFormatContext* sound = nullptr;  // read on its own, so neither stream waits for the other
    AVCodecContext* decoder = nullptr;
    SwsContext* scaler = nullptr;
    // Shared by the picture and sound readers; each leaves it empty before returning.
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr;   // decoded, not yet due
    AVFrame* shown = nullptr;  // the latest due picture
    int videoStream = -1;
    int soundStream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0;
    // The size from the stream's header. Pictures that decode to another size are scaled to it.
    int width = 0;
    int height = 0;
    double fps = 15;
    std::int64_t lengthMs = 0;
    std::string path;

    // pictures
    bool flushing = false;
    bool videoEnded = false;
    bool failed = false;
    bool hasNext = false;
    std::int64_t nextPtsMs = 0;
    // The highest time given out so far, -1 before the first picture.
    std::int64_t lastPtsMs = -1;
    // Pictures timed so far; stands in for a missing time stamp.
    std::int64_t decoded = 0;

    // sound
    SoundFormat soundFormat;
    bool soundPlayable = false;
    bool soundOn = false;
    // 0 means there is no buffer.
    int buffer = 0;
    std::size_t bufferBytes = 0;
    std::uint64_t written = 0;  // bytes written into the ring, silence included
    // Bytes played in all, counted across the laps of the ring, while lastPlay is the offset
    // within the current lap.
    std::uint64_t played = 0;
    std::size_t lastPlay = 0;
    std::uint64_t soundBytes = 0;  // clip sound written so far
    // Reading has reached the end; the ring may still hold sound not yet heard.
    bool soundEnded = false;
    // The current packet's sound, used up from pendingPos on.
    std::vector<unsigned char> pending;
    std::size_t pendingPos = 0;
    std::vector<unsigned char> scratch;

    // clock
    bool playing = false;
    std::uint64_t startNow = 0;
    bool wallClock = true;
    // Added to the time since startNow, so that a switch from the sound's clock causes no jump.
    std::int64_t wallOffset = 0;
    std::uint64_t lastMoveNow = 0;
    std::uint64_t lastPlayedSeen = 0;

    ~Media()
    {
        VideoLib().sws_freeContext(scaler);
        VideoLib().av_frame_free(&next);
        VideoLib().av_frame_free(&shown);
        VideoLib().av_packet_free(&packet);
        VideoLib().avcodec_free_context(&decoder);
        if (video)
            VideoLib().avformat_close_input(&video);
        if (sound)
            VideoLib().avformat_close_input(&sound);
    }

    // Rounded to the nearest millisecond: 15 pictures a second give 67, 25 give 40. The rate is
    // kept within 1 to 240, so the result lies between 4 and 1000.
    std::int64_t FrameMs() const { return static_cast<std::int64_t>(1000.0 / fps + 0.5); }

    // 1: a picture in out; 0: no more pictures; -1: a damaged stream.
    int ReceivePicture(AVFrame* out)
    {
        // Asks the decoder first and feeds it a packet only when it wants more, since one packet
        // need not yield exactly one picture.
        for (;;) {
            int r = VideoLib().avcodec_receive_frame(decoder, out);
            if (r == 0) {
                // The size may change in mid-stream, and the decoder's own limit covers only the
                // area: 16384 by 1024 has as many pixels as 4096 by 4096.
                if (out->width <= 0 || out->height <= 0 || out->width > kMaxSide || out->height > kMaxSide)
                    return -1;
                return 1;
            }
            if (r == AVERROR_EOF)
                return 0;
            // Once flushing there is nothing left to feed, so a decoder that still asks for input
            // would keep this loop going for good.
            if (r != AVERROR(EAGAIN) || flushing)
                return -1;
            r = VideoLib().av_read_frame(video, packet);
            if (r == AVERROR_EOF) {
                // A clip cut short ends where its data ends.
                VideoLib().avcodec_send_packet(decoder, nullptr);
                // The null packet above tells the decoder to hand out the pictures it still holds;
                // the loop then runs until it reports the end.
                flushing = true;
                continue;
            }
            if (r < 0)
                return -1;
            if (packet->stream_index != videoStream) {
                VideoLib().av_packet_unref(packet);
                continue;
            }
            r = VideoLib().avcodec_send_packet(decoder, packet);
            VideoLib().av_packet_unref(packet);
            if (r < 0 && r != AVERROR(EAGAIN))
                return -1;
        }
    }

    // Call once for each decoded picture, in order, because it advances the count and the last
    // time that the next result depends on.
    std::int64_t PtsMs(const AVFrame* f)
    {
        std::int64_t ms;
        // Without a time stamp the place in the sequence decides: picture 30 at 15 a second is due
        // at 2000 ms.
        if (f->best_effort_timestamp == AV_NOPTS_VALUE)
            ms = static_cast<std::int64_t>(static_cast<double>(decoded) * 1000.0 / fps);
        else
            ms = VideoLib().av_rescale_q(f->best_effort_timestamp - startTime, timeBase, AVRational{1, 1000});
        ms = std::max<std::int64_t>(0, ms);
        // A first picture stamped 9000 is moved to 0. After one at 2000, a stamp of 8000 becomes
        // 2067 at 15 pictures a second, so a wild stamp cannot freeze the clip.
        if (ms > std::max<std::int64_t>(lastPtsMs, 0) + kMaxFrameGapMs)
            ms = lastPtsMs < 0 ? 0 : lastPtsMs + FrameMs();
        ++decoded;
        lastPtsMs = std::max(lastPtsMs, ms);
        return ms;
    }

    // Clip sound into dest, up to n bytes; answers the bytes given.
    std::size_t ReadSound(unsigned char* dest, std::size_t n)
    {
        // Packets rarely fit the space asked for. With 1000 bytes wanted and a packet of 1500, the
        // last 500 wait in pending for the next call.
        std::size_t given = 0;
        while (given < n) {
            if (pendingPos < pending.size()) {
                std::size_t k = std::min(n - given, pending.size() - pendingPos);
                std::copy_n(pending.data() + pendingPos, k, dest + given);
                pendingPos += k;
                given += k;
                continue;
            }
            if (soundEnded)
                break;
            // A read error ends the sound just as the end of the file does; the pictures are not
            // affected.
            if (VideoLib().av_read_frame(sound, packet) < 0) {
                soundEnded = true;
                break;
            }
            // Packets of other streams leave pending empty, so the loop simply reads on.
            if (packet->stream_index == soundStream && packet->size > 0)
                pending.assign(packet->data, packet->data + packet->size);
            else
                pending.clear();
            pendingPos = 0;
            VideoLib().av_packet_unref(packet);
        }
        return given;
    }
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
    Close();
}

bool VideoPlayer::Open(const char* path)
{
    Close();
    // Tested before Media is made, because its destructor already calls the libraries.
    if (!VideoLibrariesLoaded()) {
        lastError.AssignText("cannot load the video libraries");
        return false;
    }
    // Each failure below returns with this local object, which frees its parts and leaves the
    // player closed.
    auto m = std::make_unique<Media>();
    m->path = path ? path : "";
    m->video = OpenContainer(m->path.c_str(), &lastError);
    if (m->video == nullptr)
        return false;
    int vs = VideoLib().av_find_best_stream(m->video, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (vs < 0) {
        lastError.AssignText("the clip has no picture");
        return false;
    }
    AVStream* st = m->video->streams[vs];
    const AVCodecParameters* par = st->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) {
        lastError.AssignText("the clip's picture size is refused");
        return false;
    }
    const AVCodec* codec = VideoLib().avcodec_find_decoder(par->codec_id);
    if (codec == nullptr) {
        lastError.AssignText("no decoder for the clip's pictures");
        return false;
    }
    m->decoder = VideoLib().avcodec_alloc_context3(codec);
    if (m->decoder == nullptr || VideoLib().avcodec_parameters_to_context(m->decoder, par) < 0) {
        lastError.AssignText("no memory for the clip");
        return false;
    }
    // Makes the decoder itself refuse a picture of more than 16777216 pixels, whatever the header
    // claimed.
    m->decoder->max_pixels = static_cast<std::int64_t>(kMaxSide) * kMaxSide;
    m->decoder->thread_count = 1;
    if (VideoLib().avcodec_open2(m->decoder, codec, nullptr) < 0) {
        lastError.AssignText("cannot decode the clip's pictures");
        return false;
    }
    m->videoStream = vs;
    m->timeBase = st->time_base;
    // Subtracted from every time stamp, so a stream that starts late still begins at 0.
    m->startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    m->width = par->width;
    m->height = par->height;
    AVRational rate = VideoLib().av_guess_frame_rate(m->video, st, nullptr);
    // An unknown rate keeps the default of 15.
    if (rate.num > 0 && rate.den > 0)
        m->fps = std::clamp(av_q2d(rate), 1.0, 240.0);
    // The container counts in microseconds: 2500000 gives 2500 ms. An unknown duration is negative
    // and leaves the length at 0.
    if (m->video->duration > 0)
        m->lengthMs = m->video->duration / (AV_TIME_BASE / 1000);

    int as = VideoLib().av_find_best_stream(m->video, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (as >= 0 && PlayableSoundFormat(m->video->streams[as]->codecpar, &m->soundFormat)) {
        // Found in the picture container, yet valid in the sound container too, as Play opens the
        // same file again.
        m->soundStream = as;
        m->soundPlayable = true;
    }
    m->packet = VideoLib().av_packet_alloc();
    m->next = VideoLib().av_frame_alloc();
    m->shown = VideoLib().av_frame_alloc();
    // The frame takes the clip's size here once; ConvertShown relies on that when it writes into
    // it.
    if (!m->packet || !m->next || !m->shown || !frame.Create(m->width, m->height)) {
        lastError.AssignText("no memory for the clip");
        return false;
    }
    media = std::move(m);
    framesShown = 0;
    framesSkipped = 0;
    lastError.AssignText("");
    return true;
}

void VideoPlayer::Close()
{
    device.Close();
    media.reset();
}

bool VideoPlayer::IsOpen() const { return media != nullptr; }
int VideoPlayer::Width() const { return media ? media->width : 0; }
int VideoPlayer::Height() const { return media ? media->height : 0; }
double VideoPlayer::FrameRate() const { return media ? media->fps : 0; }
std::int64_t VideoPlayer::LengthMs() const { return media ? media->lengthMs : 0; }
bool VideoPlayer::HasPlayableSound() const { return media && media->soundPlayable; }

const SoundFormat& VideoPlayer::SoundTrackFormat() const
{
    static const SoundFormat none;
    return media ? media->soundFormat : none;
}

// Trouble with the sound never makes this fail; the clip then plays silently on the caller's
// clock. A call while already playing changes nothing.
bool VideoPlayer::Play(std::uint64_t nowMs, bool withSound)
{
    if (!media || media->failed)
        return false;
    Media& m = *media;
    if (m.playing)
        return true;
    m.startNow = nowMs;
    m.wallClock = true;
    m.wallOffset = 0;
    if (withSound && m.soundPlayable) {
        String ignored;
        m.sound = OpenContainer(m.path.c_str(), &ignored);
        // Two seconds of sound: 88200 bytes at 44100 bytes a second.
        std::size_t bytes = static_cast<std::size_t>(m.soundFormat.BytesPerSec() * kSoundBufferSeconds);
        if (m.sound != nullptr && device.Open()) {
            m.buffer = device.CreateBuffer(m.soundFormat, bytes);
            // The size is read back from the device, and all ring arithmetic uses this value.
            m.bufferBytes = device.BufferSize(m.buffer);
        }
        if (m.buffer != 0) {
            m.soundOn = true;
            m.wallClock = false;
            m.lastMoveNow = nowMs;
            // Fills the whole ring before the device starts, so there is sound at the play
            // position from the first moment.
            ServiceSound(nowMs);
            device.Play(m.buffer, true);
        } else {
            device.Close();
        }
    }
    m.playing = true;
    return true;
}

void VideoPlayer::ServiceSound(std::uint64_t nowMs)
{
    Media& m = *media;
    if (!m.soundOn)
        return;
    std::size_t pos = 0;
    // If the caller's clock was already in use, the offset worked out below comes to the same
    // value as before.
    if (!device.GetPosition(m.buffer, &pos)) {
        // The sound is lost: the pictures go on by the caller's clock.
        m.wallOffset = ClockMs(nowMs) - static_cast<std::int64_t>(nowMs - m.startNow);
        m.wallClock = true;
        device.Stop(m.buffer);
        m.soundOn = false;
        return;
    }
    // The modulo handles the wrap: in a ring of 1000 bytes, going from 900 to 100 counts as 200. A
    // full lap between two calls cannot be seen, so calls must come less than one buffer length
    // apart.
    m.played += (pos + m.bufferBytes - m.lastPlay) % m.bufferBytes;
    m.lastPlay = pos;
    // Nothing written yet means the first fill from Play, which also counts as movement.
    if (m.played != m.lastPlayedSeen || m.written == 0) {
        m.lastPlayedSeen = m.played;
        m.lastMoveNow = nowMs;
    } else if (nowMs > m.lastMoveNow + kSoundStallMs && !m.wallClock) {
        // The device does not move: the caller's clock goes on from here.
        m.wallOffset = ClockMs(nowMs) - static_cast<std::int64_t>(nowMs - m.startNow);
        m.wallClock = true;
    }
    // Everything between the write offset and the play position is free.
    std::size_t ahead = static_cast<std::size_t>(std::min<std::uint64_t>(m.written - std::min(m.written, m.played), m.bufferBytes));
    // If the play position has overtaken the written bytes, nothing is ahead and the whole ring is
    // free.
    std::size_t free = m.bufferBytes - ahead;
    std::size_t offset = static_cast<std::size_t>(m.written % m.bufferBytes);
    // Samples of 8 bits are unsigned and rest at 0x80; those of 16 bits rest at 0.
    const unsigned char silence = m.soundFormat.bitsPerSample == 8 ? 0x80 : 0;
    // Takes at most two rounds, as a write may not cross the ring's end. With 500 bytes free at
    // offset 800 of 1000, it writes 200 there and 300 at the start.
    while (free > 0) {
        std::size_t part = std::min(free, m.bufferBytes - offset);
        m.scratch.resize(part);
        std::size_t got = m.ReadSound(m.scratch.data(), part);
        // ReadSound falls short only at the end of the sound. The silence then overwrites the
        // previous lap, which would otherwise be heard again.
        std::fill(m.scratch.begin() + static_cast<std::ptrdiff_t>(got), m.scratch.end(), silence);
        device.Write(m.buffer, offset, m.scratch.data(), part);
        // Leaves out the silence, so Update can tell when the clip's own sound is over.
        m.soundBytes += got;
        m.written += part;
        free -= part;
        offset = (offset + part) % m.bufferBytes;
    }
}

std::int64_t VideoPlayer::ClockMs(std::uint64_t nowMs)
{
    Media& m = *media;
    if (!m.playing)
        return 0;
    if (m.wallClock)
        return static_cast<std::int64_t>(nowMs - m.startNow) + m.wallOffset;
    // Bytes turned into time: 66150 played at 44100 a second is 1500 ms.
    return static_cast<std::int64_t>(m.played * 1000 / static_cast<std::uint64_t>(m.soundFormat.BytesPerSec()));
}

VideoPlayer::Event VideoPlayer::Update(std::uint64_t nowMs)
{
    if (!media || !media->playing)
        return Event::None;
    Media& m = *media;
    // Has to come before the clock is read, as it updates the play position and may switch clocks.
    ServiceSound(nowMs);
    std::int64_t t = ClockMs(nowMs);
    bool got = false;
    for (int k = 0; k < kMaxFramesPerUpdate; ++k) {
        // A picture that was not yet due last time is still waiting in next and is not decoded
        // again.
        if (!m.hasNext) {
            int r = m.ReceivePicture(m.next);
            if (r < 0) {
                m.failed = true;
                Stop();
                return Event::Failed;
            }
            // Later updates arrive here again while the last picture stands; the drained decoder
            // just repeats its answer.
            if (r == 0) {
                m.videoEnded = true;
                break;
            }
            m.hasNext = true;
            m.nextPtsMs = m.PtsMs(m.next);
        }
        if (m.nextPtsMs > t)
            break;
        // An earlier picture of this same call is replaced unseen: three due at once make one
        // shown and two skipped.
        if (got)
            ++framesSkipped;
        // Moving a reference overwrites its target without freeing it, so the old picture is
        // released first.
        VideoLib().av_frame_unref(m.shown);
        VideoLib().av_frame_move_ref(m.shown, m.next);
        m.hasNext = false;
        got = true;
    }
    // Whatever the time stamps say, a clip ends a while after its stated length.
    if (!got && m.lengthMs > 0 && t > m.lengthMs + kMaxFrameGapMs) {
        Stop();
        return Event::Ended;
    }
    // A new picture takes precedence over the end, which a later update reports.
    if (got) {
        if (!ConvertShown()) {
            m.failed = true;
            Stop();
            return Event::Failed;
        }
        ++framesShown;
        return Event::NewFrame;
    }
    if (m.videoEnded && !m.hasNext) {
        // The last picture stays for its full time: one stamped 933 at 15 a second ends at 1000.
        std::int64_t end = std::max<std::int64_t>(m.lastPtsMs, 0) + m.FrameMs();
        // On the sound's clock this is its play position passing its end; on
        // the caller's clock (the device stood still) the time the sound lasts.
        std::int64_t soundEnd = static_cast<std::int64_t>(m.soundBytes * 1000 /
                                                          static_cast<std::uint64_t>(m.soundFormat.BytesPerSec()));
        bool soundDone = !m.soundOn || (m.soundEnded && t >= soundEnd);
        // A sound track far longer than the clip says does not keep it open.
        if (m.lengthMs > 0 && t > std::max(m.lengthMs, end) + 1000)
            soundDone = true;
        if (t >= end && soundDone) {
            Stop();
            return Event::Ended;
        }
    }
    return Event::None;
}

// The device stays open and the decoder keeps its place; Close lets go of both.
void VideoPlayer::Stop()
{
    if (!media)
        return;
    media->playing = false;
    if (media->soundOn) {
        device.Stop(media->buffer);
        media->soundOn = false;
    }
}

bool VideoPlayer::IsPlaying() const { return media && media->playing; }
bool VideoPlayer::SoundIsPlaying() const { return media && media->soundOn; }

bool VideoPlayer::ConvertShown()
{
    Media& m = *media;
    const AVFrame* f = m.shown;
    // Returns the same scaler while size and format stay the same and replaces it when they
    // change.
    m.scaler = VideoLib().sws_getCachedContext(m.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), m.width,
                                    m.height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m.scaler == nullptr)
        return false;
    // BGR0 in memory is 0x00RRGGBB in a little-endian word: the Surface's own layout.
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(frame.Bits()), nullptr, nullptr, nullptr};
    int dstStride[4] = {frame.Stride(), 0, 0, 0};
    // Fewer rows than the clip's height count as a failure.
    return VideoLib().sws_scale(m.scaler, f->data, f->linesize, 0, f->height, dst, dstStride) == m.height;
}

// Takes pictures from the same decoder as Update, so one taken here does not come up again in
// playback.
bool VideoPlayer::DecodeNextFrame(std::int64_t* ptsMs)
{
    if (!media || media->failed || media->videoEnded)
        return false;
    Media& m = *media;
    int r = m.ReceivePicture(m.shown);
    if (r <= 0) {
        // Exactly one of the two is set, and either makes further calls return false at once.
        m.failed = r < 0;
        m.videoEnded = r == 0;
        return false;
    }
    std::int64_t pts = m.PtsMs(m.shown);
    if (ptsMs)
        *ptsMs = pts;
    if (!ConvertShown()) {
        m.failed = true;
        return false;
    }
    return true;
}

bool VideoPlayer::DecodeFailed() const { return media && media->failed; }
